// The touch joystick and buttons: stick values, the mapping onto the game's axes, several
// pointers at once, and feeding pf::input() without trampling other input sources.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "client/touch_controls.h"
#include "platform/math.h"

namespace {

using client::Axes;
using client::TouchControls;

TEST(Stick, CentreIsZeroAndEveryDeflectionCounts) {
    const glm::vec2 c{200, 540};
    EXPECT_EQ(client::stickValue(c, c, 100), glm::vec2(0.0f));
    glm::vec2 tiny = client::stickValue(c, c + glm::vec2(0.5f, 0.0f), 100);
    EXPECT_GT(tiny.x, 0.0f);
    EXPECT_EQ(tiny.y, 0.0f);
    // Canvas y grows downwards; the stick's up is positive.
    EXPECT_GT(client::stickValue(c, c + glm::vec2(0, -30), 100).y, 0.0f);
}

TEST(Stick, ClampedToTheUnitCircleKeepingDirection) {
    const glm::vec2 c{0, 0};
    const struct { glm::vec2 point; glm::vec2 want; } cases[] = {
        {{50, 0}, {0.5f, 0.0f}},
        {{300, 0}, {1.0f, 0.0f}},
        {{0, 400}, {0.0f, -1.0f}},
        {{300, -400}, {0.6f, 0.8f}},
        {{60, -80}, {0.6f, 0.8f}},
    };
    for (auto& k : cases) {
        glm::vec2 v = client::stickValue(c, k.point, 100);
        EXPECT_NEAR(v.x, k.want.x, 1e-5) << k.point.x << "," << k.point.y;
        EXPECT_NEAR(v.y, k.want.y, 1e-5) << k.point.x << "," << k.point.y;
        EXPECT_LE(glm::length(v), 1.0f + 1e-5f);
    }
}

TEST(Stick, PushesMoveTheFootballerTheWayTheyPointOnScreen) {
    // The ball camera watches from the +x side looking along -x, tilted down: screen right is
    // world +z and screen up is world -x. The game steers along (Vertical, 0, Horizontal).
    pf::Quat q = pf::eulerDegrees({30.0f, -90.0f, 0.0f});
    pf::Vec3 right = q * pf::Vec3(1, 0, 0), forward = q * pf::Vec3(0, 0, 1);
    const struct { glm::vec2 stick; pf::Vec3 world; } cases[] = {
        {{1, 0}, {0, 0, 1}},
        {{-1, 0}, {0, 0, -1}},
        {{0, 1}, {-1, 0, 0}},
        {{0, -1}, {1, 0, 0}},
        {{0.6f, 0.8f}, {-0.8f, 0, 0.6f}},
    };
    for (auto& k : cases) {
        Axes a = client::axesForCamera(k.stick, right, forward);
        EXPECT_NEAR(a.vertical, k.world.x, 1e-4) << k.stick.x << "," << k.stick.y;
        EXPECT_NEAR(a.horizontal, k.world.z, 1e-4) << k.stick.x << "," << k.stick.y;
    }
    // A half push stays a half push.
    Axes half = client::axesForCamera({0.5f, 0}, right, forward);
    EXPECT_NEAR(std::hypot(half.horizontal, half.vertical), 0.5, 1e-4);
}

TEST(TouchControls, StickAndButtonWorkAtOnceWithTwoFingers) {
    TouchControls t;
    const client::PadButton& shoot = t.buttons().front();
    const glm::vec2 rest = t.stickCentre();
    ASSERT_TRUE(t.pointerDown(1, rest + glm::vec2(30, -20)));  // on the resting stick
    t.pointerMove(1, rest + glm::vec2(60, 0));
    ASSERT_TRUE(t.pointerDown(2, shoot.centre));
    EXPECT_GT(t.stick().x, 0.5f);
    EXPECT_TRUE(t.buttonHeld(shoot.code));
    t.pointerMove(2, shoot.centre + glm::vec2(5, 5));  // a button finger does not steer
    EXPECT_NEAR(t.stick().x, 0.6f, 1e-4);
    t.pointerUp(2);
    EXPECT_FALSE(t.buttonHeld(shoot.code));
    EXPECT_GT(t.stick().x, 0.5f);
    t.pointerUp(1);
    EXPECT_EQ(t.stick(), glm::vec2(0.0f));
}

TEST(TouchControls, StickComesToAThumbAnywhereInItsZone) {
    TouchControls t;
    ASSERT_TRUE(t.pointerDown(TouchControls::kMouse, {450, 400}));
    EXPECT_EQ(t.stick(), glm::vec2(0.0f));  // centred under the thumb
    t.pointerMove(TouchControls::kMouse, {450, 350});
    EXPECT_GT(t.stick().y, 0.4f);
    // Outside the zone and off the buttons nothing is taken.
    TouchControls u;
    EXPECT_FALSE(u.pointerDown(3, {640, 100}));
}

TEST(InputFeed, WritesChangesOnlySoOtherSourcesKeepTheirValues) {
    pf::Input in;
    client::InputFeed feed;
    feed.apply(in, Axes{}, {});
    in.setAxis("Horizontal", 0.7f);  // say, scripted input
    feed.apply(in, Axes{}, {});
    EXPECT_FLOAT_EQ(in.axisRaw("Horizontal"), 0.7f);
    feed.apply(in, Axes{1.0f, 0.0f}, {});
    EXPECT_FLOAT_EQ(in.axisRaw("Horizontal"), 1.0f);
    feed.apply(in, Axes{}, {});
    EXPECT_FLOAT_EQ(in.axisRaw("Horizontal"), 0.0f);
}

TEST(KeyCodes, KeepsEachCodeOnceInRisingOrderAndRefusesPastItsRoom) {
    client::KeyCodes codes{110, 32, 109, 32, 108, 110};
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.end()), (std::vector<int>{32, 108, 109, 110}));
    EXPECT_TRUE(codes.contains(109));
    EXPECT_FALSE(codes.contains(33));
    client::KeyCodes full;
    for (int c = 0; c < int(client::KeyCodes::kRoom); ++c) ASSERT_TRUE(full.insert(100 - c));
    EXPECT_FALSE(full.insert(500));
    EXPECT_TRUE(full.insert(100));  // already held
    EXPECT_FALSE(full.contains(500));
    EXPECT_EQ(full.size(), client::KeyCodes::kRoom);
}

TEST(InputFeed, ButtonsGoDownOnceAndUpWhenLetGo) {
    pf::Input in;
    client::InputFeed feed;
    feed.apply(in, {}, {32});
    EXPECT_TRUE(in.keyDown(32));
    in.endFrame();
    feed.apply(in, {}, {32, 108});
    EXPECT_FALSE(in.keyDown(32));
    EXPECT_TRUE(in.key(32) && in.keyDown(108));
    in.endFrame();
    feed.apply(in, {}, {108});
    EXPECT_TRUE(in.keyUp(32));
    EXPECT_TRUE(in.key(108));
    in.endFrame();
    feed.releaseAll(in);
    EXPECT_TRUE(in.keyUp(108));
    EXPECT_FALSE(in.key(108));
}

}  // namespace
