#pragma once
// The on-screen match controls: a floating joystick at the lower left and the pass, shoot,
// cross and run buttons at the lower right, driven by any number of pointers at once (fingers,
// the mouse), plus the mapping of the stick onto the game's "Horizontal" and "Vertical" axes
// and the feeding of pf::input() from every input source.
#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <map>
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

// A few held key codes kept in place, in rising order, so merging the input sources each step
// allocates nothing. It holds every code the pad and the keys can press; a code past its room
// is refused (insert returns false).
class KeyCodes {
public:
    static constexpr std::size_t kRoom = 16;
    KeyCodes() = default;
    KeyCodes(std::initializer_list<int> codes) {
        for (int c : codes) insert(c);
    }
    bool insert(int code) {
        int* last = codes_.data() + size_;
        int* at = std::lower_bound(codes_.data(), last, code);
        if (at != last && *at == code) return true;
        if (size_ == kRoom) return false;
        std::move_backward(at, last, last + 1);
        *at = code;
        ++size_;
        return true;
    }
    bool contains(int code) const { return std::binary_search(begin(), end(), code); }
    const int* begin() const { return codes_.data(); }
    const int* end() const { return codes_.data() + size_; }
    std::size_t size() const { return size_; }
    bool operator==(const KeyCodes& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

private:
    std::array<int, kRoom> codes_{};
    std::size_t size_ = 0;
};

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
    KeyCodes heldCodes() const;            // buttons held by a pointer
    bool buttonHeld(int code) const { return heldCodes().contains(code); }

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
    void apply(pf::Input& in, Axes axes, const KeyCodes& held);
    void releaseAll(pf::Input& in);

private:
    Axes last_;
    KeyCodes held_;
};

}  // namespace client
