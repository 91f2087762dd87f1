// Whole matches at each difficulty: a dead ball stays dead (trace rules in trace_invariants.h),
// and the runner reads the half-time panel for as long as --panel-delay says.
#include <gtest/gtest.h>

#include "runner/trace_invariants.h"
#include "trace_reader.h"

namespace {

// The file name carries difficulty and seed but not panelDelay, so two calls that differ only in
// the delay write the same path. The trace is read into memory before returning, so the later run
// cannot disturb lines already handed back. A failed run is reported with EXPECT, since a gtest
// ASSERT cannot be used in a function that returns a value, and reading then goes on regardless.
std::vector<nlohmann::json> playMatch(int difficulty, uint64_t seed, double panelDelay) {
    Options o = support::fullAutopilotMatch(seed);
    o.panelDelay = panelDelay;
    o.difficulty = difficulty;
    o.traceFile = tempPath("dead_ball_d" + std::to_string(difficulty) + "_s" + std::to_string(seed) + ".jsonl");
    EXPECT_EQ(runMatch(o), "");
    return readTrace(o.traceFile);
}

// Game seconds the half-time panel (slot 4) stayed up.
double halfTimePanelSeconds(const std::vector<nlohmann::json>& lines) {
    // Below zero means the panel has not been seen going up, so a line that hides it before any
    // showing is ignored.
    double shownAt = -1.0;
    for (const auto& l : lines) {
        // The defaults let lines without a slot field fall through as -1 instead of throwing on a
        // missing key.
        if (l.value("type", "") != "slot" || l.value("slot", -1) != trace_rules::kHalfTimePanel) continue;
        // The first hiding after a showing ends the search: up at t=190 and down at t=220 returns
        // 30.
        if (l.value("active", false)) shownAt = l.value("t", 0.0);
        else if (shownAt >= 0) return l.value("t", 0.0) - shownAt;
    }
    // Reached when the panel never went up or never came down. The negative value cannot pass for
    // a delay in the caller's comparison.
    return -1.0;
}

}  // namespace

// Three difficulties by four seeds make twelve whole matches.
TEST(DeadBall, NoSeededMatchPlaysOnWhileTheBallIsDead) {
    for (int difficulty : {0, 1, 2}) {
        for (uint64_t seed : {1, 2, 3, 4}) {
            const std::vector<nlohmann::json> lines = playMatch(difficulty, seed, 30.0);
            TraceVerdict v = checkTrace(lines);
            for (TraceRule* r : v.rules()) {
                // EXPECT rather than ASSERT, so one broken rule does not hide the others or the
                // remaining matches. The first example is read only when there is one, as front()
                // on an empty container is undefined.
                EXPECT_EQ(r->count, 0) << "difficulty " << difficulty << " seed " << seed << ": " << r->name
                                       << (r->examples.empty() ? "" : " first at " + r->examples.front());
            }
        }
    }
}

// A lofted shot of this match once cleared the out-of-play volumes and was lost beyond the ground:
// nobody kicked the ball again for three minutes.
TEST(DeadBall, AHighKickOverTheLineStillGoesOut) {
    // Difficulty 0 and seed 23 together select the match with that shot; with other values the
    // test would still run but no longer be about it.
    const std::vector<nlohmann::json> lines = playMatch(0, 23, 30.0);
    EXPECT_EQ(checkTrace(lines).playStands.count, 0);
}

// Two delays far apart are tried so that a fixed reading time, whatever its length, cannot satisfy
// both.
TEST(DeadBall, TheRunnerReadsTheHalfTimePanelForThePanelDelay) {
    for (double delay : {3.0, 30.0}) {
        const double shown = halfTimePanelSeconds(playMatch(1, 5, delay));
        // The tolerance of 0.05 s equals three frames of 1/60 s. The -1 returned for a panel that
        // never closed fails at either delay.
        EXPECT_NEAR(shown, delay, 0.05) << "panel delay " << delay;
    }
}

// The checker itself: one breach of each rule in a hand-made trace, and none once it is mended.
TEST(DeadBall, TheTraceRulesCatchEachBreach) {
    auto j = [](const char* s) { return nlohmann::json::parse(s); };
    // Line order matters, because state set by one line holds until another changes it. Slot 10 at
    // t=2 starts play; waiting, gollerTakeBall and R1's isPlayer, all set at t=3, are never
    // cleared and so still apply to every later line.
    const std::vector<nlohmann::json> bad = {
        j(R"({"t":1,"frame":1,"type":"sound","source":"crowd","clip":"crowd/3"})"),
        j(R"({"t":2,"frame":2,"type":"slot","slot":10,"active":true})"),
        j(R"({"t":3,"frame":3,"type":"state","changes":{"waiting":true,"gollerTakeBall":true}})"),
        j(R"({"t":3,"frame":3,"type":"roles","object":"R1","isPlayer":true,"isFPlayer":false,"isAiplayer":false,"isAiFollower":false})"),
        j(R"({"t":4,"frame":4,"type":"kick","object":"L2","kind":"ai_shoot","vector":[0,0,1]})"),
        j(R"({"t":4,"frame":4,"type":"kick","object":"keeper","kind":"Throw","vector":[0,1,1]})"),
        j(R"({"t":5,"frame":5,"type":"state","changes":{"Count_GoolL":1}})"),
        j(R"({"t":6,"frame":6,"type":"sound","source":"crowd","clip":"crowd/3"})"),
        j(R"({"t":7,"frame":7,"type":"slot","slot":4,"active":true})"),
        j(R"({"t":7,"frame":7,"type":"sound","source":"crowd","clip":"crowd/3"})"),
        j(R"({"t":8,"frame":8,"type":"kick","object":"L2","kind":"sant_void","vector":[0,1,1]})"),
    };
    TraceVerdict v = checkTrace(bad);
    // The ai_shoot at t=4, taken while waiting is set. The Throw and the sant_void come during the
    // same hold and must not be counted here, being restarts.
    EXPECT_EQ(v.openPlayKickWhileHeld.count, 1);
    EXPECT_EQ(v.carrierAtSetPiece.count, 2);  // the keeper's throw and the throw-in, R1 still flagged
    // The sant_void at t=8 follows slot 4 going up at t=7, so this one kick counts under two
    // rules.
    EXPECT_EQ(v.kickBehindPanel.count, 1);
    // The goal at t=5 counts because gollerTakeBall has stood since t=3.
    EXPECT_EQ(v.goalWhileKeeperHolds.count, 1);
    EXPECT_EQ(v.intervalCrowdInPlay.count, 1);  // the one after kick-off and before the break

    // The same kinds of event in a permitted order. The shot comes before the waiting line of its
    // own frame, the throw-in is taken with nobody flagged as carrier, and the goal arrives with
    // the line that ends the hold.
    const std::vector<nlohmann::json> good = {
        j(R"({"t":2,"frame":2,"type":"slot","slot":10,"active":true})"),
        j(R"({"t":3,"frame":3,"type":"kick","object":"L2","kind":"ai_shoot","vector":[0,0,1]})"),
        j(R"({"t":3,"frame":3,"type":"state","changes":{"waiting":true}})"),
        j(R"({"t":4,"frame":4,"type":"kick","object":"L2","kind":"sant_void","vector":[0,1,1]})"),
        j(R"({"t":5,"frame":5,"type":"state","changes":{"waiting":false,"Count_GoolL":1}})"),
    };
    EXPECT_EQ(checkTrace(good).total(), 0);
}

// Quiet play counts only after kick-off and outside the breaks.
TEST(DeadBall, QuietPlayIsABreachOnlyWhilePlayIsOn) {
    auto j = [](const char* s) { return nlohmann::json::parse(s); };
    struct Case { const char* what; std::vector<nlohmann::json> lines; int breaches; };
    // The gaps bracket the limit: 59 s between kicks in "a lost ball" is one breach, counted once
    // although the log line at t=60 is already 58 s after the kick, while 40 s is none. In "kicks
    // 40 s apart" the OutBox trigger at t=42 must restart the count, as the kicks themselves are
    // 80 s apart. The 70 s before slot 10 and the 155 s with slot 4 up do not count.
    const std::vector<Case> cases = {
        {"a long introduction", {j(R"({"t":0,"type":"log"})"), j(R"({"t":70,"type":"slot","slot":10,"active":true})"),
                                 j(R"({"t":75,"type":"kick","kind":"Pass"})")}, 0},
        {"a lost ball", {j(R"({"t":1,"type":"slot","slot":10,"active":true})"), j(R"({"t":2,"type":"kick","kind":"shoot"})"),
                         j(R"({"t":60,"type":"log"})"), j(R"({"t":61,"type":"kick","kind":"Pass"})")}, 1},
        {"kicks 40 s apart", {j(R"({"t":1,"type":"slot","slot":10,"active":true})"), j(R"({"t":2,"type":"kick","kind":"shoot"})"),
                              j(R"({"t":42,"type":"trigger","tag":"OutBox"})"), j(R"({"t":82,"type":"kick","kind":"Throw"})")}, 0},
        {"a long half-time break", {j(R"({"t":1,"type":"slot","slot":10,"active":true})"), j(R"({"t":40,"type":"kick","kind":"shoot"})"),
                                    j(R"({"t":45,"type":"slot","slot":4,"active":true})"), j(R"({"t":200,"type":"slot","slot":4,"active":false})"),
                                    j(R"({"t":210,"type":"kick","kind":"Pass"})")}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(checkTrace(c.lines).playStands.count, c.breaches) << c.what;
}

// At the end of every frame each side has at most one carrier and one chaser; "PLAY ON!" shows
// once per goal. A frame may pass the role on between two footballers inside it.
TEST(DeadBall, OneCarrierAndOneChaserPerSideAndOnePlayOnPerGoal) {
    auto j = [](const char* s) { return nlohmann::json::parse(s); };
    // Builds a roles line in which `computer` picks the pair of flags: carries with computer sets
    // isAiplayer, without it isPlayer, and chasing likewise sets isAiFollower or isFPlayer. Frame
    // 30 gets t=0.5.
    auto roles = [](const char* who, int frame, bool carries, bool chases, bool computer) {
        return nlohmann::json{{"t", frame / 60.0},         {"frame", frame},
                              {"type", "roles"},           {"object", who},
                              {"isPlayer", carries && !computer},  {"isFPlayer", chases && !computer},
                              {"isAiplayer", carries && computer}, {"isAiFollower", chases && computer}};
    };
    struct Case { const char* what; std::vector<nlohmann::json> lines; int roleBreaches, playOnBreaches; };
    // A role lasts until a later line clears it, so R2 from frame 10 still carries when R5 joins
    // in frame 11. The cases that end on the offending frame need the checker to judge it at the
    // end of the trace, with no later line to close it. For slot 20, the showing at t=9 is a
    // breach unless a goal was counted since the one at t=2.
    const std::vector<Case> cases = {
        {"two computer carriers of one side",
         {roles("R2", 10, true, false, true), roles("R5", 11, true, false, true), j(R"({"t":1,"frame":12,"type":"log"})")}, 1, 0},
        {"two user carriers, the breach in the last frame",
         {roles("L2", 10, true, false, false), roles("L5", 10, true, false, false)}, 1, 0},
        {"two chasers of one side", {roles("L3", 5, false, true, false), roles("L4", 6, false, true, false)}, 1, 0},
        {"one carrier on each side", {roles("L3", 5, true, false, false), roles("R4", 5, true, false, true)}, 0, 0},
        {"the ball passed on inside one frame",
         {roles("R2", 10, true, false, true), roles("R5", 11, true, false, true), roles("R2", 11, false, false, true)}, 0, 0},
        {"a carrier and a chaser of one side", {roles("L3", 5, true, false, false), roles("L4", 5, false, true, false)}, 0, 0},
        {"PLAY ON! twice after one goal",
         {j(R"({"t":1,"frame":1,"type":"state","changes":{"Count_GoolL":1}})"), j(R"({"t":2,"frame":2,"type":"slot","slot":20,"active":true})"),
          j(R"({"t":4,"frame":4,"type":"slot","slot":20,"active":false})"), j(R"({"t":9,"frame":9,"type":"slot","slot":20,"active":true})")}, 0, 1},
        {"PLAY ON! once after each of two goals",
         {j(R"({"t":1,"frame":1,"type":"state","changes":{"Count_GoolL":1}})"), j(R"({"t":2,"frame":2,"type":"slot","slot":20,"active":true})"),
          j(R"({"t":4,"frame":4,"type":"slot","slot":20,"active":false})"), j(R"({"t":8,"frame":8,"type":"state","changes":{"Count_GoolR":1}})"),
          j(R"({"t":9,"frame":9,"type":"slot","slot":20,"active":true})")}, 0, 0},
    };
    for (const Case& c : cases) {
        TraceVerdict v = checkTrace(c.lines);
        // Both counters are compared in every case, so a role breach must not also register as a
        // repeated "PLAY ON!", nor the other way round.
        EXPECT_EQ(v.twoCarriersOrChasers.count, c.roleBreaches) << c.what;
        EXPECT_EQ(v.playOnTwice.count, c.playOnBreaches) << c.what;
    }
}
