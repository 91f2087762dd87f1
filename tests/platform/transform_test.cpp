// World poses kept per transform follow every change above them: a parent moved through its
// world or local setters, a grandparent turned, a new parent, a child placed under a parent
// after its pose was read.
#include <gtest/gtest.h>

#include "platform/world.h"

namespace {

void expectNear(pf::Vec3 got, pf::Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// Three objects, the second placed under the first and the third under the second.
struct Chain {
    pf::World w;
    pf::Transform& top = w.create("top")->transform;
    pf::Transform& mid = w.create("mid")->transform;
    pf::Transform& leaf = w.create("leaf")->transform;
    Chain() {
        mid.setParent(&top);
        leaf.setParent(&mid);
    }
};

TEST(Transform, AChildsWorldPoseFollowsEveryChangeAboveIt) {
    Chain c;
    auto& [w, top, mid, leaf] = c;
    mid.setLocalPosition({1.0f, 0.0f, 0.0f});
    leaf.setLocalPosition({0.0f, 0.0f, 2.0f});
    expectNear(leaf.position(), {1.0f, 0.0f, 2.0f});

    top.setLocalPosition({0.0f, 5.0f, 0.0f});  // written directly, two levels up
    expectNear(leaf.position(), {1.0f, 5.0f, 2.0f});
    top.setRotation(pf::eulerDegrees({0.0f, 90.0f, 0.0f}));  // +z turns to +x
    expectNear(mid.position(), {0.0f, 5.0f, -1.0f});
    expectNear(leaf.position(), {2.0f, 5.0f, -1.0f});
    expectNear(leaf.forward(), {1.0f, 0.0f, 0.0f});
    mid.setPosition({0.0f, 0.0f, 0.0f});
    expectNear(leaf.position(), {2.0f, 0.0f, 0.0f});

    // A new parent keeps the world pose; moving the old one no longer moves the leaf.
    pf::Transform& other = w.create("other")->transform;
    other.setLocalPosition({-3.0f, 0.0f, 0.0f});
    leaf.setParent(&other);
    expectNear(leaf.position(), {2.0f, 0.0f, 0.0f});
    mid.setPosition({9.0f, 9.0f, 9.0f});
    expectNear(leaf.position(), {2.0f, 0.0f, 0.0f});
    other.setLocalPosition({-4.0f, 0.0f, 0.0f});
    expectNear(leaf.position(), {1.0f, 0.0f, 0.0f});
    leaf.setLocalRotation(pf::eulerDegrees({0.0f, 180.0f, 0.0f}));
    expectNear(leaf.forward(), {0.0f, 0.0f, -1.0f});
}

TEST(Transform, AChildPlacedUnderAParentKeepsItsLocalPose) {
    pf::World w;
    pf::Transform& top = w.create("top")->transform;
    pf::Transform& mid = w.create("mid")->transform;
    pf::Transform& leaf = w.create("leaf")->transform;
    top.setLocalPosition({0.0f, 5.0f, 0.0f});
    mid.setLocalPosition({1.0f, 0.0f, 0.0f});
    leaf.setLocalPosition({0.0f, 0.0f, 2.0f});
    top.adoptChild(mid);
    expectNear(mid.position(), {1.0f, 5.0f, 0.0f});  // read before the leaf is placed under it
    mid.adoptChild(leaf);
    expectNear(leaf.position(), {1.0f, 5.0f, 2.0f});
    // Two writes above a pose read in between: the second still reaches the leaf.
    top.setLocalPosition({0.0f, 6.0f, 0.0f});
    expectNear(mid.position(), {1.0f, 6.0f, 0.0f});
    top.setLocalPosition({0.0f, 7.0f, 0.0f});
    expectNear(leaf.position(), {1.0f, 7.0f, 2.0f});
}

// A position and a rotation are kept apart (turning does not move an object's own position),
// and a rotation read while the position above was out of date still follows a later turn.
TEST(Transform, ARotationReadBetweenAMoveAndATurnAboveFollowsTheTurn) {
    Chain c;
    auto& [w, top, mid, leaf] = c;
    leaf.setLocalPosition({0.0f, 0.0f, 2.0f});
    expectNear(leaf.position(), {0.0f, 0.0f, 2.0f});
    top.setLocalPosition({0.0f, 1.0f, 0.0f});
    expectNear(leaf.forward(), {0.0f, 0.0f, 1.0f});  // rotations read, positions left out of date
    top.setLocalRotation(pf::eulerDegrees({0.0f, 90.0f, 0.0f}));
    expectNear(leaf.forward(), {1.0f, 0.0f, 0.0f});
    expectNear(mid.forward(), {1.0f, 0.0f, 0.0f});
    expectNear(leaf.position(), {2.0f, 1.0f, 0.0f});
    mid.setLocalRotation(pf::eulerDegrees({0.0f, 90.0f, 0.0f}));  // a turn moves only what is below
    expectNear(mid.position(), {0.0f, 1.0f, 0.0f});
    expectNear(leaf.position(), {0.0f, 1.0f, -2.0f});
}

}  // namespace
