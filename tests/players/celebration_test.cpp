// After a goal the scorer's team-mates run to him from wherever they are and celebrate with
// him, gathered round him rather than piled onto him.
#include "fixture.h"
#include "players/celebration.h"

using fixture::Pitch;
using fixture::state;

namespace {

TEST(Celebration, TeamMatesRunToTheScorerAndJoinInRoundHim) {
    Pitch f;
    player* scorer = f.addPlayer("R1", true, pf::Vec3(0.0f, 0.0f, 9.0f));
    const std::pair<const char*, pf::Vec3> starts[] = {
        {"R2", {6.0f, 0.0f, 0.0f}}, {"R3", {-5.0f, 0.0f, 4.0f}}, {"R4", {1.0f, 0.0f, 14.0f}}};
    std::vector<player*> mates;
    for (const auto& [name, at] : starts) mates.push_back(f.addPlayer(name, true, at));
    player* defender = f.addPlayer("L1", false, pf::Vec3(2.0f, 0.0f, 8.0f));
    for (player* p : f.players) {
        p->format_position = nullptr;
        p->happyAnim = "Happy1";
        p->sadAnim = "Sad1";
    }
    f.start();
    f.man->newGoolRewardSilde = 1;
    f.man->objLastMan = scorer->gameObject;
    f.man->isHappy = true;
    f.step(int(3.5 / fixture::kFrame));  // the celebration lasts 5 s

    const pf::Vec3 s = scorer->transform().position();
    EXPECT_LT(s.z, 9.0f - 4.0f) << "the scorer walks on towards the centre spot";
    for (size_t i = 0; i < mates.size(); ++i) {
        SCOPED_TRACE(mates[i]->gameObject->name);
        const pf::Vec3 m = mates[i]->transform().position();
        EXPECT_LT(pf::distance(m, s), 1.5f) << "not with the scorer";
        EXPECT_GT(pf::distance(m, s), 0.5f) << "on top of the scorer";
        EXPECT_EQ(state(mates[i]), "Happy1");
        for (size_t j = 0; j < i; ++j)
            EXPECT_GT(pf::distance(m, mates[j]->transform().position()), 0.2f) << "on top of " << mates[j]->gameObject->name;
    }
    EXPECT_EQ(state(defender), "Sad1");
    EXPECT_LT(pf::distance(defender->transform().position(), pf::Vec3(2.0f, 0.0f, 8.0f)), 0.3f);
}

TEST(Celebration, ATeamMateGathersOnHisOwnSideOfTheScorer) {
    const pf::Vec3 scorer{1.0f, 0.0f, 2.0f};
    const struct {
        pf::Vec3 mate, place;
    } cases[] = {
        {{5.0f, 0.0f, 2.0f}, {1.9f, 0.0f, 2.0f}},   // beside him across the pitch
        {{1.0f, 0.0f, -8.0f}, {1.0f, 0.0f, 1.1f}},  // behind him along it
        {{1.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 1.1f}},   // standing on him: behind him
        {{1.3f, 0.0f, 2.4f}, {1.54f, 0.0f, 2.72f}}, // already close: moved out to the ring
    };
    for (const auto& c : cases) {
        const pf::Vec3 got = huddlePlace(scorer, c.mate);
        EXPECT_LT(pf::distance(got, c.place), 1e-4f) << got.x << ", " << got.y << ", " << got.z;
    }
}

}  // namespace
