// Sound output in the browser: the Web Audio context plays what the mixer makes, in short
// buffers scheduled a little ahead of the context's clock, topped up once a frame. Browsers let
// a page make sound only after a tap: until then (and while the page is hidden) the context is
// suspended and nothing is mixed.
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "client/audio_out.h"

namespace {

constexpr double kAheadSeconds = 0.12;  // scheduled ahead of the clock: covers a slow frame
constexpr int kMaxChunkFrames = 4096;

// Makes the context; returns its sample rate, or 0 without Web Audio.
EM_JS(int, football_audio_open, (), {
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    var ctx = new Ctx({latencyHint: 'interactive'});
    Module.footballAudio = {ctx: ctx, next: 0, played: 0};
    return ctx.sampleRate | 0;
});

// Frames to mix now so that `ahead` seconds stay scheduled; 0 while the context is suspended.
EM_JS(int, football_audio_wanted, (double ahead), {
    var a = Module.footballAudio;
    if (!a || a.ctx.state !== 'running') return 0;
    var now = a.ctx.currentTime;
    if (a.next < now) a.next = now + 0.02;
    return Math.max(0, Math.floor((now + ahead - a.next) * a.ctx.sampleRate));
});

// Schedules `frames` interleaved stereo float frames at `samples` after what is queued.
EM_JS(void, football_audio_push, (const float* samples, int frames), {
    var a = Module.footballAudio;
    var buffer = a.ctx.createBuffer(2, frames, a.ctx.sampleRate);
    var left = buffer.getChannelData(0), right = buffer.getChannelData(1);
    var base = samples >> 2;
    for (var i = 0; i < frames; ++i) {
        left[i] = HEAPF32[base + 2 * i];
        right[i] = HEAPF32[base + 2 * i + 1];
    }
    var src = a.ctx.createBufferSource();
    src.buffer = buffer;
    src.connect(a.ctx.destination);
    src.start(a.next);
    a.next += frames / a.ctx.sampleRate;
    a.played += frames;
});

EM_JS(void, football_audio_close, (), {
    if (Module.footballAudio) Module.footballAudio.ctx.close();
    Module.footballAudio = null;
});

}  // namespace

namespace client {

AudioOut::~AudioOut() {
    if (device_) football_audio_close();
}

bool AudioOut::open() {
    int rate = football_audio_open();
    if (rate <= 0) return false;
    mixer_ = std::make_unique<Mixer>(rate);
    device_ = 1;
    return true;
}

void AudioOut::sync(const pf::World* world) {
    if (!device_) return;
    mixer_->sync(world);
    int wanted = football_audio_wanted(kAheadSeconds);
    static std::vector<float> buffer;
    while (wanted > 0) {
        int frames = std::min(wanted, kMaxChunkFrames);
        buffer.resize(size_t(frames) * 2);
        mixer_->mix(buffer.data(), frames);
        football_audio_push(buffer.data(), frames);
        wanted -= frames;
    }
}

}  // namespace client
