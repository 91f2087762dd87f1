// Any bytes as an --input script: read as events or refused with a message naming the file and
// the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runner/scripted_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScriptedInput script;
    std::string error;
    if (!script.parse(text, "fuzz.txt", &error) && error.rfind("fuzz.txt: line ", 0) != 0) std::abort();
    return 0;
}
