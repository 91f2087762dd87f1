#pragma once
// The on-screen match controls: a floating joystick at the lower left and the pass, shoot,
// cross and run buttons at the lower right, driven by any number of pointers at once (fingers,
// the mouse), plus the mapping of the stick onto the game's "Horizontal" and "Vertical" axes
// and the feeding of pf::input() from every input source.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "client/canvas.h"
#include "platform/input.h"
#include "platform/math.h"

namespace client {

// Stick deflection of a finger at `point` on a stick centred at `centre` (canvas points, y
// down). The result has x to the right and y upwards, and lies within the unit circle: the
// exact centre gives zero and every other point gives a non-zero deflection.
glm::vec2 stickValue(glm::vec2 centre, glm::vec2 point, float radius);

struct Axes {
    float horizontal = 0.0f;
    float vertical = 0.0f;
    bool operator==(const Axes&) const = default;
};

// The game steers along (Vertical, 0, Horizontal) in world space. Pushing the stick moves the
// footballer the same way on screen: right along the camera's right, up along the camera's
// forward laid flat on the pitch. The stick's length is kept.
Axes axesForCamera(glm::vec2 stick, pf::Vec3 cameraRight, pf::Vec3 cameraForward);

struct PadButton {
    int code;            // key code reported to the game
    std::string label;
    glm::vec2 centre;    // canvas points
    float radius;
};

class TouchControls {
public:
    TouchControls();
    // Places the stick at the canvas's lower left edge and the buttons at its lower right; a
    // held stick or button keeps its pointer.
    void layout(const Canvas& canvas);

    // Pointers in canvas points. Returns whether the pointer was taken by a control.
    bool pointerDown(long id, glm::vec2 point);
    void pointerMove(long id, glm::vec2 point);
    void pointerUp(long id);
    void releaseAll();

    // Taken by a button or the stick zone (for routing a new pointer).
    bool hitsButton(glm::vec2 point) const;
    bool inStickZone(glm::vec2 point) const;

    glm::vec2 stick() const;               // the touch stick's value (zero when not held)
    std::set<int> heldCodes() const;       // buttons held by a pointer
    bool buttonHeld(int code) const { return heldCodes().count(code) > 0; }

    // For drawing.
    bool stickActive() const { return stickHeld_; }
    glm::vec2 stickCentre() const { return stickHeld_ ? centre_ : rest_; }
    glm::vec2 stickKnob() const;
    float stickRadius() const { return radius_; }
    const std::vector<PadButton>& buttons() const { return buttons_; }

    static constexpr long kMouse = -2;  // the mouse as a pointer id

private:
    // Design places (1280 x 720): the stick anchored to the lower left, the buttons to the lower right.
    static constexpr glm::vec2 kStickRest{170.0f, 560.0f};
    static constexpr glm::vec2 kZoneMin{0.0f, 250.0f}, kZoneMax{600.0f, 720.0f};
    std::vector<PadButton> designButtons_;
    glm::vec2 rest_ = kStickRest;
    float radius_ = 100.0f;
    glm::vec2 zoneMin_ = kZoneMin, zoneMax_ = kZoneMax;
    std::vector<PadButton> buttons_;
    bool stickHeld_ = false;
    long stickPointer_ = -1;
    glm::vec2 centre_{0.0f}, finger_{0.0f};
    std::map<long, int> buttonPointers_;  // pointer id -> key code
};

// Remembers what was last written to pf::input(), so every source can be merged into it
// without overwriting values that scripted input or the autopilot put there: an axis is written
// only when the merged value changes, a key is pressed when some source starts holding it and
// released when the last one lets go.
class InputFeed {
public:
    void apply(pf::Input& in, Axes axes, const std::set<int>& held);
    void releaseAll(pf::Input& in);

private:
    Axes last_;
    std::set<int> held_;
};

}  // namespace client
