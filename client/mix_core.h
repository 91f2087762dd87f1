#pragma once
// The sound mixer's rules, apart from any world or device, so that the desktop's audio device
// and the browser's audio thread (this file compiled on its own to a small WebAssembly module)
// mix by the same code. It follows what every sound source is doing: a new start (the source's
// generation changed, or its clip) plays the clip from its beginning, a stopped source falls
// silent, volume and looping follow the source, sources no longer told of are dropped. Clips
// are resampled to the output's rate by linear interpolation, and a soft limit keeps several
// loud voices together from clipping harshly.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace client {

constexpr int kNoClip = 0;              // a source with no clip (or an empty one)
constexpr int kDefaultClipRate = 22050;  // the rate the game's sounds are made at

// What one sound source is doing, as the mixer is told it.
struct SourceState {
    uint64_t id = 0;          // the same source keeps its id
    uint64_t generation = 0;  // changes at every start
    int clip = kNoClip;
    bool playing = false;
    float volume = 1.0f;
    bool loop = false;
};

using ClipSamples = std::shared_ptr<const std::vector<int16_t>>;  // 16-bit mono

class MixCore {
public:
    explicit MixCore(int outputRate) : rate_(outputRate) {}
    // Keeps a clip's samples under `id` (not kNoClip) for the sources that play it.
    void addClip(int id, ClipSamples samples, int sampleRate);
    // A new world: no voices and no clips.
    void clear();
    // Follows the sources as they are now; those missing from the list are dropped.
    void follow(const SourceState* sources, size_t count);
    // Mixes `frames` samples of one channel into `out`, replacing its contents.
    void mixMono(float* out, int frames);
    size_t voiceCount() const { return voices_.size(); }
    size_t playingCount() const;

private:
    struct Clip {
        ClipSamples samples;
        int rate = kDefaultClipRate;
    };
    struct Voice {
        ClipSamples samples;
        int sampleRate = kDefaultClipRate;
        double pos = 0.0;  // in source samples
        float volume = 1.0f;
        bool loop = false;
        bool playing = false;
        uint64_t generation = 0;
        int clip = kNoClip;
    };

    int rate_;
    std::map<int, Clip> clips_;
    std::map<uint64_t, Voice> voices_;
    std::vector<uint64_t> gone_;  // scratch: voices to drop
};

}  // namespace client
