// The goal replay: history capacity, rolling lists, playback length and its limits, failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/world.h"
#include "match/manager.h"
#include "replay/replay.h"

namespace {

const std::string kFinished = "پخش تمام شد.";
const std::string kNoData = "هیچ اطلاعاتی برای پخش وجود ندارد!";

struct LogCapture {
    std::vector<std::pair<pf::log::Level, std::string>> lines;
    LogCapture() {
        pf::log::setSink([this](pf::log::Level l, std::string_view t) { lines.emplace_back(l, std::string(t)); });
    }
    ~LogCapture() { pf::log::setSink({}); }
    int count(const std::string& text) const {
        int n = 0;
        for (auto& l : lines) n += l.second == text;
        return n;
    }
};

struct ReplayFixture : ::testing::Test {
    LogCapture log;
    pf::World w;
    pf::AnimatorController ctrl;
    pf::GameObject* runner = w.create("footballer");
    pf::GameObject* repBall = w.create("Ball_Rep");  // no animation controller
    pf::Animator* anim = nullptr;
    Replay* rep = w.create("replay")->add<Replay>();

    void SetUp() override {
        ctrl.states = {{"Idle", pf::fullPathHash("Idle")}, {"Run", pf::fullPathHash("Run")},
                       {"Kick", pf::fullPathHash("Kick")},
                       {"Blank", 0}};  // a state that a zero hash would wrongly select
        ctrl.defaultState = "Idle";
        anim = runner->add<pf::Animator>();
        anim->controller = &ctrl;
        rep->targetObjects = {&runner->transform, nullptr, &repBall->transform};
    }
    // One frame in which the footballer stands at z = `z` and the ball at x = `z`.
    void recordFrame(float z, double dt) {
        runner->transform.setPosition({0.0f, 0.0f, z});
        repBall->transform.setPosition({z, 0.0f, 0.0f});
        w.step(dt);
    }
    // Steps until the playback logs its end; returns the frames it took.
    int stepUntilFinished(double dt, int limit) {
        int frames = 0;
        while (log.count(kFinished) == 0 && frames < limit) {
            w.step(dt);
            ++frames;
        }
        return frames;
    }
};

TEST(ReplayCapacity, MaxFramesRoundsUp) {
    struct Case { float duration; float fps; int maxFrames; };
    // Rates and lengths past any use are held at ten minutes at 60 samples a second.
    for (Case c : {Case{10.0f, 4.0f, 40}, Case{10.1f, 4.0f, 41}, Case{10.0f, 20.0f, 200},
                   Case{10.0f, 2147483647.0f, 36000}, Case{1e30f, 4.0f, 36000}, Case{-5.0f, 4.0f, 0}}) {
        pf::World w;
        Replay* rep = w.create("replay")->add<Replay>();
        rep->recordDuration = c.duration;
        rep->framesPerSecond = c.fps;
        rep->targetObjects = {&w.create("a")->transform};
        ASSERT_TRUE(w.start());
        EXPECT_EQ(rep->maxFrames, c.maxFrames) << c.duration << " x " << c.fps;
    }
}

TEST_F(ReplayFixture, ListsKeepTheNewestMaxFramesSamples) {
    ASSERT_TRUE(w.start());
    for (int k = 1; k <= 60; ++k) recordFrame(float(k), 0.25);  // one sample per frame
    pf::Transform* r = &runner->transform;
    pf::Transform* b = &repBall->transform;
    ASSERT_EQ(rep->positionsList[r].size(), 40u);
    EXPECT_EQ(rep->rotationsList[r].size(), 40u);
    EXPECT_EQ(rep->animStateHashList[r].size(), 40u);
    EXPECT_EQ(rep->positionsList[b].size(), 40u);
    EXPECT_EQ(rep->rotationsList[b].size(), 40u);
    EXPECT_EQ(rep->animStateHashList.count(b), 0u);
    EXPECT_EQ(rep->positionsList[r].front().z, 21.0f);  // start-up entry and samples 1..20 dropped
    EXPECT_EQ(rep->positionsList[r].back().z, 60.0f);
    EXPECT_EQ(rep->positionsList[b].front().x, 21.0f);
}

TEST_F(ReplayFixture, SamplesAtMostFramesPerSecond) {
    ASSERT_TRUE(w.start());
    for (int k = 1; k <= 20; ++k) recordFrame(float(k), 0.0625);  // 1.25 s at 16 frames a second
    // The start-up entry plus one sample every 4 frames.
    EXPECT_EQ(rep->positionsList[&runner->transform].size(), 6u);
}

TEST_F(ReplayFixture, ShortHistoryPlaysEachFrameOnceThenLogsTheEnd) {
    ASSERT_TRUE(w.start());  // start-up entry at z = 0
    recordFrame(1.0f, 0.25);
    recordFrame(2.0f, 0.25);
    rep->PlayRecording();
    EXPECT_EQ(rep->frameCount, 3);
    std::vector<float> played{runner->transform.position().z};
    while (log.count(kFinished) == 0 && played.size() < 20) {
        w.step(0.25);
        played.push_back(runner->transform.position().z);
    }
    EXPECT_EQ(log.count(kFinished), 1);
    // Frames 0, 1, 2, then the end test in the next frame leaves the last pose.
    EXPECT_EQ(played, (std::vector<float>{0.0f, 1.0f, 2.0f, 2.0f}));
    EXPECT_EQ(repBall->transform.position().x, 2.0f);
}

TEST_F(ReplayFixture, AHugeRatePlaysItsShortHistoryToTheEnd) {
    rep->framesPerSecond = 2147483647.0f;  // a sample every frame, and seven seconds of them would overflow
    ASSERT_TRUE(w.start());
    for (int k = 1; k <= 5; ++k) recordFrame(float(k), 0.25);
    rep->PlayRecording();
    EXPECT_EQ(rep->frameCount, 7);  // the start-up entry, the starting frame and five more
    EXPECT_EQ(runner->transform.position().z, 0.0f);
    EXPECT_EQ(stepUntilFinished(0.25, 20), 7);
    EXPECT_EQ(runner->transform.position().z, 5.0f);
}

TEST_F(ReplayFixture, ALongerHistoryPlaysItsNewestSevenSeconds) {
    rep->framesPerSecond = 20.0f;
    rep->recordDuration = 20.0f;  // room for 400
    ASSERT_TRUE(w.start());
    for (int k = 1; k <= 179; ++k) recordFrame(float(k), 0.05);
    std::vector<pf::Vec3> recorded = rep->positionsList[&runner->transform];
    ASSERT_EQ(recorded.size(), 180u);
    rep->PlayRecording();
    EXPECT_EQ(rep->frameCount, 180);
    EXPECT_EQ(runner->transform.position(), recorded[40]);  // 140 frames of 0.05 s before the end
    int frames = stepUntilFinished(0.05, 400);
    EXPECT_EQ(log.count(kFinished), 1);
    EXPECT_EQ(frames, 140);
    EXPECT_EQ(runner->transform.position(), recorded[179]);
}

TEST_F(ReplayFixture, AZeroHashLeavesTheAnimationState) {
    ASSERT_TRUE(w.start());
    recordFrame(1.0f, 0.25);
    recordFrame(2.0f, 0.25);
    pf::Transform* r = &runner->transform;
    ASSERT_EQ(rep->animStateHashList[r].size(), 3u);
    rep->animStateHashList[r] = {0, pf::fullPathHash("Kick"), 0};
    anim->play("Run");
    rep->PlayRecording();
    EXPECT_EQ(anim->currentName(), "Run");
    w.step(0.25);
    EXPECT_EQ(anim->currentName(), "Kick");
    w.step(0.25);
    EXPECT_EQ(anim->currentName(), "Kick");
}

TEST_F(ReplayFixture, OutsideStopKeepsThePoseAndLogsNothing) {
    ASSERT_TRUE(w.start());
    for (int k = 1; k <= 5; ++k) recordFrame(float(k), 0.25);
    rep->PlayRecording();
    w.step(0.25);
    rep->StopPlayback();
    float pose = runner->transform.position().z;
    for (int i = 0; i < 10; ++i) w.step(0.25);
    EXPECT_EQ(runner->transform.position().z, pose);
    EXPECT_EQ(log.count(kFinished), 0);
}

TEST(ReplayFailures, EmptyListWarnsAndNothingIsEverPlayed) {
    LogCapture log;
    pf::World w;
    Replay* rep = w.create("replay")->add<Replay>();
    ASSERT_TRUE(w.start());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, pf::log::Level::Warning);
    EXPECT_EQ(w.routineCount(), 0u);  // no sampling routine
    rep->PlayRecording();
    EXPECT_EQ(log.count(kNoData), 1);
    EXPECT_EQ(log.lines.back().first, pf::log::Level::Warning);
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST(ReplayFailures, ListOfUnsetEntriesHasNothingToPlay) {
    LogCapture log;
    pf::World w;
    Replay* rep = w.create("replay")->add<Replay>();
    rep->targetObjects = {nullptr, nullptr};
    ASSERT_TRUE(w.start());
    w.step(0.25);
    rep->PlayRecording();
    EXPECT_EQ(log.count(kNoData), 1);
    EXPECT_EQ(log.count(kFinished), 0);
}

// In a match: the history stops at the goal and holds the seconds before it; the playback shows
// its newest 7 s at the sampling rate, so it fits the replay's time on screen and ends on the
// last pose before the goal; it stops when the goal sequence takes the replay off the screen.
TEST_F(ReplayFixture, TheHistoryHoldsTheSecondsBeforeTheGoalAndFitsTheReplay) {
    pf::GameObject* manObj = w.create("manager");
    manObj->setActive(false);
    Manager* man = manObj->add<Manager>();
    rep->_man = man;
    ASSERT_TRUE(w.start());
    const double dt = 1.0 / 60.0;
    for (int k = 1; k <= 900; ++k) recordFrame(float(k), dt);  // 15 s of open play
    const std::vector<pf::Vec3> beforeGoal = rep->positionsList[&runner->transform];
    ASSERT_EQ(beforeGoal.size(), 40u);
    man->isGool = true;
    for (int k = 1; k <= 396; ++k) recordFrame(-float(k), dt);  // 6.6 s of celebration, parked below
    EXPECT_EQ(rep->positionsList[&runner->transform], beforeGoal);

    man->isReplay = true;
    rep->PlayRecording();
    std::vector<float> played;
    for (int k = 0; k < 420; ++k) {  // the 7 s on screen
        const float z = runner->transform.position().z;
        if (played.empty() || played.back() != z) played.push_back(z);
        w.step(dt);
    }
    // 28 samples of the newest 7 s, each in turn and none sampled from the playback itself.
    ASSERT_EQ(played.size(), 28u);
    EXPECT_EQ(played.front(), beforeGoal[12].z);
    EXPECT_EQ(played.back(), beforeGoal.back().z);
    EXPECT_EQ(rep->positionsList[&runner->transform], beforeGoal);

    // The goal sequence ends the replay: the playback lets go and sampling resumes after the goal.
    man->isReplay = false;
    man->isGool = false;
    runner->transform.setPosition({0.0f, 0.0f, 500.0f});
    w.step(dt);
    EXPECT_EQ(runner->transform.position().z, 500.0f);
    for (int k = 0; k < 30; ++k) recordFrame(500.0f, dt);
    EXPECT_EQ(rep->positionsList[&runner->transform].back().z, 500.0f);
}

}  // namespace
