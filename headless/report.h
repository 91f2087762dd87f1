#pragma once
// The short report printed at the end of a run: score, goals with their minute, half time and
// full time, and the stops of play by kind.
#include <string>
#include <vector>

struct Manager;

class Report {
public:
    // Called after every frame with the frame's manager (null before a scene is loaded).
    void observe(const Manager* m, double gameSeconds);
    void logLine(const std::string& text, int matchSecond);
    void kick(const std::string& kind);
    // The scene was loaded again (the full-time panel's restart).
    void sceneRestarted() { restarted_ = true; }
    bool fullTimeReached() const { return fullTimeAt_ >= 0; }
    std::string text(int userSide) const;

private:
    struct Goal { int group; int matchSecond; };
    std::vector<Goal> goals_;
    int scoreR_ = 0, scoreL_ = 0;
    int matchSecond_ = 0;
    double halfTimeAt_ = -1, fullTimeAt_ = -1;
    int halfTimeSecond_ = -1, fullTimeSecond_ = -1;
    int throwIns_ = 0, goalLine_ = 0, corners_ = 0, keeperHolds_ = 0;
    bool prevLatchOut_ = false, prevLatchLine_ = false, prevKeeper_ = false;
    double gameSeconds_ = 0;
    bool restarted_ = false;
};
