// The mixing core of the sound output, shared by the desktop's audio device and the browser's.
#include <algorithm>
#include <cmath>
#include <set>

#include "client/audio_out.h"

namespace client {

std::shared_ptr<const std::vector<int16_t>> Mixer::samplesOf(const pf::AudioClip* clip) {
    auto it = clips_.find(clip);
    if (it != clips_.end()) return it->second;
    auto copy = std::make_shared<const std::vector<int16_t>>(clip->samples);
    clips_[clip] = copy;
    return copy;
}

void Mixer::sync(const pf::World* world) {
    // A new world (or the same address reused by a rebuilt one): start from silence.
    if (world != world_ || (world && world->time.frame < worldFrame_)) {
        voices_.clear();
        clips_.clear();
        world_ = world;
    }
    worldFrame_ = world ? world->time.frame : 0;
    if (!world) return;
    std::set<const pf::AudioSource*> present;
    for (const pf::AudioSource* src : world->audioSources) {
        present.insert(src);
        Voice& v = voices_[src];
        if (src->generation != v.generation || src->clip != v.clip) {
            v.generation = src->generation;
            v.clip = src->clip;
            v.pos = 0.0;
            v.samples = src->clip && !src->clip->samples.empty() ? samplesOf(src->clip) : nullptr;
            v.sampleRate = src->clip && src->clip->sampleRate > 0 ? src->clip->sampleRate : 22050;
            v.playing = src->playing && v.samples;
        }
        if (!src->playing) v.playing = false;
        v.volume = std::clamp(src->volume, 0.0f, 1.0f);
        v.loop = src->loop;
    }
    for (auto it = voices_.begin(); it != voices_.end();)
        it = present.count(it->first) ? std::next(it) : voices_.erase(it);
}

size_t Mixer::playingCount() const {
    size_t n = 0;
    for (auto& [src, v] : voices_) n += v.playing ? 1 : 0;
    return n;
}

void Mixer::mix(float* out, int frames) {
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    for (auto& [src, v] : voices_) {
        if (!v.playing || !v.samples || v.samples->empty()) continue;
        const auto& s = *v.samples;
        const double step = double(v.sampleRate) / rate_;
        const float gain = v.volume * (1.0f / 32768.0f);
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= double(s.size() - 1)) {
                if (!v.loop) { v.playing = false; break; }
                v.pos = std::fmod(v.pos, double(s.size()));
            }
            size_t k = size_t(v.pos);
            float f = float(v.pos - double(k));
            size_t k1 = k + 1 < s.size() ? k + 1 : (v.loop ? 0 : k);
            float x = (float(s[k]) * (1.0f - f) + float(s[k1]) * f) * gain;
            out[2 * i] += x;
            out[2 * i + 1] += x;
            v.pos += step;
        }
    }
    // Soft limit so several loud voices together do not clip harshly.
    for (int i = 0; i < frames * 2; ++i) {
        float x = out[i] * 0.8f;
        out[i] = x / (1.0f + std::abs(x) * 0.35f);
    }
}

}  // namespace client
