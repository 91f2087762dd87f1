#pragma once
// Where the game's assets are: found beside the running binary, never through a path fixed at
// build time. An installed game keeps them in <prefix>/share/football/assets next to
// <prefix>/bin/football; a build folder links the same place to the source tree's assets.
#include <string>

// The first of the candidate folders that holds a scene.json, or empty when none does.
// `exeDir` is the folder of the running binary.
std::string findAssetsDir(const std::string& exeDir);

// The folder of the running binary (from /proc/self/exe), or empty when it cannot be read.
std::string executableDir();
