#pragma once
// Where each pointer (the mouse or a finger, by id) went down, shared by the window and the
// page: the on-screen joystick and buttons, a UI control of the scene (a button clicks when the
// pointer leaves it where it went down; a slider follows the pointer), or nothing.
#include <cstdint>
#include <map>

#include <glm/vec2.hpp>

#include "client/canvas.h"
#include "client/touch_controls.h"
#include "platform/object.h"
#include "platform/world.h"

namespace client {

class PointerRouter {
public:
    PointerRouter(const Canvas& canvas, TouchControls& touch) : canvas_(canvas), touch_(touch) {}

    // A pointer down at canvas point `p`; `showing`: the match controls are up. Returns whether
    // something took it.
    bool down(long id, glm::vec2 p, bool showing, const pf::World* world);
    void move(long id, glm::vec2 p, const pf::World* world);
    // The pointer's release at `p`: the control it clicks, or null.
    pf::GameObject* up(long id, glm::vec2 p, const pf::World* world);
    // The match controls went away: the joystick and buttons let go of their pointers.
    void releaseTouchControls();
    // Called before each pointer event and frame with the world shown now: when it is another
    // one, or the same scene loaded again, every pointer is let go and true is returned, so the
    // caller drops what it remembered of the old world too.
    bool worldChanged(const pf::World* world);
    // The UI control a pointer holds down now, to draw it pressed; null for none.
    const pf::GameObject* pressed() const;
    // Controls under this object are out of reach (the view hides them for now); null for none.
    const pf::GameObject* hidden = nullptr;

private:
    struct Held {
        pf::GameObject* object = nullptr;
        bool slider = false;
        bool touchControls = false;
    };
    const Canvas& canvas_;
    TouchControls& touch_;
    std::map<long, Held> held_;
    const pf::World* world_ = nullptr;
    uint64_t worldFrame_ = 0;
};

}  // namespace client
