#include "headless/report.h"

#include <cstdio>

#include "ball/ball.h"
#include "clock/timer_controller.h"
#include "match/manager.h"

void Report::observe(const Manager* m, double gameSeconds) {
    if (!m) {
        gameSeconds_ = gameSeconds;
        return;
    }
    // A restarted scene is a new match from its kick-off on; until then the report keeps the
    // match that was played, not the fresh scene's 0 - 0.
    if (restarted_) {
        if (!m->isStopIntro) return;
        *this = Report{};
    }
    gameSeconds_ = gameSeconds;
    if (m->_tc) matchSecond_ = m->_tc->currentTime;
    // A fresh scene starts at 0 - 0: goals are only counted upwards.
    if (m->Count_GoolR > scoreR_) goals_.push_back({1, matchSecond_});
    if (m->Count_GoolL > scoreL_) goals_.push_back({0, matchSecond_});
    scoreR_ = m->Count_GoolR;
    scoreL_ = m->Count_GoolL;
    // The restart flags are often set and taken within one frame; the ball's exit latches stay
    // up until the restart is over, so their rises count the stops.
    if (const ball* b = m->_ball) {
        if (b->once_ob && !prevLatchOut_) ++throwIns_;
        if (b->once_kb && !prevLatchLine_) ++goalLine_;
        prevLatchOut_ = b->once_ob;
        prevLatchLine_ = b->once_kb;
    }
    if (m->gollerTakeBall && !prevKeeper_) ++keeperHolds_;
    prevKeeper_ = m->gollerTakeBall;
}

void Report::kick(const std::string& kind) {
    if (kind == "korner_void") ++corners_;
}

void Report::logLine(const std::string& text, int matchSecond) {
    // The clock logs its calls in the step that reached the mark, before the frame ends.
    if (matchSecond >= 0) matchSecond_ = matchSecond;
    if (text == "isHalfTime(1);" && halfTimeAt_ < 0) {
        halfTimeAt_ = gameSeconds_;
        halfTimeSecond_ = matchSecond_;
    }
    if (text == "_man.isEndTime(1);" && fullTimeAt_ < 0) {
        fullTimeAt_ = gameSeconds_;
        fullTimeSecond_ = matchSecond_;
    }
}

std::string Report::text(int userSide) const {
    auto name = [&](int group) {
        std::string g = group == 1 ? "Right group" : "Left group";
        return g + (group == userSide ? " (you)" : "");
    };
    std::string out;
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s: %s %d - %d %s\n", fullTimeAt_ >= 0 ? "Full time" : "Score",
                  name(0).c_str(), scoreL_, scoreR_, name(1).c_str());
    out += buf;
    out += "Goals:";
    if (goals_.empty()) out += " none";
    for (size_t i = 0; i < goals_.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s %d' %s", i ? "," : "", goals_[i].matchSecond / 60 + 1,
                      goals_[i].group == 1 ? "right" : "left");
        out += buf;
    }
    out += "\n";
    if (halfTimeAt_ >= 0) {
        std::snprintf(buf, sizeof buf, "Half time at match second %d (game time %.1f s)\n", halfTimeSecond_, halfTimeAt_);
        out += buf;
    }
    if (fullTimeAt_ >= 0) {
        std::snprintf(buf, sizeof buf, "Full time at match second %d (game time %.1f s)\n", fullTimeSecond_, fullTimeAt_);
        out += buf;
    }
    // A goal-line exit ends in a corner or a goal kick; a goal kick is also a keeper's hold.
    const int goalKicks = goalLine_ > corners_ ? goalLine_ - corners_ : 0;
    const int catches = keeperHolds_ > goalKicks ? keeperHolds_ - goalKicks : 0;
    std::snprintf(buf, sizeof buf,
                  "Stops: %d throw-ins, %d goal-line exits (%d corners, %d goal kicks), %d keeper catches, %zu goals\n",
                  throwIns_, goalLine_, corners_, goalKicks, catches, goals_.size());
    out += buf;
    return out;
}
