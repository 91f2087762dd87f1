#pragma once
// Reads a JSON Lines trace back, one parsed object a line.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace support {

inline std::vector<nlohmann::json> readTrace(const std::string& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string s; std::getline(in, s);) lines.push_back(nlohmann::json::parse(s));
    return lines;
}

}  // namespace support
