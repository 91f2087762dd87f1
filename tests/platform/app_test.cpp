// Opening addresses: the desktop opener gets the address as one argument, never through a
// shell, and the Android VIEW intent emulation reaches openURL.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "fixture.h"
#include "platform/android.h"
#include "platform/app.h"

namespace {

using Level = pf::log::Level;

// A folder with a fake xdg-open that writes its argument count and arguments to `record`.
struct FakeOpener {
    fx::TempDir dir;
    std::string record = dir / "record";
    // It stays empty until the constructor has written the script. As the last member it is
    // destroyed first, before the folder that PATH points to.
    std::optional<fx::ScopedEnv> path;

    FakeOpener() {
        const std::string script = dir / "xdg-open";
        // The script writes the argument count and then each argument on its own line. It fills a
        // .part file and renames it, so a waiting reader never finds a half-written record.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
                              << record << ".part'\n"
                                 "mv '" << record << ".part' '" << record << "'\n";
        ::chmod(script.c_str(), 0755);
        const char* old = std::getenv("PATH");
        // The fake folder goes first so that its xdg-open is found before a real one. The old path
        // stays behind it because the script needs mv.
        path.emplace("PATH", dir.path.string() + ":" + (old ? old : "/usr/bin:/bin"));
    }
    // The opener runs on its own; wait (boundedly) for its record to appear.
    std::string awaitRecord() {
        // The wait is at most 1000 times 10 ms, about 10 s. If no record appears, the result is an
        // empty string and the caller's comparison fails.
        for (int i = 0; i < 1000 && !std::filesystem::exists(record); ++i) ::usleep(10000);
        std::ifstream in(record);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST(OpenWithDesktop, PassesTheAddressAsOneArgumentNeverThroughAShell) {
    FakeOpener opener;
    // This file comes into being only if some shell runs the touch command inside an address.
    const std::string pwned = opener.dir / "pwned";
    const std::string addresses[] = {
        "x;touch " + pwned,
        "$(touch " + pwned + ")",
        "`touch " + pwned + "`",
        "a b && touch " + pwned + " || touch " + pwned,
        "https://example.org/?q=1&r=2|3 > " + pwned,
        "mailto:info@example.org?subject=%D8%A7%20a&body='quoted' \"double\"",
    };
    for (const std::string& address : addresses) {
        // The record of the previous address has to go first, or awaitRecord would return it at
        // once.
        std::filesystem::remove(opener.record);
        ASSERT_TRUE(pf::app::openWithDesktop(address)) << address;
        // A count of 1 followed by the unchanged text shows that the address was neither split at
        // its spaces nor expanded.
        EXPECT_EQ(opener.awaitRecord(), "1\n" + address + "\n");
        EXPECT_FALSE(std::filesystem::exists(pwned)) << address;
    }
}

TEST(OpenWithDesktop, RefusesOptionLikeAddressesAndReportsAMissingOpener) {
    FakeOpener opener;
    // The fake opener is on the path here, so these fail because of the address itself: a leading
    // dash would be read as an option, and the last one is empty.
    for (const char* address : {"-n", "--help", ""}) {
        fx::LogCapture log;
        EXPECT_FALSE(pf::app::openWithDesktop(address)) << address;
        EXPECT_EQ(log.count(Level::Warning), 1) << address;
    }
    fx::TempDir empty;
    // PATH now holds nothing but an empty folder, which hides both the fake opener and any
    // installed one.
    fx::ScopedEnv path("PATH", empty.path.string());
    fx::LogCapture log;
    EXPECT_FALSE(pf::app::openWithDesktop("https://example.org"));
    EXPECT_TRUE(log.has(Level::Warning, "xdg-open"));
}

// Records what openURL was asked to open, restoring the services afterwards.
struct OpenedAddresses {
    pf::app::Services saved = pf::app::services();
    std::vector<std::string> opened;
    OpenedAddresses() {
        // The hook captures this object, so the destructor must put the saved services back before
        // the object is gone.
        pf::app::services().openURL = [this](const std::string& a) { opened.push_back(a); };
    }
    ~OpenedAddresses() { pf::app::setServices(saved); }
};

TEST(AndroidBridge, ActivityStartingAViewIntentOpensItsAddress) {
    namespace an = pf::android;
    OpenedAddresses urls;
    const std::string link = "myket://comment?id=" + pf::app::identifier();
    an::JavaRef intent = an::create("android.content.Intent", {std::string("android.intent.action.VIEW")});
    ASSERT_TRUE(intent);
    an::JavaArg uri = an::callStatic("android.net.Uri", "parse", {link});
    // A call returns a variant, so the test makes sure it holds an object before passing it on as
    // the intent's data.
    ASSERT_TRUE(std::holds_alternative<an::JavaRef>(uri));
    an::call(intent, "setData", {uri});
    // Setting the data only stores the address; nothing is opened until the activity starts the
    // intent.
    EXPECT_TRUE(urls.opened.empty());
    an::call(an::currentActivity(), "startActivity", {intent});
    EXPECT_EQ(urls.opened, std::vector<std::string>{link});
}

TEST(AndroidBridge, UnknownClassesMethodsAndOtherIntentsWarnAndDoNothing) {
    namespace an = pf::android;
    OpenedAddresses urls;
    // The two intents each lack one thing: this one has the right action but never gets data,
    // while the other gets data but has the wrong action.
    an::JavaRef view = an::create("android.content.Intent", {std::string("android.intent.action.VIEW")});
    an::JavaRef send = an::create("android.content.Intent", {std::string("android.intent.action.SEND")});
    an::JavaArg uri = an::callStatic("android.net.Uri", "parse", {std::string("https://example.org")});
    an::call(send, "setData", {uri});

    const std::vector<std::function<bool()>> cases = {
        [] { return an::create("android.widget.Toast", {}) == nullptr; },
        [] { return std::holds_alternative<std::monostate>(an::callStatic("android.net.Uri", "fromFile", {})); },
        [] { return std::holds_alternative<std::monostate>(an::callStatic("java.lang.System", "exit", {0})); },
        [&] { return std::holds_alternative<std::monostate>(an::call(view, "putExtra", {1})); },
        [&] { return std::holds_alternative<std::monostate>(an::call(an::currentActivity(), "finish", {})); },
        [&] { an::call(an::currentActivity(), "startActivity", {view}); return true; },  // no data
        [&] { an::call(an::currentActivity(), "startActivity", {send}); return true; },  // not VIEW
        [&] { an::call(nullptr, "setData", {uri}); return true; },
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A fresh capture for each case keeps the count separate, so every case must give exactly
        // one warning of its own.
        fx::LogCapture log;
        EXPECT_TRUE(cases[i]()) << "case " << i;
        EXPECT_EQ(log.count(Level::Warning), 1) << "case " << i;
    }
    EXPECT_TRUE(urls.opened.empty());
}

}  // namespace
