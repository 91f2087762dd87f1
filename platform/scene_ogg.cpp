// Ogg Vorbis clips on the desktop, decoded whole at load time with libvorbisfile.
#include <vorbis/vorbisfile.h>

#include <vector>

#include "platform/scene_json.h"

namespace pf::scene_detail {

// Decodes a Vorbis file into one mono 16-bit track. It opens the file, takes rate and channel
// count from the stream, then averages the channels frame by frame as blocks arrive. The clip is
// written only after the last block, so a failure leaves it untouched and puts the reason in `why`
// when given. Once the file is open, each way out calls ov_clear().
bool readOgg(const std::string& path, AudioClip& clip, std::string* why) {
    auto fail = [&](const char* text) {
        if (why) *why = text;
        return false;
    };
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return fail("not a readable Ogg Vorbis file");
    const vorbis_info* info = ov_info(&file, -1);
    const int channels = info ? info->channels : 0;
    const int rate = info ? int(info->rate) : 0;
    if (channels <= 0 || rate <= 0) {
        ov_clear(&file);
        return fail("no sample data");
    }
    std::vector<int16_t> mono;
    std::vector<char> block(4096 * size_t(channels) * 2);
    const size_t frameBytes = size_t(channels) * 2;
    for (;;) {
        int section = 0;
        // Little-endian signed 16-bit samples, whatever the machine.
        long got = ov_read(&file, block.data(), int(block.size()), 0, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) {
            ov_clear(&file);
            return fail("damaged Ogg Vorbis data");
        }
        for (size_t f = 0; f + frameBytes <= size_t(got); f += frameBytes) {
            int sum = 0;
            for (int c = 0; c < channels; ++c) {
                const auto* p = reinterpret_cast<const unsigned char*>(&block[f + size_t(c) * 2]);
                sum += int16_t(p[0] | (p[1] << 8));
            }
            // Stereo samples 1000 and 2000 become 1500. The sum is an int because two loud samples
            // can exceed 16 bits, while their average fits again.
            mono.push_back(int16_t(sum / channels));
        }
    }
    ov_clear(&file);
    clip.samples = std::move(mono);
    clip.sampleRate = rate;
    return true;
}

}  // namespace pf::scene_detail
