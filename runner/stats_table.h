#pragma once
// The statistics run's table: the figures of many matches played at one difficulty and side,
// as averages per match and shares over all of them, printed as text and written as JSON.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runner/match_stats.h"

struct StatsTable {
    int difficulty = -1;         // as asked for; -1 the scene's choice
    int side = -1;
    bool autopilot = false;
    std::string style = "autopilot";  // the bot's style of play when autopilot
    uint64_t firstSeed = 1;
    std::vector<MatchFigures> matches;
};

// One figure of the table for the user's side, the computer's and both together; a figure
// that has no meaning for a column is NaN.
struct StatsRow {
    std::string key;
    std::string label;
    double user, computer, all;
};

struct StatsSummary {
    int matches = 0;
    int difficulty = -1, userGroup = -1;  // as the traces show them
    int fullTime = 0;                     // matches that reached the full-time call
    double win = 0, draw = 0, loss = 0;   // shares of the user's side, in %
    double nilNil = 0;                    // share of matches ending 0 - 0, in %
    std::vector<StatsRow> rows;
};

StatsSummary summarize(const StatsTable& table);
std::string tableText(const StatsTable& table);
nlohmann::ordered_json tableJson(const StatsTable& table);
