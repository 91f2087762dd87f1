/*
 * Gives the match tests paths in the build folder and binary whole-file reads, where a file that
 * cannot be opened reads as an empty string.
 */
#pragma once
// Reads a match trace back for the match tests.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/headless_match.h"
#include "support/trace_file.h"

using support::readTrace;
using support::runMatch;

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string tempPath(const std::string& name) {
    return std::string(FOOTBALL_BINARY_DIR) + "/" + name;
}

