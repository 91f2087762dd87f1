// Finding objects by tag: the first active one in the world's order, every active one in that
// order, and objects made after an earlier search are seen.
#include <gtest/gtest.h>

#include <vector>

#include "platform/object.h"
#include "platform/world.h"

namespace {

TEST(FindByTag, KeepsTheWorldsOrderSkipsInactiveAndSeesLaterObjects) {
    pf::World w;
    pf::GameObject* a = w.create("a", "Player");
    w.create("ball", "Ball");
    pf::GameObject* b = w.create("b", "Player");
    EXPECT_EQ(w.findWithTag("Player"), a);
    EXPECT_EQ(w.findWithTag("Keeper"), nullptr);
    // Made after both tags were asked for.
    pf::GameObject* c = w.create("c", "Player");
    pf::GameObject* k = w.create("k", "Keeper");
    EXPECT_EQ(w.findWithTag("Keeper"), k);
    EXPECT_EQ(w.findAllWithTag("Player"), (std::vector<pf::GameObject*>{a, b, c}));
    a->setActive(false);
    EXPECT_EQ(w.findWithTag("Player"), b);
    EXPECT_EQ(w.findAllWithTag("Player"), (std::vector<pf::GameObject*>{b, c}));
    // Inactive through its parent.
    c->transform.setParent(&k->transform);
    k->setActive(false);
    EXPECT_EQ(w.findAllWithTag("Player"), (std::vector<pf::GameObject*>{b}));
    a->setActive(true);
    EXPECT_EQ(w.findWithTag("Player"), a);
}

}  // namespace
