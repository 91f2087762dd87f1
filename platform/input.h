#pragma once
// The touch-controls layer as the game reads it: raw axes and key codes, fed once a frame by the
// window client, a scripted input file or the autopilot.
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace pf {

struct Input {
    std::map<std::string, float, std::less<>> axes;
    std::set<int> held, down, up;

    float axisRaw(std::string_view name) const;
    bool key(int code) const { return held.count(code) > 0; }
    bool keyDown(int code) const { return down.count(code) > 0; }
    bool keyUp(int code) const { return up.count(code) > 0; }

    // Feeding, before the frame runs.
    void setAxis(std::string_view name, float value);
    void press(int code);
    void release(int code);
    // After the frame: pressed and released lists start empty again.
    void endFrame();
};

Input& input();

}  // namespace pf
