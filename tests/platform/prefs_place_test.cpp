// What stands at the preferences path decides what may be written there: a file that cannot be
// read, a folder, a FIFO or a loop of links is reported once and left exactly as it was; a
// symbolic link is followed and its target updated, the link itself kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "fixture.h"
#include "platform/prefs.h"

namespace {

namespace fs = std::filesystem;
constexpr uid_t kNobody = 65534;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A stored file of 68 entries, as a player who has played for a while has.
std::string storeSixtyEight(const std::string& path) {
    pf::Prefs p(path);
    for (int i = 0; i < 67; ++i) {
        std::string key = "k";
        key += std::to_string(i);
        p.setInt(key, i);
    }
    p.setFloat("stavol", 0.4f);
    return readAll(path);
}

// Runs `body` in a child process that a hang cannot hold up for long (and, when the tests run as
// root, as an ordinary user, for whom a mode-000 file is really unreadable); the child's exit
// status is 0 when every check in it held, otherwise the number of the first that failed.
int inChild(bool asOrdinaryUser, const std::function<int()>& body) {
    pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        if (asOrdinaryUser && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(90);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return 100 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

struct Place {
    const char* what;
    std::function<void(const std::string& path)> make;  // puts the thing at `path`
    bool asOrdinaryUser = false;
};

TEST(PrefsPlace, WhatCannotBeReadIsReportedOnceAndNeverWrittenOver) {
    const Place places[] = {
        {"a file of mode 000", [](const std::string& p) { storeSixtyEight(p); ::chmod(p.c_str(), 0); }, true},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }},
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }},
        {"a loop of links", [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); }},
    };
    for (const Place& place : places) {
        fx::TempDir dir;
        ::chmod(dir.path.c_str(), 0777);  // the ordinary user may create files beside it
        const std::string path = dir / "prefs";
        place.make(path);
        struct stat before;
        ASSERT_EQ(::lstat(path.c_str(), &before), 0) << place.what;
        const std::string bytes = S_ISREG(before.st_mode) ? readAll(path) : std::string();

        int failed = inChild(place.asOrdinaryUser, [&] {
            fx::LogCapture log;
            pf::Prefs p(path);
            if (log.count(pf::log::Level::Warning) != 1 || !log.has(pf::log::Level::Warning, path)) return 1;
            if (p.hasKey("stavol")) return 2;
            p.setFloat("stavol", 0.9f);
            p.setInt("btnintro", 1);
            if (p.getInt("btnintro") != 1) return 3;  // the session still has its settings
            if (log.lines.size() != 1) return 4;
            return 0;
        });
        EXPECT_EQ(failed, 0) << place.what;

        struct stat after;
        ASSERT_EQ(::lstat(path.c_str(), &after), 0) << place.what;
        EXPECT_EQ(after.st_ino, before.st_ino) << place.what << " was replaced";
        EXPECT_EQ(after.st_mode, before.st_mode) << place.what;
        if (S_ISREG(after.st_mode)) {
            ::chmod(path.c_str(), 0600);
            EXPECT_EQ(readAll(path), bytes) << place.what;
            EXPECT_EQ(pf::Prefs(path).getInt("k66"), 66) << place.what;
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp"))) << place.what;
    }
}

TEST(PrefsPlace, ALinkIsFollowedAndItsTargetUpdated) {
    struct Case {
        const char* what;
        const char* link;    // the link's text
        const char* target;  // where it leads, from the folder
        bool targetExists;
    } cases[] = {
        {"relative link", "store/real", "store/real", true},
        {"link to a link", "hop", "store/real", true},
        {"link to a file not made yet", "store/later", "store/later", false},
    };
    for (const Case& c : cases) {
        fx::TempDir dir;
        fs::create_directory(dir / "store");
        if (c.targetExists) {
            pf::Prefs(dir / "store/real").setInt("btnintro", 1);
            fs::create_symlink("store/real", dir / "hop");
        }
        fs::create_symlink(c.link, dir / "prefs");
        {
            fx::LogCapture log;
            pf::Prefs p(dir / "prefs");
            EXPECT_TRUE(log.lines.empty()) << c.what;
            EXPECT_EQ(p.getInt("btnintro"), c.targetExists ? 1 : 0) << c.what;
            p.setFloat("stavol", 0.25f);
        }
        EXPECT_TRUE(fs::is_symlink(dir / "prefs")) << c.what;
        EXPECT_EQ(fs::read_symlink(dir / "prefs"), c.link) << c.what;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / c.target))) << c.what;
        pf::Prefs target(dir / c.target);
        EXPECT_EQ(target.getFloat("stavol"), 0.25f) << c.what;
        EXPECT_EQ(target.getInt("btnintro"), c.targetExists ? 1 : 0) << c.what;
    }
}

}  // namespace
