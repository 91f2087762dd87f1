/*
 * Turns pointers into a stick value and held key codes, and those into changes on the game's
 * input. layout() places the controls; pointerDown() assigns a pointer to a button or the stick,
 * and later moves and releases find it by id. stick() and heldCodes() derive their results from
 * that state on demand, while InputFeed::apply() writes only what differs from its previous call.
 */
#include "client/touch_controls.h"

#include <cmath>

namespace client {

glm::vec2 stickValue(glm::vec2 centre, glm::vec2 point, float radius) {
    glm::vec2 d = (point - centre) / (radius > 0.0f ? radius : 1.0f);
    d.y = -d.y;  // canvas y grows downwards, the stick's up is positive
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Longer pulls keep their direction: 150 points right on a radius of 100 gives 1.5, cut to 1.
    if (len > 1.0f) d /= len;
    return d;
}

Axes axesForCamera(glm::vec2 stick, pf::Vec3 cameraRight, pf::Vec3 cameraForward) {
    // Directions on the pitch plane; a camera looking straight down uses its up as "forward".
    pf::Vec3 right = pf::normalizedOrZero({cameraRight.x, 0.0f, cameraRight.z});
    pf::Vec3 ahead = pf::normalizedOrZero({cameraForward.x, 0.0f, cameraForward.z});
    if (right == pf::Vec3(0.0f)) right = {0.0f, 0.0f, 1.0f};
    if (ahead == pf::Vec3(0.0f)) ahead = glm::cross(right, pf::kWorldUp);
    pf::Vec3 dir = right * stick.x + ahead * stick.y;
    // With the camera's right along +z, a stick of (1, 0) gives dir (0, 0, 1): horizontal 1,
    // vertical 0.
    return {dir.z, dir.x};
}

TouchControls::TouchControls() {
    designButtons_ = {
        {110, "SHOOT", {1170.0f, 615.0f}, 68.0f},
        {32, "PASS", {1020.0f, 650.0f}, 56.0f},
        {109, "CROSS", {1200.0f, 490.0f}, 48.0f},
        {108, "RUN", {1055.0f, 520.0f}, 48.0f},
    };
    buttons_ = designButtons_;
}

void TouchControls::layout(const Canvas& canvas) {
    const Anchor lowerLeft{-1, 1}, lowerRight{1, 1};
    rest_ = placePoint(kStickRest, lowerLeft, canvas);
    zoneMin_ = placePoint(kZoneMin, lowerLeft, canvas);
    zoneMax_ = placePoint(kZoneMax, lowerLeft, canvas);
    // Starting from the design places keeps repeated layouts from adding up their offsets.
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i].centre = placePoint(designButtons_[i].centre, lowerRight, canvas);
}

bool TouchControls::hitsButton(glm::vec2 p) const {
    for (auto& b : buttons_) {
        glm::vec2 d = p - b.centre;
        // The 1.1 scales the squared radius, so the reach grows by about 5%: 68 becomes roughly
        // 71. pointerDown() repeats this test, so the two must change together.
        if (d.x * d.x + d.y * d.y <= b.radius * b.radius * 1.1f) return true;
    }
    return false;
}

bool TouchControls::inStickZone(glm::vec2 p) const {
    return p.x >= zoneMin_.x && p.y >= zoneMin_.y && p.x <= zoneMax_.x && p.y <= zoneMax_.y;
}

bool TouchControls::pointerDown(long id, glm::vec2 p) {
    for (auto& b : buttons_) {
        glm::vec2 d = p - b.centre;
        if (d.x * d.x + d.y * d.y <= b.radius * b.radius * 1.1f) {
            buttonPointers_[id] = b.code;
            return true;
        }
    }
    // While one pointer holds the stick, a second one in the zone is refused.
    if (!stickHeld_ && inStickZone(p)) {
        // A touch on the resting stick grabs it there; elsewhere in the zone the stick comes
        // to the finger, so the thumb never has to find it.
        glm::vec2 d = p - rest_;
        centre_ = (d.x * d.x + d.y * d.y <= radius_ * radius_) ? rest_ : p;
        finger_ = p;
        stickHeld_ = true;
        stickPointer_ = id;
        return true;
    }
    return false;
}

void TouchControls::pointerMove(long id, glm::vec2 p) {
    if (stickHeld_ && id == stickPointer_) finger_ = p;
}

void TouchControls::pointerUp(long id) {
    buttonPointers_.erase(id);
    if (stickHeld_ && id == stickPointer_) {
        stickHeld_ = false;
        stickPointer_ = -1;
    }
}

void TouchControls::releaseAll() {
    buttonPointers_.clear();
    stickHeld_ = false;
    stickPointer_ = -1;
}

glm::vec2 TouchControls::stick() const {
    return stickHeld_ ? stickValue(centre_, finger_, radius_) : glm::vec2(0.0f);
}

glm::vec2 TouchControls::stickKnob() const {
    glm::vec2 v = stick();
    return stickCentre() + glm::vec2(v.x, -v.y) * radius_;
}

KeyCodes TouchControls::heldCodes() const {
    KeyCodes out;
    // Two fingers on one button give its code once, and it stays held until both lift.
    for (auto& [id, code] : buttonPointers_) out.insert(code);
    return out;
}

void InputFeed::apply(pf::Input& in, Axes axes, const KeyCodes& held) {
    if (!(axes == last_)) {
        in.setAxis("Horizontal", axes.horizontal);
        in.setAxis("Vertical", axes.vertical);
        last_ = axes;
    }
    // Both loops compare against the previous set, so held_ may be replaced only after them.
    for (int code : held)
        if (!held_.contains(code)) in.press(code);
    for (int code : held_)
        if (!held.contains(code)) in.release(code);
    held_ = held;
}

void InputFeed::releaseAll(pf::Input& in) { apply(in, Axes{}, {}); }

}  // namespace client
