// The --input script: a tap may name the control's argument, so a pause and its resume are
// two different controls, and a tap of a control that is not showing changes nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "runner/scripted_input.h"
#include "trace_reader.h"

namespace {

TEST(ScriptedInput, ATapWithAnArgumentTapsOnlyTheControlWithThatArgument) {
    const std::string input = tempPath("pause_resume.txt");
    std::ofstream(input) << "100 tap btn_pause 0\n"    // resume while playing: not showing
                            "100.5 tap btn_pause 1\n"  // pause
                            "101 tap btn_pause 1\n"    // pause again: the control is hidden
                            "105 tap btn_pause 0\n";   // resume
    Options o;
    o.seed = 2;
    o.autopilot = true;
    o.seconds = 110;
    o.inputFile = input;
    o.traceFile = tempPath("pause_resume.jsonl");
    ASSERT_EQ(runMatch(o), "");
    std::vector<std::pair<double, double>> scales;  // (unscaled second, time scale)
    int notShowing = 0;
    for (auto& l : readTrace(o.traceFile)) {
        if (l["type"] == "state" && l["changes"].contains("timeScale"))
            scales.push_back({l["frame"].get<double>() / 60.0, l["changes"]["timeScale"].get<double>()});
        if (l["type"] == "log" && l["text"].get<std::string>().find("no showing control runs btn_pause") != std::string::npos)
            ++notShowing;
    }
    ASSERT_EQ(scales.size(), 3u);
    EXPECT_EQ(scales[0].second, 1.0);
    EXPECT_NEAR(scales[1].first, 100.5, 0.05);
    EXPECT_EQ(scales[1].second, 0.0);
    EXPECT_NEAR(scales[2].first, 105.0, 0.05);
    EXPECT_EQ(scales[2].second, 1.0);
    EXPECT_EQ(notShowing, 2);
}

TEST(ScriptedInput, BadLinesNameTheFileTheLineAndTheValue) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 tap btn_pause x", "in.txt: line 1: \"1 tap btn_pause x\": a tap's argument is a whole number, got \"x\""},
        {"1 tap btn_pause 1 2", "in.txt: line 1: \"1 tap btn_pause 1 2\": unexpected \"2\""},
        {"# fine\n2 tap", "in.txt: line 2: \"2 tap\": tap takes an operation name"},
        {"3 axis Horizontal 2", "in.txt: line 1: \"3 axis Horizontal 2\": axis takes a name and a value from -1 to 1"},
    };
    for (auto& [text, message] : cases) {
        ScriptedInput script;
        std::string error;
        EXPECT_FALSE(script.parse(text, "in.txt", &error)) << text;
        EXPECT_EQ(error, message);
    }
}

}  // namespace
