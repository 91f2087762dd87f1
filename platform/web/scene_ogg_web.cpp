// Ogg Vorbis clips in the browser: the page decodes every sound file with Web Audio while the
// data package loads (web/index.html), at the files' own rate and mixed down to one channel,
// and keeps the 16-bit samples by path; this hands them to the clip and lets the page drop them.
#include <emscripten.h>

#include <cstdlib>

#include "platform/scene_json.h"

namespace pf::scene_detail {
namespace {

// Copies the decoded samples of `path` to the heap: their count in *frames, the rate in *rate;
// null when the page decoded nothing for that path.
EM_JS(int16_t*, football_decoded_sound, (const char* path, int* frames, int* rate), {
    var all = Module.footballSounds || {};
    var name = UTF8ToString(path);
    var s = all[name];
    if (!s) return 0;
    delete all[name];
    var p = _malloc(Math.max(2, s.samples.length * 2));
    HEAP16.set(s.samples, p >> 1);
    HEAP32[frames >> 2] = s.samples.length;
    HEAP32[rate >> 2] = s.rate;
    return p;
});

}  // namespace

bool readOgg(const std::string& path, AudioClip& clip, std::string* why) {
    int frames = 0, rate = 0;
    int16_t* samples = football_decoded_sound(path.c_str(), &frames, &rate);
    if (!samples) {
        if (why) *why = "the browser could not decode it";
        return false;
    }
    clip.samples.assign(samples, samples + frames);
    clip.sampleRate = rate;
    std::free(samples);
    return true;
}

}  // namespace pf::scene_detail
