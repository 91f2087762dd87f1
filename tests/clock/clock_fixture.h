#pragma once
// The match clock with its display, a match manager wired by hand (kept inactive, so its own frame
// loop and watchdog stay out of the way) and the debug log captured, since the half-time and
// full-time calls announce themselves there.
#include <string>
#include <vector>

#include "clock/timer_controller.h"
#include "match/manager.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "platform/world.h"

struct ClockFixture {
    static constexpr double kDt = 0.25;
    pf::World world;
    Manager* man = nullptr;
    TimerController* clock = nullptr;
    pf::UIText* display = nullptr;
    std::vector<std::string> log;

    explicit ClockFixture(int totalTime) {
        pf::GameObject* manObj = world.create("Manager");
        manObj->setActive(false);
        man = manObj->add<Manager>();
        display = world.create("timerText")->add<pf::UIText>();
        display->text = "scene";
        clock = world.create("clock")->add<TimerController>();
        clock->totalTime = totalTime;
        clock->timerText = display;
        clock->_man = man;
        man->_tc = clock;
        world.start();
        pf::log::setSink([this](pf::log::Level, std::string_view t) { log.emplace_back(t); });
    }
    ~ClockFixture() { pf::log::setSink(nullptr); }

    double now() const { return world.time.time; }
    // Runs until game time reaches `t` (seconds since the world started).
    void runTo(double t) {
        while (world.time.time + 1e-9 < t) world.step(kDt);
    }
    int count(const std::string& line) const {
        int n = 0;
        for (auto& l : log) n += l == line;
        return n;
    }
    int halfTimeCalls() const { return count("isHalfTime(1);"); }
    int fullTimeCalls() const { return count("_man.isEndTime(1);"); }
    // Kick-off: the introduction is over and the ball is live.
    void kickOff() {
        man->waiting = false;
        clock->TimeContinue();
    }
};
