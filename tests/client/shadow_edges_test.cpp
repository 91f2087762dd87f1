// The footballers' shadows in the near zoom, where the camera is closest to them. One frame is
// drawn three times: with the shadows as the game draws them, with a coarse shadow map (texels
// several pixels wide, as a map spread over too much ground has them) and with no shadows at all.
// Dividing a shadowed frame by the unshadowed one leaves how much floodlight each pixel of grass
// gets, free of the grass's own stripes and blades. Across a smooth shadow edge that light goes
// from full shadow to full light within a few pixels; where a texel spans several pixels, edges
// come out as broad half-dark steps and blotches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>

#include "client/canvas.h"
#include "client/ui_scene.h"
#include "platform/scene.h"
#include "window_fixture.h"

namespace shadow_edges_test {

using window_test::Rgb;

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kShotAt = 12.93;  // seed 1: a footballer carries the ball past others
constexpr float kShadowBelow = 0.62f, kLitAbove = 0.97f;  // shares of the unshadowed light
constexpr int kWideEdge = 4;  // pixels of half light across an edge that make it a step

// The centre of a zoom button in canvas points, from the scene's own layout.
glm::vec2 zoomButton(const pf::World& scene, int level) {
    const pf::GameObject* o = scene.find("Zoom" + std::to_string(level) + "Button");
    if (!o || !o->get<pf::UIRect>()) {
        ADD_FAILURE() << "the scene has no zoom button " << level;
        return {0, 0};
    }
    client::PlacedRect r = client::placeUiRect(*o, *o->get<pf::UIRect>(), client::fitCanvas(kWidth, kHeight));
    return r.pos + r.size * 0.5f;
}

std::optional<client::Image> drawFrame(const std::string& name, const std::string& taps, int shadowTexels) {
    // A negative side draws the shadows as the game does.
    if (shadowTexels >= 0) setenv("FOOTBALL_SHADOW_TEXELS", std::to_string(shadowTexels).c_str(), 1);
    else unsetenv("FOOTBALL_SHADOW_TEXELS");
    const std::string prefs = window_test::seasonedPrefs(name + ".prefs");
    std::ostringstream args;
    args << kWidth << "x" << kHeight << " --no-ui --prefs '" << prefs << "' --autopilot --skip-intro --length 0"
         << " --seed 1 --screenshot " << kShotAt << " '" << window_test::outPath(name + ".png") << "' --seconds "
         << kShotAt + 0.2;
    const int status = window_test::runGame(args.str(), taps, name + ".log");
    unsetenv("FOOTBALL_SHADOW_TEXELS");
    client::Image img;
    if (status != 0 || !client::readPng(window_test::outPath(name + ".png"), img)) return std::nullopt;
    return img;
}

struct Edges {
    long crossings = 0;  // runs from full shadow to full light along a row or a column
    long wide = 0;       // of them, those with kWideEdge or more pixels of half light between
};

// The light each grass pixel of `shadowed` gets, as a share of what it gets in `plain`;
// negative where `plain` shows no grass.
std::vector<float> lightShare(const client::Image& shadowed, const client::Image& plain) {
    std::vector<float> share(size_t(plain.width) * plain.height, -1.0f);
    for (size_t i = 0; i < share.size(); ++i) {
        const uint8_t* a = &shadowed.rgba[i * 4];
        const uint8_t* b = &plain.rgba[i * 4];
        if (b[1] > 40 && b[1] > b[0] + 15 && b[1] > b[2] + 15) share[i] = float(a[1]) / float(b[1]);
    }
    return share;
}

Edges measure(const client::Image& shadowed, const client::Image& plain) {
    const std::vector<float> share = lightShare(shadowed, plain);
    const int w = plain.width, h = plain.height;
    Edges e;
    // 's' shadow, 'l' light, 'm' between, 'x' not grass.
    auto kind = [&](int x, int y) {
        const float v = share[size_t(y) * w + x];
        return v < 0.0f ? 'x' : v < kShadowBelow ? 's' : v > kLitAbove ? 'l' : 'm';
    };
    auto scan = [&](int n, auto at) {
        char before = 'x';
        int between = 0;
        for (int i = 0; i < n; ++i) {
            const char k = at(i);
            if (k == 'm') {
                ++between;
                continue;
            }
            if ((before == 's' && k == 'l') || (before == 'l' && k == 's')) {
                ++e.crossings;
                e.wide += between >= kWideEdge ? 1 : 0;
            }
            before = k;
            between = 0;
        }
    };
    for (int y = 0; y < h; ++y) scan(w, [&](int x) { return kind(x, y); });
    for (int x = 0; x < w; ++x) scan(h, [&](int y) { return kind(x, y); });
    return e;
}

TEST(ShadowEdges, NearZoomShadowsFadeWithinAFewPixels) {
    if (!window_test::Display::get().ready()) GTEST_SKIP() << "no display and no Xvfb";
    std::string error;
    auto scene = pf::loadScene(std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json", &error, {});
    ASSERT_TRUE(scene) << error;
    const glm::vec2 near = zoomButton(*scene, 1);
    std::ostringstream taps;
    taps << kShotAt - 2.0 << " down " << near.x << " " << near.y << "\n"
         << kShotAt - 1.9 << " up " << near.x << " " << near.y << "\n";
    const std::string script = window_test::writeFile("shadow_edges.pointer", taps.str());
    const auto game = drawFrame("shadow_edges_game", script, -1);
    const auto coarse = drawFrame("shadow_edges_coarse", script, 160);
    const auto none = drawFrame("shadow_edges_none", script, 0);
    ASSERT_TRUE(game && coarse && none) << "a window run failed, see shadow_edges_*.log";
    const Edges fine = measure(*game, *none), blocky = measure(*coarse, *none);
    std::printf("shadow edges: %ld crossings, %ld wide; with a coarse map %ld, %ld wide\n", fine.crossings, fine.wide,
                blocky.crossings, blocky.wide);
    ASSERT_GT(fine.crossings, 400) << "the near view shows footballers' shadows";
    ASSERT_GT(blocky.crossings, 200);
    // Smooth edges: few crossings spend several pixels in half light.
    EXPECT_LT(fine.wide * 5, fine.crossings);
    // The same check sees the steps of a coarse map.
    EXPECT_GT(blocky.wide * 5, blocky.crossings * 2);
}

}  // namespace
