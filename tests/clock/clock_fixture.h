#pragma once
// The match clock with its display, a match manager wired by hand (kept inactive, so its own frame
// loop and watchdog stay out of the way) and the debug log captured, since the half-time and
// full-time calls announce themselves there.
#include <string>
#include <vector>

#include "clock/timer_controller.h"
#include "match/manager.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "support/log_capture.h"
#include "support/world_builder.h"

struct ClockFixture {
    static constexpr double kDt = 0.25;
    pf::World world;
    support::WorldBuilder build{world};
    support::LogCapture log;
    Manager* man = nullptr;
    TimerController* clock = nullptr;
    pf::UIText* display = nullptr;

    explicit ClockFixture(int totalTime) {
        man = build.addManager("Manager", support::ManagerRole::Held);
        display = world.create("timerText")->add<pf::UIText>();
        display->text = "scene";
        clock = world.create("clock")->add<TimerController>();
        clock->totalTime = totalTime;
        clock->timerText = display;
        clock->_man = man;
        man->_tc = clock;
        world.start();
    }

    double now() const { return world.time.time; }
    // Runs until game time reaches `t` (seconds since the world started).
    void runTo(double t) { build.runUntil(t, kDt); }
    int count(const std::string& line) const { return log.count(line); }
    int halfTimeCalls() const { return count("isHalfTime(1);"); }
    int fullTimeCalls() const { return count("_man.isEndTime(1);"); }
    // Kick-off: the introduction is over and the ball is live.
    void kickOff() {
        man->waiting = false;
        clock->TimeContinue();
    }
};
