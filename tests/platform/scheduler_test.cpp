// Delayed calls, the frame order, self-restarting routines and stopping routines.
#include <gtest/gtest.h>
#include <malloc.h>

#include "fixture.h"

namespace {

using Journal = std::vector<std::string>;

TEST(DelayedCalls, RunAtTheirTimeInOrderAndAnUnknownNameOnlyLogsAnError) {
    pf::World w;
    auto* r = w.create("o")->add<fx::Recorder>();
    Journal journal;
    r->journal = &journal;
    ASSERT_TRUE(w.start());
    fx::LogCapture log;
    r->invoke("a", 0.5f);
    r->invoke("b", 0.2f);
    r->invoke("nosuch", 0.2f);
    r->invoke("c", 0.5f);
    r->invoke("d", 0.3f);
    w.step(0.25);  // t = 0.25: only b is due
    EXPECT_EQ(journal, Journal{"R.b@1"});
    EXPECT_EQ(log.count(pf::log::Level::Error), 1);
    EXPECT_TRUE(log.has(pf::log::Level::Error, "\"nosuch\""));
    w.step(0.25);  // t = 0.5: d (due 0.3) first, then a and c in the order asked
    EXPECT_EQ(journal, (Journal{"R.b@1", "R.d@2", "R.a@2", "R.c@2"}));
    EXPECT_EQ(w.pendingInvokeCount(), 0u);
    EXPECT_EQ(log.lines.size(), 1u);
}

// Cancelling drops only that component's calls of that name; the rest keep their order.
TEST(DelayedCalls, ACancelledNameNeverRunsAndTheOthersKeepTheirOrder) {
    pf::World w;
    auto* r = w.create("o")->add<fx::Recorder>();
    auto* other = w.create("p")->add<fx::Recorder>();
    Journal journal;
    r->journal = other->journal = &journal;
    other->label = "P";
    ASSERT_TRUE(w.start());
    r->invoke("a", 0.3f);
    r->invoke("b", 0.1f);
    other->invoke("a", 0.2f);
    r->invoke("c", 0.2f);
    r->invoke("a", 0.1f);
    r->cancelInvoke("a");
    w.step(0.5);
    EXPECT_EQ(journal, (Journal{"R.b@1", "P.a@1", "R.c@1"}));
    EXPECT_EQ(w.pendingInvokeCount(), 0u);
}

TEST(DelayedCalls, OfADestroyedComponentNeverRun) {
    pf::World w;
    auto* o = w.create("o");
    auto* r = o->add<fx::Recorder>();
    Journal journal;
    r->journal = &journal;
    ASSERT_TRUE(w.start());
    bool ran = false;
    r->invoke("a", 0.5f);
    r->startRoutine(fx::waitThen(0.5, [&] { ran = true; }));
    o->components.clear();
    for (int i = 0; i < 10; ++i) w.step(0.1);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(ran);
    EXPECT_EQ(w.routineCount(), 0u);
    EXPECT_EQ(w.pendingInvokeCount(), 0u);
}

// Calls asked during a pause wait in (due time, order asked) order however many frames pass,
// and a call asked inside a frame runs no earlier than the next one, even with no delay.
TEST(DelayedCalls, APauseHoldsCallsInOrderAndACallAskedInAFrameWaitsForTheNext) {
    pf::World w;
    auto* r = w.create("o")->add<fx::Recorder>();
    Journal journal;
    r->journal = &journal;
    ASSERT_TRUE(w.start());
    w.step(0.1);
    pf::setTimeScale(0.0f);
    int frame = 0;
    r->onUpdate = [&](fx::Recorder& self) {
        ++frame;
        if (frame == 1) { self.invoke("c", 0.2f); self.invoke("a", 0.1f); }
        if (frame == 5000) { self.invoke("b", 0.2f); self.invoke("d", 0.1f); }
        if (frame == 20000) self.invoke("a", 0.0f);  // due at once, but asked in this frame
    };
    for (int i = 0; i < 20000; ++i) w.step(0.1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(w.pendingInvokeCount(), 5u);
    pf::setTimeScale(1.0f);
    r->onUpdate = nullptr;
    w.step(0.1);  // t = 0.2: the zero delay, then the two of 0.1 s in the order asked
    EXPECT_EQ(journal, (Journal{"R.a@20002", "R.a@20002", "R.d@20002"}));
    w.step(0.1);
    EXPECT_EQ(journal, (Journal{"R.a@20002", "R.a@20002", "R.d@20002", "R.c@20003", "R.b@20003"}));
    EXPECT_EQ(w.pendingInvokeCount(), 0u);
}

pf::Routine everyFrame(Journal* journal) {
    for (;;) {
        co_await pf::NextFrame{};
        journal->push_back("routine");
    }
}

TEST(FrameOrder, UpdatesThenRoutinesThenDelayedCallsThenLateUpdates) {
    pf::World w;
    auto* a = w.create("A")->add<fx::Recorder>();
    auto* b = w.create("B")->add<fx::Recorder>();
    Journal journal;
    for (auto [r, name] : {std::pair{a, "A"}, std::pair{b, "B"}}) {
        r->journal = &journal;
        r->label = name;
        r->frames = true;
    }
    ASSERT_TRUE(w.start());
    b->startRoutine(everyFrame(&journal));
    a->invoke("a", 0.0f);
    w.step(1.0 / 60);
    EXPECT_EQ(journal, (Journal{"update:A", "update:B", "routine", "A.a@1", "late:A", "late:B"}));
    journal.clear();
    w.step(1.0 / 60);
    EXPECT_EQ(journal, (Journal{"update:A", "update:B", "routine", "late:A", "late:B"}));
}

// A component that goes away during the per-frame pass (here its object's components are
// cleared by an earlier step) is not stepped again, in that pass or the after-update one, and
// the rest keep their order.
TEST(FrameOrder, AComponentRemovedByAnEarlierStepIsSkippedFromThenOn) {
    pf::World w;
    auto* a = w.create("A")->add<fx::Recorder>();
    pf::GameObject* bObj = w.create("B");
    auto* b = bObj->add<fx::Recorder>();
    auto* c = w.create("C")->add<fx::Recorder>();
    Journal journal;
    for (auto [r, name] : {std::pair{a, "A"}, std::pair{b, "B"}, std::pair{c, "C"}}) {
        r->journal = &journal;
        r->label = name;
        r->frames = true;
    }
    ASSERT_TRUE(w.start());
    a->onUpdate = [&](fx::Recorder&) {
        if (w.time.frame == 2) bObj->components.clear();
    };
    w.step(1.0 / 60);
    EXPECT_EQ(journal, (Journal{"update:A", "update:B", "update:C", "late:A", "late:B", "late:C"}));
    journal.clear();
    w.step(1.0 / 60);
    EXPECT_EQ(journal, (Journal{"update:A", "update:C", "late:A", "late:C"}));
    journal.clear();
    w.step(1.0 / 60);
    EXPECT_EQ(journal, (Journal{"update:A", "update:C", "late:A", "late:C"}));
}

// Components with a step in one pass only: the other pass leaves them out once it has found
// they have none there, and every real step still runs in object order, also after a
// component went away in the middle of a pass.
struct UpdateOnly : pf::Component {
    Journal* journal = nullptr;
    std::string label;
    std::function<void()> onUpdate;
    const char* typeName() const override { return "UpdateOnly"; }
    void update() override {
        journal->push_back("update:" + label);
        if (onUpdate) onUpdate();
    }
};
struct LateOnly : pf::Component {
    Journal* journal = nullptr;
    std::string label;
    const char* typeName() const override { return "LateOnly"; }
    void lateUpdate() override { journal->push_back("late:" + label); }
};
struct NoSteps : pf::Component {
    const char* typeName() const override { return "NoSteps"; }
};

TEST(FrameOrder, EachPassStepsOnlyWhatHasAStepThereInObjectOrder) {
    pf::World w;
    Journal journal;
    auto* u1 = w.create("U1")->add<UpdateOnly>();
    auto* quiet = w.create("Q")->add<NoSteps>();
    auto* l1 = w.create("L1")->add<LateOnly>();
    auto* both = w.create("R")->add<fx::Recorder>();
    pf::GameObject* l2Obj = w.create("L2");
    auto* l2 = l2Obj->add<LateOnly>();
    auto* u2 = w.create("U2")->add<UpdateOnly>();
    for (auto [c, name] : {std::pair{u1, "U1"}, std::pair{u2, "U2"}}) {
        c->journal = &journal;
        c->label = name;
    }
    for (auto [c, name] : {std::pair{l1, "L1"}, std::pair{l2, "L2"}}) {
        c->journal = &journal;
        c->label = name;
    }
    both->journal = &journal;
    both->label = "R";
    both->frames = true;
    ASSERT_TRUE(w.start());
    // In frame 3 the first step takes L2 away, after both passes have dropped what they lack.
    u1->onUpdate = [&] {
        if (w.time.frame == 3) l2Obj->components.clear();
    };
    const Journal all{"update:U1", "update:R", "update:U2", "late:L1", "late:R", "late:L2"};
    const Journal withoutL2{"update:U1", "update:R", "update:U2", "late:L1", "late:R"};
    for (const Journal& expected : {all, all, withoutL2, withoutL2}) {
        journal.clear();
        w.step(1.0 / 60);
        EXPECT_EQ(journal, expected) << "frame " << w.time.frame;
    }
    EXPECT_EQ(u1->noStep, pf::Component::kNoLateUpdate);
    EXPECT_EQ(l1->noStep, pf::Component::kNoUpdate);
    EXPECT_EQ(quiet->noStep, pf::Component::kNoUpdate | pf::Component::kNoLateUpdate);
    EXPECT_EQ(both->noStep, 0u);
}

// A step that also calls the base's empty one, and a step reached through a middle type: both
// are steps of their own, so they stay in their passes every frame.
struct InheritsLate : LateOnly {
    const char* typeName() const override { return "InheritsLate"; }
};
struct CallsTheBase : pf::Component {
    Journal* journal = nullptr;
    const char* typeName() const override { return "CallsTheBase"; }
    void update() override {
        pf::Component::update();
        journal->push_back("update:B");
    }
    void lateUpdate() override {
        pf::Component::lateUpdate();
        journal->push_back("late:B");
    }
};

TEST(FrameOrder, AStepThatCallsTheBaseOrComesFromAMiddleTypeRunsEveryFrame) {
    Journal journal;
    pf::World w;
    auto* i = w.create("I")->add<InheritsLate>();
    i->label = "I";
    i->journal = &journal;
    w.create("B")->add<CallsTheBase>()->journal = &journal;
    ASSERT_TRUE(w.start());
    for (int frame = 1; frame <= 3; ++frame) {
        journal.clear();
        w.step(1.0 / 60);
        EXPECT_EQ(journal, (Journal{"update:B", "late:I", "late:B"})) << "frame " << frame;
    }
    EXPECT_EQ(w.find("B")->get<CallsTheBase>()->noStep, 0u);
    EXPECT_EQ(i->noStep, pf::Component::kNoUpdate);
}

// Restarts itself every frame, as the game's long-lived routines do.
struct Cycler : pf::Component {
    long cycles = 0;
    const char* typeName() const override { return "Cycler"; }
    pf::Routine cycle() {
        ++cycles;
        co_await pf::WaitSeconds{0.01};
        startRoutine(cycle());
        co_return;
    }
};

size_t heapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

TEST(Routines, SelfRestartingRoutineStaysOneAndDoesNotGrowMemory) {
    pf::World w;
    auto* c = w.create("o")->add<Cycler>();
    ASSERT_TRUE(w.start());
    c->startRoutine(c->cycle());
    for (int i = 0; i < 1000; ++i) w.step(1.0 / 60);
    const size_t before = heapInUse();
    bool alwaysOne = true;
    for (int i = 0; i < 100000; ++i) {
        w.step(1.0 / 60);
        alwaysOne = alwaysOne && w.routineCount() == 1;
    }
    const size_t after = heapInUse();
    EXPECT_TRUE(alwaysOne);
    EXPECT_EQ(c->cycles, 101001);
    // One leaked coroutine frame per cycle would be megabytes.
    EXPECT_LT(after, before + 64 * 1024) << "heap grew from " << before << " to " << after;
}

// Counts the live coroutine frames that hold one.
struct Alive {
    int* n;
    explicit Alive(int* n) : n(n) { ++*n; }
    ~Alive() { --*n; }
};

pf::Routine guarded(int* alive, bool* ran) {
    Alive token(alive);
    co_await pf::WaitSeconds{1.0};
    *ran = true;
}

pf::Routine stopAfter(pf::Component* owner, const pf::RoutineId* id, double seconds) {
    co_await pf::WaitSeconds{seconds};
    owner->stopRoutine(*id);
}

pf::Routine stopsItself(pf::Component* owner, const pf::RoutineId* self, int* alive, bool* ran) {
    Alive token(alive);
    co_await pf::WaitSeconds{0.5};
    owner->stopRoutine(*self);
    co_await pf::WaitSeconds{0.5};
    *ran = true;
}

enum class Stopper { FromUpdate, OtherRoutineSameFrame, Itself };

class StopRoutine : public ::testing::TestWithParam<Stopper> {};

TEST_P(StopRoutine, StoppedRoutineNeverResumesAndIsFreed) {
    pf::World w;
    auto* r = w.create("o")->add<fx::Recorder>();
    ASSERT_TRUE(w.start());
    int alive = 0;
    bool ran = false;
    pf::RoutineId id = 0;
    switch (GetParam()) {
        case Stopper::FromUpdate:
            id = r->startRoutine(guarded(&alive, &ran));
            r->onUpdate = [&](fx::Recorder& self) { if (w.time.time >= 0.5) self.stopRoutine(id); };
            break;
        case Stopper::OtherRoutineSameFrame:
            // The stopper comes first in the frame both wake in.
            r->startRoutine(stopAfter(r, &id, 1.0));
            id = r->startRoutine(guarded(&alive, &ran));
            break;
        case Stopper::Itself:
            id = r->startRoutine(stopsItself(r, &id, &alive, &ran));
            break;
    }
    EXPECT_EQ(alive, 1);
    for (int i = 0; i < 30; ++i) w.step(0.1);
    EXPECT_FALSE(ran);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(w.routineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Who, StopRoutine,
                         ::testing::Values(Stopper::FromUpdate, Stopper::OtherRoutineSameFrame,
                                           Stopper::Itself));

}  // namespace
