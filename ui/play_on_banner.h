#pragma once
// The "PLAY ON!" flash: the goal sequence puts it up as the footballers walk back, but its
// banner shows only once play has actually resumed (the goal sequence over and the match no
// longer held), stays `showFor` seconds of game time and then takes the flash down.
#include "platform/object.h"

struct Manager;

struct PlayOnBanner : pf::Component {
    pf::GameObject* banner = nullptr;  // scene: the child drawn as the banner
    float showFor = 1.5f;              // scene: seconds the banner stays up
    Manager* _man = nullptr;           // scene: the match manager

    static constexpr const char* kTypeName = "PlayOnBanner";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;
    void awake() override { arm(); }
    void onEnable() override { arm(); }
    void lateUpdate() override;  // after the routines, so it sees play resume in the same frame

private:
    void arm();
    double shownAt_ = -1.0;  // game time the banner went up; negative while it waits
};
