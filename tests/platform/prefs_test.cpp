// The preference file: round trips, refused keys, damaged files and writes cut short by a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "fixture.h"
#include "platform/prefs.h"

namespace prefs_test {

using Level = pf::log::Level;

// A file that cannot be opened gives an empty string, just as an empty file does, so callers
// cannot tell the two apart.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the bytes can be read back
// on the next line.
void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(Prefs, ValuesSurviveReloadExactly) {
    fx::TempDir dir;
    const std::string path = dir / "prefs";
    // Compared with exact equality below, so the stored form must keep every bit: 0.1 and 1/3 have
    // no exact binary form, 1e-38 lies below the smallest normal float and 3.4e38 just under the
    // largest.
    const float floats[] = {0.3f, 0.1f, 1e-38f, 3.4e38f, -2.5f, 1.0f / 3.0f};
    {
        pf::Prefs p(path);
        p.setInt("btnintro", 1);
        p.setInt("min", INT32_MIN);
        for (size_t i = 0; i < std::size(floats); ++i) p.setFloat("f" + std::to_string(i), floats[i]);
        p.setInt("gone", 5);
        p.deleteKey("gone");
    }
    // The capture must stand before the store is opened, because warnings about a file come while
    // it is loaded.
    fx::LogCapture log;
    pf::Prefs q(path);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(q.getInt("btnintro"), 1);
    EXPECT_EQ(q.getInt("min"), INT32_MIN);
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(q.getFloat("f" + std::to_string(i)), floats[i]);
    EXPECT_FALSE(q.hasKey("gone"));
    EXPECT_EQ(q.getInt("f0", -7), -7) << "a float key read as int gives the fallback";
}

TEST(Prefs, KeysWithSpacesOrUnprintableCharactersAreRefused) {
    fx::TempDir dir;
    const std::string path = dir / "prefs";
    pf::Prefs p(path);
    p.setInt("stavol", 1);
    const std::string before = readAll(path);
    // The NUL case passes its length, 5, because a plain literal would end at the NUL and become
    // the acceptable key "nul".
    const std::string bad[] = {"", "two words", "line\nbreak", "tab\there", std::string("nul\0x", 5),
                               "\x7f", "\xd8\xa7"};
    for (const std::string& key : bad) {
        fx::LogCapture log;
        p.setInt(key, 2);
        p.setFloat(key, 2.0f);
        // One warning from each setter; the capture is made anew for each key, so the count starts
        // from zero.
        EXPECT_EQ(log.count(Level::Warning), 2);
        EXPECT_FALSE(p.hasKey(key));
    }
    EXPECT_EQ(readAll(path), before);
    fx::LogCapture log;
    EXPECT_EQ(pf::Prefs(path).getInt("stavol"), 1);
    EXPECT_TRUE(log.lines.empty());
}

// `apply` is a plain function pointer, so the lambdas given to it cannot capture anything; `what`
// also becomes the test's name.
struct Damage {
    const char* what;
    std::string (*apply)(const std::string& good);
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFile, ReadsAsEmptyWithOneWarningAndIsKeptUntilTheNextSet) {
    fx::TempDir dir;
    const std::string path = dir / "prefs";
    {
        pf::Prefs p(path);
        p.setInt("btnintro", 1);
        p.setFloat("stavol", 0.75f);
        p.setInt("other", 123456);
    }
    // The damage is done to text the store itself has just written, so a case only needs to find
    // its own landmark in it, such as "end " or "i other".
    const std::string damaged = GetParam().apply(readAll(path));
    writeAll(path, damaged);

    fx::LogCapture log;
    pf::Prefs p(path);
    // All three keys must be gone, even where their own entries came through whole: a damaged file
    // is refused entirely, not salvaged in part.
    EXPECT_FALSE(p.hasKey("btnintro"));
    EXPECT_FALSE(p.hasKey("stavol"));
    EXPECT_FALSE(p.hasKey("other"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, Level::Warning);
    EXPECT_NE(log.lines[0].second.find(path), std::string::npos) << log.lines[0].second;
    EXPECT_EQ(readAll(path), damaged);

    p.setInt("btnintro", 1);
    pf::Prefs again(path);
    EXPECT_EQ(again.getInt("btnintro"), 1);
    EXPECT_FALSE(again.hasKey("stavol"));
    // Still the one line from the first load: neither the set nor opening the new file added
    // another. That line already named the ".corrupt" path before the set.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].second.find(path + ".corrupt"), std::string::npos) << log.lines[0].second;
    EXPECT_EQ(readAll(path + ".corrupt"), damaged) << "the damaged file is kept beside the new one";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        Damage{"cut in half", [](const std::string& g) { return g.substr(0, g.size() / 2); }},
        Damage{"end line missing",
               [](const std::string& g) { return g.substr(0, g.rfind("end ")); }},
        Damage{"cut inside the end line",
               [](const std::string& g) { return g.substr(0, g.size() - 3) + "\n"; }},
        Damage{"last line end missing",
               [](const std::string& g) { return g.substr(0, g.size() - 1); }},
        Damage{"header only", [](const std::string& g) { return g.substr(0, g.find('\n') + 1); }},
        Damage{"empty", [](const std::string&) { return std::string(); }},
        Damage{"garbage",
               [](const std::string& g) {
                   std::string s(g.size(), '\0');
                   // The fixed seed gives the same bytes on every run; each char keeps the low
                   // eight bits of one draw.
                   std::mt19937 rng(7);
                   for (char& ch : s) ch = char(rng());
                   return s;
               }},
        Damage{"zeros", [](const std::string& g) { return std::string(g.size(), '\0'); }},
        Damage{"wrong header",
               [](const std::string& g) { return "football-prefs 2" + g.substr(g.find('\n')); }},
        Damage{"a value changed",
               [](const std::string& g) {
                   std::string s = g;
                   // 123456 becomes 923456, still a well-formed number of the same length, so
                   // reading the entry alone would not show the damage.
                   s[s.find("123456")] = '9';
                   return s;
               }},
        Damage{"an entry dropped",
               [](const std::string& g) {
                   // Cuts from the entry's start through its line end, so the lines before and
                   // after join up cleanly and only the absence of one entry can give the damage
                   // away.
                   size_t at = g.find("i other");
                   return g.substr(0, at) + g.substr(g.find('\n', at) + 1);
               }}),
    [](const auto& info) {
        std::string name = info.param.what;
        // Test names may hold only letters, digits and underscores: "cut in half" becomes
        // "cut_in_half". The cast is needed because isalnum is undefined for negative chars.
        for (char& ch : name) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(Prefs, MissingFileReadsAsEmptySilentlyAndAFolderInItsPlaceWarnsOnce) {
    fx::TempDir dir;
    {
        fx::LogCapture log;
        pf::Prefs p(dir / "none");
        EXPECT_FALSE(p.hasKey("stavol"));
        EXPECT_TRUE(log.lines.empty());
    }
    std::filesystem::create_directory(dir / "folder");
    fx::LogCapture log;
    pf::Prefs p(dir / "folder");
    EXPECT_EQ(log.count(Level::Warning), 1);
    EXPECT_TRUE(log.has(Level::Warning, dir / "folder"));
}

// A child rewrites the keys k0..k7 in turn with its round number n, without pause, and the
// parent kills it at a random moment; then it must find a complete state (some keys at n, the
// rest at n - 1, the fixed padding untouched) and no warning. Several kills in a row.
TEST(Prefs, AProcessKilledInTheMiddleOfAWriteLeavesTheOldOrTheNewValues) {
    fx::TempDir dir;
    const std::string path = dir / "prefs";
    constexpr int kKeys = 8, kPadding = 40;
    auto key = [](int i) { return "k" + std::to_string(i); };
    auto pad = [](int i) { return "padding_to_make_each_write_longer_" + std::to_string(i); };
    {
        pf::Prefs p(path);
        for (int i = 0; i < kPadding; ++i) p.setFloat(pad(i), float(i) + 0.25f);
        for (int i = 0; i < kKeys; ++i) p.setInt(key(i), 0);
    }
    std::mt19937 rng(20240607);
    // Taken before the fork, so the child can compare it with its current parent and stop by
    // itself if the test process dies.
    const pid_t parent = ::getpid();
    long lastSum = 0;  // every write adds one to the sum of the keys
    for (int round = 0; round < 8; ++round) {
        // The child sends one byte after its first finished set. The parent waits for it before
        // the kill, so each round adds at least one write, which the sum check at the end relies
        // on.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            pf::log::setSink(nullptr);
            // Finish the round the last child was killed in, then go on with new rounds.
            pf::Prefs p(path);
            // With k0 to k2 at 5 and the rest at 4, this gives n = 5 and i = 3, so writing resumes
            // at k3. With all eight equal, a new round starts at k0. Starting over at k0 = 6 in
            // the first case would leave keys two rounds apart and break the check for n or n - 1.
            int n = p.getInt(key(0)), i = 1;
            while (i < kKeys && p.getInt(key(i)) == n) ++i;
            if (i == kKeys) { ++n; i = 0; }
            // Only the first pass may start in the middle; the loop's step sets i back to 0 for
            // every later round.
            for (bool told = false; ::getppid() == parent; ++n, i = 0) {
                for (; i < kKeys; ++i) {
                    p.setInt(key(i), n);
                    if (!told) told = ::write(ready[1], "x", 1) == 1;
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte;
        // If the child dies before its first write, the read returns 0 instead of blocking, since
        // the parent has closed its own write end.
        bool started = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ::usleep(useconds_t(rng() % 30000));  // a random moment in the child's writing
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Checked only after the child is killed and reaped, so a failure here leaves no process
        // behind.
        ASSERT_TRUE(started);

        fx::LogCapture log;
        pf::Prefs p(path);
        // The message is evaluated only when the check fails, that is, when there is a first line
        // to show.
        EXPECT_TRUE(log.lines.empty()) << "round " << round << ": " << log.lines[0].second;
        for (int i = 0; i < kPadding; ++i) ASSERT_EQ(p.getFloat(pad(i)), float(i) + 0.25f);
        // The child never writes -1, so a lost key shows up as a wrong value instead of passing
        // for a stored 0.
        const int n = p.getInt(key(0), -1);
        long sum = n;
        for (int i = 1; i < kKeys; ++i) {
            const int v = p.getInt(key(i), -1);
            EXPECT_TRUE(v == n || v == n - 1) << key(i) << " = " << v << " with k0 = " << n;
            EXPECT_LE(v, p.getInt(key(i - 1), -1)) << "keys are written in order";
            sum += v;
        }
        // With three keys at 5 and five at 4 the sum is 35; setting the next key makes it 36. An
        // equal or smaller sum means that a finished write was lost.
        EXPECT_GT(sum, lastSum) << "the child's first write is kept";
        lastSum = sum;
    }
}

// Two games save one file 1,000 times each, each its own key, while this process reads the file
// over and over: it is never missing, empty or damaged, no save fails, neither game's key is
// lost to the other's save, and no temporary file is left.
TEST(Prefs, TwoGamesSavingOneFileKeepEachOthersValuesAndAReaderAlwaysFindsItWhole) {
    fx::TempDir dir;
    const std::string path = dir / "prefs";
    constexpr int kSaves = 1000, kGames = 2;
    // The file exists before either game starts, so the reader has no excuse for finding it
    // missing.
    pf::Prefs(path).setInt("shared", 0);
    pid_t games[kGames];
    for (int g = 0; g < kGames; ++g) {
        games[g] = ::fork();
        ASSERT_GE(games[g], 0);
        if (games[g] == 0) {
            int warnings = 0;
            // The child reports through its exit status, which carries only eight bits; the count
            // is capped at 100 because 256 warnings would otherwise read as 0.
            pf::log::setSink([&](Level l, std::string_view) { warnings += l == Level::Warning; });
            pf::Prefs p(path);
            for (int i = 1; i <= kSaves; ++i) p.setInt("game" + std::to_string(g), i);
            ::_exit(std::min(warnings, 100));
        }
    }
    int reads = 0, bad = 0, running = kGames;
    std::string firstBad;
    while (running > 0) {
        for (pid_t& g : games) {
            int status = 0;
            // WNOHANG lets the reading go on while the games run. A reaped game is set to 0 and
            // must then be skipped, since waitpid(0) would wait for any child in the process
            // group.
            if (g > 0 && ::waitpid(g, &status, WNOHANG) == g) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save warned (status " << status << ")";
                g = 0;
                --running;
            }
        }
        const std::string text = readAll(path);
        ++reads;
        if (pf::checkPrefsText(text)) {
            // Only the first bad read's reason is kept; later ones are just counted.
            if (!bad++) firstBad = text.empty() ? "(missing or empty)" : *pf::checkPrefsText(text);
        }
    }
    EXPECT_EQ(bad, 0) << "of " << reads << " reads; the first: " << firstBad;
    pf::Prefs after(path);
    EXPECT_EQ(after.getInt("game0"), kSaves);
    EXPECT_EQ(after.getInt("game1"), kSaves);
    EXPECT_TRUE(after.hasKey("shared"));
    std::vector<std::string> left;
    for (auto& e : std::filesystem::directory_iterator(dir.path)) left.push_back(e.path().filename());
    // Directory iteration has no set order, so the names are sorted before comparing.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"prefs", "prefs.lock"}));
}

TEST(UserDataDir, FollowsXdgDataHomeThenHomeAndIsCreated) {
    fx::TempDir dir;
    {
        fx::ScopedEnv xdg("XDG_DATA_HOME", dir / "xdg");
        EXPECT_EQ(pf::userDataDir(), dir / "xdg/football");
        EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/football"));
    }
    // Unset and relative values both fall back to HOME. The second pass finds the folder already
    // made by the first, so an existing folder is covered too.
    for (std::optional<std::string> xdg : {std::optional<std::string>(), std::optional<std::string>("relative/ignored")}) {
        fx::ScopedEnv unset("XDG_DATA_HOME", xdg);
        fx::ScopedEnv home("HOME", dir / "home");
        EXPECT_EQ(pf::userDataDir(), dir / "home/.local/share/football");
        EXPECT_TRUE(std::filesystem::is_directory(dir / "home/.local/share/football"));
    }
}

TEST(Prefs, TheGlobalStoreWritesWhereItWasPointed) {
    fx::TempDir dir;
    pf::setPrefs(pf::Prefs(dir / "prefs"));
    pf::prefs().setFloat("stavol", 0.3f);
    EXPECT_EQ(pf::Prefs(dir / "prefs").getFloat("stavol"), 0.3f);
    // A default store has no path: values last for the session and do not reach the earlier file.
    // The global store outlives this test, so it must not stay pointed into the test's folder.
    pf::setPrefs(pf::Prefs());
    pf::prefs().setInt("btnintro", 1);
    EXPECT_EQ(pf::prefs().getInt("btnintro"), 1);
    EXPECT_TRUE(pf::prefs().path().empty());
    EXPECT_FALSE(pf::Prefs(dir / "prefs").hasKey("btnintro"));
}

}  // namespace
