// The match in numbers against the trace: the full-time panel's values, the summary line and
// the report agree with the figures the statistics reader counts from the same match's trace;
// the caption follows the spoken clips; the captions setting outlives a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "runner/match_numbers.h"
#include "runner/match_stats.h"
#include "match/manager.h"
#include "match/scene_slots.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "trace_reader.h"

namespace {

// The panel's values as counted from the trace: per group, by the user's side.
std::map<std::string, std::string> expectedValues(const MatchFigures& f, int group) {
    // Figures are stored by user and computer, the panel by left (0) and right (1). With userGroup
    // 1, group 0 therefore reads the computer's side.
    const SideFigures& me = f.side[group == f.userGroup ? kUserSide : kComputerSide];
    const SideFigures& them = f.side[group == f.userGroup ? kComputerSide : kUserSide];
    const double both = me.possessionSeconds + them.possessionSeconds;
    // Possession is a share of both sides' time, so 45 s against 30 s gives 60% and 40%; with no
    // possession at all it is 50%, which also avoids dividing by zero. Saves are the other side's
    // caught shots, hence `them`.
    return {{"Possession", std::to_string(both > 0 ? int(std::lround(100.0 * me.possessionSeconds / both)) : 50) + "%"},
            {"Shots", std::to_string(me.shots)},
            {"OnTarget", std::to_string(me.shotsOnTarget)},
            {"Passes", std::to_string(me.passesReached)},
            {"Corners", std::to_string(me.corners)},
            {"Saves", std::to_string(them.shotsCaught)}};
}

// A missing object or text component yields a readable marker instead of a null access, so the
// comparison fails with the name in its message.
std::string panelText(const pf::World& w, const std::string& name) {
    const pf::GameObject* o = w.find(name);
    const pf::UIText* t = o ? o->get<pf::UIText>() : nullptr;
    return t ? t->text : "(missing " + name + ")";
}

// Plays a headless match until the full-time panel is up and reads its values.
std::map<std::string, std::string> fullTimePanel(const Options& o) {
    std::map<std::string, std::string> shown;
    MatchRunner r(o);
    std::string error;
    EXPECT_TRUE(r.load(&error)) << error;
    // A runner without a manager, or a manager without the slot, counts as "not up", so the loop
    // below simply plays on.
    auto panelUp = [&] {
        auto* p = r.manager() ? r.manager()->slot(objSlot::FullTimePanel) : nullptr;
        return p && p->activeInHierarchy();
    };
    // The cap is 36,000 frames, 600 s at 60 frames a second, so a match that never reaches full
    // time fails the check below instead of hanging.
    for (int i = 0; i < 60 * 600 && !panelUp(); ++i) r.frame(1.0 / 60);
    EXPECT_TRUE(panelUp()) << "seed " << o.seed;
    for (const NumbersRow& row : kNumbersRows)
        for (int g = 0; g < 2; ++g) {
            const std::string name = std::string("FullTime") + row.key + (g == 0 ? "Left" : "Right");
            // The text is copied out here because the world belongs to the runner, which is gone
            // when the function returns.
            shown[name] = panelText(*r.world(), name);
        }
    return shown;  // the trace is complete once the runner goes
}

TEST(MatchNumbers, FullTimePanelShowsWhatTheTraceCounts) {
    for (uint64_t seed : {1u, 4u, 7u}) {
        Options o;
        o.headless = true;
        o.autopilot = true;
        o.seed = seed;
        o.length = 0;
        o.seconds = 600;  // stops once the panel is up
        // The same options and seed are played twice, first without a trace file. Equal panels
        // then show that the numbers do not depend on a trace being written.
        std::map<std::string, std::string> untraced = fullTimePanel(o);  // the window keeps no trace
        o.traceFile = tempPath("numbers_panel_" + std::to_string(seed) + ".jsonl");
        std::map<std::string, std::string> shown = fullTimePanel(o);
        EXPECT_EQ(untraced, shown) << "a run without a trace file shows other numbers, seed " << seed;
        MatchFigures f;
        std::string error;
        ASSERT_TRUE(readMatchFigures(o.traceFile, &f, &error)) << error;
        // Stops here if the trace has no full time, since its counts would not be those of a
        // finished match.
        ASSERT_TRUE(f.fullTime);
        int shots = 0;
        for (int g = 0; g < 2; ++g)
            for (auto& [key, want] : expectedValues(f, g)) {
                const std::string name = std::string("FullTime") + key + (g == 0 ? "Left" : "Right");
                // A name the panel never produced reads as an empty string from the map, which
                // cannot equal an expected value, so a missing row fails too.
                EXPECT_EQ(shown[name], want) << name << ", seed " << seed;
                if (key == "Shots") shots += std::stoi(want);
            }
        // Guards against an empty agreement, in which panel and trace match only because both show
        // zeros.
        EXPECT_GT(shots, 0) << "a match without a shot shows nothing, seed " << seed;
    }
}

TEST(MatchNumbers, SummaryLineAndReportCarryTheSameFigures) {
    Options o;
    o.autopilot = true;
    o.seed = 5;
    o.length = 0;
    o.untilFullTime = true;
    o.traceFile = tempPath("numbers_summary.jsonl");
    std::string report;
    runMatch(o, &report);
    auto lines = readTrace(o.traceFile);
    ASSERT_FALSE(lines.empty());
    // The summary has to be the last line of the trace, after everything it sums up.
    const nlohmann::json& summary = lines.back();
    ASSERT_EQ(summary["type"], "summary");
    MatchFigures f;
    std::string error;
    ASSERT_TRUE(readMatchFigures(o.traceFile, &f, &error)) << error;
    for (int g = 0; g < 2; ++g) {
        const nlohmann::json& side = summary["numbers"][g == 0 ? "left" : "right"];
        for (auto& [key, want] : expectedValues(f, g)) {
            // The panel's form of possession ends in a percent sign, while the summary holds a
            // number: "60%" is compared as 60.
            std::string v = want;
            if (v.back() == '%') v.pop_back();
            EXPECT_EQ(side[key].get<int>(), std::stoi(v)) << key << " of group " << g;
        }
    }
    // The picture: one spot per shot, goals marked as the score has them, heat summing to the
    // ball-in-play time within rounding.
    const nlohmann::json& pic = summary["picture"];
    ASSERT_EQ(pic["shots"].size(), size_t(f.side[0].shots + f.side[1].shots));
    int goalsMarked = 0;
    // The fourth element of each shot is its goal flag, and adding the flags counts the goals.
    for (auto& s : pic["shots"]) goalsMarked += s[3].get<bool>();
    EXPECT_EQ(goalsMarked, f.side[0].shotsScored + f.side[1].shotsScored);
    double heat = 0;
    for (auto& h : pic["heat"]) heat += h.get<double>();
    // The allowance grows with the number of cells, since rounding to one decimal can move each by
    // up to 0.05 s. A grid of 100 cells, for instance, would be allowed 6 s.
    EXPECT_NEAR(heat, f.inPlaySeconds, 0.05 * pic["heat"].size() + 1.0);
    // Keeps two near-zero totals from passing as agreement.
    EXPECT_GT(heat, 30.0);
    // The report's table row for shots.
    const auto left = expectedValues(f, 0), right = expectedValues(f, 1);
    EXPECT_NE(report.find("Match in numbers"), std::string::npos) << report;
    char row[120];
    // The row must match to the space: the name padded to 17 characters, then the left value
    // right-aligned in 5. Changing the report's column widths means changing this format as well.
    std::snprintf(row, sizeof row, "  %-17s %5s - %s\n", "Shots", left.at("Shots").c_str(), right.at("Shots").c_str());
    EXPECT_NE(report.find(row), std::string::npos) << report;
}

// Every figure, not only the panels' rows, as followed live with and without a trace file, is
// the one counted from the trace afterwards, on both sides and at two levels.
TEST(MatchNumbers, LiveFiguresAreTheTracesWithOrWithoutAFile) {
    // Options is taken by value, so setting headless does not reach the caller. The figures are
    // read after closeTrace, which must succeed even when no file was asked for, and are returned
    // as a copy because the runner ends with the lambda.
    auto liveFigures = [](Options o) {
        o.headless = true;
        MatchRunner r(o);
        std::string error;
        EXPECT_TRUE(r.load(&error)) << error;
        while (!r.finished()) r.frame(1.0 / 60);
        std::string closeError;
        EXPECT_TRUE(r.closeTrace(&closeError)) << closeError;
        return r.numbers()->figures();
    };
    // Two matches cover both sides and two difficulty levels: seed 2 on side 0 at level 2, seed 9
    // on side 1 at level 0.
    for (auto [seed, side, difficulty] : {std::tuple{2u, 0, 2}, std::tuple{9u, 1, 0}}) {
        Options o;
        o.autopilot = true;
        o.skipIntro = true;
        o.seed = seed;
        o.side = side;
        o.difficulty = difficulty;
        o.length = 0;
        o.untilFullTime = true;
        const MatchFigures untraced = liveFigures(o);
        o.traceFile = tempPath("numbers_live_" + std::to_string(seed) + ".jsonl");
        const MatchFigures traced = liveFigures(o);
        MatchFigures read;
        std::string error;
        ASSERT_TRUE(readMatchFigures(o.traceFile, &read, &error)) << error;
        // Comparing the dumped JSON checks every figure toJson writes at once, and a failure
        // prints both texts in full.
        EXPECT_EQ(toJson(untraced).dump(), toJson(read).dump()) << "seed " << seed;
        EXPECT_EQ(toJson(traced).dump(), toJson(read).dump()) << "seed " << seed;
        EXPECT_TRUE(traced.hasSummary && untraced.hasSummary);
        EXPECT_EQ(untraced.summaryLeft, read.summaryLeft);
        EXPECT_EQ(untraced.summaryRight, read.summaryRight);
        EXPECT_TRUE(read.fullTime);
        // Passes and tackles must really occur, or equal figures would say little about how they
        // are counted.
        EXPECT_GT(read.side[0].passes + read.side[1].passes, 0);
        EXPECT_GT(read.side[0].tacklesWon + read.side[1].tacklesWon, 0);
    }
}

TEST(Captions, FollowTheSpokenClipAndNotTheCrowd) {
    support::LoadedMatch match(support::autopilotMatch(2));
    ASSERT_TRUE(match.loaded) << match.error;
    MatchRunner& r = match.runner;
    int spoken = 0, silent = 0;
    // Lines spoken in play before it stopped are over: their captions go at the stop.
    uint64_t stoppedAt = 0;
    // Starting as stopped means a match that opens in a hold records no stop; stoppedAt stays 0
    // and no early clip is ruled out.
    bool wasStopped = true;
    for (int i = 0; i < 60 * 60; ++i) {
        r.frame(1.0 / 60);
        const Manager& m = *r.manager();
        const bool stopped = m.waiting || m.gollerTakeBall || m.isGool;
        // Only the change from play to a stop is recorded, not each stopped frame. With a stop in
        // frame 520, a line begun in frame 500 is over for the caption even if its source still
        // plays, while one begun in frame 520 counts.
        if (stopped && !wasStopped) stoppedAt = r.world()->time.frame;
        wasStopped = stopped;
        // What is speaking now, from the sources themselves.
        const pf::AudioSource* speaking = nullptr;
        bool intro = false;
        // While a stage of the introduction is up the caption is expected to be empty, whatever is
        // being spoken.
        for (int slot : {objSlot::IntroStage1, objSlot::IntroStage2, objSlot::IntroStage3})
            intro |= r.manager()->slot(slot) && r.manager()->slot(slot)->activeInHierarchy();
        // Works out the expected caption independently of the view: among playing sources whose
        // clip name starts with "commentary/" or "name/", the one that started last wins, and on a
        // tie the first found stays. Crowd clips fail the prefix test.
        for (auto& obj : r.world()->objects)
            for (auto& c : obj->components)
                if (auto* s = dynamic_cast<const pf::AudioSource*>(c.get()); s && s->playing && s->clip &&
                    s->startFrame >= stoppedAt &&
                    (s->clip->traceName.rfind("commentary/", 0) == 0 || s->clip->traceName.rfind("name/", 0) == 0))
                    if (!speaking || s->startFrame > speaking->startFrame) speaking = s;
        const MatchView v = r.view();
        if (speaking && !intro) {
            ASSERT_EQ(v.caption, speaking->clip->text) << speaking->clip->traceName;
            ASSERT_FALSE(v.caption.empty());
            ++spoken;
        } else {
            ASSERT_EQ(v.caption, "");
            ++silent;
        }
        // The band object must exist in silent frames too, not just when there is text to show.
        ASSERT_NE(v.captionBand, nullptr);
    }
    // Out of 3,600 frames, more than a second of each kind is required, so neither branch above
    // can pass by hardly being reached.
    EXPECT_GT(spoken, 60);
    EXPECT_GT(silent, 60);
}

TEST(Captions, SettingSurvivesARestartThroughThePreferencesFile) {
    const std::string prefs = tempPath("captions_setting.prefs");
    // A file left by an earlier run would defeat the check that a new player starts with captions
    // on.
    std::remove(prefs.c_str());
    Options o;
    o.headless = true;
    o.prefsFile = prefs;
    auto label = [](MatchRunner& r) {
        const pf::GameObject* b = r.world()->find("CaptionsButton");
        return b && b->get<pf::UIButton>() ? b->get<pf::UIButton>()->label : std::string("(no control)");
    };
    {
        MatchRunner r(o);
        std::string error;
        ASSERT_TRUE(r.load(&error)) << error;
        EXPECT_TRUE(r.view().captionsOn) << "on for a new player";
        EXPECT_EQ(label(r), "Captions: on");
        r.click(*r.world()->find("CaptionsButton"));
        EXPECT_FALSE(r.view().captionsOn);
        EXPECT_EQ(label(r), "Captions: off");
    }
    // The default of -1 tells a setting that was never saved from a stored 0.
    EXPECT_EQ(pf::Prefs(prefs).getInt("captions", -1), 0);
    {
        MatchRunner r(o);
        std::string error;
        ASSERT_TRUE(r.load(&error)) << error;
        EXPECT_FALSE(r.view().captionsOn) << "restored at start-up";
        EXPECT_EQ(label(r), "Captions: off");
        // Switching back on makes the third runner read a saved "on" over an earlier saved "off",
        // so both directions of the setting are carried through the file.
        r.click(*r.world()->find("CaptionsButton"));
    }
    MatchRunner r(o);
    std::string error;
    ASSERT_TRUE(r.load(&error)) << error;
    EXPECT_TRUE(r.view().captionsOn);
}

}  // namespace
