// The desktop's side of the mixer: the world's audio sources, told to the mixing rules
// (client/mix_core.*) once a frame, and their mix as interleaved stereo for the device.
#include <algorithm>
#include <cstdint>

#include "client/audio_out.h"

namespace client {

int Mixer::clipId(const pf::AudioClip* clip) {
    if (!clip || clip->samples.empty()) return kNoClip;
    auto [it, added] = clipIds_.emplace(clip, int(clipIds_.size()) + 1);
    if (added) core_.addClip(it->second, std::make_shared<const std::vector<int16_t>>(clip->samples), clip->sampleRate);
    return it->second;
}

void Mixer::sync(const pf::World* world) {
    // A new world (or the same address reused by a rebuilt one): start from silence.
    if (world != world_ || (world && world->time.frame < worldFrame_)) {
        core_.clear();
        clipIds_.clear();
        world_ = world;
    }
    worldFrame_ = world ? world->time.frame : 0;
    states_.clear();
    if (world)
        for (const pf::AudioSource* src : world->audioSources)
            states_.push_back(SourceState{uint64_t(reinterpret_cast<uintptr_t>(src)), src->generation, clipId(src->clip),
                                          src->playing, src->volume, src->loop});
    core_.follow(states_.data(), states_.size());
}

void Mixer::mix(float* out, int frames) {
    mono_.resize(size_t(std::max(frames, 0)));
    core_.mixMono(mono_.data(), frames);
    for (int i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = mono_[size_t(i)];
}

}  // namespace client
