// The mixer run on the browser's audio thread: the same mixing rules as the desktop's
// (client/mix_core.*), compiled on their own into a small WebAssembly module that the audio
// worklet (web/sound_mixer.js) instantiates. The worklet writes into
// the spaces these functions hand out, then calls the function that reads them.
#include <emscripten.h>

#include <memory>
#include <vector>

#include "client/mix_core.h"

namespace {

// A source as the page sends it: six numbers (source, clip, generation, playing, volume, loop).
constexpr int kSourceFields = 6;

std::unique_ptr<client::MixCore> g_core;
std::vector<int16_t> g_clip;
std::vector<double> g_sources;
std::vector<client::SourceState> g_states;
std::vector<float> g_out;

}  // namespace

extern "C" {

// Makes the mixer for an output of `rate` samples a second, forgetting any earlier one.
EMSCRIPTEN_KEEPALIVE void mixer_open(int rate) { g_core = std::make_unique<client::MixCore>(rate); }

// Room for a clip of `count` samples, to be written before mixer_add_clip.
EMSCRIPTEN_KEEPALIVE int16_t* mixer_clip_space(int count) {
    g_clip.assign(size_t(count > 0 ? count : 0), 0);
    return g_clip.data();
}

// Keeps the samples written to the clip space as clip `id`, made at `rate` samples a second.
EMSCRIPTEN_KEEPALIVE void mixer_add_clip(int id, int rate) {
    g_core->addClip(id, std::make_shared<const std::vector<int16_t>>(std::move(g_clip)), rate);
    g_clip.clear();
}

// Room for `count` sources, to be written before mixer_follow.
EMSCRIPTEN_KEEPALIVE double* mixer_sources_space(int count) {
    g_sources.assign(size_t(count > 0 ? count : 0) * kSourceFields, 0.0);
    return g_sources.data();
}

// Follows the sources written to the source space.
EMSCRIPTEN_KEEPALIVE void mixer_follow(int count) {
    g_states.clear();
    for (size_t i = 0; i + kSourceFields <= g_sources.size() && int(g_states.size()) < count; i += kSourceFields) {
        const double* f = &g_sources[i];
        g_states.push_back(client::SourceState{uint64_t(f[0]), uint64_t(f[2]), int(f[1]), f[3] != 0.0, float(f[4]), f[5] != 0.0});
    }
    g_core->follow(g_states.data(), g_states.size());
}

// A new world: no voices and no clips.
EMSCRIPTEN_KEEPALIVE void mixer_reset() { g_core->clear(); }

// The next `frames` samples of the mix, one channel.
EMSCRIPTEN_KEEPALIVE float* mixer_mix(int frames) {
    g_out.resize(size_t(frames > 0 ? frames : 0));
    g_core->mixMono(g_out.data(), frames);
    return g_out.data();
}

}  // extern "C"
