#pragma once
// The digits 0-9 rendered once through the UI text backend into one single-channel texture, ten cells side
// by side, for the numbers on the footballers' backs.
#include <string>

#include "client/gl_api.h"

namespace client {

// Cell of one digit in the atlas, in texels.
constexpr int kDigitCellW = 40;
constexpr int kDigitCellH = 56;

// Makes the texture from the bold font at `fontPath`; returns 0 and fills `error` on failure.
GLuint makeDigitAtlas(const std::string& fontPath, std::string* error);

}  // namespace client
