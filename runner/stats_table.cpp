/*
 * Condenses the figures of a series of matches into averages and percentages and writes them as
 * text or JSON. summarize does the arithmetic and builds the rows, each with a value for the user,
 * the computer and both together; tableText and tableJson both call it and differ only in form, so
 * a row added there appears in both. A value that does not apply is a NaN throughout and becomes a
 * dash or a null at output. Both writers derive seeds from firstSeed and the match's position, so
 * the matches must be in seed order without gaps.
 */
#include "runner/stats_table.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

// NaN is unequal to itself, so test for it with std::isnan and not with ==.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// 3 of 12 gives 25. A whole of zero gives kNone, so a side without shots shows no percentage
// instead of a misleading 0.
double share(double part, double whole) { return whole > 0 ? 100.0 * part / whole : kNone; }

using SideValue = std::function<double(const SideFigures&)>;

}  // namespace

// Difficulty and user group are taken from the first match, so a table should hold matches of one
// setting. An empty table returns early, before the divisions by n.
StatsSummary summarize(const StatsTable& table) {
    StatsSummary s;
    const auto& ms = table.matches;
    s.matches = int(ms.size());
    if (ms.empty()) return s;
    s.difficulty = ms.front().difficulty;
    s.userGroup = ms.front().userGroup;
    // A double, so that the divisions below keep their fractions.
    const double n = double(ms.size());
    int wins = 0, draws = 0, nil = 0;
    for (const MatchFigures& m : ms) {
        s.fullTime += m.fullTime;
        wins += m.userGoals() > m.computerGoals();
        draws += m.userGoals() == m.computerGoals();
        nil += m.userGoals() == 0 && m.computerGoals() == 0;
    }
    s.win = 100.0 * wins / n;
    s.draw = 100.0 * draws / n;
    // Taken as the remainder, so the three add up to 100: 5 wins and 2 draws in 10 matches give
    // 50, 20 and 30.
    s.loss = 100.0 - s.win - s.draw;
    s.nilNil = 100.0 * nil / n;

    // Sums one figure over the matches; a side of -1 stands for both sides added together.
    auto total = [&](int side, const SideValue& v) {
        double sum = 0;
        for (const MatchFigures& m : ms) sum += side < 0 ? v(m.side[0]) + v(m.side[1]) : v(m.side[side]);
        return sum;
    };
    // Per match: the mean over the matches.
    auto perMatch = [&](const char* key, const char* label, const SideValue& v) {
        // The last column is the sum of the other two, not their average: 1.5 goals for the user
        // and 0.5 for the computer give 2.0.
        s.rows.push_back({key, label, total(kUserSide, v) / n, total(kComputerSide, v) / n, total(-1, v) / n});
    };
    // Shares: pooled over all matches, part over whole.
    auto shareOf = [&](const char* key, const char* label, const SideValue& part, const SideValue& whole) {
        // Pooling gives a match with many attempts more weight: 1 of 2 and 1 of 8 make 2 of 10, so
        // 20 %, where averaging the two percentages would give 31.25 %.
        s.rows.push_back({key, label, share(total(kUserSide, part), total(kUserSide, whole)),
                          share(total(kComputerSide, part), total(kComputerSide, whole)),
                          share(total(-1, part), total(-1, whole))});
    };
    // Sample standard deviation, dividing by n - 1: totals of 1 and 3 have mean 2 and squares
    // adding to 2, which gives 1.41. For side -1 it measures the spread of the match total, which
    // is not the sum of the two sides' deviations. A single match gives 0.
    auto sd = [&](const SideValue& v, int side) {
        const double mean = total(side, v) / n;
        double sq = 0;
        for (const MatchFigures& m : ms) {
            const double x = side < 0 ? v(m.side[0]) + v(m.side[1]) : v(m.side[side]);
            sq += (x - mean) * (x - mean);
        }
        return ms.size() > 1 ? std::sqrt(sq / (n - 1)) : 0.0;
    };

    // These four have names because they are used more than once, the last three as the whole in
    // shares too.
    const SideValue goals = [](const SideFigures& f) { return double(f.goals); };
    const SideValue shots = [](const SideFigures& f) { return double(f.shots); };
    const SideValue passes = [](const SideFigures& f) { return double(f.passes); };
    const SideValue crosses = [](const SideFigures& f) { return double(f.crosses); };
    perMatch("goals", "goals per match", goals);
    s.rows.push_back({"goalsSd", "goals per match, sd", sd(goals, kUserSide), sd(goals, kComputerSide), sd(goals, -1)});
    perMatch("ownGoals", "own goals per match", [](const SideFigures& f) { return double(f.ownGoals); });
    perMatch("goalsFromShots", "goals from shots per match", [](const SideFigures& f) { return double(f.goalsFromShots); });
    perMatch("shots", "shots per match", shots);
    perMatch("shotsOnTarget", "shots on target per match", [](const SideFigures& f) { return double(f.shotsOnTarget); });
    shareOf("shotsCaughtShare", "shots caught by a keeper %", [](const SideFigures& f) { return double(f.shotsCaught); }, shots);
    shareOf("shotsScoringShare", "shots scoring %", [](const SideFigures& f) { return double(f.shotsScored); }, shots);
    perMatch("passes", "passes per match", passes);
    shareOf("passesReachedShare", "passes reaching a team-mate %", [](const SideFigures& f) { return double(f.passesReached); }, passes);
    shareOf("passesInterceptedShare", "passes intercepted %", [](const SideFigures& f) { return double(f.passesIntercepted); }, passes);
    perMatch("crosses", "crosses per match", crosses);
    shareOf("crossesReachedShare", "crosses reaching a team-mate %", [](const SideFigures& f) { return double(f.crossesReached); }, crosses);
    perMatch("tacklesWon", "tackles won per match", [](const SideFigures& f) { return double(f.tacklesWon); });
    perMatch("throwIns", "throw-ins per match", [](const SideFigures& f) { return double(f.throwIns); });
    perMatch("corners", "corners per match", [](const SideFigures& f) { return double(f.corners); });
    perMatch("goalKicks", "goal kicks per match", [](const SideFigures& f) { return double(f.goalKicks); });
    perMatch("keeperCatches", "keeper catches per match", [](const SideFigures& f) { return double(f.keeperCatches); });
    const SideValue held = [](const SideFigures& f) { return f.possessionSeconds; };
    const double heldAll = total(-1, held);
    // The whole is the time held by both sides together, not the clock, so the two shares add up
    // to 100 and a combined column would say nothing.
    s.rows.push_back({"possessionShare", "possession %", share(total(kUserSide, held), heldAll),
                      share(total(kComputerSide, held), heldAll), kNone});

    double clock = 0, inPlay = 0, longest = 0, longestMax = 0;
    for (const MatchFigures& m : ms) {
        clock += m.clockSeconds;
        inPlay += m.inPlaySeconds;
        longest += m.longestStoppage;
        longestMax = std::max(longestMax, m.longestStoppage);
    }
    // Pooled like the other shares: all seconds in play over all clock seconds. These last rows
    // describe the match and not a side, so the side columns stay empty.
    s.rows.push_back({"inPlayShare", "ball in play, % of the clock", kNone, kNone, share(inPlay, clock)});
    s.rows.push_back({"longestStoppage", "longest stoppage s, mean", kNone, kNone, longest / n});
    // The worst single match beside the mean above: stoppages of 10 and 30 seconds give a mean of
    // 20 and a maximum of 30.
    s.rows.push_back({"longestStoppageMax", "longest stoppage s, max", kNone, kNone, longestMax});
    return s;
}

std::string tableText(const StatsTable& table) {
    const StatsSummary s = summarize(table);
    std::string out;
    char buf[256];
    auto level = [](int d) { return d == 0 ? "easy" : d == 1 ? "normal" : d == 2 ? "hard" : "?"; };
    // The temporary string behind c_str() lives until the end of this full expression, so it must
    // be built inside the call. The last seed is inclusive: first seed 1 with 10 matches prints
    // 1-10.
    std::snprintf(buf, sizeof buf, "difficulty %d (%s), side %d (the user plays the %s group), %s, %d matches, seeds %llu-%llu\n",
                  s.difficulty, level(s.difficulty), s.userGroup, s.userGroup == 1 ? "right" : "left",
                  table.autopilot ? ("bot style " + table.style).c_str() : "nobody steering", s.matches,
                  (unsigned long long)table.firstSeed, (unsigned long long)(table.firstSeed + s.matches - 1));
    out += buf;
    // An empty table ends with its headline, as there are no rows or percentages to show.
    if (s.matches == 0) return out;
    std::snprintf(buf, sizeof buf, "  user win / draw / loss %%       %5.1f / %5.1f / %5.1f   0-0 in %.1f %%   full time reached %d / %d\n",
                  s.win, s.draw, s.loss, s.nilNil, s.fullTime, s.matches);
    out += buf;
    std::snprintf(buf, sizeof buf, "  %-34s %8s %8s %8s\n", "", "user", "computer", "all");
    out += buf;
    // Both forms are eight characters wide, matching the %8s headings, so a dash keeps the columns
    // aligned.
    auto cell = [](double v) {
        char c[32];
        if (std::isnan(v)) std::snprintf(c, sizeof c, "%8s", "-");
        else std::snprintf(c, sizeof c, "%8.2f", v);
        return std::string(c);
    };
    for (const StatsRow& r : s.rows) {
        std::snprintf(buf, sizeof buf, "  %-34s %s %s %s\n", r.label.c_str(), cell(r.user).c_str(),
                      cell(r.computer).c_str(), cell(r.all).c_str());
        out += buf;
    }
    return out;
}

// The ordered JSON type keeps keys in the order they are inserted here, so moving a line changes
// the output.
nlohmann::ordered_json tableJson(const StatsTable& table) {
    const StatsSummary s = summarize(table);
    nlohmann::ordered_json j;
    j["difficulty"] = s.difficulty;
    j["side"] = s.userGroup;
    j["autopilot"] = table.autopilot;
    j["style"] = table.autopilot ? table.style : "";
    j["matches"] = s.matches;
    j["firstSeed"] = table.firstSeed;
    j["fullTimeReached"] = s.fullTime;
    j["win"] = s.win;
    j["draw"] = s.draw;
    j["loss"] = s.loss;
    j["nilNil"] = s.nilNil;
    // JSON has no NaN, so a value that does not apply is written as null.
    auto number = [](double v) { return std::isnan(v) ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(v); };
    // Created as an object, and the list below as an array, so an empty table writes {} and []
    // instead of null.
    nlohmann::ordered_json rows = nlohmann::ordered_json::object();
    // Row keys must be unique, since a second row with the same key would replace the first here
    // while the text would show both.
    for (const StatsRow& r : s.rows)
        rows[r.key] = {{"user", number(r.user)}, {"computer", number(r.computer)}, {"all", number(r.all)}};
    j["figures"] = std::move(rows);
    nlohmann::ordered_json each = nlohmann::ordered_json::array();
    for (size_t i = 0; i < table.matches.size(); ++i) {
        nlohmann::ordered_json m = toJson(table.matches[i]);
        // The seed is derived from the position: the third match of a table starting at seed 100
        // gets 102.
        m["seed"] = table.firstSeed + i;
        each.push_back(std::move(m));
    }
    j["perMatch"] = std::move(each);
    return j;
}
