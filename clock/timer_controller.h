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

    int totalTime = 10;
    int halfTime = 5;
    int currentTime = 0;
    bool isPaused = true;
    bool isHalf = false;
    bool isEnd = false;
    pf::UIText* timerText = nullptr;
    Manager* _man = nullptr;
    bool once_end = false;

    void set_time();
    void TimeContinue();
    pf::Routine timer();
    pf::Routine Help_timer(int var);
};

// Half time or full time has been called and the clock has not been set going again.
bool breakUnderWay(const TimerController* tc);
