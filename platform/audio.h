#pragma once
// Audio clips and sources. Playback time advances with unscaled frame time, so whether a source
// is playing is the same in every run; a device backend (window client) only listens.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"

namespace pf {

struct AudioClip {
    std::string name;       // name in the scene file
    std::string traceName;  // how the match trace names it, e.g. "commentary/13"
    float duration = 1.0f;
    std::string file;       // sound file, relative to the scene file's folder (may be empty)
    std::string text;       // the words spoken in a commentary or name clip (captions)
    int sampleRate = 0;             // 0 when no samples are loaded (headless)
    std::vector<int16_t> samples;   // mono PCM
};

struct AudioSource : Component {
    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    std::string traceName;  // "aud/0", "commentary", "crowd", "kick", ...

    bool playing = false;
    double time = 0.0;         // seconds into the clip
    uint64_t generation = 0;   // counts starts, so a backend sees every restart
    uint64_t startFrame = 0;   // world frame of the last start; that frame does not advance it

    static constexpr const char* kTypeName = "AudioSource";
    const char* typeName() const override { return kTypeName; }
    bool runsPerFrame() const override { return false; }
    void bind(Binder& b) override;
    void awake() override;
    ~AudioSource() override;

    void play();   // from the start; a source without a clip stays silent
    void stop();
    bool isPlaying() const { return playing; }
    // Advances playback; called by the world once a frame with unscaled time.
    void advance(double seconds);
};

// Told about every start of a source (the match trace listens). Setting one returns the one it
// replaces.
using SoundHook = std::function<void(const AudioSource&)>;
SoundHook setSoundHook(SoundHook hook);

}  // namespace pf
