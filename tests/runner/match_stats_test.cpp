/*
 * Checks how match figures are counted from a trace of JSON lines, pooled into tables, written to
 * a figures file and produced by whole runs of the game. Short traces written by hand go through
 * readMatchFigures, and the resulting MatchFigures is compared with sums that can be done on
 * paper. The last two tests start the football binary through the shell instead, and hold its
 * statistics against its own traces or against the same matches played singly. Several tests share
 * kFixture, so changing one event in it shifts the expected numbers in all of them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "runner/match_batch.h"
#include "runner/match_stats.h"
#include "runner/stats_table.h"
#include "trace_reader.h"

namespace {

// A short match written by hand: the user plays the left group. L3 passes to L5 (reached),
// L5's pass is taken by R4 (intercepted), L7 wins the ball back from R4, shoots and KeeperR
// catches; after the throw L7 holds the ball until R2 tackles him, R2 shoots and scores.
const char* kFixture = R"({"t":0.0,"frame":1,"type":"state","changes":{"waiting":true,"activateFollowing":false,"ball_haved_side_now":9,"gollerTakeBall":false,"Count_GoolR":0,"Count_GoolL":0,"Difficulty":2,"mySide":0,"clock.isPaused":true}}
{"t":10.0,"frame":600,"type":"state","changes":{"waiting":false,"clock.isPaused":false}}
{"t":11.0,"frame":660,"type":"state","changes":{"ball_haved_side_now":1}}
{"t":11.0,"frame":660,"type":"roles","object":"L3","isPlayer":true,"isFPlayer":false,"isAiplayer":false,"isAiFollower":false}
{"t":12.0,"frame":720,"type":"kick","object":"L3","kind":"Pass","vector":[1.0,0.0,6.0]}
{"t":12.0,"frame":720,"type":"sound","source":"aud/1","clip":"aud/1"}
{"t":12.0,"frame":720,"type":"roles","object":"L3","isPlayer":false,"isFPlayer":false,"isAiplayer":false,"isAiFollower":false}
{"t":13.0,"frame":780,"type":"roles","object":"L5","isPlayer":true,"isFPlayer":false,"isAiplayer":false,"isAiFollower":false}
{"t":14.0,"frame":840,"type":"kick","object":"L5","kind":"Pass","vector":[1.0,0.0,6.0]}
{"t":14.0,"frame":840,"type":"roles","object":"L5","isPlayer":false,"isFPlayer":false,"isAiplayer":false,"isAiFollower":false}
{"t":15.0,"frame":900,"type":"state","changes":{"ball_haved_side_now":0}}
{"t":15.0,"frame":900,"type":"roles","object":"R4","isPlayer":false,"isFPlayer":false,"isAiplayer":true,"isAiFollower":false}
{"t":16.0,"frame":960,"type":"state","changes":{"ball_haved_side_now":1}}
{"t":16.0,"frame":960,"type":"roles","object":"L7","isPlayer":true,"isFPlayer":false,"isAiplayer":false,"isAiFollower":false}
{"t":16.017,"frame":961,"type":"roles","object":"R4","isPlayer":false,"isFPlayer":false,"isAiplayer":false,"isAiFollower":false}
{"t":18.0,"frame":1080,"type":"kick","object":"L7","kind":"shoot","vector":[0.0,2.0,19.0]}
{"t":18.0,"frame":1080,"type":"roles","object":"L7","isPlayer":false,"isFPlayer":false,"isAiplayer":false,"isAiFollower":false}
{"t":18.5,"frame":1110,"type":"state","changes":{"ball_haved_side_now":9,"gollerTakeBall":true}}
{"t":21.5,"frame":1290,"type":"kick","object":"KeeperR","kind":"Throw","vector":[0.0,3.5,-3.5]}
{"t":22.5,"frame":1350,"type":"state","changes":{"gollerTakeBall":false,"activateFollowing":true}}
{"t":23.0,"frame":1380,"type":"state","changes":{"activateFollowing":false,"ball_haved_side_now":1}}
{"t":23.0,"frame":1380,"type":"roles","object":"L7","isPlayer":true,"isFPlayer":false,"isAiplayer":false,"isAiFollower":false}
{"t":25.0,"frame":1500,"type":"state","changes":{"ball_haved_side_now":0}}
{"t":25.0,"frame":1500,"type":"roles","object":"R2","isPlayer":false,"isFPlayer":false,"isAiplayer":true,"isAiFollower":false}
{"t":25.017,"frame":1501,"type":"roles","object":"L7","isPlayer":false,"isFPlayer":false,"isAiplayer":false,"isAiFollower":false}
{"t":26.0,"frame":1560,"type":"kick","object":"R2","kind":"ai_shoot","vector":[0.0,1.0,-19.0]}
{"t":26.0,"frame":1560,"type":"roles","object":"R2","isPlayer":false,"isFPlayer":false,"isAiplayer":false,"isAiFollower":false}
{"t":26.5,"frame":1590,"type":"trigger","tag":"gollColider","name":"colider_Gate_L"}
{"t":26.5,"frame":1590,"type":"state","changes":{"waiting":true,"ball_haved_side_now":9,"Count_GoolR":1}}
{"t":46.0,"frame":2760,"type":"state","changes":{"waiting":false}}
{"t":60.0,"frame":3600,"type":"state","changes":{"clock.isPaused":true}}
{"t":60.0,"frame":3600,"type":"log","level":"info","text":"_man.isEndTime(1);"}
{"t":60.0,"frame":3600,"type":"summary","score":{"right":1,"left":0},"frames":3600,"seconds":60.0}
)";

// Parses kFixture afresh on each call, so a caller may alter its copy freely. A failed read is
// reported with EXPECT_TRUE because gtest's ASSERT macros return without a value and can't stand
// in a function that returns MatchFigures; the caller then carries on with whatever was filled in.
MatchFigures readFixture() {
    std::istringstream in(kFixture);
    MatchFigures m;
    std::string error;
    EXPECT_TRUE(readMatchFigures(in, "fixture", &m, &error)) << error;
    return m;
}

// A shot the keeper parries was on target, though nobody caught it, and the parry is no kick of
// the keeper's side.
TEST(MatchStats, AParriedShotIsOnTargetAndNotCaught) {
    std::istringstream in(R"({"t":0.0,"frame":1,"type":"state","changes":{"waiting":false,"ball_haved_side_now":9,"gollerTakeBall":false,"Count_GoolR":0,"Count_GoolL":0,"Difficulty":1,"mySide":0,"clock.isPaused":false}}
{"t":1.0,"frame":60,"type":"kick","object":"L7","kind":"shoot","vector":[0.0,1.0,19.0]}
{"t":1.2,"frame":72,"type":"kick","object":"KeeperR","kind":"Parry","vector":[6.0,1.5,2.1]}
{"t":1.5,"frame":90,"type":"trigger","tag":"KornerBox","name":"KN_Ru"}
{"t":1.5,"frame":90,"type":"state","changes":{"waiting":true,"ball_haved_side_now":9}}
{"t":5.0,"frame":300,"type":"summary","score":{"right":0,"left":0},"frames":300,"seconds":5.0}
)");
    MatchFigures m;
    std::string error;
    ASSERT_TRUE(readMatchFigures(in, "parry", &m, &error)) << error;
    const SideFigures& u = m.side[kUserSide];
    const SideFigures& c = m.side[kComputerSide];
    EXPECT_EQ(u.shots, 1);
    EXPECT_EQ(u.shotsOnTarget, 1);
    EXPECT_EQ(u.shotsCaught, 0);
    EXPECT_EQ(u.shotsScored, 0);
    // KeeperR plays for the computer here, since mySide 0 puts the user on the left. His Parry
    // line is a kick in the trace, so this sum would be 1 if it were booked as a pass, cross or
    // shot.
    EXPECT_EQ(c.passes + c.crosses + c.shots, 0);
}

// A goal from the conceding side's own kick is its own goal, not the scorer's goal from a shot.
TEST(MatchStats, ACrossIntoTheCrossersOwnNetIsAnOwnGoal) {
    std::istringstream in(R"({"t":0.0,"frame":1,"type":"state","changes":{"waiting":false,"ball_haved_side_now":0,"gollerTakeBall":false,"Count_GoolR":0,"Count_GoolL":0,"Difficulty":1,"mySide":0,"clock.isPaused":false}}
{"t":1.0,"frame":60,"type":"kick","object":"R4","kind":"ai_sant","vector":[0.0,3.0,5.0]}
{"t":2.0,"frame":120,"type":"state","changes":{"Count_GoolL":1,"isGool":true}}
{"t":3.0,"frame":180,"type":"kick","object":"L2","kind":"shoot","vector":[0.0,1.0,19.0]}
{"t":4.0,"frame":240,"type":"state","changes":{"Count_GoolL":2}}
{"t":5.0,"frame":300,"type":"summary","score":{"right":0,"left":2},"frames":300,"seconds":5.0}
)");
    MatchFigures m;
    std::string error;
    ASSERT_TRUE(readMatchFigures(in, "own goal", &m, &error)) << error;
    // The user has the left group, so Count_GoolL holds his goals: it rises to 1 after R4's cross
    // and to 2 after L2's shot. Both count in his score, whoever kicked the ball.
    EXPECT_EQ(m.userGoals(), 2);
    // An own goal is booked to the side that kicked it, not to the side that gains by it. The two
    // goals thus split into one own goal of the computer's and one goal from a shot of the user's.
    EXPECT_EQ(m.side[kComputerSide].ownGoals, 1);
    EXPECT_EQ(m.side[kUserSide].ownGoals, 0);
    EXPECT_EQ(m.side[kUserSide].goalsFromShots, 1);
}

// Every number below can be traced by hand from the events of kFixture. mySide is 0, so the L
// names are the user's side and the R names the computer's.
TEST(MatchStats, HandWrittenTraceGivesItsKnownFigures) {
    const MatchFigures m = readFixture();
    const SideFigures& u = m.side[kUserSide];
    const SideFigures& c = m.side[kComputerSide];
    EXPECT_EQ(m.difficulty, 2);
    EXPECT_EQ(m.userGroup, 0);
    EXPECT_TRUE(m.fullTime);
    EXPECT_EQ(u.passes, 2);
    EXPECT_EQ(u.passesReached, 1);
    EXPECT_EQ(u.passesIntercepted, 1);
    // A tackle needs an opponent who still had the ball. R4 gets it at 15.0 from a pass L5 had
    // already kicked, which is an interception and so isn't in the computer's count below. The
    // loser's role ends one frame after the winner's begins (16.017 after 16.0), so for that frame
    // both hold one.
    EXPECT_EQ(u.tacklesWon, 1);   // L7 from R4
    EXPECT_EQ(c.tacklesWon, 1);   // R2 from L7
    EXPECT_EQ(u.shots, 1);
    // One catch shows up twice: as a caught shot of the shooter's side here, and as a keeper's
    // catch of the other side below. A caught shot is also on target.
    EXPECT_EQ(u.shotsCaught, 1);
    EXPECT_EQ(u.shotsOnTarget, 1);
    EXPECT_EQ(u.shotsScored, 0);
    EXPECT_EQ(c.keeperCatches, 1);  // KeeperR guards the computer's goal here
    EXPECT_EQ(u.keeperCatches, 0);
    EXPECT_EQ(c.shots, 1);
    EXPECT_EQ(c.shotsScored, 1);
    EXPECT_EQ(c.goalsFromShots, 1);
    EXPECT_EQ(m.userGoals(), 0);
    EXPECT_EQ(m.computerGoals(), 1);
    // The clock runs from 10 to 60; the keeper holds 18.5-22.5 and the goal stops 26.5-46.
    EXPECT_NEAR(m.clockSeconds, 50.0, 1e-9);
    // Play runs 10-18.5, 22.5-26.5 and 46-60, which gives 8.5 + 4 + 14 = 26.5. The first second
    // counts although nobody has the ball yet, so being in play doesn't depend on possession.
    EXPECT_NEAR(m.inPlaySeconds, 26.5, 1e-9);
    // The goal stops play for 46 - 26.5 = 19.5 seconds, longer than the 4 seconds the keeper holds
    // the ball.
    EXPECT_NEAR(m.longestStoppage, 19.5, 1e-9);
    // The user's side has the ball 11-15, 16-18.5 and 23-25, so 4 + 2.5 + 2 = 8.5. The computer's
    // has it 15-16 and 25-26.5, so 1 + 1.5 = 2.5. A kicked ball still belongs to the kicker's side
    // until the trace changes ball_haved_side_now.
    EXPECT_NEAR(u.possessionSeconds, 8.5, 1e-9);
    EXPECT_NEAR(c.possessionSeconds, 2.5, 1e-9);
}

// Only mySide differs from the fixture, so the same events must land on the opposite sides: L3's
// pass becomes the computer's, while R2's goal and KeeperR's catch become the user's.
TEST(MatchStats, TheSameTraceWithTheUserOnTheRightSwapsTheSides) {
    std::string text = kFixture;
    // The 10 is the length of "mySide":0 with its quotes. If the fixture stopped containing that
    // text, find would give npos and replace would throw std::out_of_range, so the test can't
    // quietly run on an unchanged trace.
    text.replace(text.find("\"mySide\":0"), 10, "\"mySide\":1");
    std::istringstream in(text);
    MatchFigures m;
    std::string error;
    ASSERT_TRUE(readMatchFigures(in, "fixture", &m, &error)) << error;
    EXPECT_EQ(m.side[kComputerSide].passesReached, 1);
    EXPECT_EQ(m.side[kUserSide].goalsFromShots, 1);
    EXPECT_EQ(m.side[kUserSide].keeperCatches, 1);
    EXPECT_EQ(m.userGoals(), 1);
}

TEST(MatchStats, AMalformedLineIsNamedWithItsNumber) {
    std::istringstream in(std::string("{\"t\":0,\"frame\":1,\"type\":\"state\",\"changes\":{}}\n{\"t\":1,") + "\n");
    MatchFigures m;
    std::string error;
    EXPECT_FALSE(readMatchFigures(in, "broken.jsonl", &m, &error));
    EXPECT_NE(error.find("broken.jsonl: line 2"), std::string::npos) << error;
}

TEST(MatchStats, TableSharesArePooledOverTheMatches) {
    StatsTable t;
    t.matches = {readFixture(), readFixture()};
    // Only the goals change; the shots, passes and times of both matches stay those of the
    // fixture, which the shares below rely on.
    t.matches[1].side[kUserSide].goals = 3;  // a 3 - 1 win beside the 0 - 1 loss
    const StatsSummary s = summarize(t);
    EXPECT_DOUBLE_EQ(s.win, 50.0);
    EXPECT_DOUBLE_EQ(s.loss, 50.0);
    EXPECT_DOUBLE_EQ(s.nilNil, 0.0);
    // Looks a row up by its key and hands back a copy. An unknown key fails the test through
    // ADD_FAILURE and yields an empty row, since an ASSERT macro can't be used in a lambda that
    // returns a value.
    auto row = [&](const std::string& key) {
        for (const StatsRow& r : s.rows)
            if (r.key == key) return r;
        ADD_FAILURE() << key;
        return StatsRow{};
    };
    // Goals are a mean per match with both sides added: (0 + 1 + 3 + 1) / 2 = 2.5.
    EXPECT_DOUBLE_EQ(row("goals").all, 2.5);
    EXPECT_DOUBLE_EQ(row("passesReachedShare").user, 50.0);
    // For both sides together, the two matches hold four shots, of which the user's two were
    // caught, so 2 / 4 is 50 percent.
    EXPECT_DOUBLE_EQ(row("shotsCaughtShare").all, 50.0);
    // The share is taken of the time either side had the ball, 8.5 + 2.5 = 11 seconds a match, and
    // not of the clock.
    EXPECT_NEAR(row("possessionShare").user, 100.0 * 8.5 / 11.0, 1e-9);
    // Time in play is measured against the running clock: 26.5 of 50 seconds is 53 percent.
    EXPECT_NEAR(row("inPlayShare").all, 53.0, 1e-9);
}

TEST(MatchBatch, ListsAndBadArguments) {
    // Builds an argv as main would get it, with a program name first. args is taken by value, so
    // the pointers into its strings hold until the call returns. No null pointer closes the list;
    // the count passed along is what marks its end.
    auto parse = [](std::vector<std::string> args, std::string* error) {
        std::vector<char*> argv{const_cast<char*>("football")};
        for (auto& a : args) argv.push_back(a.data());
        return parseBatchOptions(int(argv.size()), argv.data(), error);
    };
    std::string error;
    auto o = parse({"--headless", "--matches", "5", "--jobs", "3", "--difficulty", "0,2", "--side", "1",
                    "--autopilot", "--skip-intro"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->matches, 5);
    EXPECT_EQ(o->jobs, 3);
    EXPECT_EQ(o->difficulties, (std::vector<int>{0, 2}));
    EXPECT_EQ(o->sides, (std::vector<int>{1}));
    EXPECT_TRUE(o->autopilot);
    // Apart from the first, each case begins with a valid --matches 3, so what follows it must be
    // the reason for refusal. A list fails as a whole for one bad entry, as in "0,3", or for an
    // empty one, as in "0,". --figures is refused beside --matches, though the one-player test
    // below passes it to a match started without --matches.
    const std::vector<std::vector<std::string>> bad = {
        {"--matches", "0"}, {"--matches", "3", "--difficulty", "0,3"}, {"--matches", "3", "--side", "0,"},
        {"--matches", "3", "--jobs", "x"}, {"--matches", "3", "--trace", "a.jsonl"}, {"--matches", "3", "--figures", "f.json"}, {"--matches", "3", "--frobnicate"},
        // The last match's seed would be past the largest a match takes.
        {"--matches", "3", "--seed", "4611686018427387903"},
    };
    for (auto& args : bad) {
        // Without this, the message left by the previous case would satisfy the check that a
        // refusal explains itself.
        error.clear();
        EXPECT_FALSE(parse(args, &error)) << args.back();
        EXPECT_FALSE(error.empty()) << args.back();
    }
}

// Counts kick lines of the given kinds in a trace.
int countKicks(const std::vector<nlohmann::json>& lines, std::initializer_list<const char*> kinds) {
    int n = 0;
    // The lines are const, and nlohmann's operator[] on a const object requires the key to exist.
    // So every line needs a type and every kick line a kind. Kinds are compared whole, so "Pass"
    // doesn't count "ai_Pass".
    for (const auto& j : lines)
        if (j["type"] == "kick")
            for (const char* k : kinds) n += j["kind"] == k;
    return n;
}

// The figures file gives back every figure written, bit for bit, and names the first bad field.
TEST(FiguresFile, ReadsBackWhatWasWrittenAndNamesABadField) {
    std::istringstream in(kFixture);
    MatchFigures m;
    std::string error;
    ASSERT_TRUE(readMatchFigures(in, "fixture", &m, &error)) << error;
    // The sum is 0.30000000000000004 as a double. Written with too few digits it would come back
    // as 0.3 and fail the exact comparison below.
    m.clockSeconds = 0.1 + 0.2;  // a sum that no short decimal writes exactly
    m.side[kComputerSide].possessionSeconds = 1.0 / 3.0;
    m.hasSummary = true;
    // The two scores differ so that a mix-up of left and right on writing or reading would show.
    m.summaryLeft = 3;
    m.summaryRight = 7;
    const std::string path = tempPath("figures_roundtrip.json");
    ASSERT_TRUE(writeFiguresFile(path, m, &error)) << error;
    MatchFigures back;
    ASSERT_TRUE(readFiguresFile(path, &back, &error)) << error;
    EXPECT_EQ(toJson(back).dump(), toJson(m).dump());
    EXPECT_EQ(back.clockSeconds, m.clockSeconds);
    EXPECT_EQ(back.side[kComputerSide].possessionSeconds, 1.0 / 3.0);
    EXPECT_TRUE(back.hasSummary);
    EXPECT_EQ(back.summaryLeft, 3);
    EXPECT_EQ(back.summaryRight, 7);

    // Parsed now because the end of the test overwrites the same path with an array.
    const nlohmann::json good = nlohmann::json::parse(readFile(path));
    // One way to damage a good figures file: spoil changes a single field, and error is the
    // message expected after the path. The name goes into the temporary file's name, so it must be
    // unique among the cases.
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> spoil;
        std::string error;
    } cases[] = {
        {"no_level", [](nlohmann::json& j) { j.erase("difficulty"); }, "field difficulty is missing or not a number"},
        {"flag_as_number", [](nlohmann::json& j) { j["fullTime"] = 1; }, "field fullTime is missing or not a flag"},
        {"no_side", [](nlohmann::json& j) { j.erase("computer"); }, "field computer is missing"},
        {"text_count", [](nlohmann::json& j) { j["user"]["tacklesWon"] = "2"; }, "field user.tacklesWon is missing or not a number"},
        {"bad_score", [](nlohmann::json& j) { j["summary"] = 5; }, "field summary is not a score"},
    };
    for (auto& c : cases) {
        // Each case starts from an undamaged copy; otherwise the first fault would remain and hide
        // the later ones.
        nlohmann::json j = good;
        c.spoil(j);
        const std::string bad = tempPath(std::string("figures_") + c.name + ".json");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read back.
        std::ofstream(bad) << j.dump();
        MatchFigures ignored;
        EXPECT_FALSE(readFiguresFile(bad, &ignored, &error)) << c.name;
        // The whole message is compared, so rewording an error in the reader means changing it
        // here too. A field inside a side is named with that side in front, as in user.tacklesWon.
        EXPECT_EQ(error, bad + ": " + c.error) << c.name;
    }
    std::ofstream(path) << "[1, 2]";
    EXPECT_FALSE(readFiguresFile(path, &back, &error));
    EXPECT_EQ(error, path + ": is not a JSON object");
}

// Plays three real matches through the built binary, then counts each one a second time from its
// kept trace. It needs the executable under FOOTBALL_BINARY_DIR and a shell that understands
// single quotes and /dev/null.
TEST(MatchBatch, RealMatchesAgreeWithTheirTraces) {
    namespace fs = std::filesystem;
    const std::string dir = tempPath("stats_batch_traces");
    const std::string json = tempPath("stats_batch.json");
    // Clears traces of an earlier run, so that a match which failed to write its trace can't be
    // matched with an old one.
    fs::remove_all(dir);
    std::string cmd = "'";
    cmd += FOOTBALL_BINARY_DIR;
    cmd += "/bin/football' --headless --matches 3 --jobs 3 --seed 4";
    cmd += " --difficulty 2 --side 1 --autopilot --skip-intro --length 0 --until full-time";
    cmd += " --keep-traces '" + dir + "' --stats '" + json + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const auto stats = nlohmann::json::parse(readFile(json));
    ASSERT_EQ(stats["tables"].size(), 1u);
    const auto& table = stats["tables"][0];
    EXPECT_EQ(table["difficulty"], 2);
    EXPECT_EQ(table["side"], 1);
    ASSERT_EQ(table["perMatch"].size(), 3u);
    double goals = 0;
    for (const auto& m : table["perMatch"]) {
        // The trace's name is made of difficulty, side and seed, so it must follow the options
        // given above: 2 and 1. The seed comes from the statistics rather than being worked out
        // here.
        const std::string trace = dir + "/d2_s1_seed" + std::to_string(m["seed"].get<int>()) + ".jsonl";
        const auto lines = readTrace(trace);
        ASSERT_FALSE(lines.empty());
        // The run reads each match's figures file; the match's trace, read afterwards, agrees.
        MatchFigures fromTrace;
        std::string error;
        ASSERT_TRUE(readMatchFigures(trace, &fromTrace, &error)) << error;
        nlohmann::ordered_json expected = toJson(fromTrace);
        // A trace's figures are given the match's own seed so that the two objects can be compared
        // whole; the seed itself is therefore not under test.
        expected["seed"] = m["seed"];
        // expected keeps its keys in the order they were added, while m, a plain json, sorts them.
        // Parsing the dump into a plain json sorts these too; otherwise equal figures would give
        // different text.
        EXPECT_EQ(m.dump(), nlohmann::json::parse(expected.dump()).dump());
        const auto& summary = lines.back();
        ASSERT_EQ(summary["type"], "summary");
        const auto& u = m["user"];
        const auto& c = m["computer"];
        // The user plays the right group.
        EXPECT_EQ(u["goals"], summary["score"]["right"]);
        EXPECT_EQ(c["goals"], summary["score"]["left"]);
        // The kind of a kick tells the sides apart here: the computer's shots and passes carry the
        // prefix ai_. Throw-ins and corners below have one kind for both sides, so just their
        // total can be checked.
        EXPECT_EQ(u["shots"], countKicks(lines, {"shoot"}));
        EXPECT_EQ(c["shots"], countKicks(lines, {"ai_shoot"}));
        EXPECT_EQ(u["passes"], countKicks(lines, {"Pass"}));
        EXPECT_EQ(c["passes"], countKicks(lines, {"ai_Pass"}));
        EXPECT_EQ(u["crosses"].get<int>() + c["crosses"].get<int>(), countKicks(lines, {"sant", "ai_sant"}));
        EXPECT_EQ(u["throwIns"].get<int>() + c["throwIns"].get<int>(), countKicks(lines, {"sant_void"}));
        EXPECT_EQ(u["corners"].get<int>() + c["corners"].get<int>(), countKicks(lines, {"korner_void"}));
        // Every keeper throw restarts after a catch or a goal kick.
        EXPECT_EQ(u["keeperCatches"].get<int>() + c["keeperCatches"].get<int>() + u["goalKicks"].get<int>() +
                      c["goalKicks"].get<int>(),
                  countKicks(lines, {"Throw"}));
        EXPECT_LE(u["shotsOnTarget"].get<int>(), u["shots"].get<int>());
        // A pass may be neither reached nor intercepted, for instance when the ball goes out, so
        // the two needn't add up to all passes.
        EXPECT_LE(u["passesReached"].get<int>() + u["passesIntercepted"].get<int>(), u["passes"].get<int>());
        EXPECT_TRUE(m["fullTime"].get<bool>());
        // A 6-minute match: the clock counts 360 seconds of game time, within a step.
        EXPECT_NEAR(m["clockSeconds"].get<double>(), 360.0, 1.5);
        EXPECT_LT(m["inPlaySeconds"].get<double>(), m["clockSeconds"].get<double>());
        goals += u["goals"].get<double>() + c["goals"].get<double>();
    }
    // The table's figure for both sides is the mean per match, so the goals summed over the loop
    // are divided by the three matches.
    EXPECT_NEAR(table["figures"]["goals"]["all"].get<double>(), goals / 3.0, 1e-9);
}

// One player plays every match of a run in one process, one after another, switching
// difficulty between them: each match still counts what it counts when played on its own.
TEST(MatchBatch, MatchesPlayedInTurnByOnePlayerCountWhatTheyCountAlone) {
    const std::string json = tempPath("stats_one_player.json");
    const std::string game = std::string("'") + FOOTBALL_BINARY_DIR + "/bin/football' --headless --autopilot --skip-intro"
                             " --length 0 --until full-time --side 0";
    // One match at each of two difficulties with a single job makes the same process play both,
    // giving two tables of one match each.
    const std::string run = game + " --matches 1 --jobs 1 --seed 11 --difficulty 0,2 --stats '" + json + "' > /dev/null";
    ASSERT_EQ(std::system(run.c_str()), 0) << run;
    const auto stats = nlohmann::json::parse(readFile(json));
    ASSERT_EQ(stats["tables"].size(), 2u);
    std::set<std::string> seen;
    for (const auto& table : stats["tables"]) {
        ASSERT_EQ(table["perMatch"].size(), 1u);
        for (const auto& m : table["perMatch"]) {
            const std::string seed = std::to_string(m["seed"].get<int>());
            // Both seed and difficulty go into the name, so the two single matches can't overwrite
            // each other's figures.
            const std::string figures = tempPath("stats_alone_" + seed + "_" + table["difficulty"].dump() + ".json");
            // Repeats the match in a process of its own with the seed and difficulty the batch
            // reported. The other options come from the shared string game, so both runs stay
            // alike when an option is changed there.
            const std::string alone = game + " --seed " + seed + " --difficulty " +
                                      std::to_string(table["difficulty"].get<int>()) + " --figures '" + figures + "' > /dev/null";
            ASSERT_EQ(std::system(alone.c_str()), 0) << alone;
            MatchFigures own;
            std::string error;
            ASSERT_TRUE(readFiguresFile(figures, &own, &error)) << error;
            nlohmann::ordered_json expected = toJson(own);
            expected["seed"] = m["seed"];
            // Comparing the full text means that anything left over from the match before, in any
            // figure written, makes the second match differ from its single run.
            EXPECT_EQ(m.dump(), nlohmann::json::parse(expected.dump()).dump()) << "seed " << seed;
            seen.insert(m.dump());
        }
    }
    EXPECT_EQ(seen.size(), 2u) << "the two difficulties played the same match";
}

}  // namespace
