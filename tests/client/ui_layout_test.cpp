// The canvas fitted into windows of every shape, taps mapped back onto the canvas, and which
// control a tap reaches.
#include <gtest/gtest.h>

#include "client/canvas.h"
#include "client/ui_scene.h"
#include "match/register_components.h"
#include "platform/scene.h"

namespace {

TEST(Canvas, FitsEveryWindowShapeCentred) {
    const struct { int w, h; float scale; glm::vec2 offset; } cases[] = {
        {1280, 720, 1.0f, {0, 0}},      {1920, 1080, 1.5f, {0, 0}},   {1920, 1200, 1.5f, {0, 60}},
        {2560, 1080, 1.5f, {320, 0}},   {800, 800, 0.625f, {0, 175}}, {2340, 1080, 1.5f, {210, 0}},
    };
    for (auto& k : cases) {
        client::Canvas c = client::fitCanvas(k.w, k.h);
        EXPECT_FLOAT_EQ(c.scale, k.scale) << k.w << "x" << k.h;
        EXPECT_FLOAT_EQ(c.offset.x, k.offset.x) << k.w << "x" << k.h;
        EXPECT_FLOAT_EQ(c.offset.y, k.offset.y) << k.w << "x" << k.h;
    }
}

TEST(Canvas, TapsMapBackOntoTheCanvasAndMissOnTheBars) {
    client::Canvas c = client::fitCanvas(1920, 1200);  // bars above and below
    glm::vec2 tap{960, 60 + 530 * 1.5f};
    EXPECT_EQ(c.toCanvas(tap), glm::vec2(640, 530));
    EXPECT_TRUE(c.contains(tap));
    EXPECT_FALSE(c.contains({960, 30}));
    EXPECT_FALSE(c.contains({960, 1170}));
    client::Canvas wide = client::fitCanvas(2560, 1080);
    EXPECT_FALSE(wide.contains({100, 500}));
    EXPECT_EQ(wide.toCanvas(wide.toWindow({1234, 56})), glm::vec2(1234, 56));
}

// A component whose operations count their calls.
struct Counter : pf::Component {
    static constexpr const char* kTypeName = "Counter";
    const char* typeName() const override { return kTypeName; }
    int first = 0, second = 0;
    void hitFirst() { ++first; }
    void hitSecond(int v) { second += v; }
    const pf::MethodTable* methods() const override {
        static const pf::MethodTable t{{{"hitFirst", pf::method(&Counter::hitFirst)},
                                        {"hitSecond", pf::method(&Counter::hitSecond)}}};
        return &t;
    }
};

struct UiWorld : ::testing::Test {
    pf::World world;
    pf::GameObject* target = world.create("Target");
    Counter* counter = target->add<Counter>();

    pf::GameObject* rect(const std::string& name, float x, float y, float w, float h, int layer, float alpha = 0.0f) {
        pf::GameObject* o = world.create(name);
        auto* r = o->add<pf::UIRect>();
        r->x = x, r->y = y, r->w = w, r->h = h, r->layer = layer, r->alpha = alpha;
        return o;
    }
    pf::GameObject* button(const std::string& name, float x, float y, int layer, const std::string& method, pf::Arg arg = {}) {
        pf::GameObject* o = rect(name, x, y, 200, 80, layer, 0.9f);
        auto* b = o->add<pf::UIButton>();
        b->target = target;
        b->method = method;
        b->arg = arg;
        return o;
    }
    const pf::GameObject* hit(glm::vec2 p) {
        auto items = client::collectUi(world);
        const client::UiItem* it = client::controlAt(items, p);
        return it ? it->object : nullptr;
    }
};

TEST_F(UiWorld, TheTopLayerTakesTheTapAndAnOpaquePanelStopsIt) {
    pf::GameObject* low = button("Low", 100, 100, 1, "hitFirst");
    pf::GameObject* high = button("High", 150, 120, 5, "hitFirst");
    EXPECT_EQ(hit({120, 110}), low);
    EXPECT_EQ(hit({200, 150}), high);
    pf::GameObject* panel = rect("Panel", 0, 0, 1280, 720, 3, 0.9f);
    EXPECT_EQ(hit({120, 110}), nullptr);  // under the panel
    EXPECT_EQ(hit({200, 150}), high);     // above it
    panel->setActive(false);
    EXPECT_EQ(hit({120, 110}), low);
    low->setActive(false);
    EXPECT_EQ(hit({120, 110}), nullptr);
}

TEST_F(UiWorld, APlaceMovedByItsTransformMovesItsControl) {
    // Selection marks and other moved controls are placed by their transform.
    pf::GameObject* b = button("Moved", 0, 0, 1, "hitFirst");
    b->transform.setPosition({600, 400, 0});
    EXPECT_EQ(hit({50, 50}), nullptr);
    EXPECT_EQ(hit({650, 450}), b);
}

TEST_F(UiWorld, ATapRunsEveryButtonOnTheControl) {
    pf::GameObject* b = button("Both", 0, 0, 1, "hitFirst");
    auto* second = b->add<pf::UIButton>();
    second->target = target;
    second->method = "hitSecond";
    second->arg = 3;
    EXPECT_EQ(client::clickButtons(*b), 2);
    EXPECT_EQ(counter->first, 1);
    EXPECT_EQ(counter->second, 3);
}

TEST_F(UiWorld, SliderFollowsTheFingerWithinItsRange) {
    pf::GameObject* o = rect("Slider", 100, 100, 400, 60, 1, 1.0f);
    auto* s = o->add<pf::UISlider>();
    s->minValue = 0.0f;
    s->maxValue = 2.0f;
    auto items = client::collectUi(world);
    const client::UiItem* it = client::controlAt(items, {300, 130});
    ASSERT_NE(it, nullptr);
    client::dragSlider(*it, 300.0f);  // the middle
    EXPECT_NEAR(s->value, 1.0f, 1e-4);
    client::dragSlider(*it, 20.0f);
    EXPECT_FLOAT_EQ(s->value, 0.0f);
    client::dragSlider(*it, 900.0f);
    EXPECT_FLOAT_EQ(s->value, 2.0f);
}

}  // namespace

// The match scene's settings panel opens inside the pause panel: it must hide every part of the
// pause panel, or the two panels' texts run through each other.
TEST(SceneUi, TheSettingsPanelHidesThePausePanelBelowIt) {
    registerGameComponents();
    std::string error;
    auto world = pf::loadScene(std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json", &error);
    ASSERT_TRUE(world) << error;
    pf::GameObject* pause = world->find("PausePanel");
    pf::GameObject* settings = world->find("SettingsPanel");
    ASSERT_TRUE(pause && settings);
    pause->setActive(true);
    settings->setActive(true);
    auto within = [](const pf::GameObject* o, const pf::GameObject* root) {
        for (const pf::Transform* t = &o->transform; t; t = t->parent)
            if (t == &root->transform) return true;
        return false;
    };
    const std::vector<client::UiItem> items = client::collectUi(*world);
    const client::UiItem* cover = nullptr;
    for (const auto& it : items)
        if (it.object == settings) cover = &it;
    ASSERT_TRUE(cover);
    EXPECT_GE(cover->rect->alpha, 1.0f);
    int below = 0;
    for (const auto& it : items) {
        if (!within(it.object, pause) || within(it.object, settings)) continue;
        ++below;
        SCOPED_TRACE(it.object->name);
        EXPECT_LT(it.rect->layer, cover->rect->layer);
        EXPECT_GE(it.pos.x, cover->pos.x);
        EXPECT_GE(it.pos.y, cover->pos.y);
        EXPECT_LE(it.pos.x + it.size.x, cover->pos.x + cover->size.x);
        EXPECT_LE(it.pos.y + it.size.y, cover->pos.y + cover->size.y);
    }
    EXPECT_GE(below, 5);  // the pause panel, its title and its four buttons
}
