/*
 * Turns the world's UI objects into a flat list of placed items and answers pointer questions from
 * it. collectUi builds the list from bottom to top, which drawing follows and controlAt walks
 * backwards to find what is uppermost. Items hold plain pointers into the world, so the list must
 * not outlive its objects.
 */
#include "client/ui_scene.h"

#include <algorithm>
#include <vector>

namespace client {
namespace {

bool inside(const UiItem& it, glm::vec2 p) {
    // All four edges count as inside, so a point on a shared edge belongs to both rects.
    return p.x >= it.pos.x && p.y >= it.pos.y && p.x <= it.pos.x + it.size.x && p.y <= it.pos.y + it.size.y;
}

}  // namespace

PlacedRect placeUiRect(const pf::GameObject& object, const pf::UIRect& rect, const Canvas& canvas) {
    pf::Vec3 t = object.transform.position();
    Anchor anchor;
    if (!rect.anchor.empty()) pf::parseUIAnchor(rect.anchor, &anchor);  // the scene checks name bad ones
    return placeRect({rect.x + t.x, rect.y + t.y}, {rect.w, rect.h}, anchor, canvas);
}

std::vector<UiItem> withoutHidden(std::vector<UiItem> items, const pf::GameObject* hidden) {
    if (!hidden) return items;
    std::erase_if(items, [&](const UiItem& it) {
        // Starts at the object itself and climbs through its parents, so the hidden panel goes
        // together with everything below it.
        for (const pf::Transform* t = &it.object->transform; t; t = t->parent)
            if (t == &hidden->transform) return true;
        return false;
    });
    return items;
}

std::vector<UiItem> collectUi(const pf::World& world, const Canvas& canvas) {
    std::vector<UiItem> items;
    for (auto& o : world.objects) {
        if (!o->activeInHierarchy()) continue;
        auto* rect = o->get<pf::UIRect>();
        if (!rect || !rect->enabled) continue;
        UiItem it;
        it.object = o.get();
        it.rect = rect;
        PlacedRect placed = placeUiRect(*o, *rect, canvas);
        it.pos = placed.pos;
        it.size = placed.size;
        for (auto& c : o->components) {
            if (auto* b = dynamic_cast<pf::UIButton*>(c.get()); b && b->enabled) it.control = true;
            if (auto* s = dynamic_cast<pf::UISlider*>(c.get()); s && s->enabled) it.control = true;
        }
        items.push_back(it);
    }
    // The sort must be stable: items of equal layer keep the world's order.
    std::stable_sort(items.begin(), items.end(),
                     [](const UiItem& a, const UiItem& b) { return a.rect->layer < b.rect->layer; });
    return items;
}

const UiItem* controlAt(const std::vector<UiItem>& items, glm::vec2 p) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!inside(*it, p)) continue;
        if (it->control) return &*it;
        // Fainter panels let the search go on to what lies below them.
        if (it->rect->alpha >= 0.5f) return nullptr;  // an opaque panel stops the tap
    }
    return nullptr;
}

bool coveredAt(const std::vector<UiItem>& items, glm::vec2 p) {
    for (auto& it : items)
        if (inside(it, p) && (it.control || it.rect->alpha >= 0.5f)) return true;
    return false;
}

int clickButtons(pf::GameObject& object) {
    // Collected first: a click may change what the object holds.
    std::vector<pf::UIButton*> buttons;
    for (auto& c : object.components)
        if (auto* b = dynamic_cast<pf::UIButton*>(c.get()); b && b->enabled) buttons.push_back(b);
    for (auto* b : buttons) b->click();
    return int(buttons.size());
}

void dragSlider(const UiItem& item, float canvasX) {
    auto* s = item.object->get<pf::UISlider>();
    if (!s || item.size.x <= 0.0f) return;
    const float knob = std::min(item.size.y * 0.45f, item.size.x * 0.25f);
    // The knob's centre travels between the insets: on a 300 by 40 control x = 150 gives (150 -
    // 18) / 264 = 0.5. The divisor is at least 1, and positions beyond the track are clamped to
    // its ends.
    float f = (canvasX - item.pos.x - knob) / std::max(1.0f, item.size.x - 2.0f * knob);
    f = std::clamp(f, 0.0f, 1.0f);
    s->setValue(s->minValue + f * (s->maxValue - s->minValue));
}

}  // namespace client
