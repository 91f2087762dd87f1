#include "runner/asset_paths.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string findAssetsDir(const std::string& exeDir) {
    if (exeDir.empty()) return {};
    // Installed (and the build folder's link), then a binary run from inside the source tree.
    const fs::path candidates[] = {fs::path(exeDir) / ".." / "share" / "football" / "assets",
                                   fs::path(exeDir) / ".." / ".." / "assets"};
    for (const fs::path& dir : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(dir / "scene.json", ec)) return fs::weakly_canonical(dir, ec).string();
    }
    return {};
}

std::string executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}
