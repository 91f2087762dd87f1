// Sound output in the browser: the mixer's output goes, once a frame, to an AudioWorklet that
// plays it on the browser's audio thread from its own queue, so a slow frame on the page never
// starves the sound card. The page keeps the queue a few frame intervals deep (more when frames
// come slowly); the worklet reports what it has played and every gap it had to fill with
// silence. Browsers let a page make sound only after a tap: until then (and while the page is
// hidden) the context is suspended and nothing is mixed.
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "client/audio_out.h"

namespace {

constexpr double kMinAheadSeconds = 0.2;
constexpr double kMaxAheadSeconds = 0.5;
constexpr double kAheadFrames = 4.0;       // frame intervals kept queued
constexpr double kSlowFrameMemory = 0.98;  // how slowly the longest recent interval is forgotten
constexpr int kMaxChunkFrames = 8192;
constexpr int kMixRate = 22050;  // the rate the game's sounds are made at

// Makes the context and its worklet; returns its sample rate, or 0 without Web Audio.
EM_JS(int, football_audio_open, (int rate), {
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx || !window.AudioWorkletNode) return 0;
    // At the sounds' own rate the page mixes half the frames of a 44.1 kHz card and the
    // browser converts on its audio thread; a browser that refuses the rate gets its own.
    var ctx;
    try { ctx = new Ctx({latencyHint: 'interactive', sampleRate: rate}); } catch (e) { ctx = new Ctx({latencyHint: 'interactive'}); }
    var a = {ctx: ctx, node: null, sent: 0, played: 0, consumed: 0, reportedAt: 0, gaps: 0, extra: 0};
    Module.footballAudio = a;
    // The worklet: a queue of interleaved stereo chunks, played 128 frames at a time. A gap is a
    // run of blocks it had nothing for, once sound has begun.
    var code = "class FootballOut extends AudioWorkletProcessor {" +
        "constructor() { super(); this.queue = []; this.at = 0; this.consumed = 0; this.gaps = 0;" +
        "  this.begun = false; this.starved = false; this.blocks = 0;" +
        "  this.port.onmessage = (e) => this.queue.push(e.data); }" +
        "process(inputs, outputs) { var l = outputs[0][0], r = outputs[0][1] || l, n = l.length, i = 0;" +
        "  while (i < n && this.queue.length) { var c = this.queue[0];" +
        "    while (i < n && this.at < c.length) { l[i] = c[this.at]; r[i] = c[this.at + 1]; this.at += 2; i++; }" +
        "    if (this.at >= c.length) { this.queue.shift(); this.at = 0; } }" +
        "  this.consumed += i; if (i > 0) this.begun = true;" +
        "  if (i < n) { l.fill(0, i); r.fill(0, i); if (this.begun && !this.starved) this.gaps++; this.starved = this.begun; }" +
        "  else this.starved = false;" +
        "  if (++this.blocks % 16 === 0) this.port.postMessage({consumed: this.consumed, gaps: this.gaps, time: currentTime});" +
        "  return true; } }" +
        "registerProcessor('football-out', FootballOut);";
    var url = URL.createObjectURL(new Blob([code], {type: 'text/javascript'}));
    ctx.audioWorklet.addModule(url).then(function() {
        var node = new AudioWorkletNode(ctx, 'football-out', {numberOfInputs: 0, outputChannelCount: [2]});
        // Each gap deepens the queue a little for good: this page has stalls that long.
        node.port.onmessage = function(e) {
            if (e.data.gaps > a.gaps) a.extra = Math.min(0.4, a.extra + 0.1);
            a.consumed = e.data.consumed;
            a.gaps = e.data.gaps;
            a.reportedAt = e.data.time;
        };
        node.connect(ctx.destination);
        a.node = node;
    }, function(e) { console.warn('sound: ' + e); });
    return ctx.sampleRate | 0;
});

// Frames to mix now so that `ahead` seconds stay queued; 0 until the worklet runs.
EM_JS(int, football_audio_wanted, (double ahead), {
    var a = Module.footballAudio;
    if (!a || !a.node || a.ctx.state !== 'running') return 0;
    var rate = a.ctx.sampleRate;
    var playedSince = Math.max(0, a.ctx.currentTime - a.reportedAt) * rate;
    var queued = Math.max(0, a.sent - a.consumed - playedSince);
    return Math.max(0, Math.floor((ahead + a.extra) * rate - queued));
});

// Hands `frames` interleaved stereo float frames to the worklet.
EM_JS(void, football_audio_push, (const float* samples, int frames), {
    var a = Module.footballAudio;
    var chunk = HEAPF32.slice(samples >> 2, (samples >> 2) + 2 * frames);
    a.node.port.postMessage(chunk, [chunk.buffer]);
    a.sent += frames;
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
    int rate = football_audio_open(kMixRate);
    if (rate <= 0) return false;
    mixer_ = std::make_unique<Mixer>(rate);
    device_ = 1;
    return true;
}

void AudioOut::sync(const pf::World* world) {
    if (!device_) return;
    mixer_->sync(world);
    // The queue covers a few of the slowest recent frames, so the next one arrives in time.
    static double last = emscripten_get_now(), slowest = 0.0;
    const double now = emscripten_get_now();
    slowest = std::min(std::max((now - last) / 1000.0, slowest * kSlowFrameMemory), kMaxAheadSeconds / kAheadFrames);
    last = now;
    const double ahead = std::clamp(slowest * kAheadFrames, kMinAheadSeconds, kMaxAheadSeconds);
    int wanted = football_audio_wanted(ahead);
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
