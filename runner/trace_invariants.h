#pragma once
// Rules a whole-match trace must keep: a dead ball stays dead. Shared by the trace test and the
// trace_check program, which runs them over many seeds.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct TraceRule {
    const char* name;
    int count = 0;
    std::vector<std::string> examples;  // the first few breaches, "t=… what"
};

struct TraceVerdict {
    TraceRule openPlayKickWhileHeld{"open-play kick while waiting", 0, {}};
    TraceRule carrierAtSetPiece{"other carrier flagged at a throw-in, corner or keeper throw", 0, {}};
    TraceRule kickBehindPanel{"kick while a half-time or full-time panel shows", 0, {}};
    TraceRule goalWhileKeeperHolds{"goal counted while a keeper holds the ball", 0, {}};
    TraceRule intervalCrowdInPlay{"interval crowd outside the introduction and the breaks", 0, {}};
    TraceRule playStands{"50 s of play without a kick or a trigger", 0, {}};

    std::vector<TraceRule*> rules() {
        return {&openPlayKickWhileHeld, &carrierAtSetPiece, &kickBehindPanel, &goalWhileKeeperHolds,
                &intervalCrowdInPlay, &playStands};
    }
    int total() {
        int n = 0;
        for (TraceRule* r : rules()) n += r->count;
        return n;
    }
};

namespace trace_rules {

// Slots of the panels and of the match controls, as the scene numbers them.
constexpr int kHalfTimePanel = 4;
constexpr int kFullTimePanel = 5;
constexpr int kMatchControls = 10;  // first shown at kick-off
constexpr const char* kIntervalCrowd = "crowd/3";
// Longest stretch of play a match may go without a kick or a volume entered: a lost ball, or
// footballers that stopped playing, show as such a stretch.
constexpr double kMaxQuietPlay = 50.0;

inline void breach(TraceRule& rule, const nlohmann::json& line, const std::string& what) {
    ++rule.count;
    if (rule.examples.size() < 5) rule.examples.push_back("t=" + std::to_string(line.value("t", 0.0)) + " " + what);
}

}  // namespace trace_rules

// Lines are taken in order: a frame's kicks, sounds and slots come before its state and roles
// lines, so the state seen at a kick is the one the frame started with.
inline TraceVerdict checkTrace(const std::vector<nlohmann::json>& lines) {
    using namespace trace_rules;
    static const std::set<std::string> openPlay{"Pass", "shoot", "sant", "ai_Pass", "ai_shoot", "ai_sant"};
    static const std::set<std::string> setPieces{"sant_void", "korner_void", "Throw"};
    TraceVerdict v;
    bool waiting = false, keeperHolds = false, kickedOff = false;
    int goalsR = 0, goalsL = 0;
    std::map<int, bool> slots;
    std::map<std::string, bool> carriers;  // footballer -> isPlayer || isAiplayer
    double lastAction = 0.0;  // game time of the last kick or trigger, or of the last line in a break
    for (const nlohmann::json& line : lines) {
        const std::string type = line.value("type", "");
        const double t = line.value("t", lastAction);
        if (!kickedOff || slots[kHalfTimePanel] || slots[kFullTimePanel]) lastAction = t;
        if (t - lastAction > kMaxQuietPlay) {
            breach(v.playStands, line, "nothing since t=" + std::to_string(lastAction));
            lastAction = t;
        }
        if (type == "kick" || type == "trigger") lastAction = t;
        if (type == "slot") {
            slots[line.value("slot", -1)] = line.value("active", false);
            if (line.value("slot", -1) == kMatchControls && line.value("active", false)) kickedOff = true;
        } else if (type == "state") {
            const nlohmann::json& c = line["changes"];
            const bool holdsNow = c.contains("gollerTakeBall") ? c["gollerTakeBall"].get<bool>() : keeperHolds;
            const int r = c.contains("Count_GoolR") ? c["Count_GoolR"].get<int>() : goalsR;
            const int l = c.contains("Count_GoolL") ? c["Count_GoolL"].get<int>() : goalsL;
            if ((r > goalsR || l > goalsL) && (keeperHolds || holdsNow))
                breach(v.goalWhileKeeperHolds, line, "score " + std::to_string(l) + "-" + std::to_string(r));
            goalsR = r;
            goalsL = l;
            keeperHolds = holdsNow;
            if (c.contains("waiting")) waiting = c["waiting"].get<bool>();
        } else if (type == "roles") {
            carriers[line.value("object", "")] = line.value("isPlayer", false) || line.value("isAiplayer", false);
        } else if (type == "kick") {
            const std::string kind = line.value("kind", "");
            const std::string who = line.value("object", "");
            if (openPlay.count(kind) && waiting) breach(v.openPlayKickWhileHeld, line, kind + " by " + who);
            if (setPieces.count(kind))
                for (const auto& [name, carries] : carriers)
                    if (carries && name != who) breach(v.carrierAtSetPiece, line, kind + " by " + who + ", carrier " + name);
            if (slots[kHalfTimePanel] || slots[kFullTimePanel]) breach(v.kickBehindPanel, line, kind + " by " + who);
        } else if (type == "sound") {
            const bool inBreak = slots[kHalfTimePanel] || slots[kFullTimePanel];
            if (line.value("clip", "") == kIntervalCrowd && kickedOff && !inBreak)
                breach(v.intervalCrowdInPlay, line, "crowd state 3");
        }
    }
    return v;
}
