#pragma once
// The game's UI as the window sees it: every showing object with a UIRect, placed on the canvas
// at its rect offset by its transform's position (x, y in design points, y down; the scene moves
// selection marks by moving transforms) and moved with the canvas edges its anchor names,
// ordered by layer; and which control a tap lands on.
#include <vector>

#include <glm/vec2.hpp>

#include "client/canvas.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace client {

struct UiItem {
    pf::GameObject* object = nullptr;
    pf::UIRect* rect = nullptr;
    glm::vec2 pos{0.0f};   // top-left corner on the canvas
    glm::vec2 size{0.0f};
    bool control = false;  // carries an enabled UIButton or a UISlider
};

// Showing UI objects from the bottom layer to the top (scene order within a layer).
std::vector<UiItem> collectUi(const pf::World& world, const Canvas& canvas = fitCanvas(int(kCanvasW), int(kCanvasH)));
// `items` less those under `hidden` (a panel the view hides for now); all of them when it is null.
std::vector<UiItem> withoutHidden(std::vector<UiItem> items, const pf::GameObject* hidden);
// The canvas rectangle of one UI rect on its object (as collectUi places it).
PlacedRect placeUiRect(const pf::GameObject& object, const pf::UIRect& rect, const Canvas& canvas);

// The control under a canvas point: the topmost button or slider there, unless a panel with a
// mostly opaque background lies above it. Null when the tap hits no control.
const UiItem* controlAt(const std::vector<UiItem>& items, glm::vec2 canvasPoint);
// Whether anything with a visible background covers the point (taps there do not reach the pitch).
bool coveredAt(const std::vector<UiItem>& items, glm::vec2 canvasPoint);

// Runs every enabled UIButton on the object (one control may call several operations).
// Returns how many ran.
int clickButtons(pf::GameObject& object);

// Sets a slider from a canvas x inside its control.
void dragSlider(const UiItem& item, float canvasX);

}  // namespace client
