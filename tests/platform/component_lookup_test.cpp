// Finding a component by type: the first match, through base types, and the answers kept per
// type stay right when components are added or the list is emptied.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/render.h"
#include "platform/world.h"

namespace {

struct Shape : pf::Component {
    const char* typeName() const override { return "Shape"; }
};
struct Box : Shape {
    const char* typeName() const override { return "Box"; }
};
struct Ball : Shape {
    const char* typeName() const override { return "Ball"; }
};

// A component reached through a second base, so its Component part does not start the object.
struct Tagged {
    virtual ~Tagged() = default;
    int mark = 7;
};
struct TwoBases : Tagged, pf::Component {
    const char* typeName() const override { return "TwoBases"; }
};

TEST(ComponentLookup, FindsTheFirstOfATypeOrItsBaseAndSeesLaterAdditions) {
    pf::World w;
    pf::GameObject* o = w.create("o");
    EXPECT_EQ(o->get<pf::MeshRenderer>(), nullptr);
    EXPECT_EQ(o->get<Shape>(), nullptr);
    EXPECT_EQ(o->get<Ball>(), nullptr);
    auto* box = o->add<Box>();
    auto* mesh = o->add<pf::MeshRenderer>();
    auto* ball = o->add<Ball>();
    // Asked before, missing then: the additions are seen.
    EXPECT_EQ(o->get<pf::MeshRenderer>(), mesh);
    EXPECT_EQ(o->get<Shape>(), box);  // the first shape, found through the base type
    EXPECT_EQ(o->get<Ball>(), ball);
    EXPECT_EQ(o->get<Box>(), box);
    EXPECT_EQ(o->get<Shape>(), box);  // asked again: the same answer
    o->components.clear();
    EXPECT_EQ(o->get<pf::MeshRenderer>(), nullptr);
    EXPECT_EQ(o->get<Shape>(), nullptr);
}

TEST(ComponentLookup, ATypeWithSeveralBasesComesBackAsItself) {
    pf::World w;
    pf::GameObject* o = w.create("o");
    o->add<pf::MeshRenderer>();
    auto* two = o->add<TwoBases>();
    for (int ask = 0; ask < 2; ++ask) {
        ASSERT_EQ(o->get<TwoBases>(), two);
        ASSERT_EQ(o->get<Tagged>(), static_cast<Tagged*>(two));
        EXPECT_EQ(o->get<Tagged>()->mark, 7);
    }
    const pf::GameObject* c = o;
    EXPECT_EQ(c->get<const TwoBases>(), two);
}

// More types than the kept answers have room for: those numbered beyond it are found by the
// walk, every time, and the others still come from the table.
template <int N> struct Numbered : pf::Component {
    const char* typeName() const override { return "Numbered"; }
};
template <int... N> void addAndAskEach(std::integer_sequence<int, N...>) {
    pf::World w;
    pf::GameObject* o = w.create("o");
    const std::vector<pf::Component*> added{o->add<Numbered<N>>()...};
    for (int ask = 0; ask < 2; ++ask) {
        const std::vector<pf::Component*> found{o->get<Numbered<N>>()...};
        EXPECT_EQ(found, added) << "ask " << ask;
    }
}
TEST(ComponentLookup, TypesBeyondTheKeptAnswersAreStillFound) {
    addAndAskEach(std::make_integer_sequence<int, 48>{});
}

// The kept list of objects holding a type stays a superset of them in the scene's order through
// every change that can give an object one: a component attached to an object already looked
// at, objects made after the list, and a type reached through its base.
TEST(ComponentLookup, TheObjectsHoldingATypeAreKeptInOrderThroughAdditions) {
    pf::World w;
    pf::GameObject* a = w.create("a");
    pf::GameObject* b = w.create("b");
    pf::GameObject* c = w.create("c");
    a->add<Box>();
    c->add<Ball>();
    const auto names = [&](const std::vector<pf::GameObject*>& list) {
        std::string out;
        for (const pf::GameObject* o : list) out += o->name;
        return out;
    };
    EXPECT_EQ(names(w.holding<Shape>()), "ac");
    EXPECT_EQ(names(w.holding<Ball>()), "c");
    b->add<Ball>();  // an object the lists have already passed
    EXPECT_EQ(names(w.holding<Shape>()), "abc");
    EXPECT_EQ(names(w.holding<Ball>()), "bc");
    pf::GameObject* d = w.create("d");
    d->add<Box>();
    w.create("e");
    EXPECT_EQ(names(w.holding<Shape>()), "abcd");
    EXPECT_EQ(names(w.holding<Box>()), "ad");
    EXPECT_EQ(names(w.holding<pf::MeshRenderer>()), "");
}

}  // namespace
