// How a headless run ends: at its stated limit when it cannot reach its end, with an error when
// its trace cannot be written or its input is no file, with one block per match when the
// full-time panel started more; option numbers in one syntax; state hash lines.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "runner/options.h"
#include "support/game_process.h"
#include "trace_reader.h"

namespace {

// status is the exit code, or 128 plus the signal number when a signal ended the run, so one
// number covers both endings. The -1 lasts only until runGame fills it in.
struct GameRun {
    int status = -1;
    std::string out, err;
};

// Runs the built game headless through the shell, with both output streams sent to files in the
// build folder and read back once the process has ended. `name` names those files, so two runs
// that may overlap need different names. A run still going after 300 s is ended by timeout, which
// then exits with 124, so a hang shows up as a wrong status.
GameRun runGame(const std::string& args, const std::string& name) {
    const std::string out = tempPath(name + ".out"), err = tempPath(name + ".err");
    const std::string cmd = "timeout 300 " + std::string(FOOTBALL_BINARY_DIR) + "/bin/football --headless " + args +
                            " >" + out + " 2>" + err;
    int raw = std::system(cmd.c_str());
    GameRun r;
    // std::system gives a wait status, not an exit code, so it has to be unpacked before a
    // compare: on Linux an exit with 3 arrives as 768 (3 * 256).
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

// args is taken by value so that data() hands out writable characters that stay alive until
// parseOptions returns. The first entry fills argv[0], the place of the program's own name.
std::optional<Options> parse(std::vector<std::string> args, std::string* error) {
    std::vector<char*> argv{const_cast<char*>("football")};
    for (auto& a : args) argv.push_back(a.data());
    return parseOptions(int(argv.size()), argv.data(), error);
}

TEST(RunEnd, APauseNeverResumedStopsAtTheLimitWithTheMarkedSummaryAndStatusThree) {
    const std::string input = tempPath("pause_for_ever.txt"), trace = tempPath("pause_for_ever.jsonl");
    // The temporary stream closes at the end of this statement, so the script is whole on disk
    // before the game starts.
    std::ofstream(input) << "# the pause control during play, never the resume\n90 tap btn_pause\n";
    GameRun r = runGame("--autopilot --seed 4 --until full-time --limit 400 --input " + input + " --trace " + trace,
                        "pause_for_ever");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "football: stopped early: run limit of 400 s reached before full time (see --limit)\n");
    // rfind from position 0 can match only at the very start, so this is a prefix test: the score
    // is still printed for a run cut short.
    EXPECT_EQ(r.out.rfind("Score: ", 0), 0u) << r.out;
    auto lines = readTrace(trace);
    ASSERT_FALSE(lines.empty());
    const auto& last = lines.back();
    EXPECT_EQ(last["type"], "summary");
    EXPECT_EQ(last["ended_early"], "run limit of 400 s reached before full time");
    // Frames go on through the pause, so the limit is met at 400 * 60 = 24000 of them, while the
    // game clock checked next stays near 90, the second of the tap.
    EXPECT_EQ(last["frames"], 400 * 60);
    EXPECT_NEAR(last["t"].get<double>(), 90.0, 0.5) << "game time stood still from the pause on";
}

// SIGTERM or SIGINT mid-match: the run ends at its next frame, its trace whole up to a summary
// that says why, and its status is 128 + the signal.
TEST(RunEnd, AStopSignalEndsTheRunWithTheTraceWholeAndItsSummaryMarked) {
    // Both signals take the same path and differ in the status, 143 for SIGTERM (128 + 15) and 130
    // for SIGINT (128 + 2), and in the name given as the reason.
    for (int signal : {SIGTERM, SIGINT}) {
        const std::string name = "stop_signal_" + std::to_string(signal), trace = tempPath(name + ".jsonl");
        const std::string err = tempPath(name + ".err");
        // A trace left by an earlier run would satisfy the wait below at once, and the signal
        // could then arrive before this match had written anything.
        std::remove(trace.c_str());
        pid_t pid = support::startGame({"--headless", "--autopilot", "--skip-intro", "--seed", "5", "--length", "2",
                                        "--until", "full-time", "--trace", trace},
                                       tempPath(name + ".out"), err);
        ASSERT_GT(pid, 0);
        // Some frames are written (the trace goes out in blocks), so the match is under way.
        ASSERT_TRUE(support::waitFor([&] { return support::fileHasBytes(trace); }, 60));
        ::kill(pid, signal);
        EXPECT_EQ(support::waitGame(pid), 128 + signal) << signal;
        const std::string why = std::string(signal == SIGTERM ? "SIGTERM" : "SIGINT") + " received";
        EXPECT_EQ(readFile(err), "football: stopped early: " + why + "\n");
        const std::string text = readFile(trace);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << "the last line is whole";
        auto lines = readTrace(trace);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back()["type"], "summary");
        EXPECT_EQ(lines.back()["ended_early"], why);
        EXPECT_LT(lines.back()["t"].get<double>(), 16 * 60.0) << "the match did not reach full time";
    }
}

// /dev/full opens normally and then fails each write with "No space left on device", so the first
// case tests a failure that comes after the open. The folder case uses the build folder because it
// is sure to exist.
TEST(RunEnd, FilesThatCannotBeUsedAreErrorsWithStatusOne) {
    struct Case {
        const char* name;
        std::string args;
        std::string err;
    } cases[] = {
        {"trace_full", "--seconds 2 --trace /dev/full", "football: /dev/full: cannot be written: No space left on device\n"},
        {"input_folder", "--seconds 2 --input " + std::string(FOOTBALL_BINARY_DIR),
         "football: " + std::string(FOOTBALL_BINARY_DIR) + ": is a folder, not an input file\n"},
        {"input_missing", "--seconds 2 --input " + tempPath("no_such_input"),
         "football: " + tempPath("no_such_input") + ": cannot be read\n"},
    };
    for (auto& c : cases) {
        GameRun r = runGame(c.args, c.name);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
    }
}

// The refused values include forms that strtod or strtoul would take: hex, a leading plus or
// space, inf, nan, and a minus sign that wraps round in an unsigned number. The error text must
// name the option at fault.
TEST(RunEnd, EveryNumberOptionTakesPlainDecimalsOnly) {
    const std::vector<std::vector<std::string>> bad = {
        {"--seconds", "0x10"}, {"--seed", "0x10"},  {"--seconds", "+5"},   {"--seconds", "inf"},
        {"--seconds", "nan"},  {"--seconds", " 5"}, {"--fps", "1e2"},      {"--seed", "-1"},
        {"--limit", "0"},      {"--limit", "5s"},   {"--hash-every", "0"}, {"--hash-every", "1.5"},
        {"--screenshot", "0x1", "a.png"},
    };
    for (auto& args : bad) {
        std::string error;
        EXPECT_FALSE(parse(args, &error)) << args[0] << " " << args[1];
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
    std::string error;
    // An exponent is fine for seconds, though "1e2" is refused for --fps above. "010" must give
    // 10: read with C's octal prefix it would be 8.
    auto o = parse({"--seconds", "1e3", "--limit", "2.5", "--hash-every", "60", "--seed", "010"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->seconds, 1000.0);
    EXPECT_EQ(o->limitSeconds, 2.5);
    EXPECT_EQ(o->hashEvery, 60u);
    EXPECT_EQ(o->seed, 10u);
    // With no arguments the limit is four hours, 14400 s.
    EXPECT_EQ(parse({}, &error)->limitSeconds, 4 * 3600.0);
}

// The full-time panel's restart plays on: the report and the summary describe every match.
TEST(RunEnd, SeveralMatchesInARowAreReportedMatchByMatch) {
    Options o;
    o.seed = 3;
    o.length = 0;
    o.autopilot = true;
    o.seconds = 1500;  // three whole six-minute matches and part of a fourth
    o.traceFile = tempPath("several_matches.jsonl");
    std::string report;
    ASSERT_EQ(runMatch(o, &report), "");
    auto lines = readTrace(o.traceFile);
    // The last trace line is the summary, and its matches list is what the printed report is
    // checked against below.
    const auto& matches = lines.back()["matches"];
    ASSERT_EQ(matches.size(), 4u) << report;
    int goalLines = 0;
    for (size_t i = 0; i < matches.size(); ++i) {
        const std::string head = "Match " + std::to_string(i + 1) + " of 4\n";
        size_t at = report.find(head);
        ASSERT_NE(at, std::string::npos) << report;
        // The block runs from the end of this heading to the next "Match ". For the last match
        // find returns npos, the length becomes huge, and substr cuts it at the end of the report.
        const std::string block = report.substr(at + head.size(), report.find("Match ", at + head.size()) - at - head.size());
        char expect[128];
        std::snprintf(expect, sizeof expect, "%s: Left group (you) %d - %d Right group\n",
                      matches[i]["full_time"].get<bool>() ? "Full time" : "Score",
                      matches[i]["score"]["left"].get<int>(), matches[i]["score"]["right"].get<int>());
        EXPECT_EQ(block.rfind(expect, 0), 0u) << block;
        // Only the fourth match, at index 3, is still being played when the time runs out.
        EXPECT_EQ(matches[i]["full_time"].get<bool>(), i < 3) << i;
        goalLines += matches[i]["score"]["left"].get<int>() + matches[i]["score"]["right"].get<int>();
    }
    int goalsInTrace = 0;
    std::map<std::string, int> count;
    for (auto& l : lines) {
        if (l["type"] != "state") continue;
        for (const char* key : {"Count_GoolR", "Count_GoolL"}) {
            if (!l["changes"].contains(key)) continue;
            const int v = l["changes"][key].get<int>();
            // State lines carry only what changed, so the last value of each counter is kept here.
            // Only rises count as goals: the sequence 1, 2, 0, 1 gives 1 + 1 + 0 + 1 = 3, the drop
            // to 0 being a new match. A summary that carried goals over from the match before
            // would come out higher.
            if (v > count[key]) goalsInTrace += v - count[key];
            count[key] = v;
        }
    }
    EXPECT_EQ(goalLines, goalsInTrace) << "each match counts its own goals only";
}

TEST(RunEnd, APreferencesWarningReachesTheTrace) {
    const std::string prefs = tempPath("corrupt_prefs.txt"), trace = tempPath("corrupt_prefs.jsonl");
    // The file has a good first line, then an entry without a value and no end line, so it reads
    // as one cut off while being written.
    std::ofstream(prefs) << "football-prefs 1\ni stavol\n";
    Options o;
    o.seconds = 1;
    o.prefsFile = prefs;
    o.traceFile = trace;
    ASSERT_EQ(runMatch(o), "");
    bool warned = false;
    for (auto& l : readTrace(trace))
        warned = warned || (l["type"] == "log" && l["level"] == "warning" &&
                            l["text"].get<std::string>().find(prefs) != std::string::npos);
    EXPECT_TRUE(warned);
}

// A corrupt preferences file is named on standard error in every mode, trace or none, and the
// window's view carries a short notice of it.
TEST(RunEnd, ACorruptPreferencesFileIsNamedOnStandardErrorAndNoticed) {
    const std::string prefs = tempPath("corrupt_prefs_stderr.txt");
    std::ofstream(prefs) << "football-prefs 1\ni stavol\n";
    // Status 0 is expected because bad preferences only cause a warning, and no --trace is given,
    // so the message has to reach standard error without one.
    GameRun r = runGame("--seconds 1 --prefs " + prefs, "corrupt_prefs_stderr");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "football: preferences file " + prefs + " is truncated (no end line); reading it as empty, and it is kept as " +
                         prefs + ".corrupt when preferences are next saved\n");
    // Written again so that the second half starts from the same corrupt bytes, whatever the first
    // run did with the file.
    std::ofstream(prefs) << "football-prefs 1\ni stavol\n";
    Options o;
    o.seconds = 1;
    o.prefsFile = prefs;
    MatchRunner runner(o);
    std::string error;
    ASSERT_TRUE(runner.load(&error)) << error;
    // The notice is read straight after load, before any frame has run.
    EXPECT_EQ(runner.view().notice, "Settings could not be read or saved");
}

// Hash lines come every N frames and change nothing else: without them the trace is the same.
TEST(RunEnd, HashLinesComeEveryNFramesAndLeaveTheRestOfTheTraceAsItWas) {
    Options o;
    o.seed = 6;
    o.seconds = 90;
    o.autopilot = true;
    o.traceFile = tempPath("plain.jsonl");
    ASSERT_EQ(runMatch(o), "");
    o.hashEvery = 30;
    o.traceFile = tempPath("hashed.jsonl");
    ASSERT_EQ(runMatch(o), "");
    std::string plain;
    std::set<std::string> hashes;
    uint64_t expectFrame = 30;
    std::ifstream in(o.traceFile);
    for (std::string s; std::getline(in, s);) {
        auto j = nlohmann::json::parse(s);
        // The other lines are collected as their raw text, not dumped again from the parsed JSON,
        // so the compare at the end is byte for byte.
        if (j["type"] != "hash") { plain += s + "\n"; continue; }
        EXPECT_EQ(j["frame"], expectFrame);
        expectFrame += 30;
        EXPECT_EQ(j["hash"].get<std::string>().size(), 16u);
        hashes.insert(j["hash"].get<std::string>());
    }
    // 90 s make 5400 frames, so hashes come at 30, 60 and so on up to 5400, 180 in all, and the
    // next one due would be 5430. A missing or extra line leaves a different number here.
    EXPECT_EQ(expectFrame, 90 * 60 + 30);
    EXPECT_GT(hashes.size(), 150u) << "the state moves: most hashes differ";
    EXPECT_EQ(plain, readFile(tempPath("plain.jsonl")));
}

}  // namespace
