#pragma once
// Rules a whole-match trace must keep: a dead ball stays dead, each side has at most one carrier
// and one chaser, "PLAY ON!" shows once per goal. Shared by the trace test and the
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
    TraceRule twoCarriersOrChasers{"one carrier and one chaser per side", 0, {}};
    TraceRule playOnTwice{"\"PLAY ON!\" shown twice for one goal", 0, {}};

    std::vector<TraceRule*> rules() {
        return {&openPlayKickWhileHeld, &carrierAtSetPiece, &kickBehindPanel, &goalWhileKeeperHolds,
                &intervalCrowdInPlay, &playStands, &twoCarriersOrChasers, &playOnTwice};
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
constexpr int kPlayOnFlash = 20;  // shown as play resumes after a goal
constexpr const char* kIntervalCrowd = "crowd/3";
// Longest stretch of play a match may go without a kick or a volume entered: a lost ball, or
// footballers that stopped playing, show as such a stretch.
constexpr double kMaxQuietPlay = 50.0;

inline void breach(TraceRule& rule, const nlohmann::json& line, const std::string& what) {
    ++rule.count;
    if (rule.examples.size() < 5) rule.examples.push_back("t=" + std::to_string(line.value("t", 0.0)) + " " + what);
}

// The side of a footballer is the first letter of its name: L or R.
struct Roles {
    bool carries = false;
    bool chases = false;
};

// Breaches of the one-carrier-one-chaser rule as a frame ends.
inline void checkSideRoles(TraceRule& rule, const nlohmann::json& line, const std::map<std::string, Roles>& roles) {
    for (const char side : {'L', 'R'}) {
        std::string carriers, chasers;
        int nCarriers = 0, nChasers = 0;
        for (const auto& [name, r] : roles) {
            if (name.empty() || name[0] != side) continue;
            if (r.carries) { ++nCarriers; carriers += " " + name; }
            if (r.chases) { ++nChasers; chasers += " " + name; }
        }
        if (nCarriers > 1) breach(rule, line, std::string("carriers") + carriers);
        if (nChasers > 1) breach(rule, line, std::string("chasers") + chasers);
    }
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
    std::map<std::string, Roles> roles;    // footballer -> carries, chases, as the last frame left them
    bool rolesChanged = false;
    long frame = -1;
    const nlohmann::json* frameLine = nullptr;  // a line of the frame being read, for the breach's time
    bool playOnShown = false;  // "PLAY ON!" showed since the last goal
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
        // A frame's roles are judged once all its lines are read.
        const long lineFrame = line.value("frame", frame);
        if (lineFrame != frame) {
            if (rolesChanged && frameLine) checkSideRoles(v.twoCarriersOrChasers, *frameLine, roles);
            rolesChanged = false;
            frame = lineFrame;
        }
        frameLine = &line;
        if (type == "slot") {
            slots[line.value("slot", -1)] = line.value("active", false);
            if (line.value("slot", -1) == kMatchControls && line.value("active", false)) kickedOff = true;
            if (line.value("slot", -1) == kPlayOnFlash && line.value("active", false)) {
                if (playOnShown) breach(v.playOnTwice, line, "again");
                playOnShown = true;
            }
        } else if (type == "state") {
            const nlohmann::json& c = line["changes"];
            const bool holdsNow = c.contains("gollerTakeBall") ? c["gollerTakeBall"].get<bool>() : keeperHolds;
            const int r = c.contains("Count_GoolR") ? c["Count_GoolR"].get<int>() : goalsR;
            const int l = c.contains("Count_GoolL") ? c["Count_GoolL"].get<int>() : goalsL;
            if (r > goalsR || l > goalsL) playOnShown = false;
            if ((r > goalsR || l > goalsL) && (keeperHolds || holdsNow))
                breach(v.goalWhileKeeperHolds, line, "score " + std::to_string(l) + "-" + std::to_string(r));
            goalsR = r;
            goalsL = l;
            keeperHolds = holdsNow;
            if (c.contains("waiting")) waiting = c["waiting"].get<bool>();
        } else if (type == "roles") {
            const std::string who = line.value("object", "");
            carriers[who] = line.value("isPlayer", false) || line.value("isAiplayer", false);
            roles[who] = {carriers[who], line.value("isFPlayer", false) || line.value("isAiFollower", false)};
            rolesChanged = true;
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
    if (rolesChanged && frameLine) checkSideRoles(v.twoCarriersOrChasers, *frameLine, roles);
    return v;
}
