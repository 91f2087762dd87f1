// Animator state rules and audio playback time.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"
#include "platform/animator.h"
#include "platform/audio.h"

namespace {

pf::AnimatorController footballer() {
    pf::AnimatorController c;
    c.name = "footballer";
    for (auto [name, length] : {std::pair{"Idle", 2.0f}, std::pair{"Run", 0.5f}})
        c.states.push_back({name, pf::fullPathHash(name), length, true});
    c.defaultState = "Idle";
    return c;
}

TEST(Animator, FullPathHashIsFnv1aOfTheBaseLayerPath) {
    // FNV-1a 32 of "Base Layer.Idle" is 0xcd263e1f, read as a signed int.
    EXPECT_EQ(pf::fullPathHash("Idle"), int32_t(-853148385));
    EXPECT_NE(pf::fullPathHash("Idle"), pf::fullPathHash("Run"));
}

TEST(Animator, PlayingTheCurrentStateLeavesItRunningAndHashesReachTheirStates) {
    pf::AnimatorController controller = footballer();
    pf::World w;
    auto* anim = w.create("o")->add<pf::Animator>();
    anim->controller = &controller;
    ASSERT_TRUE(w.start());
    EXPECT_EQ(anim->currentName(), "Idle");
    EXPECT_EQ(anim->currentHash(), pf::fullPathHash("Idle"));

    w.step(0.25);
    w.step(0.25);
    anim->play("Idle");  // the playing state: keeps its time
    w.step(0.25);
    EXPECT_FLOAT_EQ(anim->stateTime, 0.75f);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.375f);

    anim->play(pf::fullPathHash("Run"));  // by hash: starts from the beginning
    EXPECT_EQ(anim->currentName(), "Run");
    EXPECT_EQ(anim->stateTime, 0.0f);
    w.step(0.25);
    anim->play(pf::fullPathHash("Run"));
    anim->play("Run");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);

    anim->play("Dive");   // unknown name
    anim->play(12345);    // unknown hash
    EXPECT_EQ(anim->currentHash(), pf::fullPathHash("Run"));
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);

    pf::setTimeScale(0.0f);  // animation time is game time
    w.step(0.25);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
}

TEST(Animator, AStateFoundOnceByNamePlaysAsTheNameDoes) {
    pf::AnimatorController controller = footballer();
    pf::World w;
    auto* byName = w.create("a")->add<pf::Animator>();
    auto* byIndex = w.create("b")->add<pf::Animator>();
    byName->controller = byIndex->controller = &controller;
    ASSERT_TRUE(w.start());
    EXPECT_EQ(byIndex->stateIndex("Idle"), 0);
    EXPECT_EQ(byIndex->stateIndex("Run"), 1);
    EXPECT_EQ(byIndex->stateIndex("Dive"), pf::Animator::kNoState);

    // The same asks in turn, one animator by name and the other by the index found for it;
    // "Dive" is unknown, and the playing state asked again keeps its time.
    for (const char* name : {"Run", "Run", "Dive", "Idle", "Idle", "Run"}) {
        w.step(0.25);
        byName->play(name);
        byIndex->playState(byIndex->stateIndex(name));
        EXPECT_EQ(byIndex->currentState(), byName->currentState()) << name;
        EXPECT_EQ(byIndex->stateTime, byName->stateTime) << name;
    }
    byIndex->playState(2);  // past the last state: ignored
    EXPECT_EQ(byIndex->currentState(), 1);

    pf::Animator bare;  // no controller: nothing to find or play
    EXPECT_EQ(bare.stateIndex("Idle"), pf::Animator::kNoState);
    bare.playState(0);
    EXPECT_EQ(bare.currentState(), pf::Animator::kNoState);
}

enum class StartIn { BetweenFrames, Update, LateUpdate };

struct AudioCase {
    StartIn startIn;
    float timeScale;
};

// Starts its source in its update or lateUpdate of a chosen frame.
struct Starter : pf::Component {
    pf::AudioSource* source = nullptr;
    uint64_t frame = 0;
    StartIn when = StartIn::Update;
    const char* typeName() const override { return "Starter"; }
    void update() override { if (when == StartIn::Update) maybeStart(); }
    void lateUpdate() override { if (when == StartIn::LateUpdate) maybeStart(); }
    void maybeStart() { if (gameObject->world->time.frame == frame) source->play(); }
};

std::string audioCaseName(const ::testing::TestParamInfo<AudioCase>& info) {
    static const char* const where[] = {"BetweenFrames", "InUpdate", "InLateUpdate"};
    return std::string(where[int(info.param.startIn)]) +
           (info.param.timeScale == 0.0f ? "_Paused" : "_Running");
}

class AudioPlayback : public ::testing::TestWithParam<AudioCase> {};

TEST_P(AudioPlayback, PlaysForTheClipDurationInUnscaledTimeWhereverItStarts) {
    const AudioCase c = GetParam();
    pf::AudioClip clip;
    clip.duration = 1.0f;
    pf::World w;
    auto* o = w.create("o");
    auto* src = o->add<pf::AudioSource>();
    src->clip = &clip;
    auto* starter = o->add<Starter>();
    starter->source = src;
    starter->frame = 10;
    starter->when = c.startIn;
    ASSERT_TRUE(w.start());
    pf::setTimeScale(c.timeScale);
    const double dt = 1.0 / 60;
    for (int i = 0; i < 10; ++i) w.step(dt);
    if (c.startIn == StartIn::BetweenFrames) src->play();
    ASSERT_TRUE(src->isPlaying());
    // Started at the time of frame 10: still playing in frame 69, done in frame 70.
    for (uint64_t f = 11; f < 70; ++f) {
        w.step(dt);
        ASSERT_TRUE(src->isPlaying()) << "stopped early, in frame " << f;
    }
    w.step(dt);
    EXPECT_FALSE(src->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Starts, AudioPlayback,
    ::testing::Values(AudioCase{StartIn::BetweenFrames, 1.0f}, AudioCase{StartIn::Update, 1.0f},
                      AudioCase{StartIn::LateUpdate, 1.0f}, AudioCase{StartIn::Update, 0.0f},
                      AudioCase{StartIn::BetweenFrames, 0.0f}),
    audioCaseName);

TEST(AudioSource, LoopKeepsPlayingRestartAndStopWork) {
    pf::AudioClip clip;
    clip.duration = 1.0f;
    pf::World w;
    auto* src = w.create("o")->add<pf::AudioSource>();
    ASSERT_TRUE(w.start());
    src->play();
    EXPECT_FALSE(src->isPlaying()) << "a source without a clip stays silent";

    src->clip = &clip;
    src->loop = true;
    src->play();
    for (int i = 0; i < 250; ++i) w.step(0.04);  // 10 s
    EXPECT_TRUE(src->isPlaying());
    EXPECT_GE(src->time, 0.0);
    EXPECT_LT(src->time, 1.0);
    src->stop();
    EXPECT_FALSE(src->isPlaying());

    src->loop = false;
    src->play();
    for (int i = 0; i < 20; ++i) w.step(0.04);  // 0.8 s
    src->play();                                // from the start again
    for (int i = 0; i < 20; ++i) w.step(0.04);
    EXPECT_TRUE(src->isPlaying());
    for (int i = 0; i < 5; ++i) w.step(0.04);
    EXPECT_FALSE(src->isPlaying());
}

// Clips made in code skip the loader's checks: a looping clip far shorter than a frame, or
// shorter than the timing tolerance, still advances in bounded time and stays in range.
TEST(AudioSource, LoopingClipsFarShorterThanAFrameStayInRange) {
    for (float duration : {1e-3f, 1e-7f, 1e-12f, 1e-38f}) {
        pf::AudioClip clip;
        clip.duration = duration;
        pf::World w;
        auto* src = w.create("o")->add<pf::AudioSource>();
        ASSERT_TRUE(w.start());
        src->clip = &clip;
        src->loop = true;
        src->play();
        for (int i = 0; i < 10; ++i) w.step(1.0 / 60.0);
        w.step(3600.0);  // an hour-long frame
        EXPECT_TRUE(src->isPlaying()) << duration;
        EXPECT_GE(src->time, 0.0) << duration;
        EXPECT_LT(src->time, std::max(double(duration), 1e-9)) << duration;
    }
}

}  // namespace
