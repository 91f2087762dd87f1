// The mixer follows the world's audio sources: starts, restarts, stops, loops and volumes.
#include <gtest/gtest.h>

#include <cmath>

#include "client/audio_out.h"

namespace {

// The mixer runs at the clip's own 22050 rate, so one mixed frame moves one clip sample and the
// tests can count positions in frames.
struct MixerWorld : ::testing::Test {
    pf::World world;
    pf::AudioClip clip;
    pf::AudioSource* source = nullptr;
    client::Mixer mixer{22050};

    void SetUp() override {
        clip.duration = 0.01f;
        clip.sampleRate = 22050;
        // The ramp runs from 1000 to 22900, inside int16_t; starting above zero tells its first
        // sample from silence.
        for (int i = 0; i < 220; ++i) clip.samples.push_back(int16_t(1000 + i * 100));  // a rising ramp
        source = world.create("Speaker")->add<pf::AudioSource>();
        source->clip = &clip;
    }
    // The next `n` mixed left-channel samples.
    std::vector<float> next(int n) {
        // Output is interleaved stereo, two floats a frame, so left samples sit at even indices.
        std::vector<float> out(size_t(n) * 2);
        mixer.mix(out.data(), n);
        std::vector<float> left;
        for (int i = 0; i < n; ++i) left.push_back(out[size_t(i) * 2]);
        return left;
    }
};

TEST_F(MixerWorld, SilentUntilPlayedThenFromTheStart) {
    mixer.sync(&world);
    EXPECT_EQ(next(4), std::vector<float>(4, 0.0f));
    source->play();
    mixer.sync(&world);
    auto a = next(10);
    EXPECT_GT(a[0], 0.0f);
    EXPECT_GT(a[9], a[0]);  // moving along the ramp
    // Played again (a new generation): back at the start.
    source->play();
    mixer.sync(&world);
    EXPECT_FLOAT_EQ(next(1)[0], a[0]);
}

TEST_F(MixerWorld, StoppedSourcesFallSilentAndClipsEnd) {
    source->play();
    mixer.sync(&world);
    // Five frames in, the stop lands mid-clip, so the silence after it cannot come from the clip
    // running out.
    next(5);
    source->stop();
    mixer.sync(&world);
    EXPECT_EQ(next(3), std::vector<float>(3, 0.0f));
    source->play();
    mixer.sync(&world);
    auto all = next(300);  // longer than the clip: it ends
    EXPECT_EQ(all.back(), 0.0f);
    EXPECT_EQ(mixer.playingCount(), 0u);
}

TEST_F(MixerWorld, LoopingSourcesWrapAndVolumeFollows) {
    source->loop = true;
    source->play();
    mixer.sync(&world);
    auto first = next(220);
    // The 220 frames before used up one whole pass, so this starts at the ramp's first sample
    // again.
    auto again = next(5);
    EXPECT_NEAR(again[0], first[0], std::abs(first[0]) * 0.05f + 1e-4f);
    source->volume = 0.5f;
    mixer.sync(&world);
    auto quiet = next(220);
    // quiet begins at clip sample 5, so quiet[10] is sample 15: 2500 halved is 1250, against 2000
    // in first[10], a ratio of 0.625.
    EXPECT_LT(std::abs(quiet[10]), std::abs(first[10]) * 0.7f);
    EXPECT_GT(std::abs(quiet[10]), 0.0f);
}

TEST_F(MixerWorld, ANewWorldStartsSilent) {
    source->play();
    mixer.sync(&world);
    EXPECT_EQ(mixer.voiceCount(), 1u);
    pf::World other;
    // The source still plays in the first world, yet its voice must go.
    mixer.sync(&other);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    EXPECT_EQ(next(2), std::vector<float>(2, 0.0f));
}

}  // namespace
