// Commentary cues: the rule of silence, the cutting cues, the pass cue's order, cue 6's lock,
// out-of-range requests, crowd states and the half-time and full-time announcements.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/seda.h"
#include "match/manager.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/world.h"

namespace {

// Runs the commentary part in a small world of stand-alone clips and checks what each cue or crowd
// state puts on its two audio sources. Requests go in through Gozaresh, Stadium and the helper
// routines, which the host manager advances as run() steps the world. Results are read in two
// ways: the sound hook adds to said when a line is started, while current() looks at the clip the
// source holds, so a clip assigned without being played shows up in the second alone.
struct SedaFixture : ::testing::Test {
    pf::World w;
    Manager* host = w.create("manager")->add<Manager>();  // runs the routines, as in the match
    Manager& man = *host;
    std::vector<std::unique_ptr<pf::AudioClip>> lines, crowd;
    seda* s = w.create("seda")->add<seda>();
    pf::AudioSource* snd = w.create("commentary")->add<pf::AudioSource>();
    pf::AudioSource* snd_st = w.create("crowd")->add<pf::AudioSource>();
    std::vector<std::string> logLines;
    std::vector<int> said;  // table positions started on the commentary source, in order

    void SetUp() override {
        pf::random::seed(7);
        for (int i = 0; i < 67; ++i) lines.push_back(clip("line", i, 2.0f));
        for (int i = 0; i < 4; ++i) crowd.push_back(clip("crowd", i, 30.0f));
        for (auto& c : lines) s->clips.push_back(c.get());
        for (auto& c : crowd) s->clips_st.push_back(c.get());
        s->snd = snd;
        s->snd_st = snd_st;
        s->_man = host;
        host->awoken = true;  // only its shared state and its routines take part here
        host->enabled = false;
        pf::log::setSink([this](pf::log::Level, std::string_view t) { logLines.emplace_back(t); });
        pf::setSoundHook([this](const pf::AudioSource& src) {
            if (&src == snd) said.push_back(position(src.clip));
        });
        ASSERT_TRUE(w.start());
    }
    void TearDown() override {
        // Both callbacks capture this fixture, so they are removed before it is destroyed.
        pf::log::setSink({});
        pf::setSoundHook({});
    }
    static std::unique_ptr<pf::AudioClip> clip(const char* kind, int i, float duration) {
        auto c = std::make_unique<pf::AudioClip>();
        c->name = std::string(kind) + std::to_string(i);
        c->duration = duration;
        return c;
    }
    int position(const pf::AudioClip* c) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].get() == c) return int(i);
        return -1;
    }
    int current() const { return position(snd->clip); }
    void talk() {  // the commentator is in the middle of line 4
        // Position 4 is in none of the ranges expected below, so a change of clip is noticed.
        snd->clip = lines[4].get();
        snd->play();
        // play() has just gone through the hook and recorded a 4; dropping it leaves said with
        // what the cue under test starts.
        said.clear();
    }
    void run(double seconds, double dt = 0.1) {
        // The small tolerance in the loop absorbs rounding in the summed steps, so run(0.6) at 0.1
        // takes six steps and not a seventh.
        double end = w.time.time + seconds;
        while (w.time.time < end - 1e-9) w.step(dt);
    }
};

struct Range { int cue, first, last; };

TEST_F(SedaFixture, SilenceCuesPlayOnlyIntoSilence) {
    const Range cues[] = {{4, 18, 20}, {9, 23, 25}, {10, 26, 27}, {13, 37, 38}, {14, 39, 40},
                          {16, 43, 43}, {17, 42, 42}, {18, 45, 45}, {19, 44, 44}};
    for (Range c : cues) {
        SCOPED_TRACE(c.cue);
        talk();
        // The generation goes up with each start, so it also gives away a restart of the same
        // line, which current() would miss.
        uint64_t gen = snd->generation;
        s->Gozaresh(c.cue);
        EXPECT_EQ(current(), 4);
        EXPECT_EQ(snd->generation, gen);
        snd->stop();
        s->Gozaresh(c.cue);
        ASSERT_TRUE(snd->isPlaying());
        EXPECT_GE(current(), c.first);
        EXPECT_LE(current(), c.last);
    }
}

TEST_F(SedaFixture, DrawnCuesNeverInterruptAndSometimesPlayIntoSilence) {
    const Range cues[] = {{5, 21, 21}, {7, 12, 14}, {8, 15, 17}, {15, 41, 41}, {20, 51, 51},
                          {21, 50, 50}, {22, 52, 54}, {23, 54, 54}, {24, 55, 55}};
    for (Range c : cues) {
        SCOPED_TRACE(c.cue);
        talk();
        for (int i = 0; i < 100; ++i) s->Gozaresh(c.cue);
        EXPECT_TRUE(said.empty());
        EXPECT_EQ(current(), 4);
        int hits = 0;
        for (int i = 0; i < 200; ++i) {
            // A line started in the previous round would block this one, so each round begins in
            // silence.
            snd->stop();
            s->Gozaresh(c.cue);
            if (!snd->isPlaying()) continue;
            ++hits;
            EXPECT_GE(current(), c.first);
            EXPECT_LE(current(), c.last);
        }
        EXPECT_GT(hits, 0);
        EXPECT_LT(hits, 200);  // a draw decides
    }
}

TEST_F(SedaFixture, CuttingCuesInterruptTheCommentator) {
    // Cues 11 and 12 stay quiet while this gate is closed.
    s->can_gool = true;
    const Range cues[] = {{0, 1, 3}, {1, 66, 66}, {2, 6, 8}, {11, 28, 33}, {12, 34, 36}};
    for (Range c : cues) {
        SCOPED_TRACE(c.cue);
        talk();
        s->Gozaresh(c.cue);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_GE(said[0], c.first);
        EXPECT_LE(said[0], c.last);
        EXPECT_TRUE(snd->isPlaying());
    }
}

TEST_F(SedaFixture, GoalCuesNeedTheGoalGate) {
    for (int cue : {11, 12}) {
        s->Gozaresh(cue);
        EXPECT_FALSE(snd->isPlaying());
    }
    EXPECT_TRUE(said.empty());
    EXPECT_FALSE(s->can_gool);  // the cue itself leaves the gate alone
    s->can_gool = true;
    s->Gozaresh(commentaryCue::Goal);
    EXPECT_TRUE(s->can_gool);
}

TEST_F(SedaFixture, PassWhileTalkingMakesItsLineCurrentWithoutStartingIt) {
    talk();
    int changed = 0;
    for (int i = 0; i < 100; ++i) {
        uint64_t gen = snd->generation;
        double into = snd->time;
        s->Gozaresh(commentaryCue::Pass);
        EXPECT_EQ(snd->generation, gen);
        EXPECT_EQ(snd->time, into);
        if (current() == 4) continue;
        ++changed;
        EXPECT_TRUE(current() == 9 || current() == 10) << current();
        snd->clip = lines[4].get();
    }
    EXPECT_GT(changed, 0);
    EXPECT_LT(changed, 100);
    EXPECT_TRUE(said.empty());

    snd->stop();
    for (int i = 0; i < 100 && !snd->isPlaying(); ++i) s->Gozaresh(commentaryCue::Pass);  // into silence it is said
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0] == 9 || said[0] == 10);
}

TEST_F(SedaFixture, ComputerPassCueIsLockedForSixSeconds) {
    for (int i = 0; i < 100 && said.empty(); ++i) s->Gozaresh(commentaryCue::ComputerPass);
    ASSERT_EQ(said, std::vector<int>{11});
    EXPECT_TRUE(s->can_back);
    // Silence rules out a busy source as the reason for the quiet that follows; the lock alone
    // must hold the cue back.
    snd->stop();
    for (int frame = 0; frame < 55; ++frame) {  // 5.5 s, silent and drawing every frame
        for (int i = 0; i < 10; ++i) s->Gozaresh(commentaryCue::ComputerPass);
        w.step(0.1);
    }
    EXPECT_EQ(said.size(), 1u);
    // 5.5 s plus 0.6 s makes 6.1 s, just past the end of the lock.
    run(0.6);
    EXPECT_FALSE(s->can_back);
    for (int i = 0; i < 100 && said.size() == 1; ++i) s->Gozaresh(commentaryCue::ComputerPass);
    EXPECT_EQ(said, (std::vector<int>{11, 11}));
}

TEST_F(SedaFixture, OutOfRangeRequestsLogAndPlayNothing) {
    s->Gozaresh(commentaryCue::Silent);
    EXPECT_TRUE(logLines.empty());
    EXPECT_FALSE(snd->isPlaying());
    for (int bad : {26, -1}) {
        logLines.clear();
        s->Gozaresh(bad);
        EXPECT_EQ(logLines, std::vector<std::string>{"no aud find in case"});
    }
    s->Stadium(4);
    EXPECT_EQ(logLines.back(), "Unknown State");
    EXPECT_TRUE(said.empty());
    EXPECT_FALSE(snd->isPlaying());
    EXPECT_FALSE(snd_st->isPlaying());
}

TEST_F(SedaFixture, CrowdStatesReplaceWhatTheCrowdPlays) {
    for (int state : {2, 0, 3, 1}) {
        // No time passes between the calls, so from the second one on a state has to replace a
        // clip that is still playing.
        s->Stadium(state);
        EXPECT_EQ(snd_st->clip, crowd[state].get());
        EXPECT_TRUE(snd_st->isPlaying());
    }
}

TEST_F(SedaFixture, IntroductionCrowdTurnsToIntervalAfterElevenSeconds) {
    s->Stadium(crowdState::PreMatch);
    man.startRoutine(s->helper_1());
    run(10.9);
    EXPECT_EQ(snd_st->clip, crowd[0].get());
    run(0.2);
    EXPECT_EQ(snd_st->clip, crowd[3].get());
}

TEST_F(SedaFixture, AnIntroductionSkippedEarlyKeepsTheMatchCrowd) {
    s->Stadium(crowdState::PreMatch);
    man.startRoutine(s->helper_1());
    run(5.0);
    man.isStopIntro = true;  // kick-off
    s->Stadium(crowdState::Match);
    // This carries the clock to 15 s, past the 11 s mark at which the routine would otherwise have
    // switched the crowd to clip 3.
    run(10.0);
    EXPECT_EQ(snd_st->clip, crowd[1].get());
}

TEST_F(SedaFixture, AnnouncementsReadTheScore) {
    // An announcement is an opening line, a line chosen by the score and a closing line. At half
    // time 3 to 1 gives 56, 58, 65, where 58 means the right side leads, 59 the left and 57 a
    // level score; full time uses 62, 63 and 61 in the same way.
    struct Case { bool fullTime; int right, left; std::vector<int> lines; };
    const Case cases[] = {
        {false, 1, 1, {56, 57, 65}},
        {false, 0, 2, {56, 59, 65}},
        {false, 3, 1, {56, 58, 65}},
        {true, 2, 2, {60, 61, 64}},
        {true, 2, 0, {60, 62, 64}},
        {true, 0, 1, {60, 63, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines[1]);
        said.clear();
        // Half-time cases begin with the gate closed and still expect all three lines, so helper_2
        // has to open it itself.
        s->can_half = c.fullTime;  // the full-time caller opens the gate
        man.Count_GoolR = c.right;
        man.Count_GoolL = c.left;
        host->startRoutine(c.fullTime ? s->helper_3() : s->helper_2());
        // Read before any step: the routine must reach its crowd change inside startRoutine, ahead
        // of its first wait.
        EXPECT_EQ(snd_st->clip, crowd[3].get());
        run(15.0);
        EXPECT_EQ(said, c.lines);
    }
}

TEST_F(SedaFixture, SecondHalfDuringTheFirstWaitSilencesTheRest) {
    man.startRoutine(s->helper_2());
    run(5.0);
    s->can_half = false;  // what starting the second half does
    snd->stop();
    // This makes 17 s in total, longer than the 15 s in which the announcement test hears all
    // three lines, so a late line would be caught.
    run(12.0);
    EXPECT_EQ(said, std::vector<int>{56});
}

}  // namespace
