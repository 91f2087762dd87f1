// Any bytes as a preferences file: sound, or one reason why not. A sound file read into a store
// and written out again with one more entry reads back sound, with that entry added.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/prefs.h"

namespace {
// Memory-backed when the machine has /dev/shm: every write of the store syncs its file.
std::string scratchFile() {
    static const std::string path =
        std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/fuzz_prefs." + std::to_string(::getpid());
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t entries = 0;
    auto fault = pf::checkPrefsText(text, &entries);
    if (fault) {
        if (fault->empty()) std::abort();
        return 0;
    }
    const std::string path = scratchFile();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    {
        pf::Prefs p(path);
        const bool had = p.hasKey("fuzz_marker");
        p.setInt("fuzz_marker", 7);
        std::stringstream again;
        again << std::ifstream(path, std::ios::binary).rdbuf();
        size_t after = 0;
        if (pf::checkPrefsText(again.str(), &after) || after != entries + (had ? 0 : 1)) std::abort();
        if (pf::Prefs(path).getInt("fuzz_marker") != 7) std::abort();
    }
    ::unlink(path.c_str());
    ::unlink((path + ".lock").c_str());
    return 0;
}
