#include "platform/ui.h"

#include <algorithm>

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
        const MethodTable* t = c->methods();
        if (t && t->find(name)) return c.get();
    }
    return nullptr;
}

bool UIButton::click() {
    Component* owner = findMethodOwner(target, method);
    if (!owner) {
        log::error("button " + (gameObject ? gameObject->name : std::string("?")) +
                   " is bound to unknown operation \"" + method + "\"");
        return false;
    }
    return owner->call(method, arg);
}

}  // namespace pf
