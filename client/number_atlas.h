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

// The shirt number of a footballer from his object's name: the number after the side's letter
// plus one ("L1" wears 2, "R10" wears 11); goalkeepers wear 1; 0 when the name holds none.
int shirtNumber(const std::string& name, bool keeper);

}  // namespace client
