// Whole headless matches with the autopilot, read back through their traces: what a match must
// show from kick-off to full time.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "trace_reader.h"

namespace {

struct MatchTrace {
    std::vector<nlohmann::json> lines;

    std::vector<nlohmann::json> of(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (auto& l : lines)
            if (l["type"] == type) out.push_back(l);
        return out;
    }
    // Values a state field took, in order, with the game time of each change.
    std::vector<std::pair<double, nlohmann::json>> changes(const std::string& field) const {
        std::vector<std::pair<double, nlohmann::json>> out;
        for (auto& l : lines)
            if (l["type"] == "state" && l["changes"].contains(field))
                out.emplace_back(l["t"].get<double>(), l["changes"][field]);
        return out;
    }
    int triggered(const std::string& tag) const {
        int n = 0;
        for (auto& l : lines)
            if (l["type"] == "trigger" && l["tag"] == tag) ++n;
        return n;
    }
    bool logged(const std::string& text) const {
        for (auto& l : lines)
            if (l["type"] == "log" && l["text"] == text) return true;
        return false;
    }
    int slotShown(int slot) const {
        int n = 0;
        for (auto& l : lines)
            if (l["type"] == "slot" && l["slot"] == slot && l["active"] == true) ++n;
        return n;
    }
};

MatchTrace play(Options o, const std::string& name, std::string* report = nullptr) {
    o.autopilot = true;
    o.traceFile = tempPath(name);
    std::string error = runMatch(o, report);
    EXPECT_EQ(error, "");
    return {readTrace(o.traceFile)};
}

TEST(MatchFlow, PossessionChangesHandsAndBothSidesCarry) {
    Options o;
    o.seed = 7;  // a seed whose first two minutes show a whole attack cycle of the computer
    o.seconds = 120;
    MatchTrace t = play(o, "possession.jsonl");

    int swaps = 0;
    int last = -1;
    for (auto& [time, v] : t.changes("ball_haved_side_now")) {
        int side = v.get<int>();
        if (side != 0 && side != 1) continue;
        if (last >= 0 && side != last) ++swaps;
        last = side;
    }
    EXPECT_GE(swaps, 6);

    std::set<std::string> userCarriers, computerCarriers;
    std::map<std::string, bool> holding;  // isPlayer per footballer
    for (auto& l : t.lines) {
        if (l["type"] == "roles") {
            if (l["isPlayer"] == true) userCarriers.insert(l["object"]);
            if (l["isAiplayer"] == true) computerCarriers.insert(l["object"]);
            holding[l["object"]] = l["isPlayer"];
        }
        // At the end of every frame at most one footballer holds the user's carrier role.
        if (l["type"] == "state" || l["type"] == "roles") {
            int n = 0;
            for (auto& [who, h] : holding) n += h;
            ASSERT_LE(n, 1) << "two user carriers at t=" << l["t"];
        }
    }
    EXPECT_FALSE(userCarriers.empty());
    EXPECT_FALSE(computerCarriers.empty());

    // The computer's attack cycle goes ahead, dribbles, passes, and starts over.
    std::string cycle;
    for (auto& [time, v] : t.changes("aiAction")) cycle += std::to_string(v.get<int>());
    EXPECT_NE(cycle.find("213"), std::string::npos) << cycle;
}

TEST(MatchFlow, AWholeMatchRunsFromTheIntroductionToFullTime) {
    Options o;
    o.seed = 11;  // a seed whose match has a goal, a throw-in and a goal-line exit
    o.length = 0;
    o.untilFullTime = true;
    std::string report;
    MatchTrace t = play(o, "whole_match.jsonl", &report);

    // The introduction's three stages, then the kick-off whistle and the match controls.
    for (int slot : {6, 7, 14}) EXPECT_GE(t.slotShown(slot), 1) << slot;
    EXPECT_GE(t.slotShown(10), 1);
    EXPECT_TRUE(t.logged("isHalfTime(1);"));
    EXPECT_TRUE(t.logged("_man.isEndTime(1);"));

    // Half time at 180 and full time at 360 of the match clock.
    std::vector<int> marks;
    double halfAt = -1, endAt = -1;
    for (auto& l : t.lines) {
        if (l["type"] == "log" && l["text"] == "isHalfTime(1);") halfAt = l["t"];
        if (l["type"] == "log" && l["text"] == "_man.isEndTime(1);") endAt = l["t"];
    }
    int clockAtHalf = -1, clockAtEnd = -1;
    for (auto& [time, v] : t.changes("clock.currentTime")) {
        if (time <= halfAt) clockAtHalf = v;
        if (time <= endAt) clockAtEnd = v;
    }
    EXPECT_EQ(clockAtHalf, 180);
    EXPECT_EQ(clockAtEnd, 360);

    // The ball leaves over a touch line and over a goal line, and play stops each time.
    EXPECT_GE(t.triggered("OutBox"), 1) << report;
    EXPECT_GE(t.triggered("KornerBox"), 1) << report;

    // Kicks by both sides, and at least one goal with its whole sequence (celebration, replay).
    std::set<std::string> kinds;
    for (auto& k : t.of("kick")) kinds.insert(k["kind"]);
    EXPECT_TRUE(kinds.count("Pass") || kinds.count("shoot") || kinds.count("sant")) << report;
    EXPECT_TRUE(kinds.count("ai_Pass") || kinds.count("ai_shoot") || kinds.count("ai_sant")) << report;
    auto goals = t.changes("isGool");
    ASSERT_FALSE(goals.empty()) << report;
    EXPECT_GE(t.slotShown(1), 1);   // the celebration
    EXPECT_GE(t.slotShown(2), 1);   // the replay
    EXPECT_GE(t.slotShown(20), 1);  // play resumes from the centre
    EXPECT_NE(report.find("Full time"), std::string::npos);
}

// Every stop of play is restarted by the game itself: no long hold outside the timed phases.
void expectNoStuckStops(const MatchTrace& t, const std::string& what) {
    bool waiting = false, inPhase = false;
    double since = 0;
    bool halfOrFull = false, gool = false;
    double introEnd = 0;
    for (auto& l : t.lines) {
        if (l["type"] == "slot" && l["slot"] == 10 && l["active"] == true && introEnd == 0) introEnd = l["t"];
        if (l["type"] == "slot" && (l["slot"] == 4 || l["slot"] == 5)) halfOrFull = l["active"];
        if (l["type"] != "state") continue;
        auto& c = l["changes"];
        if (c.contains("isGool")) gool = c["isGool"];
        if (c.contains("waiting")) {
            bool now = c["waiting"];
            if (now && !waiting) since = l["t"];
            waiting = now;
        }
        inPhase = gool || halfOrFull || introEnd == 0;
        if (waiting && !inPhase) {
            double held = l["t"].get<double>() - since;
            ASSERT_LE(held, 30.0) << what << ": play held from t=" << since;
        }
        if (inPhase) since = l["t"];
    }
}

// How play was restarted in one match, read from its kicks: a throw-in is thrown by "sant_void",
// a corner kicked by "korner_void"; a goal-line exit that the goalkeeper restarts is a goal kick;
// every other spell of a keeper holding the ball is a catch.
struct Restarts {
    int throwIns = 0, corners = 0, goalKicks = 0, catches = 0;
};

Restarts restartsOf(const MatchTrace& t) {
    Restarts r;
    int holds = 0;
    bool overGoalLine = false;
    for (auto& l : t.lines) {
        if (l["type"] == "trigger" && l["tag"] == "KornerBox") overGoalLine = true;
        if (l["type"] == "state" && l["changes"].contains("gollerTakeBall") && l["changes"]["gollerTakeBall"] == true)
            ++holds;
        if (l["type"] != "kick") continue;
        if (l["kind"] == "sant_void") ++r.throwIns;
        if (l["kind"] == "korner_void") ++r.corners;
        if (l["kind"] == "Throw" && overGoalLine) ++r.goalKicks;
        if (l["kind"] == "korner_void" || l["kind"] == "Throw") overGoalLine = false;
    }
    r.catches = holds - r.goalKicks;
    return r;
}

TEST(MatchFlow, EveryStopIsRestartedAndTwentySeedsReachFullTime) {
    Restarts all;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Options o;
        o.seed = seed;
        o.length = 0;
        o.untilFullTime = true;
        o.skipIntro = true;
        std::string report;
        MatchTrace t = play(o, "seed_" + std::to_string(seed) + ".jsonl", &report);
        const std::string what = "seed " + std::to_string(seed);
        ASSERT_TRUE(t.logged("_man.isEndTime(1);")) << what << "\n" << report;
        expectNoStuckStops(t, what);
        // The report opens with the final score, for example "Full time: Left group (you) 1 - 2 Right group".
        const std::string first = report.substr(0, report.find('\n'));
        EXPECT_TRUE(std::regex_search(first, std::regex("^Full time: .+ [0-9]+ - [0-9]+ .+"))) << what << ": " << first;
        Restarts r = restartsOf(t);
        all.throwIns += r.throwIns;
        all.corners += r.corners;
        all.goalKicks += r.goalKicks;
        all.catches += r.catches;
        std::printf("%s: %s; %d throw-ins, %d corners, %d goal kicks, %d catches\n", what.c_str(), first.c_str(),
                    r.throwIns, r.corners, r.goalKicks, r.catches);
    }
    EXPECT_GT(all.throwIns, 0);
    EXPECT_GT(all.corners + all.goalKicks, 0);
    EXPECT_GT(all.catches, 0);
}

}  // namespace
