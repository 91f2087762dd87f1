#!/usr/bin/env python3
"""Makes the sound files that a scene file lists under "clips" (see scripts/make-sounds.sh).
    python3 tools/make_sounds.py SCENE_FILE
"""
import hashlib, json, math, os, random, struct, subprocess, sys, tempfile, wave
from concurrent.futures import ThreadPoolExecutor

RATE = 22050
scene_path = sys.argv[1]
base = os.path.dirname(os.path.abspath(scene_path))
clips = json.load(open(scene_path))["clips"]
manifest_path = os.path.join(base, "sounds", ".made.json")
try:
    made = json.load(open(manifest_path))
except (OSError, ValueError):
    made = {}

def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

def frames(duration):
    return max(1, int(round(duration * RATE)))

def finish(src, out, duration, effects=()):
    """Converts to 22050 Hz mono, applies effects, then pads or trims to the duration; a file
    named .ogg is compressed as Ogg Vorbis at the quality its folder asks for."""
    n = frames(duration)
    encoding = ["-C", str(vorbis_quality(out))] if out.endswith(".ogg") else ["-b", "16"]
    run("sox", src, "-r", str(RATE), "-c", "1", *encoding, out, *effects, "pad", "0", str(duration), "trim", "0", f"{n}s")

# Vorbis quality (-1 to 10) by what a sound holds: noise beds and speech stay clear at low rates,
# music and short effects keep a little more.
VORBIS_QUALITY = {"crowd": 0, "commentary": 1, "name": 1}
VORBIS_QUALITY_DEFAULT = 2

def vorbis_quality(out):
    parts = os.path.relpath(out, base).split(os.sep)
    return VORBIS_QUALITY.get(parts[1] if len(parts) > 2 else "", VORBIS_QUALITY_DEFAULT)

def sound_length(path):
    with wave.open(path) as w:
        return w.getnframes() / float(w.getframerate())

def speak(text, out, duration, excited):
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        voice = ["-v", "en-gb", "-s", "190" if excited else "165", "-p", "72" if excited else "42", "-a", "190"]
        run("espeak-ng", *voice, "-w", raw, text)
        # Lines longer than their slot are sped up to fit (a short tail of silence stays).
        room = max(0.2, duration - 0.06)
        effects = ["gain", "-n", "-1"]
        length = sound_length(raw)
        if length > room:
            effects = ["tempo", "-s", f"{min(2.5, length / room):.3f}"] + effects
        effects += ["reverb", "18", "50", "60", "gain", "-n", "-1"]
        finish(raw, out, duration, effects)

def synth(out, duration, *generator):
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        run("sox", "-n", "-r", str(RATE), "-c", "1", "-b", "16", raw, *generator)
        finish(raw, out, duration)

def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))

def music(out, duration, seed, tempo):
    """A looping tune: chords, bass and an arpeggio, synthesized note by note."""
    rng = random.Random(seed)
    n = frames(duration)
    buf = [0.0] * n
    chords = [[0, 4, 7], [-3, 0, 4], [-7, -3, 0], [-5, -1, 2]]  # I vi IV V
    beat = 60.0 / tempo
    def note(start, length, semis, amp, shape):
        f = 261.63 * 2 ** (semis / 12.0)
        s0, s1 = int(start * RATE), min(n, int((start + length) * RATE))
        for i in range(s0, s1):
            t = (i - s0) / RATE
            env = min(1.0, t * 80) * math.exp(-t * (3.0 if shape == "pluck" else 1.2))
            ph = 2 * math.pi * f * t
            v = math.sin(ph) + (0.3 * math.sin(2 * ph) if shape == "pluck" else 0.15 * math.sin(3 * ph))
            buf[i] += amp * env * v
    t, bar = 0.0, 0
    while t < duration - 1e-6:
        ch = chords[bar % 4]
        note(t, 4 * beat, ch[0] - 24, 0.22, "pad")
        for k in range(8):
            semis = ch[(k + rng.randint(0, 2)) % 3] + (12 if k % 4 == 3 else 0)
            note(t + k * beat / 2, beat, semis, 0.12, "pluck")
        t += 4 * beat
        bar += 1
    fade = int(0.05 * RATE)
    for i in range(fade):  # no click at the loop seam
        buf[i] *= i / fade
        buf[n - 1 - i] *= i / fade
    peak = max(1e-6, max(abs(v) for v in buf))
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        write_wav(raw, [v / peak * 0.8 for v in buf])
        finish(raw, out, duration, ["reverb", "30", "gain", "-n", "-2"])

def crowd(out, duration, mood):
    level = {"murmur": "-14", "match": "-9", "roar": "-2", "interval": "-16"}[mood]
    band = {"murmur": ("500", "900"), "match": ("700", "1200"), "roar": ("900", "1800"), "interval": ("450", "800")}[mood]
    swell = {"murmur": ("0.25", "25"), "match": ("0.4", "35"), "roar": ("5", "45"), "interval": ("0.2", "20")}[mood]
    synth(out, duration, "synth", str(duration), "pinknoise", "band", "-n", band[0], band[1],
          "tremolo", swell[0], swell[1], "gain", "-n", level)

def make(name, clip):
    out = os.path.join(base, clip["file"])
    os.makedirs(os.path.dirname(out), exist_ok=True)
    d = float(clip["duration"])
    folder = clip["file"].split("/")[1] if "/" in clip["file"] else ""
    text = clip.get("text", "")
    if folder in ("commentary", "name") and text:
        speak(text, out, d, excited=name.endswith("_high"))
    elif name == "whistle" or clip.get("trace") == "aud/0":
        synth(out, d, "synth", str(d * 0.85), "sine", "2950", "sine", "3150", "remix", "-", "tremolo", "32", "65",
              "fade", "q", "0.01", str(d * 0.85), "0.12", "gain", "-n", "-3")
    elif name == "click" or clip.get("trace") == "aud/3":
        synth(out, d, "synth", "0.025", "square", "1400", "fade", "q", "0.001", "0.025", "0.02", "gain", "-n", "-6")
    elif name == "kick" or clip.get("trace") == "kick":
        synth(out, d, "synth", str(d), "sine", "150:45", "fade", "p", "0.001", str(d), str(d * 0.9), "gain", "-n", "-2")
    elif folder == "crowd":
        mood = {"0": "murmur", "1": "match", "2": "roar", "3": "interval"}.get(os.path.splitext(os.path.basename(out))[0], "match")
        crowd(out, d, mood)
    elif "ambience" in name:
        synth(out, d, "synth", str(d), "brownnoise", "lowpass", "600", "tremolo", "0.15", "30", "gain", "-n", "-14")
    else:  # menu and slideshow music
        music(out, d, seed=name, tempo=112 if "menu" in name else 96)
    return name

def key(name, clip):
    return hashlib.sha1(json.dumps([name, clip, 4, vorbis_quality(os.path.join(base, clip["file"]))],
                                   sort_keys=True).encode()).hexdigest()

# Sound files no clip lists any more (an older format or a renamed clip) would only be shipped.
listed = {os.path.normpath(os.path.join(base, c["file"])) for c in clips.values() if c.get("file")}
for root, _, names in os.walk(os.path.join(base, "sounds")):
    for n in names:
        path = os.path.normpath(os.path.join(root, n))
        if n.endswith((".wav", ".ogg")) and path not in listed:
            os.remove(path)
            made.pop(os.path.relpath(path, base), None)

todo = [(n, c) for n, c in clips.items()
        if c.get("file") and (made.get(c["file"]) != key(n, c) or not os.path.exists(os.path.join(base, c["file"])))]
if not todo:
    sys.exit(0)
print(f"make-sounds: making {len(todo)} of {len(clips)} sounds", flush=True)
failed = []
with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
    futures = {pool.submit(make, n, c): (n, c) for n, c in todo}
    for f, (n, c) in futures.items():
        try:
            f.result()
            made[c["file"]] = key(n, c)
        except (subprocess.CalledProcessError, OSError) as e:
            failed.append(f"{n} ({c['file']}): {e}")
os.makedirs(os.path.dirname(manifest_path), exist_ok=True)
with open(manifest_path + ".tmp", "w") as f:
    json.dump(made, f, indent=0, sort_keys=True)
os.replace(manifest_path + ".tmp", manifest_path)
for line in failed:
    print("make-sounds: could not make " + line, file=sys.stderr)
sys.exit(1 if failed else 0)
