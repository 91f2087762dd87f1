#pragma once
// A match manager and the menu's parts beside it, wired by hand to the panels, sounds and marks
// that the menu controls use.
// Only the controls under test run: the manager's own set-up and frame loop stay out.
#include <string>
#include <vector>

#include "audio/seda.h"
#include "clock/timer_controller.h"
#include "match/manager.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "ui/match_menu.h"
#include "ui/menu_links.h"
#include "ui/slideshow.h"
#include "support/world_builder.h"

struct MenuScene {
    pf::World w;
    support::WorldBuilder build{w};
    pf::AudioClip sound;  // long enough to keep playing through a test
    Manager* man = build.addManager("manager", support::ManagerRole::Quiet);
    // The menu's parts beside the manager, as the scene puts them; their own set-up stays out.
    MatchMenu* menu = build.addQuiet<MatchMenu>(man->gameObject);
    Slideshow* show = man->gameObject->add<Slideshow>();
    MenuLinks* links = man->gameObject->add<MenuLinks>();
    seda* sed = w.create("seda")->add<seda>();
    TimerController* tc = build.addQuiet<TimerController>(w.create("clock"));
    pf::UISlider* slider = w.create("slider")->add<pf::UISlider>();
    pf::UIImage* img = w.create("img")->add<pf::UIImage>();
    std::vector<std::string> opened;  // addresses handed to the system

    MenuScene() {
        pf::setPrefs(pf::Prefs());
        sound.duration = 60.0f;
        build.addSlots(man, true);
        build.addSounds(man, &sound);
        sed->snd_st = w.create("crowd")->add<pf::AudioSource>();
        man->_sed = sed;
        man->_tc = tc;
        menu->slider_audio_stadium = slider;
        show->img = img;
        pf::app::Services services;
        services.openURL = [this](const std::string& a) { opened.push_back(a); };
        services.identifier = "ir.test.football";
        pf::app::setServices(services);
        w.start();
    }
    ~MenuScene() { pf::app::setServices({}); }

    pf::Transform* place(const std::string& name, pf::Vec3 p) { return build.addPoint(name, p); }
    uint64_t clicks() const { return man->aud[audSlot::Click]->generation; }
    bool shown(int slot) const { return man->obj[slot]->activeSelf(); }
    void run(double seconds, double dt = 0.1) { build.runUntil(w.time.time + seconds, dt); }
};
