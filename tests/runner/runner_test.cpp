/*
 * Checks the two ends of a headless run: how command-line arguments become Options, and what a
 * trace looks like once runMatch has played with them. The option tests go through parse, which
 * builds an argv and calls parseOptions without starting a match. The trace tests fill in Options
 * directly, write to the build folder and read the file back. They hold the trace to two promises,
 * that equal options give equal bytes and that its lines run in order up to a summary.
 */
#include <gtest/gtest.h>

#include "runner/options.h"
#include "trace_reader.h"

namespace runner_test {

// The strings are a copy, so the pointers put in argv are writable and stay valid for the whole
// call.
std::optional<Options> parse(std::vector<std::string> args, std::string* error) {
    std::vector<char*> argv{const_cast<char*>("football")};
    for (auto& a : args) argv.push_back(a.data());
    return parseOptions(int(argv.size()), argv.data(), error);
}

TEST(Options, BadArgumentsAreRejectedWithAMessage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--side", "2"},        {"--difficulty", "-1"}, {"--length", "3"},
        {"--seed", "x"},        {"--fps", "0"},         {"--until", "half-time"},
        {"--seconds"},          {"--trace"},            {"--screenshot", "5"},
        {"--headless", "--window"}, {"--frobnicate"},   {"--length", "1x"},
        {"--window", "0x0"},    {"--window", "2340x"},  {"--window", "x1080"}, {"--window", "99999x1080"},
        {"--panel-delay", "-1"},    {"--panel-delay"},
        // Below 15 frames a second the physics drops time; a headless run has nothing to picture.
        {"--fps", "14"}, {"--fps", "2"}, {"--headless", "--screenshot", "1", "a.png"},
        {"--panel-delay", "-1"},    {"--panel-delay"},      {"--style", "striker"}, {"--style"},
    };
    // An entry is a whole command line, so {"--seconds"} tests a missing value and
    // {"--screenshot", "5"} a missing file name.
    for (auto& args : bad) {
        std::string error;
        EXPECT_FALSE(parse(args, &error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(Options, GoodArgumentsAreRead) {
    std::string error;
    // 15 is the lowest frame rate accepted, as 14 is refused in the test above.
    auto o = parse({"--headless", "--seed", "7", "--side", "1", "--difficulty", "2", "--length", "0",
                    "--autopilot", "--until", "full-time", "--fps", "15",
                    "--panel-delay", "12.5"},
                   &error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->side, 1);
    EXPECT_EQ(o->difficulty, 2);
    EXPECT_EQ(o->length, 0);
    EXPECT_TRUE(o->autopilot && o->untilFullTime);
    EXPECT_EQ(o->fps, 15);
    EXPECT_DOUBLE_EQ(o->panelDelay, 12.5);
    EXPECT_DOUBLE_EQ(Options{}.panelDelay, 3.0);
    // A window's size, or the default one when none follows.
    auto w = parse({"--window", "2340x1080", "--seed", "3"}, &error);
    ASSERT_TRUE(w) << error;
    EXPECT_TRUE(w->window);
    EXPECT_EQ(w->windowWidth, 2340);
    EXPECT_EQ(w->windowHeight, 1080);
    EXPECT_EQ(w->seed, 3u);
    // --window takes its size only if one follows: here the next word is another option, which
    // must still be read as such.
    auto shot = parse({"--window", "--screenshot", "2.5", "a.png"}, &error);
    ASSERT_TRUE(shot) << error;
    ASSERT_EQ(shot->screenshots.size(), 1u);
    EXPECT_DOUBLE_EQ(shot->screenshots[0].seconds, 2.5);
    // A style of play puts the bot on the user's side.
    for (const char* style : {"autopilot", "runner", "passer", "winger", "trickster"}) {
        auto s = parse({"--style", style}, &error);
        ASSERT_TRUE(s) << error;
        EXPECT_TRUE(s->autopilot) << style;
        EXPECT_EQ(s->style, style);
    }
    auto d = parse({"--window", "--seed", "3"}, &error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->windowWidth, 1280);
    EXPECT_EQ(d->windowHeight, 720);
}

TEST(Trace, SameArgumentsGiveAByteIdenticalTrace) {
    Options o;
    o.seed = 1;
    o.seconds = 60;
    o.traceFile = tempPath("determinism_a.jsonl");
    ASSERT_EQ(runMatch(o), "");
    o.traceFile = tempPath("determinism_b.jsonl");
    ASSERT_EQ(runMatch(o), "");
    std::string a = readFile(tempPath("determinism_a.jsonl"));
    // Two empty files would also be equal, so the trace must first be shown to hold something.
    EXPECT_GT(a.size(), 1000u);
    EXPECT_EQ(a, readFile(tempPath("determinism_b.jsonl")));
}

TEST(Trace, EveryLineHasTimeFrameAndTypeAndTheLastIsTheSummary) {
    Options o;
    o.seed = 2;
    o.seconds = 70;
    o.autopilot = true;
    o.traceFile = tempPath("shape.jsonl");
    ASSERT_EQ(runMatch(o), "");
    auto lines = readTrace(o.traceFile);
    ASSERT_GT(lines.size(), 10u);
    double lastT = 0;
    uint64_t lastFrame = 0;
    for (auto& l : lines) {
        ASSERT_TRUE(l.contains("t") && l.contains("frame") && l.contains("type")) << l.dump();
        // Several lines may share a frame, so time and frame number may stand still between lines
        // but must not go back.
        EXPECT_GE(l["t"].get<double>(), lastT);
        EXPECT_GE(l["frame"].get<uint64_t>(), lastFrame);
        lastT = l["t"];
        lastFrame = l["frame"];
    }
    EXPECT_EQ(lines.back()["type"], "summary");
    EXPECT_EQ(lines.back()["frames"], 70 * 60);
}

}  // namespace
