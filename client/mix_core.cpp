/*
 * Keeps one voice per sound source and sums the playing ones into a mono buffer. addClip fills the
 * clip table, follow brings the voices into line with the source list, and mixMono moves each
 * voice's position on as it reads. A voice looks its clip up only when it starts, so a clip has to
 * be added before the follow that starts it. Nothing here locks, so callers must not overlap these
 * calls.
 */
#include "client/mix_core.h"

#include <algorithm>
#include <cmath>

namespace client {
namespace {

// The soft limit: a gain, then x / (1 + |x| * knee).
constexpr float kLimitGain = 0.8f;
constexpr float kLimitKnee = 0.35f;

}  // namespace

void MixCore::addClip(int id, ClipSamples samples, int sampleRate) {
    if (id == kNoClip) return;
    // Adding an id again replaces the clip, but voices already started keep the old samples
    // through their shared pointer.
    clips_[id] = Clip{std::move(samples), sampleRate > 0 ? sampleRate : kDefaultClipRate};
}

void MixCore::clear() {
    voices_.clear();
    clips_.clear();
}

void MixCore::follow(const SourceState* sources, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const SourceState& s = sources[i];
        // Creates a silent voice for an unknown id; its defaults then differ from any source that
        // has a clip, which counts as a start.
        Voice& v = voices_[s.id];
        if (s.generation != v.generation || s.clip != v.clip) {
            v.generation = s.generation;
            v.clip = s.clip;
            v.pos = 0.0;
            auto c = clips_.find(s.clip);
            const bool has = c != clips_.end() && c->second.samples && !c->second.samples->empty();
            v.samples = has ? c->second.samples : nullptr;
            v.sampleRate = has ? c->second.rate : kDefaultClipRate;
            v.playing = s.playing && v.samples;
        }
        // Only stops are followed here: a one-shot that ran out stays silent, though its source
        // still says playing, until the generation or clip changes.
        if (!s.playing) v.playing = false;
        v.volume = std::clamp(s.volume, 0.0f, 1.0f);
        v.loop = s.loop;
    }
    gone_.clear();
    for (auto& [id, v] : voices_)
        if (std::none_of(sources, sources + count, [id = id](const SourceState& s) { return s.id == id; }))
            gone_.push_back(id);
    // Erased after the loop above, since erasing inside it would invalidate its iterator.
    for (uint64_t id : gone_) voices_.erase(id);
}

size_t MixCore::playingCount() const {
    size_t n = 0;
    for (auto& [id, v] : voices_) n += v.playing ? 1 : 0;
    return n;
}

void MixCore::mixMono(float* out, int frames) {
    std::fill(out, out + std::max(frames, 0), 0.0f);
    for (auto& [id, v] : voices_) {
        if (!v.playing || !v.samples || v.samples->empty()) continue;
        const auto& s = *v.samples;
        // A 22050 Hz clip on a 44100 Hz output advances half a sample per frame.
        const double step = double(v.sampleRate) / rate_;
        const float gain = v.volume * (1.0f / 32768.0f);
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= double(s.size() - 1)) {
                if (!v.loop) {
                    v.playing = false;
                    break;
                }
                // With 100 samples, 99.5 stays as it is and blends the last sample into the first,
                // while 100.5 wraps to 0.5.
                v.pos = std::fmod(v.pos, double(s.size()));
            }
            const size_t k = size_t(v.pos);
            const float f = float(v.pos - double(k));
            const size_t k1 = k + 1 < s.size() ? k + 1 : (v.loop ? 0 : k);
            out[i] += (float(s[k]) * (1.0f - f) + float(s[k1]) * f) * gain;
            v.pos += step;
        }
    }
    for (int i = 0; i < frames; ++i) {
        // A sum of 1.0 comes out as 0.8 / 1.28 = 0.625.
        const float x = out[i] * kLimitGain;
        out[i] = x / (1.0f + std::abs(x) * kLimitKnee);
    }
}

}  // namespace client
