#pragma once
// PNG files through libpng: 8-bit RGBA in, 8-bit RGB or RGBA out. Rows run top to bottom.
#include <cstdint>
#include <string>
#include <vector>

namespace client {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
};

// Reads any PNG libpng understands, converted to RGBA. False when missing or unreadable.
bool readPng(const std::string& path, Image& out);
// Writes `channels` (3 or 4) bytes per pixel. False when the file cannot be written.
bool writePng(const std::string& path, int width, int height, int channels, const uint8_t* pixels);

}  // namespace client
