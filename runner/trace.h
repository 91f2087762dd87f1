#pragma once
// The match trace: JSON Lines for tests, tools and players who want to study a match.
// Every line has "t" (scaled game seconds since the scene started, 3 decimals), "frame" and
// "type": "log", "state", "slot", "sound", "trigger", "roles", "kick", "hash" (with
// --hash-every) and, last, "summary".
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/world.h"

struct Manager;

class Trace {
public:
    explicit Trace(const std::string& path);  // empty path: keep nothing, write nothing
    ~Trace();
    bool ok() const { return file_ != nullptr || path_.empty(); }

    // A new scene was loaded: forget the previous snapshot and follow the new world.
    void attach(pf::World* world, Manager* manager, uint64_t frameBase);
    // Called before every frame, so events inside it carry its number.
    void beginFrame(uint64_t frame) { frame_ = frame; }
    // Called at the end of every frame: state changes and role changes.
    void endFrame(uint64_t frame);
    // The last line; `extra` fields (the match in numbers, several matches, an early end) follow
    // the score.
    void summary(uint64_t frames, double seconds,
                 const nlohmann::ordered_json& extra = nlohmann::ordered_json::object());
    void hash(uint64_t value);
    // Flushes and closes the file; false with `error` set when any of it could not be written.
    bool close(std::string* error);
    // Told every line as written (with or without a file), for readers that follow the match live.
    std::function<void(const std::string&)> listener;

    void log(const char* level, const std::string& text);
    void sound(const std::string& source, const std::string& clip);
    void trigger(const std::string& tag, const std::string& name);
    void slot(int slot, bool active);
    void kick(const std::string& object, const std::string& kind, pf::Vec3 v);

private:
    nlohmann::ordered_json line(const char* type) const;
    void write(const nlohmann::ordered_json& j);
    nlohmann::ordered_json snapshot() const;

    std::string path_;
    FILE* file_ = nullptr;
    pf::World* world_ = nullptr;
    Manager* manager_ = nullptr;
    uint64_t frame_ = 0;
    nlohmann::ordered_json last_;
    std::map<std::string, std::array<bool, 4>> roles_;
};
