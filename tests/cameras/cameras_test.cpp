// The ball camera's smoothing and freezing, the following groups' range and rest mode, the
// orbit cameras and the zoom buttons.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/epsilon.hpp>

#include "cameras/camera_zoom.h"
#include "ball/ball.h"
#include "cameras/cameras.h"
#include "match/manager.h"
#include "match/scene_slots.h"
#include "platform/world.h"

namespace {

void expectNear(pf::Vec3 actual, pf::Vec3 expected, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, eps)))
        << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ") expected ("
        << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

struct BallCamFixture : ::testing::Test {
    pf::World w;
    Manager man;  // shared match state only; not part of the world
    pf::GameObject* camObj = w.create("MainCamera");
    ballCam* cam = camObj->add<ballCam>();
    pf::GameObject* ballObj = w.create("Ball", "Ball");
    pf::Quat sceneRotation = pf::eulerDegrees({20.0f, 35.0f, 0.0f});

    void SetUp() override {
        cam->_man = &man;
        cam->offset = {0.0f, 2.0f, -4.0f};
        camObj->transform.setRotation(sceneRotation);
        ballObj->transform.setPosition({10.0f, 0.0f, 8.0f});
        ASSERT_TRUE(w.start());
    }
};

TEST_F(BallCamFixture, SmoothingFractionIsClampedToZeroAndOne) {
    struct Case { float smoothSpeed; float fraction; };
    for (Case c : {Case{2.0f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.25f, 0.25f}}) {
        camObj->transform.setPosition({0.0f, 0.0f, 0.0f});
        cam->smoothSpeed = c.smoothSpeed;
        w.step(0.02);
        SCOPED_TRACE(c.smoothSpeed);
        expectNear(camObj->transform.position(), pf::Vec3(10.0f, 2.0f, 4.0f) * c.fraction);
    }
    EXPECT_EQ(camObj->transform.rotation(), sceneRotation);
}

TEST_F(BallCamFixture, LagDoesNotDependOnFrameTime) {
    cam->smoothSpeed = 0.5f;
    w.step(0.5);  // a long frame still covers only half of the gap
    expectNear(camObj->transform.position(), {5.0f, 1.0f, 2.0f});
}

TEST_F(BallCamFixture, HoldsStillWhileBallIsParkedOrReplayedWithNoRestart) {
    cam->smoothSpeed = 1.0f;
    camObj->transform.setPosition({-3.0f, 5.0f, 0.0f});
    man.stayCamWhenOut = true;
    w.step(0.02);
    expectNear(camObj->transform.position(), {-3.0f, 5.0f, 0.0f});
    man.stayCamWhenOut = false;
    man.isReplay = true;
    w.step(0.02);
    expectNear(camObj->transform.position(), {-3.0f, 5.0f, 0.0f});
    man.isReplay = false;
    w.step(0.02);
    expectNear(camObj->transform.position(), {10.0f, 2.0f, 4.0f});
}

TEST_F(BallCamFixture, DoesNotFollowABallParkedOffThePitch) {
    pf::GameObject* parking = w.create("ParkingPoint");
    parking->transform.setPosition({0.0f, -5.0f, 0.0f});
    man.exitBallPoss = &parking->transform;
    cam->smoothSpeed = 1.0f;
    camObj->transform.setPosition({-3.0f, 5.0f, 0.0f});
    for (pf::Vec3 at : {pf::Vec3(0.0f, -5.0f, 0.0f), pf::Vec3(3.0f, -4.9f, -2.5f)}) {
        ballObj->transform.setPosition(at);  // half time: parked, or rolled about the tray
        w.step(0.02);
        expectNear(camObj->transform.position(), {-3.0f, 5.0f, 0.0f});
    }
    ballObj->transform.setPosition({0.0f, 0.0f, 0.0f});  // on the centre spot again
    w.step(0.02);
    expectNear(camObj->transform.position(), {0.0f, 2.0f, -4.0f});
}

TEST_F(BallCamFixture, FallsBackToHasBallAndKeepsLastTarget) {
    cam->smoothSpeed = 1.0f;
    ballObj->setActive(false);
    pf::GameObject* carrier = w.create("FakeBall", "HasBall");
    carrier->transform.setPosition({1.0f, 0.0f, 1.0f});
    w.step(0.02);
    expectNear(camObj->transform.position(), {1.0f, 2.0f, -3.0f});

    carrier->setActive(false);  // nothing tagged any more: the carrier stays the target
    carrier->transform.setPosition({2.0f, 0.0f, 2.0f});
    w.step(0.02);
    expectNear(camObj->transform.position(), {2.0f, 2.0f, -2.0f});
}

TEST(BallCam, StaysStillWhenNoBallWasEverFound) {
    pf::World w;
    Manager man;
    pf::GameObject* camObj = w.create("MainCamera");
    ballCam* cam = camObj->add<ballCam>();
    cam->_man = &man;
    cam->smoothSpeed = 1.0f;
    camObj->transform.setPosition({1.0f, 2.0f, 3.0f});
    ASSERT_TRUE(w.start());
    w.step(0.02);
    expectNear(camObj->transform.position(), {1.0f, 2.0f, 3.0f});
}

TEST_F(BallCamFixture, LeadsTheBallTowardsTheGoalItsHolderAttacks) {
    cam->smoothSpeed = 1.0f;
    pf::GameObject* goal = w.create("GateLG");
    man.GateToShootPlayer = &goal->transform;
    man.ball_haved_side_now = possession::UserSide;
    for (float goalZ : {-15.0f, 15.0f}) {
        goal->transform.setPosition({0.0f, 0.0f, goalZ});
        for (int i = 0; i < 400; ++i) w.step(0.02);  // the lead has swung round
        SCOPED_TRACE(goalZ);
        const pf::Vec3 p = camObj->transform.position();
        EXPECT_NEAR(p.x, 10.0f, 1e-4f);
        EXPECT_NEAR(p.y, 2.0f, 1e-4f);
        // The view runs ahead of the ball (z 8) towards the goal, but stops short of its line.
        const float ahead = (p.z - (8.0f - 4.0f)) * (goalZ > 0 ? 1.0f : -1.0f);
        EXPECT_GT(ahead, 1.0f);
        EXPECT_LE(p.z + 4.0f, 13.0f + 1e-3f);
    }
}

TEST_F(BallCamFixture, FramesTheRestartSpotWhileTheBallIsParked) {
    pf::GameObject* parking = w.create("ParkingPoint");
    parking->transform.setPosition({0.0f, -5.0f, 0.0f});
    man.exitBallPoss = &parking->transform;
    pf::GameObject* detector = w.create("BallPart");
    ball* part = detector->add<ball>();
    man._ball = part;
    pf::GameObject* spot = w.create("ThrowIn_3");
    spot->transform.setPosition({9.35f, 0.0f, -5.0f});
    part->outPoint = &spot->transform;
    cam->smoothSpeed = 1.0f;
    ballObj->transform.setPosition({0.0f, -5.0f, 0.0f});
    man.stayCamWhenOut = true;
    camObj->transform.setPosition({-3.0f, 5.0f, 0.0f});
    w.step(0.02);  // no throw-in pending: the camera holds still
    expectNear(camObj->transform.position(), {-3.0f, 5.0f, 0.0f});
    part->once_ob = true;  // the ball went out over the touch line
    w.step(0.02);
    // Looking from the spot towards the centre spot: the taker and the receivers in view. The
    // camera stands along its offset from the point it frames on the ground, at least as far
    // back as the zoom puts it.
    const pf::Vec3 p = camObj->transform.position();
    const float back = p.y / cam->offset.y;
    EXPECT_GE(back, 1.0f);
    const pf::Vec3 aim = p - cam->offset * back;
    const float toSpot = glm::length(glm::vec2(aim.x - 9.35f, aim.z + 5.0f));
    EXPECT_GT(toSpot, 1.0f);
    EXPECT_LT(toSpot, 4.0f);
    EXPECT_LT(glm::length(glm::vec2(aim.x, aim.z)), glm::length(glm::vec2(9.35f, -5.0f)));
    man.isReplay = true;  // the replay's own camera takes over: this one stays put
    const pf::Vec3 before = camObj->transform.position();
    w.step(0.02);
    expectNear(camObj->transform.position(), before);
}

struct FollowFixture : ::testing::Test {
    pf::World w;
    pf::GameObject* group = w.create("fozr");
    FollowOnZ* follow = group->add<FollowOnZ>();
    pf::GameObject* tracked = w.create("Ball");

    void SetUp() override {
        follow->target = &tracked->transform;
        group->transform.setPosition({4.0f, 1.0f, 2.0f});
        ASSERT_TRUE(w.start());
    }
    void run(double seconds, double dt = 0.125) {
        for (double t = 0; t < seconds - 1e-9; t += dt) w.step(dt);
    }
};

TEST_F(FollowFixture, StopsAtTheEndsOfItsRange) {
    tracked->transform.setPosition({0.0f, 0.0f, 100.0f});
    run(3.0);
    expectNear(group->transform.position(), {4.0f, 1.0f, 2.5f});
    tracked->transform.setPosition({0.0f, 0.0f, -100.0f});
    run(3.0);
    expectNear(group->transform.position(), {4.0f, 1.0f, -13.5f});
}

TEST_F(FollowFixture, ApproachesTheAimAtItsRate) {
    tracked->transform.setPosition({0.0f, 0.0f, 1.0f});  // aim z = 1 - 3 = -2
    w.step(0.1);  // t = 0.1 x 5 = 0.5
    EXPECT_NEAR(group->transform.position().z, 0.0f, 1e-5f);
    w.step(1.0);  // t clamps to 1
    EXPECT_NEAR(group->transform.position().z, -2.0f, 1e-5f);
}

TEST_F(FollowFixture, RestModeHoldsZeroForFiveSecondsThenFollows) {
    follow->minZ = 1.0f;  // rest ignores the range
    follow->maxZ = 5.0f;
    tracked->transform.setPosition({0.0f, 0.0f, 7.0f});  // aim z = 4
    follow->isDefult = true;
    w.step(0.125);  // first rest frame: release due at 5.125 s
    while (w.time.time < 5.125 - 1e-9) {
        ASSERT_EQ(group->transform.position().z, 0.0f) << "at " << w.time.time;
        w.step(0.125);
    }
    EXPECT_EQ(group->transform.position().z, 0.0f);
    EXPECT_FALSE(follow->isDefult);
    w.step(0.125);
    EXPECT_GT(group->transform.position().z, 1.0f - 1e-5f);
    expectNear({4.0f, 1.0f, 0.0f}, {group->transform.position().x, group->transform.position().y, 0.0f});
}

TEST(Orbit, PositionAndLookAtAQuarterTurn) {
    pf::World w;
    pf::GameObject* cam = w.create("cam");
    pf::GameObject* target = w.create("target");
    target->transform.setPosition({1.0f, 2.0f, 3.0f});
    float angle = 0.0f;
    orbitStep(cam->transform, target->transform, 5.0f, 0.5f, 30.0f, angle, 3.0f);  // 90 degrees
    EXPECT_NEAR(angle, 90.0f, 1e-4f);
    expectNear(cam->transform.position(), {6.0f, 4.5f, 3.0f});
    expectNear(cam->transform.forward(), glm::normalize(pf::Vec3(-5.0f, -2.5f, 0.0f)));
}

TEST(Orbit, CelebrationCameraRecentresOnTheNewLastCarrierKeepingTheAngle) {
    pf::World w;
    Manager man;
    pf::GameObject* camObj = w.create("happyCam");
    happyCam* cam = camObj->add<happyCam>();
    cam->_man = &man;
    cam->lens = 0.0f;  // the orbit itself, through the camera's own lens
    pf::GameObject* a = w.create("a");
    pf::GameObject* b = w.create("b");
    a->transform.setPosition({0.0f, 0.0f, 0.0f});
    b->transform.setPosition({10.0f, 0.0f, -5.0f});
    camObj->transform.setPosition({7.0f, 7.0f, 7.0f});
    ASSERT_TRUE(w.start());

    w.step(1.0);  // no last carrier yet: nothing moves, the angle stays
    expectNear(camObj->transform.position(), {7.0f, 7.0f, 7.0f});
    EXPECT_EQ(cam->currentAngle, 0.0f);

    man.objLastMan = a;
    w.step(3.0);
    expectNear(camObj->transform.position(), {5.0f, 2.5f, 0.0f});
    man.objLastMan = b;
    w.step(3.0);  // 180 degrees around b
    expectNear(camObj->transform.position(), {10.0f, 2.5f, -10.0f});
}

// The celebration camera round a scorer with a footballer standing close by: each time the
// celebration comes on screen the orbit moves on to where nobody stands between the camera and
// the scorer, over the whole coming sweep, and the camera stays inside the boards.
struct CelebrationView : ::testing::Test {
    pf::World w;
    Manager man;
    pf::GameObject* panel = w.create("CelebrationPanel");
    pf::GameObject* camObj = w.create("HappyCamera");
    happyCam* cam = camObj->add<happyCam>();
    pf::GameObject* scorer = w.create("Scorer", "Player");
    static constexpr float kSweep = 60.0f;  // degrees over the celebration

    void SetUp() override {
        camObj->transform.setParent(&panel->transform);
        cam->_man = &man;
        cam->distance = 2.6f;
        cam->dis_hight = 0.45f;
        cam->speed = kSweep / 5.0f;
        man.objLastMan = scorer;
    }
    pf::GameObject* figure(const char* name, pf::Vec3 at, const char* tag = "Player") {
        pf::GameObject* o = w.create(name, tag);
        o->transform.setPosition(at);
        return o;
    }
    // The least distance of `o` from the camera's line of sight to the scorer's middle.
    float offSight(const pf::GameObject* o) const {
        const pf::Vec3 c = camObj->transform.position();
        const pf::Vec3 aim = scorer->transform.position() + pf::Vec3{0.0f, cam->aimHeight, 0.0f};
        const pf::Vec3 p = o->transform.position() + pf::Vec3{0.0f, 0.3f, 0.0f};
        const pf::Vec3 d = glm::normalize(aim - c);
        const float along = glm::dot(p - c, d);
        if (along < 0.0f || along > glm::length(aim - c)) return 1e9f;
        return glm::length(p - c - d * along);
    }
};

TEST_F(CelebrationView, MovesOnToAClearViewOfTheScorerEachTimeItComesOn) {
    scorer->transform.setPosition({0.0f, 0.0f, 0.0f});
    // A defender right where the orbit would start and a keeper a quarter turn on: angle 0
    // looks from +z, the orbit turning towards +x.
    pf::GameObject* defender = figure("Defender", {0.0f, 0.0f, 1.3f});
    pf::GameObject* keeper = figure("Keeper", {1.2f, 0.0f, 0.5f}, "Goalkeeper");
    ASSERT_TRUE(w.start());
    w.step(0.02);
    const float start = cam->currentAngle;
    EXPECT_GT(start, 0.0f);
    EXPECT_LT(start, 360.0f);
    for (int i = 0; i < 250; ++i) {  // the whole celebration: never blocked
        SCOPED_TRACE(cam->currentAngle);
        EXPECT_GT(offSight(defender), 0.5f);
        EXPECT_GT(offSight(keeper), 0.5f);
        w.step(0.02);
    }
    // Within one showing the orbit only turns on at its speed.
    EXPECT_NEAR(cam->currentAngle, start + 250 * 0.02f * cam->speed, 1e-2f);

    // Shown again after the defender moved into the new view: it moves on again, never back.
    const float before = cam->currentAngle;
    panel->setActive(false);
    const pf::Vec3 c = camObj->transform.position();
    defender->transform.setPosition(glm::mix(c, scorer->transform.position(), 0.5f) * pf::Vec3{1.0f, 0.0f, 1.0f});
    panel->setActive(true);
    w.step(0.02);
    EXPECT_GT(cam->currentAngle, before + 1.0f);
    EXPECT_GT(offSight(defender), 0.5f);
}

TEST_F(CelebrationView, StaysInsideTheBoardsBesideTheTouchLine) {
    // The scorer by the touch line at x = 9.5 with the boards beyond: angles 60 to 120 would
    // put the camera out past them.
    scorer->transform.setPosition({10.0f, 0.0f, 3.0f});
    cam->currentAngle = 30.0f;
    ASSERT_TRUE(w.start());
    for (int i = 0; i < 250; ++i) {
        w.step(0.02);
        ASSERT_LT(camObj->transform.position().x, 12.0f) << "at " << cam->currentAngle;
    }
    EXPECT_GE(cam->currentAngle, 30.0f);
}

TEST_F(CelebrationView, LooksAtTheScorersMiddle) {
    scorer->transform.setPosition({2.0f, 0.0f, -3.0f});
    ASSERT_TRUE(w.start());
    w.step(0.02);
    const pf::Vec3 aim = scorer->transform.position() + pf::Vec3{0.0f, cam->aimHeight, 0.0f};
    expectNear(camObj->transform.forward(), glm::normalize(aim - camObj->transform.position()));
    EXPECT_GT(cam->aimHeight, 0.1f);
}

TEST(Zoom, LevelsMoveTheMarkAndSetTheOffsetAndEveryLevelClicks) {
    pf::World w;
    pf::GameObject* managerObj = w.create("GameManager");
    Manager& man = *managerObj->add<Manager>();
    CameraZoom& zoom = *managerObj->add<CameraZoom>();
    pf::GameObject* camObj = w.create("MainCamera");
    ballCam* cam = camObj->add<ballCam>();
    man._mainCamera = cam;
    pf::AudioClip clickClip;
    for (int i = 0; i < audSlot::Count; ++i) {
        auto* src = w.create("aud" + std::to_string(i))->add<pf::AudioSource>();
        src->clip = &clickClip;
        man.aud.push_back(src);
    }
    auto place = [&](const char* name, pf::Vec3 p) {
        pf::GameObject* o = w.create(name);
        o->transform.setPosition(p);
        return &o->transform;
    };
    zoom.tik = place("tik", {0.0f, 0.0f, 0.0f});
    zoom.tik1 = place("tik1", {1.0f, 0.0f, 0.0f});
    zoom.tik2 = place("tik2", {2.0f, 0.0f, 0.0f});
    zoom.tik3 = place("tik3", {3.0f, 0.0f, 0.0f});

    struct Case { int level; pf::Vec3 mark; pf::Vec3 offset; };
    const Case cases[] = {
        {2, {2.0f, 0.0f, 0.0f}, {4.14f, 3.47f, 0.0f}},
        {1, {1.0f, 0.0f, 0.0f}, {2.07f, 1.74f, 0.0f}},
        {3, {3.0f, 0.0f, 0.0f}, {6.2f, 5.2f, 0.0f}},
        {0, {3.0f, 0.0f, 0.0f}, {6.2f, 5.2f, 0.0f}},  // no such level: only the click
        {4, {3.0f, 0.0f, 0.0f}, {6.2f, 5.2f, 0.0f}},
    };
    // What a 16:9 picture spans along the pitch (30 long) at the ball, with the ball camera's
    // 55 degree field of view: about a sixth, a third and half of the pitch.
    const float pitchLength = 30.0f, spanPerDistance = 2.0f * std::tan(27.5f * pf::kDegToRad) * 16.0f / 9.0f;
    const float share[] = {0.0f, 1.0f / 6.0f, 1.0f / 3.0f, 0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        uint64_t clicks = man.aud[audSlot::Click]->generation;
        zoom.btn_set_camZoom(c.level);
        expectNear(zoom.tik->position(), c.mark);
        expectNear(cam->offset, c.offset);
        if (c.level >= 1 && c.level <= 3) {
            EXPECT_NEAR(glm::length(cam->offset) * spanPerDistance / pitchLength, share[c.level], 0.02f);
        }
        EXPECT_EQ(man.aud[audSlot::Click]->generation, clicks + 1);
        EXPECT_TRUE(man.aud[audSlot::Click]->isPlaying());
    }
    EXPECT_EQ(man.aud[audSlot::Whistle]->generation, 0u);
}

}  // namespace
