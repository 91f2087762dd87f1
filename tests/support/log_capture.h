#pragma once
// Every log line written while it lives, with its level. Declare it after the world it watches,
// so that it stops listening before the world goes.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace support {

struct LogCapture {
    std::vector<std::pair<pf::log::Level, std::string>> lines;
    LogCapture() {
        pf::log::setSink([this](pf::log::Level l, std::string_view t) { lines.emplace_back(l, t); });
    }
    ~LogCapture() { pf::log::setSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    void clear() { lines.clear(); }
    int count(pf::log::Level level) const {
        int n = 0;
        for (auto& l : lines) n += l.first == level;
        return n;
    }
    // Lines that read exactly `text`.
    int count(std::string_view text) const {
        int n = 0;
        for (auto& l : lines) n += l.second == text;
        return n;
    }
    bool has(pf::log::Level level, std::string_view part) const {
        for (auto& l : lines)
            if (l.first == level && l.second.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace support
