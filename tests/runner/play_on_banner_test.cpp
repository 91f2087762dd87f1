// The "PLAY ON!" banner after a goal shows when play actually resumes, in the frame the goal
// sequence lets go of the match, and not while the footballers are still walking back.
#include <gtest/gtest.h>

#include "match/manager.h"
#include "match/scene_slots.h"
#include "trace_reader.h"

namespace {

TEST(PlayOnBanner, ShowsAsPlayResumesAfterEachGoalAndGoesAfterItsTime) {
    int goals = 0;
    for (int seed = 1; seed <= 10 && goals < 3; ++seed) {
        support::LoadedMatch match(support::fullAutopilotMatch(seed));
        ASSERT_TRUE(match.loaded) << match.error;
        MatchRunner& r = match.runner;
        const Manager& m = *r.manager();
        const pf::GameObject* banner = r.world()->find("KickoffBanner");
        ASSERT_TRUE(banner);
        double flashUp = -1, bannerUp = -1;
        bool wasHeld = true;
        while (!r.finished()) {
            r.frame(1.0 / 60);
            const double t = r.world()->time.time;
            const bool flash = m.slot(objSlot::KickoffFlash) && m.slot(objSlot::KickoffFlash)->activeInHierarchy();
            const bool shown = banner->activeInHierarchy();
            const bool held = m.isGool || m.waiting;
            if (flash && flashUp < 0) flashUp = t;
            if (shown && bannerUp < 0) {
                bannerUp = t;
                EXPECT_FALSE(held) << "seed " << seed << ": the banner shows at " << t << " while play is held";
                EXPECT_TRUE(wasHeld) << "seed " << seed << ": play resumed before the banner showed, at " << t;
                ++goals;
            }
            if (!flash && flashUp >= 0) {
                if (bannerUp >= 0) {
                    EXPECT_NEAR(t - bannerUp, 1.5, 0.05) << "seed " << seed;
                }
                flashUp = bannerUp = -1;
            }
            wasHeld = held;
        }
    }
    EXPECT_GE(goals, 3);
}

}  // namespace
