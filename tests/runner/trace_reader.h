#pragma once
// Reads a match trace back for the match tests.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runner/match_runner.h"

inline std::vector<nlohmann::json> readTrace(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    std::string s;
    while (std::getline(in, s)) lines.push_back(nlohmann::json::parse(s));
    return lines;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string tempPath(const std::string& name) {
    return std::string(FOOTBALL_BINARY_DIR) + "/" + name;
}

// Runs a headless match in this process, as build/bin/football --headless would.
inline std::string runMatch(Options o, std::string* report = nullptr) {
    o.headless = true;
    MatchRunner runner(o);
    std::string error;
    if (!runner.load(&error)) return error;
    const double dt = 1.0 / o.fps;
    for (double t = 0; !runner.finished() && t < 4 * 3600; t += dt) runner.frame(dt);
    if (report) *report = runner.reportText();
    return {};
}
