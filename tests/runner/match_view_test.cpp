#include <gtest/gtest.h>

#include "trace_reader.h"

namespace {

// Steps the runner until `done` holds or `limit` game seconds pass.
template <class F> bool stepUntil(MatchRunner& r, double limit, F done) {
    for (double t = 0; t < limit; t += 1.0 / 60) {
        if (done()) return true;
        r.frame(1.0 / 60);
    }
    return done();
}

TEST(MatchView, FollowsTheMenuOpenPlayAndPauseAndPauseComesBackThroughTheRunner) {
    Options o;
    o.headless = true;
    o.autopilot = true;
    o.skipIntro = true;
    o.seed = 3;
    MatchRunner r(o);
    std::string error;
    ASSERT_TRUE(r.load(&error)) << error;
    MatchView v = r.view();
    EXPECT_EQ(v.world, r.world());
    EXPECT_FALSE(v.controlsShowing) << "the menu is up: nobody is steered";
    EXPECT_FALSE(v.paused);
    r.togglePause();
    EXPECT_FALSE(r.view().paused) << "no pause from the menu";

    ASSERT_TRUE(stepUntil(r, 30, [&] { return r.view().controlsShowing && r.view().controlled; }));
    v = r.view();
    ASSERT_TRUE(v.controlled);
    EXPECT_FALSE(v.controlled->name.empty());
    EXPECT_NEAR(v.excitement, 0.12f, 1e-6);
    const auto* obj = [&]() -> const pf::GameObject* {
        for (auto& g : r.world()->objects)
            if (g->name == v.controlled->name) return g.get();
        return nullptr;
    }();
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->transform.position(), v.controlled->position);

    r.togglePause();
    v = r.view();
    EXPECT_TRUE(v.paused);
    EXPECT_FALSE(v.controlsShowing);
    EXPECT_EQ(r.world()->time.timeScale, 0.0f);
    r.togglePause();
    EXPECT_FALSE(r.view().paused);
    EXPECT_TRUE(r.view().controlsShowing);
}

}  // namespace
