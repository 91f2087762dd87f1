/*
 * Remembers in held_ what each pointer took when it went down, and lets move and up act on that
 * alone. A press is offered to the on-screen buttons, then the scene's controls, then the rest of
 * the touch controls. held_ keeps bare object pointers, so worldChanged has to run before the
 * other calls to clear them when the world is replaced.
 */
#include "client/pointer_router.h"

#include "client/ui_scene.h"
#include "platform/ui.h"

namespace client {

bool PointerRouter::down(long id, glm::vec2 p, bool showing, const pf::World* world) {
    if (showing && touch_.hitsButton(p) && touch_.pointerDown(id, p)) {
        held_[id] = {nullptr, false, true};
        return true;
    }
    if (!world) return false;
    auto items = withoutHidden(collectUi(*world, canvas_), hidden);
    if (const UiItem* hit = controlAt(items, p)) {
        bool slider = hit->object->get<pf::UISlider>() != nullptr;
        held_[id] = {hit->object, slider, false};
        if (slider) dragSlider(*hit, p.x);
        return true;
    }
    // Tried last, so a press on the scene's interface does not also start the joystick.
    if (showing && !coveredAt(items, p) && touch_.pointerDown(id, p)) {
        held_[id] = {nullptr, false, true};
        return true;
    }
    return false;
}

void PointerRouter::move(long id, glm::vec2 p, const pf::World* world) {
    auto it = held_.find(id);
    if (it == held_.end()) return;
    if (it->second.touchControls) touch_.pointerMove(id, p);
    if (it->second.slider && world) {
        // The layout is collected anew for each move; a slider that has since been hidden or
        // removed is not found and stays as it was.
        for (auto& item : withoutHidden(collectUi(*world, canvas_), hidden))
            if (item.object == it->second.object) dragSlider(item, p.x);
    }
}

pf::GameObject* PointerRouter::up(long id, glm::vec2 p, const pf::World* world) {
    auto it = held_.find(id);
    if (it == held_.end()) return nullptr;
    // Copied, because the erase below destroys the entry.
    Held h = it->second;
    held_.erase(it);
    if (h.touchControls) touch_.pointerUp(id);
    if (!h.object || h.slider || !world) return nullptr;
    auto items = withoutHidden(collectUi(*world, canvas_), hidden);
    const UiItem* hit = controlAt(items, p);
    // A release on another control, or on none, cancels the click.
    return hit && hit->object == h.object ? h.object : nullptr;
}

bool PointerRouter::worldChanged(const pf::World* world) {
    // A frame counter that runs backwards, say from 500 to 3, reveals a reload at the same
    // address; an unchanged counter does not count.
    const bool changed = world != world_ || (world && world->time.frame < worldFrame_);
    if (changed) {
        held_.clear();
        touch_.releaseAll();
        world_ = world;
    }
    worldFrame_ = world ? world->time.frame : 0;
    return changed;
}

void PointerRouter::releaseTouchControls() {
    touch_.releaseAll();
    // Presses on scene controls stay held.
    for (auto it = held_.begin(); it != held_.end();) it = it->second.touchControls ? held_.erase(it) : std::next(it);
}

const pf::GameObject* PointerRouter::pressed() const {
    const pf::GameObject* pressed = nullptr;
    for (auto& [id, h] : held_)
        if (h.object) pressed = h.object;
    return pressed;
}

}  // namespace client
