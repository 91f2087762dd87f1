/*
 * Checks that engine hooks nest by scope: while an inner table is installed, logging, quitting,
 * preferences and new worlds use it alone, and when its InstalledHooks object is destroyed the
 * outer table is in force again. Outer supplies a table that records what reaches it, and both
 * tests compare those records after the inner scope has closed. The second test uses a whole
 * headless run as the inner scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "runner/engine_hooks.h"
#include "trace_reader.h"

namespace {

// An outer table, as a test or an earlier runner would have installed it.
struct Outer {
    std::vector<std::string> lines;
    int quits = 0;
    int triggers = 0;
    // The lambdas capture `this`, so the Outer object must outlive the InstalledHooks holding its
    // table; the tests declare it first for that reason.
    EngineHooks table() {
        EngineHooks h;
        h.log = [this](pf::log::Level, std::string_view t) { lines.emplace_back(t); };
        h.services.quit = [this] { ++quits; };
        h.world.triggerEntered = [this](pf::GameObject&, pf::GameObject&) { ++triggers; };
        h.prefs.emplace();
        h.prefs->setInt("outer", 1);
        return h;
    }
};

TEST(EngineHooks, AnInnerTableReplacesEveryHookAndPutsTheOuterOneBack) {
    Outer outer;
    InstalledHooks outside(outer.table());
    int innerQuits = 0;
    std::vector<std::string> innerLines;
    {
        EngineHooks inner;
        inner.log = [&](pf::log::Level, std::string_view t) { innerLines.emplace_back(t); };
        inner.services.quit = [&] { ++innerQuits; };
        inner.prefs.emplace();
        InstalledHooks inside(std::move(inner));
        pf::log::info("inside");
        pf::app::quit();
        pf::World w;
        // The inner table leaves this hook unset, so an empty one shows that nothing falls through
        // to the outer table.
        EXPECT_FALSE(w.hooks.triggerEntered) << "a world made inside gets the inner table's hooks";
        EXPECT_FALSE(pf::prefs().hasKey("outer"));
    }
    pf::log::info("outside");
    pf::app::quit();
    pf::World w;
    // ASSERT, because the next line calls the hook.
    ASSERT_TRUE(w.hooks.triggerEntered);
    w.hooks.triggerEntered(*w.create("a"), *w.create("b"));
    EXPECT_EQ(innerLines, std::vector<std::string>{"inside"});
    EXPECT_EQ(innerQuits, 1);
    EXPECT_EQ(outer.lines, std::vector<std::string>{"outside"});
    EXPECT_EQ(outer.quits, 1);
    EXPECT_EQ(outer.triggers, 1);
    EXPECT_EQ(pf::prefs().getInt("outer"), 1);
}

TEST(EngineHooks, AFinishedRunnerLeavesNoHookBehind) {
    // The runner's quit and loadScene point at the runner: once it is gone they must be too.
    Outer outer;
    InstalledHooks outside(outer.table());
    {
        Options o;
        o.headless = true;
        o.seconds = 1;
        ASSERT_EQ(runMatch(o), "");
    }
    pf::app::quit();
    pf::app::loadScene(0);
    pf::log::info("after the run");
    EXPECT_EQ(outer.quits, 1);
    ASSERT_FALSE(outer.lines.empty());
    // Only the last line is compared, so anything logged earlier does not matter.
    EXPECT_EQ(outer.lines.back(), "after the run");
    EXPECT_EQ(pf::prefs().getInt("outer"), 1);
}

}  // namespace
