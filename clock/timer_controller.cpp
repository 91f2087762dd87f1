// The match clock: counts match seconds while play runs and calls half time and full time once
// the ball is live.
#include "clock/timer_controller.h"

#include <string>

#include "match/manager.h"
#include "players/player.h"
#include "platform/log.h"
#include "platform/world.h"

namespace {

constexpr double kClockStep = 1.0;
constexpr double kWhistleRecheck = 5.0;
// The longest stoppage a half-time or full-time call waits out. Every ordinary stoppage (goal
// sequence 19.7 s, goal kick 8.2 s, corner, throw-in) ends well before; a stoppage that never
// ends must not keep the match from its end.
constexpr double kLongestDeferral = 60.0;

constexpr int kHalfTimeCall = 1;
constexpr int kFullTimeCall = 2;

// The ball is in open play: no stoppage, no goal sequence (its last steps run with `waiting`
// clear) and no goalkeeper holding the ball.
bool ballIsLive(const Manager& man) { return !man.waiting && !man.gollerTakeBall && !man.isGool; }

// A goal sequence or a set piece under way: even an overdue call waits for its end, or the break
// would begin behind a celebration, a throw-in, a corner or a goal kick that then plays on.
bool restartUnderWay(const Manager& man) {
    if (man.isGool || man.gollerTakeBall || man.isOut || man.isKorner || man.isOutsideR || man.isOutsideL)
        return true;
    for (const auto* group : {&man.agentsRG, &man.agentsLG})
        for (pf::NavAgent* a : *group)
            if (const player* p = playerOf(a); p && (p->isOuting || p->isKornering)) return true;
    return false;
}

}  // namespace

void TimerController::set_time() {
    halfTime = totalTime / 2;
    startRoutine(timer());
}

void TimerController::TimeContinue() { isPaused = false; }

bool breakUnderWay(const TimerController* tc) {
    return tc && tc->isPaused && tc->once_end && (tc->isHalf || tc->isEnd);
}

pf::Routine TimerController::timer() {
    co_await pf::WaitSeconds{kClockStep};
    if (!isPaused) currentTime += 1;
    if (timerText) timerText->text = std::to_string(currentTime) + " / " + std::to_string(totalTime);
    // The marks are met as the count passes them (with the usual lengths, exactly once each);
    // half time only before full time, so a match too short for a break just ends.
    if (currentTime >= halfTime && !isHalf && currentTime < totalTime) {
        isPaused = true;
        isHalf = true;
        once_end = false;
        startRoutine(Help_timer(kHalfTimeCall));
    }
    if (currentTime >= totalTime && !isEnd) {
        isPaused = true;
        isEnd = true;
        once_end = false;
        startRoutine(Help_timer(kFullTimeCall));
    }
    restartRoutine(&TimerController::timer);
}

pf::Routine TimerController::Help_timer(int var) {
    if (var != kHalfTimeCall && var != kFullTimeCall) co_return;
    double deferred = 0.0;
    for (;;) {
        if (once_end || !_man) co_return;
        // Full time supersedes a half-time call still waiting for the ball.
        if (var == kHalfTimeCall && isEnd) co_return;
        if (ballIsLive(*_man) || (deferred >= kLongestDeferral && !restartUnderWay(*_man))) break;
        co_await pf::WaitSeconds{kWhistleRecheck};
        deferred += kWhistleRecheck;
    }
    once_end = true;
    if (var == kFullTimeCall) {
        _man->isEndTime(1);
        pf::log::info("_man.isEndTime(1);");
    } else {
        _man->isHalfTime(1);
        pf::log::info("isHalfTime(1);");
    }
}
