#pragma once
// UI controls on a 1280 x 720 virtual canvas (origin top left). The window client draws them and
// turns taps into clicks; headless runs click them through scripted input.
#include <string>

#include "platform/object.h"

namespace pf {

// Which edges of the screen a rectangle keeps its distance to, per axis: -1 the left (top)
// edge, 0 the centre, 1 the right (bottom) edge.
struct UIAnchor {
    int x = 0, y = 0;
    bool operator==(const UIAnchor&) const = default;
};
// Reads an anchor name: "centre", "left", "right", "top", "bottom", "top-left", "top-right",
// "bottom-left", "bottom-right". Returns false for any other text.
bool parseUIAnchor(const std::string& name, UIAnchor* out);

// Screen rectangle of a control or panel, with an optional background colour.
struct UIRect : Component {
    float x = 0, y = 0, w = 100, h = 40;
    std::string anchor;  // an anchor name; empty: the centre
    Vec3 color{0.1f, 0.1f, 0.1f};
    float alpha = 0.0f;  // 0: no background
    int layer = 0;       // higher layers draw on top and take taps first
    static constexpr const char* kTypeName = "UIRect";
    const char* typeName() const override { return kTypeName; }
    bool runsPerFrame() const override { return false; }
    void bind(Binder& b) override;
};

struct UIText : Component {
    std::string text;
    float size = 28.0f;  // canvas pixels
    Vec3 color{1.0f, 1.0f, 1.0f};
    int align = 0;       // -1 left, 0 centre, 1 right
    static constexpr const char* kTypeName = "UIText";
    const char* typeName() const override { return kTypeName; }
    bool runsPerFrame() const override { return false; }
    void bind(Binder& b) override;
};

struct UISlider : Component {
    float value = 1.0f, minValue = 0.0f, maxValue = 1.0f;
    static constexpr const char* kTypeName = "UISlider";
    const char* typeName() const override { return kTypeName; }
    bool runsPerFrame() const override { return false; }
    void bind(Binder& b) override;
    void setValue(float v);  // clamped to the range
};

struct UIImage : Component {
    std::string picture;  // picture name under assets/pictures
    static constexpr const char* kTypeName = "UIImage";
    const char* typeName() const override { return kTypeName; }
    bool runsPerFrame() const override { return false; }
    void bind(Binder& b) override;
};

// A control bound to a public operation, by name, of a component on `target`.
struct UIButton : Component {
    GameObject* target = nullptr;
    std::string method;
    Arg arg;
    std::string label;
    static constexpr const char* kTypeName = "UIButton";
    const char* typeName() const override { return kTypeName; }
    bool runsPerFrame() const override { return false; }
    void bind(Binder& b) override;
    // Runs the bound operation; returns false (and logs an error) when no component has it.
    bool click();
};

// Finds the first component on `obj` whose method table has `name`.
Component* findMethodOwner(GameObject* obj, std::string_view name);

}  // namespace pf
