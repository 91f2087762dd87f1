#pragma once
// The match clock: counts match seconds and delivers half time and full time when the ball is live.
#include "platform/object.h"
#include "platform/ui.h"

struct Manager;

struct TimerController : pf::Component {
    static constexpr const char* kTypeName = "TimerController";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;
    const pf::MethodTable* methods() const override;

    int totalTime = 10;  // match length in seconds of game time; the menu sets 360, 600 or 960
    int halfTime = 5;  // second at which half time is due; totalTime / 2 when the clock starts
    int currentTime = 0;  // elapsed match seconds
    bool isPaused = true;  // the clock shows the time but does not count
    bool isHalf = false;  // half time has been reached
    bool isEnd = false;  // full time has been reached
    pf::UIText* timerText = nullptr;  // the clock display
    Manager* _man = nullptr;  // the match manager, which stops play at half time and full time
    bool once_end = false;  // the pending half-time or full-time call has been delivered

    void set_time();
    void TimeContinue();
    pf::Routine timer();
    pf::Routine Help_timer(int var);
};

// Half time or full time has been called and the clock has not been set going again.
bool breakUnderWay(const TimerController* tc);
