#pragma once
// The match trace: JSON Lines for tests, tools and players who want to study a match.
// Every line has "t" (scaled game seconds since the scene started, 3 decimals), "frame" and
// "type": "log", "state", "slot", "sound", "trigger", "roles", "kick", "hash" (with
// --hash-every) and, last, "summary".
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/world.h"

struct Manager;
struct player;
class MatchStatsReader;

// The match state the "state" lines follow, one value per traced field; a field's bit in
// `present` is clear where it is not there (its value then reads 0).
struct TracedState {
    static constexpr size_t kFields = 32;
    std::array<int, kFields> values{};
    uint32_t present = 0;
    std::optional<float> timeScale;
};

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
    // Told every line the figures read, as typed values, with or without a file: the match in
    // numbers follows the match live without any line being built.
    MatchStatsReader* figures = nullptr;

    void log(const char* level, std::string_view text);
    void sound(const std::string& source, const std::string& clip);
    void trigger(const std::string& tag, const std::string& name);
    void slot(int slot, bool active);
    void kick(const std::string& object, const std::string& kind, pf::Vec3 v);

private:
    // A footballer's four role flags, one bit each (isPlayer, isFPlayer, isAiplayer,
    // isAiFollower from the lowest), so a frame's check is one compare per footballer.
    using RoleBits = uint8_t;
    // A footballer whose four role flags the trace follows.
    struct Footballer {
        const pf::GameObject* object;
        const player* p;
        RoleBits* last;  // its entry in roles_, once it has one
    };
    double lineTime() const;
    nlohmann::ordered_json line(const char* type) const;
    void write(const nlohmann::ordered_json& j);
    void readFigure();  // the figures read the line being written
    TracedState snapshot() const;
    void writeState(const TracedState& now);
    void writeRoles();
    void findFootballers();

    std::string path_;
    FILE* file_ = nullptr;
    pf::World* world_ = nullptr;
    Manager* manager_ = nullptr;
    uint64_t frame_ = 0;
    TracedState last_;
    std::map<std::string, RoleBits> roles_;  // by object name, as the lines name them
    std::vector<Footballer> footballers_;
    size_t footballersOf_ = SIZE_MAX;  // the world's object count the list was made from
};
