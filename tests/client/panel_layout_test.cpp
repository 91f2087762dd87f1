// The top left corner belongs to the score bug and the call-out row under it from kick-off to
// the end: no panel, banner or control shown during a match may reach into either, at any phone
// shape.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/register_components.h"
#include "client/canvas.h"
#include "client/score_bug.h"
#include "client/ui_scene.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

struct Shape {
    int w, h;
};

// Screens of the menu and the introduction: shown before kick-off, when the corner is empty.
const std::set<std::string> kBeforeKickOff = {"MainMenu", "MenuBandTop", "MenuBandBottom", "IntroStage1",
                                              "IntroStage2", "IntroStage3", "SkipIntroButton"};

void showAll(pf::GameObject& o) {
    o.setActive(true);
    for (pf::Transform* child : o.transform.children) showAll(*child->gameObject);
}

bool under(const pf::GameObject* o, const pf::GameObject* root) {
    for (const pf::Transform* t = &o->transform; t; t = t->parent)
        if (t == &root->transform) return true;
    return false;
}

bool overlaps(glm::vec2 pos, glm::vec2 size, const client::PlacedRect& r) {
    return pos.x < r.pos.x + r.size.x && r.pos.x < pos.x + size.x && pos.y < r.pos.y + r.size.y &&
           r.pos.y < pos.y + size.y;
}

class PanelLayout : public ::testing::TestWithParam<Shape> {};

TEST_P(PanelLayout, EveryPanelLeavesTheScoreBugAndTheCallOutRowClear) {
    registerGameComponents();
    std::string error;
    auto world = pf::loadScene(std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json", &error);
    ASSERT_TRUE(world) << error;
    pf::GameObject* ui = world->find("UI");
    pf::GameObject* board = world->find("ScoreBoard");
    ASSERT_TRUE(ui && board);
    // Everything a match can show at once and more: every panel with all its parts.
    for (pf::Transform* child : ui->transform.children)
        if (!kBeforeKickOff.count(child->gameObject->name)) showAll(*child->gameObject);
    for (const std::string& name : kBeforeKickOff)
        if (pf::GameObject* o = world->find(name)) o->setActive(false);

    const Shape s = GetParam();
    const client::Canvas canvas = client::fitCanvas(s.w, s.h);
    const client::PlacedRect bugPx = client::scoreBugRect(canvas);
    const client::PlacedRect bug{canvas.toCanvas(bugPx.pos), bugPx.size / canvas.scale};
    const client::PlacedRect row = client::placeUiRect(*board, *board->get<pf::UIRect>(), canvas);
    std::set<std::string> checked;
    for (const client::UiItem& it : client::collectUi(*world, canvas)) {
        if (under(it.object, board)) continue;
        // Only what draws: a background, words or a control.
        if (it.rect->alpha <= 0.0f && !it.object->get<pf::UIText>() && !it.control) continue;
        checked.insert(it.object->name);
        SCOPED_TRACE(it.object->name);
        EXPECT_FALSE(overlaps(it.pos, it.size, bug)) << "covers the score bug";
        EXPECT_FALSE(overlaps(it.pos, it.size, row)) << "covers the call-out row";
    }
    for (const char* panel : {"HalfTimePanel", "FullTimePanel", "PausePanel", "SettingsPanel", "GoalBanner",
                              "ReplayLabel", "PauseButton"})
        EXPECT_TRUE(checked.count(panel)) << panel << " was not laid out";
}

INSTANTIATE_TEST_SUITE_P(Shapes, PanelLayout,
                         ::testing::Values(Shape{2340, 1080}, Shape{1280, 720}, Shape{800, 480}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
