// The browser's sound mixer (web/sound_mixer.js with the mixer module the web build makes)
// under node, with a stand-in for the audio thread: it follows what the page tells it of the
// sources as the desktop's mixer does (starts from the clip's beginning, restarts on a new
// start, stops, ends, loops, volume, resampling, sources that go away, a new world) and puts
// out samples every block.
//   node tests/web/sound_mixer_test.mjs [MIXER_WASM]   (build-web/compiled/mixer.wasm by default)
import {readFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const wasm = readFileSync(process.argv[2] ?? join(here, '..', '..', 'build-web', 'compiled', 'mixer.wasm'));
const Module = {};
new Function('Module', readFileSync(join(here, '..', '..', 'web', 'sound_mixer.js'), 'utf8'))(Module);

const RATE = 22050;
const BLOCK = 128;
function makeMixer(cardRate = RATE) {
  let Processor = null;
  class AudioWorkletProcessor {
    constructor() { this.port = {postMessage: () => {}, onmessage: null}; }
  }
  new Function('AudioWorkletProcessor', 'registerProcessor', 'sampleRate', 'currentTime', Module.footballMixerCode)(
    AudioWorkletProcessor, (name, c) => { Processor = c; }, cardRate, 0);
  const m = new Processor({processorOptions: {wasm}});
  return {
    send: (data) => m.port.onmessage({data}),
    // The next block's left and right channels.
    block: () => {
      const out = [new Float32Array(BLOCK), new Float32Array(BLOCK)];
      m.process([], [out]);
      return out;
    },
  };
}
// source, clip, generation, playing, volume, loop per source
const voices = (...rows) => ({voices: new Float64Array(rows.flat())});
// What the mixer puts out for one voice's sample `x` at volume `v`: scaled, then soft-limited.
const limited = (x, v = 1) => {
  const y = (x * v / 32768) * 0.8;
  return y / (1 + Math.abs(y) * 0.35);
};
const ramp = Int16Array.from({length: 300}, (_, i) => 1000 + 100 * i);
const close = (a, b) => Math.abs(a - b) < 1e-6;

let failed = 0;
function check(name, ok, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail !== undefined ? ': ' + detail : ''}`);
  if (!ok) failed++;
}

{
  const m = makeMixer();
  m.send({clip: 1, samples: ramp, rate: RATE});
  m.send(voices([7, 1, 0, 0, 1, 0]));
  check('silent until a source plays', m.block()[0].every((x) => x === 0));
  m.send(voices([7, 1, 1, 1, 1, 0]));
  const [l, r] = m.block();
  check('a start plays the clip from its beginning', close(l[0], limited(1000)) && close(l[5], limited(1500)), `${l[0]}, ${l[5]}`);
  check('both channels carry it', l.every((x, i) => x === r[i]));
  m.send(voices([7, 1, 2, 1, 1, 0]));
  check('a new start goes back to the beginning', close(m.block()[0][0], limited(1000)));
  m.send(voices([7, 1, 2, 1, 0.5, 0]));
  const half = m.block()[0];
  check('the volume follows the source', close(half[0], limited(1000 + 100 * BLOCK, 0.5)), half[0]);
  m.send(voices([7, 1, 2, 0, 0.5, 0]));
  check('a stopped source falls silent', m.block()[0].every((x) => x === 0));
  m.send(voices([7, 1, 3, 1, 1, 0]));
  const tail = [m.block(), m.block(), m.block()].map((b) => b[0]);  // 384 frames of a 300-sample clip
  check('a clip that does not loop ends', close(tail[2][0], limited(1000 + 100 * 2 * BLOCK)) && tail[2].slice(300 - 2 * BLOCK).every((x) => x === 0) &&
        m.block()[0].every((x) => x === 0), `${tail[2][0]}, ${tail[2][300 - 2 * BLOCK]}`);
  m.send(voices([7, 1, 4, 1, 1, 1]));
  m.block();
  m.block();
  const looped = m.block()[0];
  check('a looping clip starts again from its beginning', close(looped[300 - 2 * BLOCK], limited(1000)), looped[300 - 2 * BLOCK]);
  m.send(voices());
  check('a source that goes away is dropped', m.block()[0].every((x) => x === 0));
}
{
  // A clip at half the card's rate: every other sample falls halfway between two of the clip's.
  const m = makeMixer(2 * RATE);
  m.send({clip: 1, samples: ramp, rate: RATE});
  m.send(voices([3, 1, 1, 1, 1, 0]));
  const l = m.block()[0];
  check('a clip is resampled to the card\'s rate', close(l[1], limited(1050)) && close(l[2], limited(1100)), `${l[1]}, ${l[2]}`);
  // Two sources at once are summed before the limit.
  m.send({clip: 2, samples: Int16Array.from({length: 300}, () => 2000), rate: 2 * RATE});
  m.send(voices([3, 1, 1, 1, 1, 0], [4, 2, 1, 1, 1, 0]));
  const y = (1000 + 50 * BLOCK + 2000) / 32768 * 0.8;
  const both = m.block()[0][0];
  check('sources are summed, then limited', close(both, y / (1 + y * 0.35)), both);
  m.send({reset: true});
  m.send(voices([3, 1, 1, 1, 1, 0]));
  check('a new world forgets the old clips', m.block()[0].every((x) => x === 0));
}
console.log(failed ? `${failed} failed` : 'all passed');
process.exit(failed ? 1 : 0);
