#pragma once
// The match in numbers, followed live: the trace hands what its lines carry, typed and as it
// happens, to the same reader as the statistics run's (so every figure agrees with one counted
// from the trace afterwards), whether or not a trace is written; the
// ball's heat is sampled over the pitch while the clock runs, and each shot keeps the spot it
// was taken from. The runner writes the figures into the half-time and full-time panels, the
// report and the trace's summary line; the window draws the picture from the view.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runner/match_stats.h"
#include "platform/ui.h"
#include "platform/world.h"

struct Manager;

struct ShotSpot {
    float x = 0, z = 0;  // pitch place of the ball when it was struck
    int group = -1;      // 0 left group, 1 right group
    bool goal = false;
};

// Seconds of ball in play per cell of a grid over the pitch: columns along its length (z),
// rows across its width (x).
struct BallHeat {
    static constexpr int kCols = 15, kRows = 10;
    float halfWidth = 9.5f, halfLength = 15.0f;
    std::vector<float> seconds = std::vector<float>(size_t(kCols * kRows), 0.0f);
    float& at(int col, int row) { return seconds[size_t(row * kCols + col)]; }
    float at(int col, int row) const { return seconds[size_t(row * kCols + col)]; }
};

struct MatchPicture {
    BallHeat heat;
    std::vector<ShotSpot> shots;
};

// One row of the panels' table, for each group.
struct NumbersRow {
    const char* key;    // names the panel texts: {Panel}{key}Left / {Panel}{key}Right
    const char* label;  // what the panel shows between the two values
};
// The rows the panels show, top to bottom.
extern const std::vector<NumbersRow> kNumbersRows;
// The panels that show the numbers (object-name prefixes) and their picture frames.
inline constexpr const char* kNumbersPanels[] = {"HalfTime", "FullTime"};

class MatchNumbers {
public:
    // A new scene: its pitch's size sets the heat grid's bounds; a reload starts the picture again.
    void attach(pf::World* world, Manager* manager);
    // What the trace tells the figures, line by line.
    MatchStatsReader& reader() { return reader_; }
    // A kick was traced by `who`.
    void kick(const pf::GameObject& who, const std::string& kind);
    // After every frame.
    void frame();

    MatchFigures figures() const { return reader_.figures(); }
    MatchPicture picture() const;
    // The value of one row for one group (0 left, 1 right), as the panels show it.
    std::string value(const std::string& key, int group) const;
    // "numbers" and "picture" for the summary line.
    nlohmann::ordered_json summaryFields() const;
    // The report's table.
    std::string reportText() const;
    // Writes the values into the showing panels' texts.
    void fillPanels() const;

private:
    const SideFigures& ofGroup(int group, const MatchFigures& f) const;

    MatchStatsReader reader_;
    pf::World* world_ = nullptr;
    Manager* manager_ = nullptr;
    // A panel that shows the numbers and its value texts, found once per scene.
    struct NumbersPanel {
        const pf::GameObject* panel = nullptr;
        std::vector<pf::UIText*> texts;  // per row: left group, right group
    };
    std::vector<NumbersPanel> panels_;
    BallHeat heat_;
    std::vector<ShotSpot> spots_;
    double lastTime_ = 0.0;
};
