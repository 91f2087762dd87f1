#include "platform/input.h"

namespace pf {

Input& input() {
    static Input in;
    return in;
}

float Input::axisRaw(std::string_view name) const {
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
}

void Input::setAxis(std::string_view name, float value) {
    if (value > 1.0f) value = 1.0f;
    if (value < -1.0f) value = -1.0f;
    // Found by the view: a name already set (every frame's case) makes no string.
    if (auto it = axes.find(name); it != axes.end()) it->second = value;
    else axes.emplace(std::string(name), value);
}

void Input::press(int code) {
    if (held.insert(code).second) down.insert(code);
}

void Input::release(int code) {
    if (held.erase(code)) up.insert(code);
}

void Input::endFrame() {
    down.clear();
    up.clear();
}

}  // namespace pf
