#include <gtest/gtest.h>

#include "match/manager.h"
#include "match/scene_slots.h"
#include "players/player.h"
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
    support::LoadedMatch match(support::autopilotMatch(3));
    ASSERT_TRUE(match.loaded) << match.error;
    MatchRunner& r = match.runner;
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

// The game sends a user footballer after a free ball, and while the computer's side holds the
// ball sends the user's nearest one, handing him the user's control only within 3 of it; the
// view names him meanwhile, so that in live play some user footballer nearly always shows a
// marker.
TEST(MatchView, NamesTheUserFootballerSentTowardsTheBallUntilHeTakesControl) {
    long live = 0, marked = 0, sentFrames = 0;
    for (int seed : {1, 2, 3}) {
        support::LoadedMatch match(support::autopilotMatch(seed));
        ASSERT_TRUE(match.loaded) << match.error;
        MatchRunner& r = match.runner;
        const Manager& m = *r.manager();
        for (int f = 0; f < 60 * 150; ++f) {
            r.frame(1.0 / 60);
            const MatchView v = r.view();
            if (v.sent) {
                ++sentFrames;
                EXPECT_TRUE(m.activateFollowing || m.ball_haved_side_now == possession::ComputerSide) << "seed " << seed;
                const pf::GameObject* o = r.world()->find(v.sent->name);
                ASSERT_TRUE(o && o->get<player>()) << v.sent->name;
                const player& p = *o->get<player>();
                EXPECT_FALSE(p.isAi) << v.sent->name << " plays for the computer";
                EXPECT_FALSE(p.isFPlayer || p.isPlayer) << v.sent->name << " has the user's control already";
                EXPECT_EQ(o->transform.position(), v.sent->position);
            }
            if (!m.updelay || m.waiting || m.ball_haved_side_now == possession::DeadBall || !v.controlsShowing) continue;
            ++live;
            marked += v.controlled || v.sent ? 1 : 0;
        }
    }
    ASSERT_GT(live, 60 * 100);
    EXPECT_GT(sentFrames, 60 * 5);
    EXPECT_GT(double(marked) / double(live), 0.85) << marked << " of " << live << " live frames show a user marker";
}

}  // namespace

// A caption speaks of a moment: when play stops (a catch, a goal, the ball out), the line that
// was showing goes, and only lines spoken from then on show.
TEST(MatchView, ACaptionGoesWhenPlayStops) {
    support::LoadedMatch match(support::autopilotMatch(3));
    ASSERT_TRUE(match.loaded) << match.error;
    MatchRunner& r = match.runner;
    const Manager* m = r.manager();
    ASSERT_TRUE(m);
    bool wasStopped = true;
    std::string before;
    int changes = 0;
    for (int f = 0; f < 60 * 240; ++f) {
        r.frame(1.0 / 60);
        const bool stopped = m->waiting || m->gollerTakeBall || m->isGool;
        const std::string caption = r.view().caption;
        if (stopped && !wasStopped && !before.empty()) {
            ++changes;
            EXPECT_NE(caption, before) << "at " << r.world()->time.time << " s the caption outlived its moment";
        }
        wasStopped = stopped;
        before = caption;
    }
    EXPECT_GT(changes, 1) << "no stop came while a caption showed";
}
