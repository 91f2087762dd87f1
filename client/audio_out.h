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

#include "platform/world.h"

namespace client {

// The mixing core, kept apart from the device so it can be driven by tests.
class Mixer {
public:
    explicit Mixer(int outputRate) : rate_(outputRate) {}
    void sync(const pf::World* world);
    // Mixes `frames` stereo frames (interleaved floats) into `out`, replacing its contents.
    void mix(float* out, int frames);
    size_t voiceCount() const { return voices_.size(); }
    size_t playingCount() const;

private:
    struct Voice {
        std::shared_ptr<const std::vector<int16_t>> samples;
        int sampleRate = 22050;
        double pos = 0.0;  // in source samples
        float volume = 1.0f;
        bool loop = false;
        bool playing = false;
        uint64_t generation = 0;
        const pf::AudioClip* clip = nullptr;
    };
    std::shared_ptr<const std::vector<int16_t>> samplesOf(const pf::AudioClip* clip);

    int rate_;
    const pf::World* world_ = nullptr;
    uint64_t worldFrame_ = 0;
    std::map<const pf::AudioSource*, Voice> voices_;
    std::map<const pf::AudioClip*, std::shared_ptr<const std::vector<int16_t>>> clips_;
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
