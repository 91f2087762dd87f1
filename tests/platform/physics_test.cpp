#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/world.h"

namespace physics_test {

constexpr double kFrame = 1.0 / 60.0;

// Remembers every trigger entry its object's body reports.
struct EntryLog : pf::Component {
    std::vector<std::string> entries;  // "tag/name"
    const char* typeName() const override { return "EntryLog"; }
    void onTriggerEnter(pf::GameObject& volume) override {
        entries.push_back(volume.tag + "/" + volume.name);
    }
};

pf::GameObject* addGround(pf::World& w) {
    pf::GameObject* g = w.create("Ground");
    g->transform.setLocalPosition({0.0f, -0.5f, 0.0f});
    g->add<pf::BoxCollider>()->size = {30.0f, 1.0f, 40.0f};
    return g;
}

pf::Rigidbody* addBall(pf::World& w, pf::Vec3 pos, float mass = 0.43f) {
    pf::GameObject* b = w.create("Ball", "Ball");
    b->transform.setLocalPosition(pos);
    auto* rb = b->add<pf::Rigidbody>();
    rb->mass = mass;
    return rb;
}

void run(pf::World& w, double seconds) {
    for (int i = 0; i < int(seconds / kFrame + 0.5); ++i) w.step(kFrame);
}

TEST(Physics, ImpulseChangesVelocityByImpulseOverMass) {
    for (float mass : {0.2f, 0.43f, 1.0f, 5.0f}) {
        SCOPED_TRACE(mass);
        pf::World w;
        pf::Rigidbody* ball = addBall(w, {0.0f, 5.0f, 0.0f}, mass);
        ball->linearDamping = 0.0f;
        ASSERT_TRUE(w.start());
        const pf::Vec3 impulse{2.0f, 0.0f, 3.0f};
        ball->addImpulse(impulse);
        pf::Vec3 v = ball->velocity();
        EXPECT_NEAR(v.x, impulse.x / mass, 1e-4f);
        EXPECT_NEAR(v.z, impulse.z / mass, 1e-4f);
        // The velocity carries the ball: a frame later it has flown that far.
        pf::Vec3 before = ball->transform().position();
        w.step(kFrame);
        pf::Vec3 moved = ball->transform().position() - before;
        EXPECT_NEAR(moved.z, impulse.z / mass * kFrame, 1e-3f);
    }
}

TEST(Physics, SetVelocityMovesEvenAfterLongRest) {
    pf::World w;
    addGround(w);
    pf::Rigidbody* ball = addBall(w, {0.0f, 0.11f, 0.0f});
    ASSERT_TRUE(w.start());
    run(w, 5.0);  // long enough for an engine to put a resting body to sleep
    ball->setVelocity({3.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(ball->velocity().x, 3.0f);
    w.step(kFrame);
    EXPECT_GT(ball->transform().position().x, 0.04f);
    EXPECT_NEAR(ball->transform().position().y, 0.11f, 0.01f);  // resting on the ground
}

TEST(Physics, BodyAddedAtRunTimeSimulatesAtOnce) {
    pf::World w;
    pf::GameObject* thrown = w.create("Thrown");
    thrown->transform.setLocalPosition({0.0f, 3.0f, 0.0f});
    ASSERT_TRUE(w.start());
    w.step(kFrame);
    auto* rb = thrown->add<pf::Rigidbody>();
    rb->linearDamping = 0.0f;  // set after the body exists: still applies
    rb->setVelocity({0.0f, 0.0f, 6.0f});
    run(w, 0.5);
    pf::Vec3 p = thrown->transform.position();
    EXPECT_NEAR(p.z, 3.0f, 0.1f);
    EXPECT_LT(p.y, 2.0f);  // falling under gravity
}

TEST(Physics, SettingThePositionMovesTheBodyAndKeepsItsVelocity) {
    pf::World w;
    addGround(w);
    pf::Rigidbody* ball = addBall(w, {0.0f, 0.11f, 0.0f});
    ball->linearDamping = 0.0f;
    ball->rollingFriction = 0.0f;
    ASSERT_TRUE(w.start());
    ball->setVelocity({0.0f, 0.0f, 4.0f});
    run(w, 1.0);  // sliding turns into rolling
    float rolling = ball->velocity().z;
    ASSERT_GT(rolling, 2.0f);
    ball->transform().setPosition({3.0f, 0.11f, -5.0f});
    w.step(kFrame);
    pf::Vec3 p = ball->transform().position();
    EXPECT_NEAR(p.x, 3.0f, 0.01f);
    EXPECT_NEAR(p.z, -5.0f + rolling * kFrame, 0.01f);
    EXPECT_NEAR(ball->velocity().z, rolling, 0.05f);
}

struct TouchLine {
    pf::World w;
    pf::Rigidbody* ball = nullptr;
    EntryLog* log = nullptr;
    pf::GameObject* volume = nullptr;
    std::vector<std::string> hooked;

    TouchLine() {
        addGround(w);
        // A stretch of the touch line at x = 9.5, turned a little like a hand-placed volume.
        volume = w.create("OB_3", "OutBox");
        volume->transform.setLocalPosition({10.0f, 0.5f, 4.0f});
        volume->transform.setLocalRotation(pf::eulerDegrees({0.0f, 10.0f, 0.0f}));
        auto* box = volume->add<pf::BoxCollider>();
        box->isTrigger = true;
        box->size = {1.0f, 1.0f, 5.0f};
        ball = addBall(w, {7.0f, 0.11f, 4.0f});
        log = ball->gameObject->add<EntryLog>();
        w.hooks.triggerEntered = [this](pf::GameObject& body, pf::GameObject& vol) {
            hooked.push_back(body.name + ">" + vol.name);
        };
        EXPECT_TRUE(w.start());
    }
};

TEST(Physics, BallRolledOverTheTouchLineReportsOneEntry) {
    TouchLine t;
    t.ball->setVelocity({6.0f, 0.0f, 0.0f});
    t.w.step(kFrame);
    EXPECT_TRUE(t.log->entries.empty());
    run(t.w, 1.5);  // rolls into the volume and out of the far side
    ASSERT_GT(t.ball->transform().position().x, 11.0f);
    EXPECT_EQ(t.log->entries, std::vector<std::string>{"OutBox/OB_3"});
    EXPECT_EQ(t.hooked, std::vector<std::string>{"Ball>OB_3"});
}

TEST(Physics, BallLyingInAVolumeReportsNothingMoreUntilItLeaves) {
    TouchLine t;
    t.ball->transform().setPosition({10.0f, 0.11f, 4.0f});
    run(t.w, 3.0);
    EXPECT_EQ(t.log->entries.size(), 1u);
    t.ball->transform().setPosition({5.0f, 0.11f, 4.0f});
    run(t.w, 0.1);
    t.ball->transform().setPosition({10.0f, 0.11f, 4.0f});
    run(t.w, 0.1);
    EXPECT_EQ(t.log->entries.size(), 2u);
}

// A ball lying clear of every volume is not tested again until it or a volume moves: each
// change that brings the two together still reports the entry.
TEST(Physics, RestingBallStillEntersAVolumeThatComesToIt) {
    struct Case {
        const char* name;
        std::function<void(TouchLine&)> change;
    } cases[] = {
        {"volume_moved_onto_it", [](TouchLine& t) { t.volume->transform.setLocalPosition({7.0f, 0.5f, 4.0f}); }},
        {"volume_grown_over_it", [](TouchLine& t) { t.volume->get<pf::BoxCollider>()->size = {6.5f, 1.0f, 5.0f}; }},
        {"ball_grown_into_it", [](TouchLine& t) { t.ball->radius = 3.0f; }},
        {"volume_switched_on_over_it",
         [](TouchLine& t) {
             t.volume->setActive(false);
             t.w.step(kFrame);
             t.volume->transform.setLocalPosition({7.0f, 0.5f, 4.0f});
             t.w.step(kFrame);
             t.volume->setActive(true);
         }},
    };
    for (auto& c : cases) {
        TouchLine t;
        run(t.w, 1.0);  // lies still, 3 m from the volume's centre
        ASSERT_TRUE(t.log->entries.empty()) << c.name;
        c.change(t);
        run(t.w, 0.1);
        EXPECT_EQ(t.log->entries, std::vector<std::string>{"OutBox/OB_3"}) << c.name;
    }
}

TEST(Physics, InactiveVolumeReportsNothing) {
    TouchLine t;
    t.volume->setActive(false);
    t.ball->setVelocity({6.0f, 0.0f, 0.0f});
    run(t.w, 1.5);
    EXPECT_TRUE(t.log->entries.empty());
}

TEST(Physics, TimeScaleZeroFreezesTheBall) {
    pf::World w;
    addGround(w);
    pf::Rigidbody* ball = addBall(w, {0.0f, 1.0f, 0.0f});
    ASSERT_TRUE(w.start());
    ball->setVelocity({0.0f, 2.0f, 5.0f});
    pf::setTimeScale(0.0f);
    run(w, 1.0);
    EXPECT_EQ(ball->transform().position(), pf::Vec3(0.0f, 1.0f, 0.0f));
    pf::setTimeScale(1.0f);
    w.step(kFrame);
    EXPECT_GT(ball->transform().position().z, 0.05f);
}

// The same kicks in a fresh world (a reloaded scene) land the ball on the same spot.
pf::Vec3 kickAround() {
    pf::World w;
    addGround(w);
    pf::GameObject* post = w.create("Post");
    post->transform.setLocalPosition({0.0f, 1.0f, 6.0f});
    post->add<pf::BoxCollider>()->size = {0.2f, 2.0f, 0.2f};
    pf::Rigidbody* ball = addBall(w, {0.05f, 0.11f, 0.0f});
    EXPECT_TRUE(w.start());
    ball->addImpulse({0.0f, 1.0f, 4.0f});
    run(w, 2.0);
    ball->addImpulse({1.5f, 0.5f, -1.0f});
    run(w, 2.0);
    return ball->transform().position();
}

TEST(Physics, SameKicksInAReloadedWorldGiveTheSameResult) {
    pf::Vec3 first = kickAround();
    pf::Vec3 second = kickAround();
    EXPECT_EQ(first, second);
    EXPECT_LT(first.z, 6.0f);  // the post stopped the first kick
}

// A wall moved by game code stops the ball where it now stands, whether the wall itself or
// the object it sits under was moved, and a wall moved away lets the ball through.
struct WallCase {
    const char* name;
    bool moveTheHolder;  // move the wall's parent instead of the wall
};

class MovedWall : public ::testing::TestWithParam<WallCase> {};

TEST_P(MovedWall, StopsTheBallWhereItNowStands) {
    pf::World w;
    addGround(w);
    pf::GameObject* holder = w.create("Holder");
    pf::GameObject* wall = w.create("Wall");
    wall->transform.setParent(&holder->transform);
    wall->transform.setLocalPosition({0.0f, 0.5f, 30.0f});
    wall->add<pf::BoxCollider>()->size = {6.0f, 1.0f, 0.2f};
    pf::Rigidbody* ball = addBall(w, {0.0f, 0.11f, 0.0f});
    ASSERT_TRUE(w.start());
    run(w, 0.5);
    const pf::Vec3 nearBall{0.0f, 0.5f, 3.0f};
    if (GetParam().moveTheHolder) holder->transform.setPosition(nearBall - pf::Vec3(0.0f, 0.5f, 30.0f));
    else wall->transform.setPosition(nearBall);
    ball->setVelocity({0.0f, 0.0f, 4.0f});
    run(w, 1.5);
    EXPECT_LT(ball->transform().position().z, 3.0f);

    // Moved away again (a read in between), the wall no longer stands in the way.
    EXPECT_EQ(wall->transform.position(), nearBall);
    wall->transform.setPosition({0.0f, 0.5f, 30.0f});
    ball->setVelocity({0.0f, 0.0f, 4.0f});
    run(w, 1.5);
    EXPECT_GT(ball->transform().position().z, 3.5f);
}

INSTANTIATE_TEST_SUITE_P(Moves, MovedWall,
                         ::testing::Values(WallCase{"wall", false}, WallCase{"holder", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
