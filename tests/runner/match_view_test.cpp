#include <gtest/gtest.h>

#include "match/manager.h"
#include "match/scene_slots.h"
#include "platform/render.h"
#include "platform/ui.h"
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

// However often the client asks within a frame, the view is built once; the next frame, or a
// command such as a pause, builds it afresh, and it then shows the world as it is now.
TEST(MatchView, IsBuiltOnceAFrameAndAfreshWhenTheFrameAdvancesOrACommandRuns) {
    support::LoadedMatch match(support::autopilotMatch(3));
    ASSERT_TRUE(match.loaded) << match.error;
    MatchRunner& r = match.runner;
    ASSERT_TRUE(stepUntil(r, 30, [&] { return r.view().controlsShowing; }));
    for (int f = 0; f < 60 * 5; ++f) r.frame(1.0 / 60);  // into open play
    r.view();
    const uint64_t builds = r.viewBuilds();
    const MatchView* first = &r.view();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(&r.view(), first);
    EXPECT_EQ(r.viewBuilds(), builds) << "asked again within the frame";
    // Each new frame's view is the world of that frame: every figure where his object stands.
    int moved = 0;
    for (int f = 0; f < 30; ++f) {
        const std::vector<FigureView> before = r.view().figures;
        r.frame(1.0 / 60);
        EXPECT_EQ(r.viewBuilds(), builds + uint64_t(f)) << "built before anybody asked";
        const MatchView& v = r.view();
        r.view();
        EXPECT_EQ(r.viewBuilds(), builds + uint64_t(f) + 1);
        ASSERT_EQ(v.figures.size(), before.size());
        for (size_t i = 0; i < v.figures.size(); ++i) {
            EXPECT_EQ(v.figures[i].position, v.figures[i].object->transform.position());
            moved += v.figures[i].position != before[i].position;
        }
        ASSERT_EQ(v.ball.has_value(), r.manager()->Ball_obj->activeInHierarchy());
        if (v.ball) {
            EXPECT_EQ(*v.ball, r.manager()->Ball_obj->transform.position());
        }
    }
    EXPECT_GT(moved, 30) << "nobody moved in half a second of open play";
    // A command within the frame shows at once.
    r.togglePause();
    EXPECT_TRUE(r.view().paused);
    EXPECT_FALSE(r.view().controlsShowing);
    r.togglePause();
    EXPECT_FALSE(r.view().paused);
}

// The scene's things are found once, but an object added to the world later still shows.
TEST(MatchView, AFigureAddedAfterTheSceneLoadedIsSeen) {
    support::LoadedMatch match(support::autopilotMatch(3));
    ASSERT_TRUE(match.loaded) << match.error;
    MatchRunner& r = match.runner;
    r.frame(1.0 / 60);
    const size_t figures = r.view().figures.size();
    pf::GameObject* extra = r.world()->create("Extra");
    extra->add<pf::MeshRenderer>()->mesh = "figure";
    r.frame(1.0 / 60);
    ASSERT_EQ(r.view().figures.size(), figures + 1);
    EXPECT_EQ(r.view().figures.back().object, extra);
}

// The camera drawn from follows the cameras' switches from frame to frame while the world's
// index is kept: the highest enabled camera in an active object, the later of two as high.
TEST(MatchView, TheCameraDrawnFromFollowsSwitchesWithoutIndexingAgain) {
    pf::World world;
    pf::GameObject* rig = world.create("Rig");
    pf::GameObject* wide = world.create("Wide");
    wide->transform.setParent(&rig->transform);
    wide->add<pf::Camera>()->depth = 0;
    pf::Camera* close = world.create("Close")->add<pf::Camera>();
    close->depth = 5;
    pf::Camera* level = world.create("Level")->add<pf::Camera>();
    level->depth = 0;
    const ViewIndex index = indexWorld(world);
    auto drawnFrom = [&] {
        const pf::Camera* cam = buildMatchView(index, world, nullptr).camera;
        return cam ? cam->gameObject->name : std::string("none");
    };
    EXPECT_EQ(drawnFrom(), "Close");
    close->enabled = false;
    EXPECT_EQ(drawnFrom(), "Level");
    level->gameObject->setActive(false);
    EXPECT_EQ(drawnFrom(), "Wide");
    rig->setActive(false);  // its parent switched off
    EXPECT_EQ(drawnFrom(), "none");
    close->enabled = true;
    EXPECT_EQ(drawnFrom(), "Close");
    EXPECT_TRUE(indexCurrent(index, world));
}

// The score bug names both groups as the scene's labels do and wears their kit; the labels are
// the manager's references, so renaming their objects changes nothing and new words show.
TEST(MatchView, TheScoreBugNamesBothTeamsInTheirKit) {
    support::LoadedMatch match(support::autopilotMatch(3));
    ASSERT_TRUE(match.loaded) << match.error;
    MatchRunner& r = match.runner;
    ASSERT_TRUE(stepUntil(r, 30, [&] { return r.view().scoreBug.has_value(); }));
    const Manager& m = *r.manager();
    ASSERT_TRUE(m.teamLabelLeft && m.teamLabelRight);
    const ScoreBug bug = *r.view().scoreBug;
    EXPECT_EQ(bug.left.name, m.teamLabelLeft->text);
    EXPECT_EQ(bug.right.name, m.teamLabelRight->text);
    EXPECT_FALSE(bug.left.name.empty());
    EXPECT_NE(bug.left.name, bug.right.name);
    for (auto [team, group] : {std::pair{&bug.left, &m.agentsLG}, std::pair{&bug.right, &m.agentsRG}}) {
        ASSERT_FALSE(group->empty());
        const pf::MeshRenderer* kit = group->front()->gameObject->get<pf::MeshRenderer>();
        ASSERT_TRUE(kit);
        EXPECT_EQ(team->shirt, kit->color) << team->name;
        EXPECT_EQ(team->shorts, kit->color2) << team->name;
    }
    EXPECT_NE(bug.left.shirt, bug.right.shirt);
    m.teamLabelLeft->gameObject->name = "Renamed";
    m.teamLabelLeft->text = "Home Side";
    r.frame(1.0 / 60);
    ASSERT_TRUE(r.view().scoreBug);
    EXPECT_EQ(r.view().scoreBug->left.name, "Home Side");
    EXPECT_EQ(r.view().scoreBug->right.name, bug.right.name);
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
