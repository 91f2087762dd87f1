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

// A turn to look at a point is worked out when it is first read. What is read must be what the
// turn gave when it was asked for, bit for bit, whatever happened in between: the parent turned
// or moved, the object moved, turned again by hand, or taken under another parent.
TEST(Transform, ALookIsReadAsItStoodWhenAsked) {
    using Change = void (*)(Chain&);
    const std::pair<const char*, Change> changes[] = {
        {"nothing", [](Chain&) {}},
        {"parent turned", [](Chain& c) { c.top.setLocalRotation(pf::eulerDegrees({10.0f, 70.0f, 0.0f})); }},
        {"parent moved", [](Chain& c) { c.top.setPosition({4.0f, 0.0f, -3.0f}); }},
        {"object moved", [](Chain& c) { c.mid.setLocalPosition({-2.0f, 1.0f, 6.0f}); }},
        {"new parent", [](Chain& c) { c.mid.setParent(&c.w.create("other")->transform); }},
        {"no parent", [](Chain& c) { c.mid.setParent(nullptr); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // The same scene twice: one turned with lookAt, the other with the rotation set at once.
        Chain asked, set;
        for (Chain* c : {&asked, &set}) {
            c->top.setLocalRotation(pf::eulerDegrees({0.0f, -35.0f, 5.0f}));
            c->mid.setLocalPosition({1.0f, 0.0f, 2.0f});
            c->leaf.setLocalPosition({0.0f, 0.5f, 1.0f});
        }
        const pf::Vec3 point{7.0f, 0.25f, -4.0f};
        asked.mid.lookAt(point);
        set.mid.setRotation(pf::lookRotation(point - set.mid.position()));
        change(asked);
        change(set);
        // Read through a child first, then the object's own poses.
        EXPECT_EQ(asked.leaf.position(), set.leaf.position());
        EXPECT_EQ(asked.leaf.rotation(), set.leaf.rotation());
        EXPECT_EQ(asked.mid.localRotation(), set.mid.localRotation());
        EXPECT_EQ(asked.mid.rotation(), set.mid.rotation());
        EXPECT_EQ(asked.mid.forward(), set.mid.forward());
    }
    // A rotation set after the look replaces it.
    Chain c;
    c.mid.lookAt({7.0f, 0.0f, -4.0f});
    c.mid.setLocalRotation(pf::eulerDegrees({0.0f, 90.0f, 0.0f}));
    expectNear(c.mid.forward(), {1.0f, 0.0f, 0.0f});
}

}  // namespace
