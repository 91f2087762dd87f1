#include "runner/report.h"

#include <cstdio>

#include "ball/ball.h"
#include "clock/timer_controller.h"
#include "match/manager.h"

void Report::observe(const Manager* m, double gameSeconds) {
    // Game time only runs forwards within a scene: a step back is the scene loaded again, which
    // is the next match.
    if (m && seenScene_ && gameSeconds < gameSeconds_) matches_.emplace_back();
    seenScene_ = seenScene_ || m;
    gameSeconds_ = gameSeconds;
    if (!m) return;
    Match& x = now();
    if (m->_tc) x.matchSecond = m->_tc->currentTime;
    // A fresh scene starts at 0 - 0: goals are only counted upwards.
    if (m->Count_GoolR > x.scoreR) x.goals.push_back({1, x.matchSecond});
    if (m->Count_GoolL > x.scoreL) x.goals.push_back({0, x.matchSecond});
    x.scoreR = m->Count_GoolR;
    x.scoreL = m->Count_GoolL;
    // The restart flags are often set and taken within one frame; the ball's exit latches stay
    // up until the restart is over, so their rises count the stops.
    if (const ball* b = m->_ball) {
        if (b->once_ob && !x.prevLatchOut) ++x.throwIns;
        if (b->once_kb && !x.prevLatchLine) ++x.goalLine;
        x.prevLatchOut = b->once_ob;
        x.prevLatchLine = b->once_kb;
    }
    if (m->gollerTakeBall && !x.prevKeeper) ++x.keeperHolds;
    x.prevKeeper = m->gollerTakeBall;
}

void Report::kick(const std::string& kind) {
    if (kind == "korner_void") ++now().corners;
}

void Report::logLine(std::string_view text, int matchSecond) {
    Match& x = now();
    // The clock logs its calls in the step that reached the mark, before the frame ends.
    if (matchSecond >= 0) x.matchSecond = matchSecond;
    if (text == "isHalfTime(1);" && x.halfTimeAt < 0) {
        x.halfTimeAt = gameSeconds_;
        x.halfTimeSecond = x.matchSecond;
    }
    if (text == "_man.isEndTime(1);" && x.fullTimeAt < 0) {
        x.fullTimeAt = gameSeconds_;
        x.fullTimeSecond = x.matchSecond;
    }
}

std::string Report::matchText(const Match& m, int userSide) const {
    auto name = [&](int group) {
        std::string g = group == 1 ? "Right group" : "Left group";
        return g + (group == userSide ? " (you)" : "");
    };
    std::string out;
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s: %s %d - %d %s\n", m.fullTimeAt >= 0 ? "Full time" : "Score",
                  name(0).c_str(), m.scoreL, m.scoreR, name(1).c_str());
    out += buf;
    out += "Goals:";
    if (m.goals.empty()) out += " none";
    for (size_t i = 0; i < m.goals.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s %d' %s", i ? "," : "", m.goals[i].matchSecond / 60 + 1,
                      m.goals[i].group == 1 ? "right" : "left");
        out += buf;
    }
    out += "\n";
    if (m.halfTimeAt >= 0) {
        std::snprintf(buf, sizeof buf, "Half time at match second %d (game time %.1f s)\n", m.halfTimeSecond, m.halfTimeAt);
        out += buf;
    }
    if (m.fullTimeAt >= 0) {
        std::snprintf(buf, sizeof buf, "Full time at match second %d (game time %.1f s)\n", m.fullTimeSecond, m.fullTimeAt);
        out += buf;
    }
    // A goal-line exit ends in a corner or a goal kick; a goal kick is also a keeper's hold.
    const int goalKicks = m.goalLine > m.corners ? m.goalLine - m.corners : 0;
    const int catches = m.keeperHolds > goalKicks ? m.keeperHolds - goalKicks : 0;
    std::snprintf(buf, sizeof buf,
                  "Stops: %d throw-ins, %d goal-line exits (%d corners, %d goal kicks), %d keeper catches, %zu goals\n",
                  m.throwIns, m.goalLine, m.corners, goalKicks, catches, m.goals.size());
    out += buf;
    return out;
}

std::string Report::text(int userSide) const {
    if (matches_.size() == 1) return matchText(matches_[0], userSide);
    std::string out;
    for (size_t i = 0; i < matches_.size(); ++i) {
        out += "Match " + std::to_string(i + 1) + " of " + std::to_string(matches_.size()) + "\n";
        out += matchText(matches_[i], userSide);
    }
    return out;
}

nlohmann::ordered_json Report::summaryFields() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    if (matches_.size() < 2) return j;
    j["matches"] = nlohmann::ordered_json::array();
    for (const Match& m : matches_)
        j["matches"].push_back({{"score", {{"right", m.scoreR}, {"left", m.scoreL}}},
                                {"full_time", m.fullTimeAt >= 0}});
    return j;
}
