// The canvas fitted into windows of every shape, taps mapped back onto the canvas, and which
// control a tap reaches.
#include <gtest/gtest.h>

#include "client/canvas.h"
#include <set>

#include "client/png_file.h"
#include "client/pointer_router.h"
#include "client/touch_controls.h"
#include "client/ui_scene.h"
#include "ui/slideshow.h"
#include "platform/ui.h"
#include "app/register_components.h"
#include "platform/scene.h"

namespace {

TEST(Canvas, ReachesEveryEdgeOfEveryWindowShape) {
    // The design's shorter fit fills the window; the canvas spans the whole window in points.
    const struct { int w, h; float scale; glm::vec2 size; } cases[] = {
        {1280, 720, 1.0f, {1280, 720}},   {1920, 1080, 1.5f, {1280, 720}}, {1920, 1200, 1.5f, {1280, 800}},
        {2340, 1080, 1.5f, {1560, 720}},  {800, 480, 0.625f, {1280, 768}}, {1024, 768, 0.8f, {1280, 960}},
        {2520, 1080, 1.5f, {1680, 720}},
    };
    for (auto& k : cases) {
        client::Canvas c = client::fitCanvas(k.w, k.h);
        EXPECT_FLOAT_EQ(c.scale, k.scale) << k.w << "x" << k.h;
        EXPECT_FLOAT_EQ(c.size.x, k.size.x) << k.w << "x" << k.h;
        EXPECT_FLOAT_EQ(c.size.y, k.size.y) << k.w << "x" << k.h;
        EXPECT_EQ(c.toWindow(c.size), glm::vec2(float(k.w), float(k.h)));
    }
}

TEST(Canvas, InsideSafeAreaMarginsTheCanvasFitsTheClearPart) {
    // A 2340 x 1080 phone with a 90 px notch on the left and a 40 px home bar below.
    client::Canvas c = client::fitCanvasInside(2340, 1080, 90, 0, 0, 40);
    const client::Canvas clear = client::fitCanvas(2250, 1040);
    EXPECT_FLOAT_EQ(c.scale, clear.scale);
    EXPECT_EQ(c.size, clear.size);
    // The canvas's corners land on the clear part's corners, and taps map back.
    EXPECT_EQ(c.toWindow({0, 0}), glm::vec2(90, 0));
    const glm::vec2 far = c.toWindow(c.size);
    EXPECT_NEAR(far.x, 2340.0f, 0.01f);
    EXPECT_NEAR(far.y, 1040.0f, 0.01f);
    const glm::vec2 back = c.toCanvas(c.toWindow({321, 45}));
    EXPECT_NEAR(back.x, 321.0f, 1e-3f);
    EXPECT_NEAR(back.y, 45.0f, 1e-3f);
    EXPECT_FALSE(c.contains({60, 500}));  // under the notch
    EXPECT_TRUE(c.contains({120, 500}));
    EXPECT_FALSE(c.contains({1000, 1060}));  // on the home bar
}

TEST(Canvas, RectanglesKeepTheirEdgesAndFullSpansStretch) {
    client::Canvas c = client::fitCanvas(2340, 1080);  // 280 points wider than the design
    const struct { const char* anchor; glm::vec2 pos, size, wantPos, wantSize; } cases[] = {
        {"top-left", {12, 10}, {400, 80}, {12, 10}, {400, 80}},
        {"top-right", {1160, 12}, {110, 90}, {1440, 12}, {110, 90}},
        {"centre", {440, 300}, {400, 100}, {580, 300}, {400, 100}},
        {"bottom", {0, 630}, {1280, 90}, {0, 630}, {1560, 90}},       // a band across stretches
        {"centre", {0, 0}, {1280, 720}, {0, 0}, {1560, 720}},         // a backdrop fills the window
        {"bottom-left", {20, 600}, {200, 100}, {20, 600}, {200, 100}},
    };
    for (auto& k : cases) {
        client::Anchor a;
        ASSERT_TRUE(pf::parseUIAnchor(k.anchor, &a)) << k.anchor;
        client::PlacedRect r = client::placeRect(k.pos, k.size, a, c);
        EXPECT_EQ(r.pos, k.wantPos) << k.anchor;
        EXPECT_EQ(r.size, k.wantSize) << k.anchor;
    }
    client::Anchor a;
    EXPECT_FALSE(pf::parseUIAnchor("middle", &a));
    // Taps map back onto the same points.
    EXPECT_EQ(c.toCanvas(c.toWindow({1234, 56})), glm::vec2(1234, 56));
}

TEST(Canvas, TouchTargetsAreAtLeast48DpOnEveryPhoneShape) {
    // Every control of the match scene and the match buttons, at every shape from 4:3 to 21:9.
    std::string error;
    auto world = pf::loadScene(std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json", &error, {});
    ASSERT_TRUE(world) << error;
    const glm::ivec2 shapes[] = {{2340, 1080}, {2400, 1080}, {2520, 1080}, {1600, 720}, {1280, 720}, {1024, 768}, {800, 480}};
    for (glm::ivec2 s : shapes) {
        client::Canvas c = client::fitCanvas(s.x, s.y);
        const float minPx = client::dpToWindowPixels(client::kMinTouchDp, c.window);
        int controls = 0;
        for (auto& o : world->objects) {
            auto* r = o->get<pf::UIRect>();
            if (!r || !(o->get<pf::UIButton>() || o->get<pf::UISlider>())) continue;
            client::PlacedRect p = client::placeUiRect(*o, *r, c);
            EXPECT_GE(std::min(p.size.x, p.size.y) * c.scale, minPx) << o->name << " at " << s.x << "x" << s.y;
            // Inside the window.
            EXPECT_GE(p.pos.x, 0.0f) << o->name;
            EXPECT_LE(p.pos.x + p.size.x, c.size.x + 0.01f) << o->name << " at " << s.x << "x" << s.y;
            EXPECT_LE(p.pos.y + p.size.y, c.size.y + 0.01f) << o->name << " at " << s.x << "x" << s.y;
            ++controls;
        }
        EXPECT_GT(controls, 20);
        client::TouchControls t;
        t.layout(c);
        for (auto& b : t.buttons()) EXPECT_GE(2.0f * b.radius * c.scale, minPx) << b.label;
        // The stick near the lower left edge, the buttons near the lower right one.
        EXPECT_LE(t.stickCentre().x * c.scale, 0.3f * float(s.y)) << s.x << "x" << s.y;
        EXPECT_GE(t.stickCentre().y, c.size.y - 240.0f);
        for (auto& b : t.buttons()) EXPECT_GE(b.centre.x, c.size.x - 300.0f) << b.label << " at " << s.x << "x" << s.y;
    }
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

// One router for the window and the page: a control clicks only when its pointer leaves it
// where it went down, a slider follows its own pointer, and two pointers keep apart.
TEST_F(UiWorld, PointerRouterClicksOnReleaseOverTheControlAndDragsItsSlider) {
    pf::GameObject* b = button("Tap", 100, 100, 1, "hitFirst");
    pf::GameObject* o = rect("Volume", 100, 300, 400, 60, 1, 1.0f);
    auto* s = o->add<pf::UISlider>();
    s->minValue = 0.0f;
    s->maxValue = 2.0f;
    const client::Canvas canvas = client::fitCanvas(int(client::kCanvasW), int(client::kCanvasH));
    client::TouchControls touch;
    touch.layout(canvas);
    client::PointerRouter router(canvas, touch);

    EXPECT_TRUE(router.down(1, {150, 120}, false, &world));
    EXPECT_EQ(router.pressed(), b);
    EXPECT_EQ(router.up(1, {160, 130}, &world), b);
    EXPECT_EQ(router.pressed(), nullptr);
    EXPECT_TRUE(router.down(1, {150, 120}, false, &world));
    EXPECT_EQ(router.up(1, {600, 600}, &world), nullptr);  // let go elsewhere: no click

    EXPECT_TRUE(router.down(2, {300, 330}, false, &world));  // the slider's middle
    EXPECT_NEAR(s->value, 1.0f, 1e-4);
    EXPECT_TRUE(router.down(3, {150, 120}, false, &world));  // a second finger on the button
    router.move(2, {100, 330}, &world);
    EXPECT_FLOAT_EQ(s->value, 0.0f);
    EXPECT_EQ(router.up(2, {100, 330}, &world), nullptr);  // a slider never clicks
    EXPECT_EQ(router.up(3, {150, 120}, &world), b);
    EXPECT_FALSE(router.down(4, {900, 50}, false, &world));  // nothing there

    // A held control is let go when another world shows.
    EXPECT_TRUE(router.worldChanged(&world));
    EXPECT_TRUE(router.down(5, {150, 120}, false, &world));
    EXPECT_FALSE(router.worldChanged(&world));
    EXPECT_EQ(router.pressed(), b);
    pf::World other;
    EXPECT_TRUE(router.worldChanged(&other));
    EXPECT_EQ(router.pressed(), nullptr);
    EXPECT_EQ(router.up(5, {150, 120}, &world), nullptr);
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

namespace {

TEST(Slideshow, EveryPictureIsARenderOfTheGameInTheFramesShape) {
    std::string error;
    auto world = pf::loadScene(std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json", &error, {});
    ASSERT_TRUE(world) << error;
    const pf::GameObject* frame = world->find("Slideshow");
    ASSERT_TRUE(frame && frame->get<pf::UIRect>() && frame->get<pf::UIImage>());
    const pf::UIRect& r = *frame->get<pf::UIRect>();
    std::vector<std::string> names{frame->get<pf::UIImage>()->picture};
    for (auto& o : world->objects)
        if (auto* s = o->get<Slideshow>()) names.insert(names.end(), s->makeImage.begin(), s->makeImage.end());
    ASSERT_GE(names.size(), 4u);
    for (const std::string& name : names) {
        client::Image img;
        ASSERT_TRUE(client::readPng(std::string(FOOTBALL_SOURCE_DIR) + "/assets/pictures/" + name + ".png", img)) << name;
        EXPECT_NEAR(float(img.width) / float(img.height), r.w / r.h, 0.02f) << name;
        EXPECT_GE(img.width, int(r.w)) << name << " is smaller than its frame";
        // A render of the pitch: much of it grass green, and not one flat colour.
        long green = 0, all = 0;
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
            const int cr = img.rgba[i], cg = img.rgba[i + 1], cb = img.rgba[i + 2];
            green += cg > cr + 25 && cg > cb + 25;
            ++all;
            colours.insert(uint32_t(cr) << 16 | uint32_t(cg) << 8 | uint32_t(cb));
        }
        EXPECT_GT(double(green) / double(all), 0.25) << name;
        EXPECT_GT(colours.size(), 500u) << name;
    }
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
