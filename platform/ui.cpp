/*
 * Ties the UI controls' members to named fields and carries a button press to its operation. The
 * bind methods hand members to a Binder by name; a click searches the target's components in
 * order, then calls the first match with the stored argument.
 */
#include "platform/ui.h"

#include <algorithm>
#include <map>

#include "platform/log.h"
#include "platform/scene.h"

namespace pf {

void UIRect::bind(Binder& b) {
    b.field("x", x);
    b.field("y", y);
    b.field("w", w);
    b.field("h", h);
    b.field("color", color);
    b.field("alpha", alpha);
    b.field("layer", layer);
    b.field("anchor", anchor);
}

bool parseUIAnchor(const std::string& name, UIAnchor* out) {
    static const std::map<std::string, UIAnchor> kAnchors = {
        {"centre", {0, 0}},     {"left", {-1, 0}},        {"right", {1, 0}},
        {"top", {0, -1}},       {"bottom", {0, 1}},       {"top-left", {-1, -1}},
        {"top-right", {1, -1}}, {"bottom-left", {-1, 1}}, {"bottom-right", {1, 1}},
    };
    auto it = kAnchors.find(name);
    // An unlisted name returns before *out is written, so the caller's value survives; the match
    // is exact, case included.
    if (it == kAnchors.end()) return false;
    *out = it->second;
    return true;
}

void UIText::bind(Binder& b) {
    b.field("text", text);
    b.field("size", size);
    b.field("color", color);
    b.field("align", align);
}

void UISlider::bind(Binder& b) {
    b.field("value", value);
    b.field("minValue", minValue);
    b.field("maxValue", maxValue);
}

// Requires minValue <= maxValue, as std::clamp does; with the range 0 to 1, 1.5 is stored as 1.
void UISlider::setValue(float v) { value = std::clamp(v, minValue, maxValue); }

void UIImage::bind(Binder& b) { b.field("picture", picture); }

void UIButton::bind(Binder& b) {
    b.object("target", target);
    b.field("method", method);
    b.field("arg", arg);
    b.field("label", label);
}

Component* findMethodOwner(GameObject* obj, std::string_view name) {
    if (!obj) return nullptr;
    for (auto& c : obj->components) {
        // A component without a method table is passed over.
        const MethodTable* t = c->methods();
        if (t && t->find(name)) return c.get();
    }
    return nullptr;
}

bool UIButton::click() {
    // Looked up anew on each click; a null target also gives no owner and ends in the error below.
    Component* owner = findMethodOwner(target, method);
    if (!owner) {
        log::error("button " + (gameObject ? gameObject->name : std::string("?")) +
                   " is bound to unknown operation \"" + method + "\"");
        return false;
    }
    return owner->call(method, arg);
}

}  // namespace pf
