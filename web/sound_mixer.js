// The game's sound mixer in the browser, run by an AudioWorklet on the browser's audio thread:
// the page only tells it, once a frame, what every sound source is doing, so a slow or missing
// frame on the page never leaves the sound card without samples. It mixes as the desktop's mixer
// does: a new start (the source's generation changed, or its clip) plays its clip from the
// beginning, a stopped source falls silent, volume and looping follow the source, the clip is
// resampled to the card's rate by linear interpolation, and a soft limit keeps several loud
// voices from clipping harshly.
// Messages in: {clip, samples, rate} once per clip (16-bit mono samples, kept by the worklet);
// {voices} once a frame, a Float64Array of [source, clip, generation, playing, volume, loop] per
// source (clip 0: none); {reset} for a new world. Messages out, every few blocks:
// {mixed, time}: the frames it has put out and the audio clock then.
Module['footballMixerCode'] = '(' + function () {
  const FIELDS = 6;
  const REPORT_BLOCKS = 16;
  class FootballMixer extends AudioWorkletProcessor {
    constructor() {
      super();
      this.clips = new Map();   // id -> {samples, rate}
      this.voices = new Map();  // source -> voice
      this.mixed = 0;
      this.blocks = 0;
      this.port.onmessage = (e) => this.receive(e.data);
    }

    receive(m) {
      if (m.reset) {
        this.clips.clear();
        this.voices.clear();
      } else if (m.clip) {
        this.clips.set(m.clip, {samples: m.samples, rate: m.rate > 0 ? m.rate : 22050});
      } else if (m.voices) {
        const v = m.voices, present = new Set();
        for (let i = 0; i + FIELDS <= v.length; i += FIELDS) {
          const source = v[i], clipId = v[i + 1], generation = v[i + 2];
          present.add(source);
          let voice = this.voices.get(source);
          if (!voice) this.voices.set(source, voice = {clip: 0, generation: 0, samples: null, rate: 22050, pos: 0, playing: false});
          if (generation !== voice.generation || clipId !== voice.clip) {
            const clip = this.clips.get(clipId);
            voice.generation = generation;
            voice.clip = clipId;
            voice.pos = 0;
            voice.samples = clip && clip.samples.length ? clip.samples : null;
            voice.rate = clip ? clip.rate : 22050;
            voice.playing = v[i + 3] !== 0 && voice.samples !== null;
          }
          if (v[i + 3] === 0) voice.playing = false;
          voice.volume = Math.min(1, Math.max(0, v[i + 4]));
          voice.loop = v[i + 5] !== 0;
        }
        for (const source of this.voices.keys()) if (!present.has(source)) this.voices.delete(source);
      }
    }

    process(inputs, outputs) {
      const left = outputs[0][0], right = outputs[0][1], n = left.length;
      left.fill(0);
      for (const v of this.voices.values()) {
        if (!v.playing) continue;
        const s = v.samples, size = s.length, step = v.rate / sampleRate, gain = v.volume / 32768;
        for (let i = 0; i < n; i++) {
          if (v.pos >= size - 1) {
            if (!v.loop) { v.playing = false; break; }
            v.pos %= size;
          }
          const k = Math.floor(v.pos), f = v.pos - k;
          const k1 = k + 1 < size ? k + 1 : (v.loop ? 0 : k);
          left[i] += (s[k] * (1 - f) + s[k1] * f) * gain;
          v.pos += step;
        }
      }
      for (let i = 0; i < n; i++) {
        const x = left[i] * 0.8;
        left[i] = x / (1 + Math.abs(x) * 0.35);
      }
      if (right) right.set(left);
      this.mixed += n;
      if (++this.blocks % REPORT_BLOCKS === 0) this.port.postMessage({mixed: this.mixed, time: currentTime});
      return true;
    }
  }
  registerProcessor('football-mixer', FootballMixer);
}.toString() + ')();';
