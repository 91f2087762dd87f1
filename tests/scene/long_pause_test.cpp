// A match paused and left alone: whatever the components keep asking for while game time
// stands still, the pending delayed calls and routines stay as many as at the start of the pause.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_match.h"
#include "runner/match_runner.h"
#include "match/manager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(LongPause, TwoHundredThousandPausedFramesKeepThePendingCallsFlat) {
    Options o = support::autopilotMatch(5);
    o.sceneFile = std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json";
    support::LoadedMatch match(o);
    ASSERT_TRUE(match.loaded) << match.error;
    MatchRunner& runner = match.runner;
    for (int i = 0; i < 40 * 60; ++i) runner.frame(kFrame);

    // The followers' rest mode, as a goalkeeper's hold raises it, asks for its release every
    // frame it runs; then the pause button.
    runner.manager()->groupMoveToDefultPoo();
    ASSERT_TRUE(runner.tap("btn_pause"));
    for (int i = 0; i < 600; ++i) runner.frame(kFrame);
    pf::World& w = *runner.world();
    ASSERT_EQ(w.time.timeScale, 0.0f);
    const double gameTime = w.time.time;
    const size_t calls = w.pendingInvokeCount(), routines = w.routineCount();

    for (int i = 0; i < 200000; ++i) runner.frame(kFrame);
    EXPECT_EQ(runner.world(), &w) << "the scene was not loaded again";
    EXPECT_EQ(w.time.time, gameTime);
    EXPECT_EQ(w.pendingInvokeCount(), calls);
    EXPECT_EQ(w.routineCount(), routines);
}

}  // namespace
