// The statistics run as a process: stopped by a signal it leaves no match running and no
// temporary folder; a path it cannot write is named before any match; a failed match is
// reported by its exit status; a caller ignoring SIGCHLD does not make it wait for ever.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/prefs.h"
#include "support/game_process.h"
#include "trace_reader.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own as TMPDIR for the statistics run started in `body`.
struct OwnTemp {
    std::string dir;
    explicit OwnTemp(const std::string& name) : dir(tempPath(name)) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        ::setenv("TMPDIR", dir.c_str(), 1);
    }
    ~OwnTemp() { ::unsetenv("TMPDIR"); }
    size_t entries() const { return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
};

// Processes whose command line mentions `text` (a match names its figures file in the run's folder).
int processesMentioning(const std::string& text) {
    int n = 0;
    for (auto& e : fs::directory_iterator("/proc")) {
        const std::string pid = e.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == std::to_string(::getpid())) continue;
        std::string cmdline = readFile(e.path() / "cmdline");
        for (char& c : cmdline) c = c ? c : ' ';
        n += cmdline.find(text) != std::string::npos;
    }
    return n;
}

const std::vector<std::string> kLongMatches = {"--headless", "--matches", "6", "--jobs", "3", "--autopilot",
                                               "--skip-intro", "--length", "2", "--until", "full-time"};

TEST(MatchBatchProcess, AStopSignalLeavesNoMatchRunningAndNoTemporaryFolder) {
    for (int signal : {SIGTERM, SIGINT}) {
        OwnTemp temp("batch_stop_" + std::to_string(signal));
        const std::string err = temp.dir + ".err";
        pid_t pid = support::startGame(kLongMatches, temp.dir + ".out", err);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(support::waitFor([&] { return processesMentioning(temp.dir) > 0; }, 60))
            << "its matches run with their figures files in the folder";
        ::kill(pid, signal);
        EXPECT_EQ(support::waitGame(pid), 128 + signal);
        EXPECT_EQ(processesMentioning(temp.dir), 0) << "a match outlived the run";
        EXPECT_EQ(temp.entries(), 0u) << "the temporary folder is left";
        EXPECT_NE(readFile(err).find(std::string("statistics run stopped: ") +
                                     (signal == SIGTERM ? "SIGTERM" : "SIGINT") + " received"),
                  std::string::npos)
            << readFile(err);
    }
}

TEST(MatchBatchProcess, MatchesDieWithTheirRunEvenWhenItIsKilled) {
    OwnTemp temp("batch_killed");
    pid_t pid = support::startGame(kLongMatches, temp.dir + ".out", temp.dir + ".err");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(support::waitFor([&] { return processesMentioning(temp.dir) > 0; }, 60));
    ::kill(pid, SIGKILL);
    EXPECT_EQ(support::waitGame(pid), 128 + SIGKILL);
    EXPECT_TRUE(support::waitFor([&] { return processesMentioning(temp.dir) == 0; }, 30)) << "a match outlived the run";
}

TEST(MatchBatchProcess, ProblemsAreNamedPlainly) {
    OwnTemp temp("batch_problems");
    const std::string keep = temp.dir + "_kept";
    fs::remove_all(keep);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool ignoreChildSignal;
        int status;
        std::string err;  // a line of standard error (none: it stays empty)
    } cases[] = {
        {"stats_unwritable",
         {"--headless", "--matches", "2", "--stats", temp.dir + "/no/such/folder.json", "--keep-traces", keep},
         false, 1, "football: --stats " + temp.dir + "/no/such/folder.json: cannot be written: No such file or directory\n"},
        {"match_fails", {"--headless", "--matches", "1", "--seed", "4", "--scene", temp.dir + "/none.json"}, false, 1,
         "football: the match with seed 4 exited with status 1\n"},
        {"child_signal_ignored", {"--headless", "--matches", "2", "--seconds", "1"}, true, 0, ""},
    };
    for (auto& c : cases) {
        const std::string err = temp.dir + "_" + c.name + ".err";
        pid_t pid = support::startGame(c.args, temp.dir + "_" + c.name + ".out", err, c.ignoreChildSignal);
        ASSERT_GT(pid, 0);
        if (!support::waitFor([&] { return support::hasEnded(pid); }, 120)) ::kill(pid, SIGKILL);
        EXPECT_EQ(support::waitGame(pid), c.status) << c.name;
        const std::string text = readFile(err);
        if (c.err.empty()) {
            EXPECT_EQ(text, "") << c.name;
        } else {
            EXPECT_NE(text.find(c.err), std::string::npos) << c.name << ": " << text;
        }
        EXPECT_EQ(temp.entries(), 0u) << c.name << ": the temporary folder is left";
    }
    EXPECT_FALSE(fs::exists(keep)) << "a match ran before the unwritable --stats path was named";
}

// The matches read the user's preferences file, but what they save (the introduction seen, the
// crowd's volume) goes to copies: the user's file is left as it was, byte for byte.
TEST(MatchBatchProcess, MatchesNeverWriteTheUsersPreferences) {
    OwnTemp temp("batch_prefs");
    const std::string prefs = temp.dir + "_user.prefs";
    fs::remove(prefs);
    pf::Prefs(prefs).setInt("captions", 0);
    const std::string before = readFile(prefs);
    ASSERT_FALSE(before.empty());
    pid_t pid = support::startGame({"--headless", "--matches", "3", "--jobs", "3", "--seconds", "30", "--prefs", prefs},
                                   temp.dir + "_prefs.out", temp.dir + "_prefs.err");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(support::waitGame(pid), 0) << readFile(temp.dir + "_prefs.err");
    EXPECT_EQ(readFile(prefs), before);
    EXPECT_EQ(temp.entries(), 0u);
    // Played alone, a match does save to the file it is given (so the run above had something to keep away).
    std::string alone = "'";
    alone += FOOTBALL_BINARY_DIR;
    alone += "/bin/football' --headless --seconds 30 --prefs '" + prefs + "' >/dev/null";
    ASSERT_EQ(std::system(alone.c_str()), 0);
    EXPECT_NE(readFile(prefs), before);
}

}  // namespace
