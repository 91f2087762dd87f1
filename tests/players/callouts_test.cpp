// Name call-outs, attack cues by goal distance, and the goal reactions. Commentary is observed
// through the clips started on the commentary source: "line N" is table position N.
#include <set>

#include "fixture.h"
#include "players/celebration.h"

using fixture::Pitch;
using fixture::state;

namespace {

// Table positions the attack cues say: cue 20 -> 51, 21 -> 50, 23 -> 54, 24 -> 55.
const int kAttackLines[] = {50, 51, 54, 55};

// The user's carrier standing at the origin facing +z with its fake ball at (0, 0.11, 0.5) and
// the goal it attacks `d` ahead of the fake ball, so the goal distance is exactly `d`. The ball
// has no physics body, so nothing but the carrier moves it.
struct Attack {
    Pitch f{false};
    player* p;
    explicit Attack(float d) {
        p = f.addPlayer("Ali", true, pf::Vec3(0.0f));
        p->format_position = nullptr;
        p->isPlayer = true;
        f.gateR->setPosition(pf::Vec3(0.0f, 0.11f, 0.5f + d));
        f.keepSilent = true;
        f.start();
    }
    std::set<int> attackLinesHeard() const {
        std::set<int> out;
        for (int line : kAttackLines)
            if (f.heardLine(line)) out.insert(line);
        return out;
    }
};

}  // namespace

TEST(AttackCallOuts, DistanceBandsAreOpenAndEachTestedOnItsOwn) {
    struct Case {
        float d;
        std::set<int> lines;
    };
    const Case cases[] = {
        {1.0f, {}},   {2.0f, {55}},     {4.0f, {}},   {5.0f, {50}}, {5.5f, {50, 54}},
        {6.0f, {54}}, {7.0f, {54}},     {9.0f, {}},   {12.0f, {51}}, {14.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "goal distance " << c.d);
        Attack a(c.d);
        a.f.runFor(200.0);  // 100 call-out rounds: every drawn cue comes up
        EXPECT_FLOAT_EQ(a.f.man->test_distance, c.d);
        EXPECT_EQ(a.attackLinesHeard(), c.lines);
    }
}

TEST(AttackCallOuts, SilentWhileHeldAndForFootballersWithoutTheBall) {
    for (bool held : {true, false}) {
        SCOPED_TRACE(held ? "match held" : "not a carrier");
        Attack a(5.5f);
        a.f.man->waiting = held;
        a.p->isPlayer = held;
        a.f.runFor(100.0);
        EXPECT_TRUE(a.attackLinesHeard().empty());
    }
}

TEST(ShotCallOut, ByDistanceAndOnlyIntoSilence) {
    struct Case {
        float d;
        bool busy;
        bool excitedName, closeCue, longCue;  // what may be heard
    };
    const Case cases[] = {
        {10.9f, false, true, true, false},
        {10.9f, true, false, false, false},
        {11.0f, false, false, false, false},
        {11.1f, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d " << c.d << (c.busy ? " busy" : " silent"));
        Attack a(c.d);
        if (c.busy) {
            a.f.keepSilent = false;
            a.f.sed->snd->clip = a.f.clip("long line", 1000.0f);
            a.f.sed->snd->play();
        }
        a.f.heard.clear();
        a.f.man->test_distance = c.d;
        for (int i = 0; i < 60; ++i) a.p->gz_namehAndShoot();

        EXPECT_EQ(a.f.count("Ali excited") > 0, c.excitedName);
        EXPECT_EQ(a.f.heardLine(18) || a.f.heardLine(19) || a.f.heardLine(20), c.closeCue);
        EXPECT_EQ(a.f.heardLine(21), c.longCue);
        EXPECT_EQ(a.f.count("Ali calm"), 0);
    }
}

TEST(ShotCallOut, TheShotMeasuresTheDistanceToTheGoalItAttacks) {
    Attack a(8.0f);
    a.f.step();  // the ball is at the fake ball
    a.f.man->test_distance = 0.0f;
    a.p->shoot();
    EXPECT_FLOAT_EQ(a.f.man->test_distance, 8.0f);
}

TEST(NameCallOut, CalmNameHalfTheTimeAndOnlyIntoSilence) {
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "busy" : "silent");
        Attack a(20.0f);
        if (busy) {
            a.f.keepSilent = false;
            a.f.sed->snd->clip = a.f.clip("long line", 1000.0f);
            a.f.sed->snd->play();
        }
        a.f.heard.clear();
        for (int i = 0; i < 40; ++i) a.p->gz_name();
        const int calm = a.f.count("Ali calm");
        if (busy) {
            EXPECT_EQ(calm, 0);
        } else {
            EXPECT_GT(calm, 5);
            EXPECT_LT(calm, 35);
        }
        EXPECT_EQ(a.f.count("Ali excited"), 0);
        EXPECT_EQ(a.f.heard.size(), size_t(calm));
    }
}

TEST(Celebration, ScorerCelebratesOrMournsAndTheGroupsReact) {
    struct Case {
        int scored;          // newGoolRewardSilde: 1 the right group, 0 the left group
        const char* lastMan;
        bool lastManConceded;
    };
    const Case cases[] = {
        {1, "R1", false}, {1, "L1", true}, {0, "L2", false}, {0, "R2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scored " << c.scored << " last man " << c.lastMan);
        Pitch f;
        for (const char* name : {"R1", "R2", "L1", "L2"}) {
            const bool right = name[0] == 'R';
            player* p = f.addPlayer(name, right, pf::Vec3(right ? 5.0f : -5.0f, 0.0f, 4.0f * f.players.size()));
            p->format_position = nullptr;
            p->happyAnim = "Happy3";
            p->sadAnim = "Sad2";
        }
        f.start();
        f.man->newGoolRewardSilde = c.scored;
        f.man->objLastMan = f.world.find(c.lastMan);
        f.man->isHappy = true;
        f.sed->can_gool = true;
        std::vector<pf::Vec3> before;
        for (player* p : f.players) before.push_back(p->transform().position());
        f.step();

        const pf::Vec3 centre = f.man->centerPoss->position();
        for (size_t i = 0; i < f.players.size(); ++i) {
            player* p = f.players[i];
            SCOPED_TRACE(p->gameObject->name);
            const bool scoring = p->isRG == (c.scored == 1);
            const bool last = p->gameObject->name == c.lastMan;
            const pf::Vec3 dest = p->agent->destination();
            if (!scoring) {
                EXPECT_EQ(state(p), "Sad2");
                EXPECT_LT(pf::distance(dest, before[i]), 1e-4f);
            } else if (last) {
                EXPECT_EQ(state(p), "Happy3");
                EXPECT_LT(pf::distance(dest, centre), 1e-4f);
                EXPECT_FLOAT_EQ(p->agent->speed, p->walkSpeed);
            } else if (c.lastManConceded) {
                // An own goal: no scorer to run to, so his team-mates walk back to the centre.
                EXPECT_EQ(state(p), "Walk");
                EXPECT_LT(pf::distance(dest, centre), 1e-4f);
                EXPECT_FLOAT_EQ(p->agent->speed, 1.7f);
            } else {
                // The scorer's team-mates run to him (he stands yet: they aim at him).
                size_t scorer = 0;
                while (f.players[scorer]->gameObject->name != c.lastMan) ++scorer;
                EXPECT_EQ(state(p), "Run");
                EXPECT_LT(pf::distance(dest, huddlePlace(before[scorer], before[i])), 1e-4f);
                EXPECT_FLOAT_EQ(p->agent->speed, p->runSpeed);
            }
        }
        bool goalLine = false, ownGoalLine = false;
        for (int line = 28; line <= 33; ++line) goalLine = goalLine || f.heardLine(line);
        for (int line = 34; line <= 36; ++line) ownGoalLine = ownGoalLine || f.heardLine(line);
        EXPECT_EQ(goalLine, !c.lastManConceded);
        EXPECT_EQ(ownGoalLine, c.lastManConceded);
        EXPECT_FALSE(f.sed->can_gool);

        f.step(10);  // the goal is called once
        EXPECT_EQ(f.heard.size(), 1u);
    }
}

TEST(Celebration, EveryFootballerDrawsItsReactionsWhileAsked) {
    Pitch f;
    player* p = f.addPlayer("R1", true, pf::Vec3(0.0f));
    f.start();
    f.man->canChoiseNewHSanim = true;
    std::set<std::string> happy, sad;
    for (int i = 0; i < 200; ++i) {
        f.step();
        happy.insert(p->happyAnim);
        sad.insert(p->sadAnim);
    }
    EXPECT_EQ(happy, (std::set<std::string>{"Happy1", "Happy2", "Happy3", "Happy4"}));
    EXPECT_EQ(sad, (std::set<std::string>{"Sad1", "Sad2"}));
}
