#pragma once
// Sound output: an SDL audio device (48 kHz stereo) that plays what the world's audio sources
// are doing. Once a frame sync() mirrors every source: a new start (its generation changed)
// restarts its voice from the clip's beginning, a stopped source falls silent, and volume and
// looping follow the source. Voices hold their own copy of the clip's samples, so a scene being
// rebuilt never pulls memory from under the mixer.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "client/mix_core.h"
#include "platform/world.h"

namespace client {

// The world's sources mixed for a stereo device; the mixing rules are MixCore's, kept apart
// from the device so they can be driven by tests.
class Mixer {
public:
    explicit Mixer(int outputRate) : core_(outputRate) {}
    void sync(const pf::World* world);
    // Mixes `frames` stereo frames (interleaved floats) into `out`, replacing its contents.
    void mix(float* out, int frames);
    size_t voiceCount() const { return core_.voiceCount(); }
    size_t playingCount() const { return core_.playingCount(); }

private:
    // The clip's id for the mixer, its samples copied in the first time.
    int clipId(const pf::AudioClip* clip);

    MixCore core_;
    const pf::World* world_ = nullptr;
    uint64_t worldFrame_ = 0;
    std::map<const pf::AudioClip*, int> clipIds_;
    std::vector<SourceState> states_;
    std::vector<float> mono_;
};

class AudioOut {
public:
    AudioOut() = default;
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    // Opens the default device; false (and the game stays silent) when there is none.
    bool open();
    void sync(const pf::World* world);
    bool isOpen() const { return device_ != 0; }

private:
    static void callback(void* self, uint8_t* stream, int len);
    uint32_t device_ = 0;
    std::unique_ptr<Mixer> mixer_;
};

}  // namespace client
