// Sound output in the browser: the mixing itself runs in an AudioWorklet on the browser's audio
// thread (web/sound_mixer.js, with the desktop's mixing code compiled to the module the page
// fetched as mixer.wasm), so a slow frame on the page never starves the sound card. Once a
// frame the page sends it what every sound source of the world is doing, and each clip's
// samples the first time a source plays it. Browsers let a page make sound only after a tap:
// until then (and while the page is hidden) the context is suspended.
#include <emscripten.h>

#include <map>
#include <vector>

#include "client/audio_out.h"

namespace {

constexpr int kMixRate = 22050;  // the rate the game's sounds are made at
constexpr int kVoiceFields = 6;  // source, clip, generation, playing, volume, loop

// Makes the context and its mixer; returns its sample rate, or 0 without Web Audio.
EM_JS(int, football_audio_open, (int rate), {
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx || !window.AudioWorkletNode || !Module.footballMixerWasm) return 0;
    // At the sounds' own rate the worklet mixes half the frames of a 44.1 kHz card and the
    // browser converts; a browser that refuses the rate gets its own.
    var ctx;
    try { ctx = new Ctx({latencyHint: 'interactive', sampleRate: rate}); } catch (e) { ctx = new Ctx({latencyHint: 'interactive'}); }
    // `played`: frames the mixer has put out; `pending`: messages sent before it was running.
    var a = {ctx: ctx, node: null, played: 0, playedAt: 0, pending: []};
    Module.footballAudio = a;
    var url = URL.createObjectURL(new Blob([Module['footballMixerCode']], {type: 'text/javascript'}));
    ctx.audioWorklet.addModule(url).then(function() {
        var node = new AudioWorkletNode(ctx, 'football-mixer', {
            numberOfInputs: 0, outputChannelCount: [2], processorOptions: {wasm: Module.footballMixerWasm}});
        node.port.onmessage = function(e) {
            a.played = e.data.mixed;
            a.playedAt = e.data.time;
        };
        node.connect(ctx.destination);
        a.node = node;
        for (var i = 0; i < a.pending.length; i++) node.port.postMessage(a.pending[i][0], a.pending[i][1]);
        a.pending = [];
    }, function(e) { console.warn('sound: ' + e); });
    return ctx.sampleRate | 0;
});

EM_JS(void, football_audio_send, (int kind, int clip, const int16_t* samples, int count, int rate, const double* voices, int fields), {
    var a = Module.footballAudio;
    var m, transfer = [];
    if (kind === 0) m = {reset: true};
    else if (kind === 1) {
        var s = HEAP16.slice(samples >> 1, (samples >> 1) + count);
        m = {clip: clip, samples: s, rate: rate};
        transfer = [s.buffer];
    } else {
        var v = HEAPF64.slice(voices >> 3, (voices >> 3) + fields);
        m = {voices: v};
        transfer = [v.buffer];
    }
    if (a.node) a.node.port.postMessage(m, transfer);
    else if (kind !== 2) a.pending.push([m, transfer]);
    else {
        // Only the latest state of the sources matters until the mixer runs.
        if (a.pending.length && a.pending[a.pending.length - 1][0].voices) a.pending.pop();
        a.pending.push([m, transfer]);
    }
});

EM_JS(void, football_audio_close, (), {
    if (Module.footballAudio) Module.footballAudio.ctx.close();
    Module.footballAudio = null;
});

enum Message { kReset = 0, kClip = 1, kVoices = 2 };

// What the worklet has been told: the world its sources belong to and the clips it holds.
struct Sent {
    const pf::World* world = nullptr;
    uint64_t frame = 0;
    std::map<const pf::AudioClip*, int> clips;
    std::vector<double> voices, sentVoices;
};
Sent g_sent;  // the page has one sound output

int clipId(const pf::AudioClip* clip) {
    if (!clip || clip->samples.empty()) return 0;
    auto [it, added] = g_sent.clips.emplace(clip, int(g_sent.clips.size()) + 1);
    if (added) football_audio_send(kClip, it->second, clip->samples.data(), int(clip->samples.size()), clip->sampleRate, nullptr, 0);
    return it->second;
}

}  // namespace

namespace client {

AudioOut::~AudioOut() {
    if (device_) football_audio_close();
}

bool AudioOut::open() {
    if (football_audio_open(kMixRate) <= 0) return false;
    g_sent = Sent{};
    device_ = 1;
    return true;
}

void AudioOut::sync(const pf::World* world) {
    if (!device_) return;
    // A new world (or the same address reused by a rebuilt one): its clips are new too.
    if (world != g_sent.world || (world && world->time.frame < g_sent.frame)) {
        if (g_sent.world || !g_sent.clips.empty()) football_audio_send(kReset, 0, nullptr, 0, 0, nullptr, 0);
        g_sent.clips.clear();
        g_sent.sentVoices.clear();
        g_sent.world = world;
    }
    g_sent.frame = world ? world->time.frame : 0;
    std::vector<double>& v = g_sent.voices;
    v.clear();
    if (world) v.reserve(world->audioSources.size() * kVoiceFields);
    if (world)
        for (const pf::AudioSource* src : world->audioSources) {
            const double source = double(reinterpret_cast<uintptr_t>(src));
            v.insert(v.end(), {source, double(clipId(src->clip)), double(src->generation), src->playing ? 1.0 : 0.0,
                               double(src->volume), src->loop ? 1.0 : 0.0});
        }
    // Unchanged sources need no message: the worklet keeps playing what it was told.
    if (v == g_sent.sentVoices) return;
    football_audio_send(kVoices, 0, nullptr, 0, 0, v.data(), int(v.size()));
    g_sent.sentVoices = v;
}

}  // namespace client
