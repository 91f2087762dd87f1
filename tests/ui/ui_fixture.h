#pragma once
// A match manager wired by hand to the panels, sounds and marks that the menu controls use.
// Only the controls under test run: the manager's own set-up and frame loop stay out.
#include <memory>
#include <string>
#include <vector>

#include "audio/seda.h"
#include "clock/timer_controller.h"
#include "match/manager.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/world.h"

struct MenuScene {
    pf::World w;
    pf::AudioClip sound;  // long enough to keep playing through a test
    Manager* man = w.create("manager")->add<Manager>();
    seda* sed = w.create("seda")->add<seda>();
    TimerController* tc = w.create("clock")->add<TimerController>();
    pf::UISlider* slider = w.create("slider")->add<pf::UISlider>();
    pf::UIImage* img = w.create("img")->add<pf::UIImage>();
    std::vector<std::string> opened;  // addresses handed to the system

    MenuScene() {
        pf::setPrefs(pf::Prefs());
        sound.duration = 60.0f;
        man->awoken = true;
        man->enabled = false;
        tc->awoken = true;
        tc->enabled = false;
        for (int i = 0; i < objSlot::Count; ++i) man->obj.push_back(w.create("obj" + std::to_string(i)));
        for (int i = 0; i < audSlot::Count; ++i) {
            auto* src = w.create("aud" + std::to_string(i))->add<pf::AudioSource>();
            src->clip = &sound;
            man->aud.push_back(src);
        }
        sed->snd_st = w.create("crowd")->add<pf::AudioSource>();
        man->_sed = sed;
        man->_tc = tc;
        man->slider_audio_stadium = slider;
        man->img = img;
        pf::app::Services services;
        services.openURL = [this](const std::string& a) { opened.push_back(a); };
        services.identifier = "ir.test.football";
        pf::app::setServices(services);
        w.start();
    }
    ~MenuScene() { pf::app::setServices({}); }

    pf::Transform* place(const std::string& name, pf::Vec3 p) {
        pf::GameObject* o = w.create(name);
        o->transform.setPosition(p);
        return &o->transform;
    }
    uint64_t clicks() const { return man->aud[audSlot::Click]->generation; }
    bool shown(int slot) const { return man->obj[slot]->activeSelf(); }
    void run(double seconds, double dt = 0.1) {
        double end = w.time.time + seconds;
        while (w.time.time < end - 1e-9) w.step(dt);
    }
};
