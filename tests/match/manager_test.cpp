// The manager's set-up, free-ball chase, tackle check, watchdog repairs, side setup and displays.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "audio/seda.h"
#include "match/difficulty.h"
#include "match/fixture.h"
#include "match/nearest.h"
#include "platform/ui.h"
#include "ui/match_menu.h"

namespace {

// Runs one watchdog pass (the watchdog passes once a second from the start) with a fresh log.
void watchdogPass(MatchFixture& f) {
    // Whatever earlier frames logged is dropped, so the counts read afterwards belong to this pass
    // alone.
    f.log.clear();
    // One second is 60 frames of 1/60, which takes in exactly one pass whatever the phase of the
    // watchdog's own timer.
    f.run(1.0);
}

}  // namespace

TEST(ManagerSetUp, HidesJointHelpersAndAppliesLevelOne) {
    MatchFixture f;
    auto* joint = f.w.create("joint", "Mafsal");
    joint->add<pf::MeshRenderer>();
    auto* other = f.w.create("post");
    other->add<pf::MeshRenderer>();
    // Set before the start, so that reading 1.0 afterwards shows the set-up restored normal time
    // rather than finding it already there.
    f.w.time.timeScale = 0.5f;
    f.start();
    EXPECT_FALSE(pf::meshVisible(joint));
    EXPECT_TRUE(pf::meshVisible(other));
    EXPECT_EQ(f.w.time.timeScale, 1.0f);
    EXPECT_EQ(f.m->difficulty, &kDifficultyLevels[1]);
    for (player* p : f.left) EXPECT_EQ(p->runningSpeed(), 5.0f);  // nobody plays for the computer yet
}

// Two footballers stand exactly 2 from the ball, one of each group. The combined list holds the
// user's group first, so the user's man wins the tie for either value of mySide.
TEST(FreeBallChase, TieGoesToTheEarlierFootballerInTheList) {
    for (int mySide : {1, 0}) {
        MatchFixture f;
        f.start();
        f.sides(mySide);
        MatchFixture::place(f.right[1], {2.0f, 0.0f, 0.0f});
        MatchFixture::place(f.left[0], {-2.0f, 0.0f, 0.0f});
        // A nearer footballer whose agent is off is not a candidate.
        MatchFixture::place(f.right[0], {0.0f, 0.0f, 1.0f});
        // He stands 1 from the ball, nearer than the tied pair, and would be the answer if
        // disabled agents were measured.
        f.right[0]->agent->enabled = false;
        player* userSide = mySide == 1 ? f.right[1] : f.left[0];
        EXPECT_EQ(f.m->GetClosestAgent(), userSide->agent) << "mySide " << mySide;
    }
}

// The distances sit on both sides of the 0.3 limit: exactly 0.3 leaves the ball free, 0.2999 wins
// it. The other footballers stay at their places more than 8 away, so the one placed here is the
// nearest in each case.
TEST(FreeBallChase, PossessionNeedsToBeStrictlyInsideTheStoppingDistance) {
    struct Case { bool computer; float distance; bool takes; };
    for (Case c : {Case{false, 0.3f, false}, Case{false, 0.2999f, true},
                   Case{true, 0.3f, false}, Case{true, 0.2999f, true}}) {
        MatchFixture f;
        f.start();
        f.sides(1);
        player* p = c.computer ? f.left[0] : f.right[0];
        MatchFixture::place(p, {c.distance, 0.0f, 0.0f});
        f.m->ball_haved_side_now = possession::DeadBall;
        f.m->activateFollowing = true;
        f.frame();
        SCOPED_TRACE(testing::Message() << "computer " << c.computer << " distance " << c.distance);
        EXPECT_EQ(p->isPlayer, c.takes && !c.computer);
        EXPECT_EQ(p->isAiplayer, c.takes && c.computer);
        EXPECT_EQ(f.m->ball_haved_side_now,
                  c.takes ? (c.computer ? possession::ComputerSide : possession::UserSide) : possession::DeadBall);
        // The chase and its runner go together: a win ends the chase and clears the runner, while
        // a miss keeps both for the next frame.
        EXPECT_EQ(f.m->activateFollowing, !c.takes);
        EXPECT_EQ(f.m->currentActiveAgent, c.takes ? nullptr : p->agent);
    }
}

TEST(FreeBallChase, FormerRunnerStopsWhenAnotherBecomesNearest) {
    MatchFixture f;
    f.start();
    f.sides(1);
    // With no speed the runner gets a path but does not move, so the distances stay the 3 and 2
    // set here.
    f.m->desiredSpeed = 0.0f;
    MatchFixture::place(f.right[0], {3.0f, 0.0f, 0.0f});
    f.m->activateFollowing = true;
    f.frame();
    ASSERT_EQ(f.m->currentActiveAgent, f.right[0]->agent);
    EXPECT_TRUE(f.right[0]->agent->hasPath());
    MatchFixture::place(f.left[1], {0.0f, 0.0f, 2.0f});
    f.frame();
    EXPECT_EQ(f.m->currentActiveAgent, f.left[1]->agent);
    // Losing the path is what halts the former runner; with it he would keep going for the ball
    // next to the new one.
    EXPECT_FALSE(f.right[0]->agent->hasPath());
    EXPECT_TRUE(f.left[1]->agent->hasPath());
}

// The footballer stands 0.1 from the ball, inside the 0.3 limit, so he would win it in any frame
// in which the chase runs. First updelay, then waiting holds him off, and the last frame lets him
// through.
TEST(FreeBallChase, WaitsForKickOffAndStopsWhilePlayIsHeld) {
    MatchFixture f;
    f.start();
    // The list is filled by hand because sides() would also set updelay, which is the first gate
    // under test.
    f.m->agents = {f.right[0]->agent};  // lists filled but the chase not yet enabled
    MatchFixture::place(f.right[0], {0.1f, 0.0f, 0.0f});
    f.m->activateFollowing = true;
    f.frame();
    EXPECT_FALSE(f.right[0]->isPlayer);
    f.m->updelay = true;
    f.m->waiting = true;
    f.frame();
    EXPECT_FALSE(f.right[0]->isPlayer);
    // The chase is not requested again: activateFollowing outlasts the held frames, so lifting the
    // hold is enough.
    f.m->waiting = false;
    f.frame();
    EXPECT_TRUE(f.right[0]->isPlayer);
}

// The tackle reach follows the level's table (here against a carrier who stands with the ball); a
// chaser exactly at the reach does not tackle.
TEST(ComputerTackle, ChaserMustComeStrictlyWithinTheLevelsReach) {
    struct Case { int level; float reach; };
    // A standing carrier may be tackled from the larger of the level's two reaches. Taking it from
    // the table keeps the test valid when the levels are retuned.
    auto reach = [](int l) { return std::max(kDifficultyLevels[size_t(l)].tackleReach, kDifficultyLevels[size_t(l)].standReach); };
    for (Case c : {Case{0, reach(0)}, Case{1, reach(1)}, Case{2, reach(2)}})
        for (float d : {c.reach, c.reach - 0.0001f}) {
            MatchFixture f;
            f.start();
            f.sides(1);
            f.m->btn_set_Difficulty(c.level);
            player* chaser = f.left[1];
            chaser->isAiFollower = true;
            f.right[0]->isPlayer = true;
            f.m->currentActiveAgentAI = chaser->agent;
            f.m->ball_haved_side_now = possession::UserSide;
            MatchFixture::place(chaser, {0.0f, 0.0f, d});
            f.frame();
            const bool tackles = d < c.reach;
            SCOPED_TRACE(testing::Message() << "level " << c.level << ", chaser " << d << " from the ball");
            // This confirms that the manager measured the distance placed here, so a failure below
            // points to the comparison with the reach and not to the set-up.
            EXPECT_FLOAT_EQ(f.m->DistanceAIF, d);
            EXPECT_EQ(f.m->ordToBrackPlayer, tackles);
            EXPECT_EQ(f.m->ball_haved_side_now, tackles ? possession::ComputerSide : possession::UserSide);
            EXPECT_EQ(chaser->isAiplayer, tackles);
            // The tackle turns the chaser into the carrier, so exactly one of his two flags is set
            // in either outcome.
            EXPECT_EQ(chaser->isAiFollower, !tackles);
        }
}

TEST(FrameLoop, DuringReplayOnlyTheCrowdVolumeFollowsTheSlider) {
    MatchFixture f;
    auto* sed = f.quietComponent<seda>(f.w.create("sound"));
    sed->snd_st = f.w.create("crowd")->add<pf::AudioSource>();
    f.m->_sed = sed;
    auto* menu = f.m->gameObject->add<MatchMenu>();
    menu->slider_audio_stadium = f.w.create("slider")->add<pf::UISlider>();
    f.start();
    menu->slider_audio_stadium->value = 0.4f;
    // The ball moves away from the replay ball, so that the frame shows whether the copy follows
    // it. It must stay behind during the replay and catch up in the first frame after it.
    f.ballObj->transform.setPosition({1.0f, 0.0f, 2.0f});
    f.m->isReplay = true;
    f.frame();
    EXPECT_FLOAT_EQ(sed->snd_st->volume, 0.4f);
    EXPECT_NE(f.m->Ball_Rep->transform.position(), f.ballAt());
    f.m->isReplay = false;
    f.frame();
    EXPECT_EQ(f.m->Ball_Rep->transform.position(), f.ballAt());
}

// Possession says computer but no computer footballer is flagged, so a single pass makes repairs A
// and B, each with its own log line.
TEST(Watchdog, RestartsTheChaseWhenNobodyHasTheBall) {
    MatchFixture f;
    f.start();
    f.sides(1);
    f.m->ball_haved_side_now = possession::ComputerSide;
    watchdogPass(f);
    EXPECT_TRUE(f.m->activateFollowing);
    EXPECT_EQ(f.count("fix_ Both AI FAI exist"), 1);
    EXPECT_EQ(f.count("fix_ look for ball unmesh"), 1);

    // The first pass switched the chase on. It is switched off by hand, so that finding it still
    // off shows that a held game is left alone.
    f.m->activateFollowing = false;
    f.m->waiting = true;
    watchdogPass(f);
    EXPECT_FALSE(f.m->activateFollowing);
    EXPECT_EQ(f.count("fix_ Both AI FAI exist"), 0);
    EXPECT_EQ(f.count("fix_ look for ball unmesh"), 0);
}

TEST(Watchdog, AnyFlaggedComputerFootballerStopsRepairsAAndB) {
    // First flagged is a chaser with a later carrier; a lone carrier; a lone later chaser.
    struct Case { int chaser; int carrier; };
    // An index of -1 leaves that role empty. One flagged footballer anywhere in the group is
    // enough to stop both repairs, whichever role he has.
    for (Case c : {Case{0, 2}, Case{-1, 1}, Case{2, -1}}) {
        MatchFixture f;
        f.start();
        f.sides(1);
        if (c.chaser >= 0) f.left[c.chaser]->isAiFollower = true;
        if (c.carrier >= 0) f.left[c.carrier]->isAiplayer = true;
        f.m->ball_haved_side_now = possession::ComputerSide;
        watchdogPass(f);
        SCOPED_TRACE(testing::Message() << "chaser " << c.chaser << " carrier " << c.carrier);
        EXPECT_FALSE(f.m->activateFollowing);
        EXPECT_EQ(f.count("fix_ Both AI FAI exist"), 0);
        EXPECT_EQ(f.count("fix_ look for ball unmesh"), 0);
    }
}

TEST(Watchdog, RepairBClearsTheFirstUserFootballerWhoeverChases) {
    for (int chaser : {0, 1}) {
        MatchFixture f;
        f.start();
        f.sides(1);
        f.m->ball_haved_side_now = possession::UserSide;
        f.right[chaser]->isFPlayer = true;
        watchdogPass(f);
        SCOPED_TRACE(chaser);
        EXPECT_EQ(f.count("fix_ look for ball unmesh"), 1);
        EXPECT_EQ(f.count("fix_ Both AI FAI exist"), 0);
        EXPECT_TRUE(f.m->activateFollowing);
        // Repair B clears the first footballer of the user's list, not the one who chases: chaser
        // 0 loses his flag, chaser 1 keeps it.
        EXPECT_EQ(f.right[chaser]->isFPlayer, chaser != 0);
    }
}

TEST(Watchdog, RepairCSendsEverybodyBackOnceASecondExceptBeforeACorner) {
    struct Case { bool waiting; bool keeperHolds; bool kornerFix; bool repairs; };
    // Held play or a keeper with the ball each call for the repair. The corner flag overrides held
    // play, and in the last case nothing asks for it.
    for (Case c : {Case{true, false, false, true}, Case{false, true, false, true},
                   Case{true, false, true, false}, Case{false, false, false, false}}) {
        MatchFixture f;
        f.start();
        f.sides(1);
        f.m->ball_haved_side_now = possession::DeadBall;
        f.left[0]->isAiplayer = true;  // keeps repairs A and B out of the way
        f.m->waiting = c.waiting;
        f.m->gollerTakeBall = c.keeperHolds;
        f.m->isKornerFix = c.kornerFix;
        f.right[1]->isFPlayer = true;
        f.left[2]->isAiFollower = true;
        // His place is moved away from where he stands, (-5, 0, -8), so that this destination can
        // only come from being sent back.
        f.right[1]->format_position->setPosition({1.0f, 0.0f, -5.0f});
        f.m->arrowPlayer->transform.setPosition({1.0f, 0.0f, 1.0f});
        watchdogPass(f);
        SCOPED_TRACE(testing::Message() << c.waiting << c.keeperHolds << c.kornerFix);
        // Each footballer sent back logs one line, and two groups of three make 6.
        EXPECT_EQ(f.count("fix_ Back to position"), c.repairs ? 6 : 0);
        EXPECT_EQ(f.right[1]->isFPlayer, !c.repairs);
        EXPECT_EQ(f.left[2]->isAiFollower, !c.repairs);
        EXPECT_EQ(f.right[1]->agent->destination() == pf::Vec3(1.0f, 0.0f, -5.0f), c.repairs);
        EXPECT_EQ(f.m->arrowPlayer->transform.position() == f.exitPoint->transform.position(), c.repairs);
        // The roles were already cleared by the first pass, yet the second logs 6 lines again: the
        // repair repeats for as long as its condition holds.
        f.log.clear();
        f.run(1.0);
        EXPECT_EQ(f.count("fix_ Back to position"), c.repairs ? 6 : 0);
    }
}

TEST(Watchdog, UserChaserBesideUserCarrierLosesTheRole) {
    MatchFixture f;
    f.start();
    f.sides(1);
    f.m->ball_haved_side_now = possession::UserSide;
    f.right[0]->isPlayer = true;
    f.right[2]->isFPlayer = true;
    watchdogPass(f);
    EXPECT_EQ(f.count("fix_ Both PF exist"), 1);
    EXPECT_TRUE(f.right[0]->isPlayer);
    EXPECT_FALSE(f.right[2]->isFPlayer);
    // The first pass removed the conflict, so the second finds nothing to repair.
    watchdogPass(f);
    EXPECT_EQ(f.count("fix_ Both PF exist"), 0);
}

// The carrier 5 away comes first in the list and the one 1.5 away last, so distance decides and
// not order. One frame is enough; this repair does not wait for the watchdog's second.
TEST(FrameLoop, TwoUserCarriersKeepOnlyTheOneNearestTheBall) {
    MatchFixture f;
    f.start();
    f.sides(1);
    MatchFixture::place(f.right[0], {5.0f, 0.0f, 0.0f});
    MatchFixture::place(f.right[2], {0.0f, 0.0f, 1.5f});
    f.right[0]->isPlayer = true;
    f.right[2]->isPlayer = true;
    f.frame();
    EXPECT_FALSE(f.right[0]->isPlayer);
    EXPECT_TRUE(f.right[2]->isPlayer);
    EXPECT_EQ(f.count("fix_ Two players exist"), 1);
}

TEST(Watchdog, HaltsWhileThePauseHoldsTimeButTheFrameLoopRuns) {
    MatchFixture f;
    f.m->txt_name_r = f.w.create("name board")->add<pf::UIText>();
    f.start();
    f.sides(1);
    // Held play makes repair C due in every pass, so a log without its line proves that no pass
    // took place.
    f.m->waiting = true;
    f.w.time.timeScale = 0.0f;
    f.log.clear();
    f.m->str_name_r = "Karimi";
    // These 180 frames would hold three passes at normal speed. The name still reaches the board,
    // as the frame loop does not depend on scaled time.
    f.run(3.0);
    EXPECT_EQ(f.count("fix_ Back to position"), 0);
    EXPECT_EQ(f.m->txt_name_r->text, "Karimi");
    f.w.time.timeScale = 1.0f;
    f.run(1.0);
    // The log was not cleared after the pause, so 6 lines mean one pass, with none made up for the
    // halted time.
    EXPECT_EQ(f.count("fix_ Back to position"), 6);
}

TEST(SideSetup, UserGroupAndAttackedGoalsFollowMySide) {
    // The 5 stands for any value other than 1: all of them give the user the left group.
    for (int mySide : {1, 0, 5}) {
        MatchFixture f;
        f.start();
        f.m->mySide = mySide;
        // The routine is started directly because sides() sets updelay itself and would hide the
        // delay checked below.
        f.m->startRoutine(f.m->setLatSettingForStartGame());
        const bool right = mySide == 1;
        const auto& user = right ? f.m->agentsRG : f.m->agentsLG;
        const auto& computer = right ? f.m->agentsLG : f.m->agentsRG;
        SCOPED_TRACE(mySide);
        EXPECT_EQ(f.m->agentsPL, user);
        EXPECT_EQ(f.m->agentsAI, computer);
        std::vector<pf::NavAgent*> both = user;
        both.insert(both.end(), computer.begin(), computer.end());
        // The user's group must come first, since the free-ball chase settles ties by the order of
        // this list.
        EXPECT_EQ(f.m->agents, both);
        EXPECT_EQ(f.m->GateToShootPlayer, right ? f.m->GateLG : f.m->GateRG);
        EXPECT_EQ(f.m->GateToShootAI, right ? f.m->GateRG : f.m->GateLG);
        for (player* p : f.right) EXPECT_EQ(p->isAi, !right);
        for (player* p : f.left) EXPECT_EQ(p->isAi, right);
        // run() rounds to whole frames: 0.49 s gives 29 and the later 0.02 s gives one more, so
        // play opens on the 30th frame, at 0.5 s.
        f.run(0.49);
        EXPECT_FALSE(f.m->updelay);
        f.run(0.02);
        EXPECT_TRUE(f.m->updelay);
    }
}

TEST(Displays, ScoreReadsLeftGoalsSixSpacesRightGoals) {
    MatchFixture f;
    // The loop goes over the addresses of the manager's fields, so each new text lands in the
    // manager itself; copies of the pointers would leave the fields unset.
    for (pf::UIText** t : {&f.m->txt_gol, &f.m->txt_h1ui, &f.m->txt_h2ui}) *t = f.w.create("score")->add<pf::UIText>();
    f.start();
    f.m->Count_GoolL = 3;
    f.m->Count_GoolR = 0;
    f.m->ui_set_gol();
    for (pf::UIText* t : {f.m->txt_gol, f.m->txt_h1ui, f.m->txt_h2ui}) EXPECT_EQ(t->text, "3      0");
}

// On normal the computer footballer nearest the user's carrier steps in once the carrier is
// within 1.5 of him and wins the ball; farther off he stays where he is. Easy never closes down.
// A carrier who just stands with the ball is closed down by the nearest defender at every level.
TEST(ComputerTackle, NearestDefenderClosesAStandingCarrierDownAtEveryLevel) {
    struct Case { int level; float away; bool wins; };
    for (Case c : {Case{1, 1.2f, true}, Case{1, 1.8f, true}, Case{2, 1.8f, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", defender " << c.away << " from the ball");
        MatchFixture f;
        f.start();
        f.sides(1);
        f.m->btn_set_Difficulty(c.level);
        f.m->updelay = true;
        f.m->waiting = false;
        player* defender = f.left[0];
        f.right[0]->isPlayer = true;
        f.m->currentActiveAgentAI = f.left[2]->agent;  // the chaser of an earlier cycle, far away
        f.m->ball_haved_side_now = possession::UserSide;
        MatchFixture::place(f.right[0], {0.0f, 0.0f, -0.35f});
        // The defender starts across the ball from the carrier, so he is 0.35 farther from the man
        // than from the ball: 1.55 for 1.2 and 2.15 for 1.8.
        MatchFixture::place(defender, {0.0f, 0.0f, c.away});
        // The defender has at most 90 frames, 1.5 s. The loop ends with the frame in which
        // possession changes, so the checks see the state right after the win.
        for (int i = 0; i < 90 && f.m->ball_haved_side_now == possession::UserSide; ++i) {
            f.m->target->setPosition({0.0f, 0.0f, 0.0f});  // the ball stays at the carrier's feet
            f.frame();
        }
        EXPECT_EQ(defender->isAiplayer, c.wins);
        EXPECT_EQ(f.m->ball_haved_side_now, c.wins ? possession::ComputerSide : possession::UserSide);
        EXPECT_EQ(f.m->ordToBrackPlayer, c.wins);
    }
}

// The defenders' order: nearest first and, among equally near ones, the order they came in, as
// the library's stable sort gives it. Many ties (distances of a few values) and lengths 0 to 12.
TEST(NearestFirst, OrdersAsAStableSortDoes) {
    // The fixed seed gives the same lists in every run, so a failing length and round can be
    // reproduced.
    std::mt19937 rng(3);
    // The agents serve only as identities. The vector is never resized, so the pointers in the
    // lists stay valid.
    std::vector<pf::NavAgent> agents(12);
    for (size_t n = 0; n <= agents.size(); ++n) {
        for (int round = 0; round < 50; ++round) {
            std::vector<std::pair<float, pf::NavAgent*>> list;
            // Distances are 0 to 3, so any list of five or more must contain a tie.
            for (size_t i = 0; i < n; ++i) list.emplace_back(float(rng() % 4), &agents[i]);
            auto expected = list;
            // Only the distance is compared. The pairs' own ordering would settle ties by address
            // and lose the order of arrival.
            std::stable_sort(expected.begin(), expected.end(),
                             [](const auto& x, const auto& y) { return x.first < y.first; });
            sortNearestFirst(list);
            // Whole pairs are compared, so two equally near footballers in swapped order fail even
            // though the distances match.
            ASSERT_EQ(list, expected) << n << " footballers, round " << round;
        }
    }
}
