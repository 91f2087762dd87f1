// A small RIFF/WAVE reader for 16-bit PCM clips (mono, or stereo mixed down to mono), and the
// choice between it and the Ogg Vorbis reader by the file's name.
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/scene_json.h"

namespace pf::scene_detail {
namespace {

uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

bool fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

}  // namespace

bool readWav(const std::string& path, AudioClip& clip, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(why, "file not found");
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4))
        return fail(why, "not a RIFF/WAVE file");

    int channels = 0, rate = 0, bits = 0, format = 0;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    // Walk the chunks: "fmt " gives the layout, "data" the samples; others are skipped.
    for (size_t pos = 12; pos + 8 <= d.size();) {
        uint32_t size = le32(&d[pos + 4]);
        size_t body = pos + 8;
        if (body + size > d.size()) size = uint32_t(d.size() - body);
        if (!std::memcmp(&d[pos], "fmt ", 4) && size >= 16) {
            format = le16(&d[body]);
            channels = le16(&d[body + 2]);
            rate = int(le32(&d[body + 4]));
            bits = le16(&d[body + 14]);
        } else if (!std::memcmp(&d[pos], "data", 4)) {
            data = &d[body];
            dataSize = size;
        }
        pos = body + size + (size & 1);
    }
    if (format != 1 || bits != 16) return fail(why, "not 16-bit PCM");
    if (channels != 1 && channels != 2) return fail(why, "not mono or stereo");
    if (!data || rate <= 0) return fail(why, "no sample data");

    size_t frames = dataSize / (2 * size_t(channels));
    clip.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        const unsigned char* f = data + i * 2 * channels;
        int s = int16_t(le16(f));
        if (channels == 2) s = (s + int16_t(le16(f + 2))) / 2;
        clip.samples[i] = int16_t(s);
    }
    clip.sampleRate = rate;
    // The listed duration stays: the game times its sounds by it, so a window run and a
    // headless run (which reads no files) see the same moments.
    return true;
}

bool readSoundFile(const std::string& path, AudioClip& clip, std::string* why) {
    constexpr std::string_view kOgg = ".ogg";
    if (path.size() >= kOgg.size() && path.compare(path.size() - kOgg.size(), kOgg.size(), kOgg) == 0)
        return readOgg(path, clip, why);
    return readWav(path, clip, why);
}

}  // namespace pf::scene_detail
