#pragma once
// The short report printed at the end of a run: score, goals with their minute, half time and
// full time, and the stops of play by kind; one such block per match when the full-time panel
// started further matches.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

struct Manager;

class Report {
public:
    // Called after every frame with the frame's manager (null before a scene is loaded).
    void observe(const Manager* m, double gameSeconds);
    void logLine(std::string_view text, int matchSecond);
    void kick(const std::string& kind);
    // The first match has reached full time.
    bool fullTimeReached() const { return matches_.front().fullTimeAt >= 0; }
    std::string text(int userSide) const;
    // Fields for the trace's summary line: every match's score and whether it reached full
    // time, when there was more than one (one match is described by the summary's own score).
    nlohmann::ordered_json summaryFields() const;

private:
    struct Goal { int group; int matchSecond; };
    struct Match {
        std::vector<Goal> goals;
        int scoreR = 0, scoreL = 0;
        int matchSecond = 0;
        double halfTimeAt = -1, fullTimeAt = -1;
        int halfTimeSecond = -1, fullTimeSecond = -1;
        int throwIns = 0, goalLine = 0, corners = 0, keeperHolds = 0;
        bool prevLatchOut = false, prevLatchLine = false, prevKeeper = false;
    };
    std::string matchText(const Match& m, int userSide) const;
    Match& now() { return matches_.back(); }

    std::vector<Match> matches_ = std::vector<Match>(1);
    double gameSeconds_ = 0;
    bool seenScene_ = false;
};
