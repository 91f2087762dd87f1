// Game time, timed waits and the pause.
#include <gtest/gtest.h>

#include "fixture.h"

namespace {

struct WaitCase {
    double dt;
    uint64_t startFrame;  // the wait starts in this frame's update (0: before the first frame)
    uint64_t endFrame;    // first frame whose game time reaches start + 2 s
};

class TwoSecondWait : public ::testing::TestWithParam<WaitCase> {};

// endedIn stays 0 until the routine finishes. Frames count from 1, so 0 can't be mistaken for a
// real end frame.
TEST_P(TwoSecondWait, EndsInTheFrameThatCrossesTwoSecondsAndNotBefore) {
    const WaitCase c = GetParam();
    pf::World w;
    auto* r = w.create("o")->add<fx::Recorder>();
    ASSERT_TRUE(w.start());
    uint64_t endedIn = 0;
    auto begin = [&](fx::Recorder& self) {
        self.startRoutine(fx::waitThen(2.0, [&] { endedIn = w.time.frame; }));
    };
    // A wait from frame 0 has to begin here, before any step: the first update already sees frame
    // 1, so the handler below never matches 0. For other start frames it matches exactly once.
    if (c.startFrame == 0) begin(*r);
    r->onUpdate = [&](fx::Recorder& self) { if (w.time.frame == c.startFrame) begin(self); };
    // Steps through all frames before endFrame, checking after each that the wait still runs; the
    // one step after the loop must end it.
    for (uint64_t f = 1; f < c.endFrame; ++f) {
        w.step(c.dt);
        ASSERT_EQ(endedIn, 0u) << "ended early, in frame " << f;
    }
    w.step(c.dt);
    EXPECT_EQ(endedIn, c.endFrame);
}

// The end frame is the start frame plus the steps needed for 2 s: 500 + 120 = 620 at 1/60. With
// 0.3 s steps, six give 1.8 s and the seventh crosses at 2.1 s.
INSTANTIATE_TEST_SUITE_P(FrameRates, TwoSecondWait,
                         ::testing::Values(WaitCase{1.0 / 30, 0, 60}, WaitCase{1.0 / 60, 0, 120},
                                           WaitCase{1.0 / 144, 0, 288},
                                           WaitCase{1.0 / 60, 500, 620},
                                           WaitCase{1.0 / 144, 37, 37 + 288},
                                           WaitCase{0.3, 0, 7}),
                         [](const auto& info) {
                             // Adding 0.5 before the cut to int rounds to the nearest rate, so 0.3
                             // s becomes "3fps". The start frame keeps the two 1/60 cases, and the
                             // two 1/144 cases, apart by name.
                             return std::to_string(int(1.0 / info.param.dt + 0.5)) + "fps_from" +
                                    std::to_string(info.param.startFrame);
                         });

// Counts after each wake, so starting the routine adds nothing and 600 steps give 600.
pf::Routine countFrames(int* n) {
    for (;;) {
        co_await pf::NextFrame{};
        ++*n;
    }
}

TEST(Pause, NothingWaitsOutAtTimeScaleZeroWhileNextFrameAndUpdatesGoOn) {
    pf::World w;
    auto* r = w.create("o")->add<fx::Recorder>();
    std::vector<std::string> journal;
    r->journal = &journal;
    ASSERT_TRUE(w.start());
    bool waited = false;
    int nextFrames = 0, updates = 0;
    r->onUpdate = [&](fx::Recorder&) { ++updates; };
    r->startRoutine(fx::waitThen(1.0, [&] { waited = true; }));
    r->startRoutine(countFrames(&nextFrames));
    r->invoke("a", 1.0f);

    pf::setTimeScale(0.0f);
    for (int i = 0; i < 600; ++i) w.step(1.0 / 60);
    EXPECT_FALSE(waited);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(w.time.time, 0.0);
    EXPECT_EQ(pf::deltaTime(), 0.0f);
    EXPECT_EQ(nextFrames, 600);
    EXPECT_EQ(updates, 600);

    // The wait and the delayed call both began at time 0 and still need their full second: 59
    // steps fall short, the 60th reaches it. Paused frames were numbered too, hence 600 + 60 = 660
    // in the journal.
    pf::setTimeScale(1.0f);
    for (int i = 0; i < 59; ++i) w.step(1.0 / 60);
    EXPECT_FALSE(waited);
    EXPECT_TRUE(journal.empty());
    w.step(1.0 / 60);
    EXPECT_TRUE(waited);
    EXPECT_EQ(journal, std::vector<std::string>{"R.a@660"});
}

TEST(Pause, HalfTimeScaleHalvesGameTime) {
    pf::World w;
    ASSERT_TRUE(w.start());
    // Ten steps of 0.1 s give 1.0 s unscaled and 0.5 s of game time; deltaTime() reports the
    // scaled 0.05 s.
    pf::setTimeScale(0.5f);
    for (int i = 0; i < 10; ++i) w.step(0.1);
    EXPECT_NEAR(w.time.time, 0.5, 1e-9);
    EXPECT_NEAR(w.time.unscaledTime, 1.0, 1e-9);
    EXPECT_FLOAT_EQ(pf::deltaTime(), 0.05f);
}

TEST(CurrentWorld, IsTheNewestWorldThatStillLives) {
    pf::World a;
    {
        // The inner scope destroys b first, after which the older world must be current again.
        pf::World b;
        EXPECT_EQ(pf::currentWorld(), &b);
    }
    EXPECT_EQ(pf::currentWorld(), &a);
}

TEST(CurrentWorld, AWaitStartedInAnOlderWorldCountsThatWorldsTime) {
    pf::World a;
    auto* r = a.create("o")->add<fx::Recorder>();
    ASSERT_TRUE(a.start());
    for (int i = 0; i < 100; ++i) a.step(0.1);  // a is at 10 s
    pf::World b;                                 // b, the newest, is at 0 s
    bool done = false;
    // Due when a reaches 12 s. Had the start been read from b's clock, the wait would be due at 2
    // s, already past in a, and would end too early for the check after 19 steps.
    r->startRoutine(fx::waitThen(2.0, [&] { done = true; }));
    for (int i = 0; i < 19; ++i) a.step(0.1);
    EXPECT_FALSE(done);
    a.step(0.1);
    EXPECT_TRUE(done);
}

}  // namespace
