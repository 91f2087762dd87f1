// The game's sound mixer in the browser, run by an AudioWorklet on the browser's audio thread:
// the page only tells it, once a frame, what every sound source is doing, so a slow or missing
// frame on the page never leaves the sound card without samples. The mixing itself is the
// desktop's own code (client/mix_core.*) compiled to a small WebAssembly module (mixer.wasm),
// whose bytes the page hands over as the processor's option `wasm`; this worklet only carries
// the page's messages into it and its mix out to both channels.
// Messages in: {clip, samples, rate} once per clip (16-bit mono samples); {voices} once a
// frame, a Float64Array of [source, clip, generation, playing, volume, loop] per source (clip
// 0: none); {reset} for a new world. Messages out, every few blocks: {mixed, time}: the frames
// it has put out and the audio clock then.
Module['footballMixerCode'] = '(' + function () {
  const FIELDS = 6;
  const REPORT_BLOCKS = 128;  // about three reports a second: each is a task on the page
  class FootballMixer extends AudioWorkletProcessor {
    constructor(options) {
      super();
      const bytes = options && options.processorOptions && options.processorOptions.wasm;
      // The module's only imports: a notice that its memory grew (the views below follow it
      // anyway) and an exit, which a mixer that never exits does not reach.
      const imports = {
        env: {emscripten_notify_memory_growth: () => {}},
        wasi_snapshot_preview1: {proc_exit: (code) => { throw new Error('mixer: exit ' + code); }},
      };
      this.mixer = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports).exports;
      this.mixer._initialize();
      this.mixer.mixer_open(sampleRate);
      this.mixed = 0;
      this.blocks = 0;
      this.port.onmessage = (e) => this.receive(e.data);
    }

    // A view of the module's memory (made again when the memory has grown).
    view(Type, at, length) { return new Type(this.mixer.memory.buffer, at, length); }

    receive(m) {
      const x = this.mixer;
      if (m.reset) {
        x.mixer_reset();
      } else if (m.clip) {
        const at = x.mixer_clip_space(m.samples.length);
        this.view(Int16Array, at, m.samples.length).set(m.samples);
        x.mixer_add_clip(m.clip, m.rate);
      } else if (m.voices) {
        const count = Math.floor(m.voices.length / FIELDS);
        const at = x.mixer_sources_space(count);
        this.view(Float64Array, at, count * FIELDS).set(m.voices.subarray(0, count * FIELDS));
        x.mixer_follow(count);
      }
    }

    process(inputs, outputs) {
      const left = outputs[0][0], right = outputs[0][1], n = left.length;
      left.set(this.view(Float32Array, this.mixer.mixer_mix(n), n));
      if (right) right.set(left);
      this.mixed += n;
      if (++this.blocks % REPORT_BLOCKS === 0) this.port.postMessage({mixed: this.mixed, time: currentTime});
      return true;
    }
  }
  registerProcessor('football-mixer', FootballMixer);
}.toString() + ')();';
