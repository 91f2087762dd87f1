// Any bytes as a scene file: the loader either refuses them with a message or returns a world,
// which then starts and runs a few frames. Nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/register_components.h"
#include "platform/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = (registerGameComponents(), true);
    (void)registered;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto world = pf::loadSceneText(text, "fuzz.json", &error);
    if (!world) {
        if (error.rfind("fuzz.json: ", 0) != 0) std::abort();  // every refusal names the file
        return 0;
    }
    if (!error.empty()) std::abort();
    std::string startError;
    if (!world->start(&startError)) return 0;
    for (int i = 0; i < 3; ++i) world->step(1.0 / 60.0);
    return 0;
}
