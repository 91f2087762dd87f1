// The window client end to end: the real binary in a window, screenshots of the menu, of open
// play and of the pause panel checked for what each must show, and a scripted run in which a
// pointer taps the menu, skips the introduction and drags the joystick.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "client/canvas.h"
#include "window_fixture.h"

namespace window_runs {

using window_test::Rgb;

#define NEED_DISPLAY()                                                                   \
    if (!window_test::Display::get().ready()) GTEST_SKIP() << "no display and no Xvfb"

// Pixels of a canvas rectangle in a screenshot of any size.
struct Region {
    int x0, y0, x1, y1;
};
Region onScreen(const client::Image& img, float x0, float y0, float x1, float y1) {
    client::Canvas c = client::fitCanvas(img.width, img.height);  // at 16:9 the design is the canvas
    glm::vec2 a = c.toWindow({x0, y0}), b = c.toWindow({x1, y1});
    return {int(a.x), int(a.y), int(b.x), int(b.y)};
}
template <class Test> double shareIn(const client::Image& img, Region r, Test t) {
    return window_test::share(img, r.x0, r.y0, r.x1, r.y1, t);
}
template <class Test> long countIn(const client::Image& img, Region r, Test t) {
    return window_test::count(img, r.x0, r.y0, r.x1, r.y1, t);
}

bool near(Rgb p, Rgb want, int tolerance) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance && std::abs(p.b - want.b) <= tolerance;
}
bool white(Rgb p) { return p.r > 225 && p.g > 225 && p.b > 225; }
bool grass(Rgb p) { return p.g > p.r + 25 && p.g > p.b + 25; }
// The two shirts as lit in the scene: red (0.8, 0.1, 0.12) and blue (0.15, 0.35, 0.85).
bool redShirt(Rgb p) { return p.r > 110 && p.r > 2 * p.g + 20 && p.r > 2 * p.b + 20; }
bool blueShirt(Rgb p) { return p.b > 110 && p.b > 2 * p.r + 20 && p.b > p.g * 17 / 10; }

client::Image shot(const std::string& name) {
    client::Image img;
    EXPECT_TRUE(client::readPng(window_test::outPath(name), img)) << name << " was not written";
    return img;
}

TEST(Window, MenuShowsItsPanelButtonsAndTexts) {
    NEED_DISPLAY();
    std::string prefs = window_test::seasonedPrefs("window_menu.prefs");
    ASSERT_EQ(window_test::runGame("--prefs '" + prefs + "' --screenshot 0.5 '" + window_test::outPath("window_menu.png") +
                                   "' --seconds 0.6"),
              0);
    client::Image img = shot("window_menu.png");
    ASSERT_GT(img.width, 0);
    // The menu's dark green backdrop covers the canvas around its controls.
    Region left = onScreen(img, 640, 330, 690, 600);
    EXPECT_GT(shareIn(img, left, [](Rgb p) { return near(p, {12, 46, 20}, 22); }), 0.8);
    // The start button in its blue, with a white label on it.
    Region start = onScreen(img, 80, 480, 620, 580);
    EXPECT_GT(shareIn(img, start, [](Rgb p) { return p.b > p.r + 50 && p.b > p.g + 25; }), 0.6);
    EXPECT_GT(countIn(img, start, white), 300);
    // The title text.
    EXPECT_GT(countIn(img, onScreen(img, 300, 80, 980, 150), white), 1500);
    // The selection marks under the default choices (yellow).
    EXPECT_GT(countIn(img, onScreen(img, 80, 300, 340, 314), [](Rgb p) { return p.r > 200 && p.g > 170 && p.b < 80; }), 500);
}

TEST(Window, OpenPlayIsMostlyPitchWithBothTeamsInView) {
    NEED_DISPLAY();
    std::string prefs = window_test::seasonedPrefs("window_play.prefs");
    // Just after kick-off, with the far camera: both sides' forwards are in the picture.
    std::string script = window_test::writeFile("window_play.pointer", "0.5 down 1082 57\n0.6 up 1082 57\n");
    ASSERT_EQ(window_test::runGame("--prefs '" + prefs + "' --autopilot --skip-intro --seed 3 --screenshot 1.6 '" +
                                       window_test::outPath("window_play.png") + "' --seconds 1.7",
                                   script, "window_play.log"),
              0);
    client::Image img = shot("window_play.png");
    ASSERT_GT(img.width, 0);
    Region all{0, 0, img.width, img.height};
    EXPECT_GT(shareIn(img, all, grass), 0.5);
    // Shirts of both sides on the pitch, away from the scoreboard and the controls.
    Region field = onScreen(img, 0, 150, 1130, 440);
    EXPECT_GT(countIn(img, field, redShirt), 40);
    EXPECT_GT(countIn(img, field, blueShirt), 40);
    // The match controls are drawn: the joystick's pale knob and ring over the grass, and the
    // shoot button.
    EXPECT_GT(countIn(img, onScreen(img, 95, 435, 305, 645), [](Rgb p) { return p.r > 120 && p.g > 120 && p.b > 120; }), 200);
    EXPECT_GT(countIn(img, onScreen(img, 1100, 550, 1220, 670), [](Rgb p) { return p.r > p.g + 50 && p.r > p.b + 50; }), 2000);
}

TEST(Window, PausePanelCoversTheMiddle) {
    NEED_DISPLAY();
    std::string prefs = window_test::seasonedPrefs("window_pause.prefs");
    std::string script = window_test::writeFile("window_pause.pointer", "4.9 down 1205 65\n5.0 up 1205 65\n");
    ASSERT_EQ(window_test::runGame("--prefs '" + prefs + "' --autopilot --skip-intro --screenshot 5.0 '" +
                                       window_test::outPath("window_pause.png") + "' --seconds 5.5",
                                   script, "window_pause.log"),
              0);
    client::Image img = shot("window_pause.png");
    ASSERT_GT(img.width, 0);
    // The panel's near-black between and beside its buttons, its title, and its blue buttons.
    auto dark = [](Rgb p) { return p.r < 40 && p.g < 40 && p.b < 45; };
    EXPECT_GT(shareIn(img, onScreen(img, 423, 245, 437, 645), dark), 0.9);
    EXPECT_GT(shareIn(img, onScreen(img, 843, 245, 857, 645), dark), 0.9);
    EXPECT_GT(countIn(img, onScreen(img, 420, 165, 860, 235), white), 400);
    EXPECT_GT(shareIn(img, onScreen(img, 460, 255, 820, 325), [](Rgb p) { return p.b > p.r + 50; }), 0.6);
    // While paused the touch controls are gone: no shoot button in its corner.
    EXPECT_LT(countIn(img, onScreen(img, 1100, 550, 1220, 670), [](Rgb p) { return p.r > p.g + 80 && p.r > p.b + 80; }), 50);
}

// Where the scripted run said the controlled footballer stood, by run second.
struct Steer {
    double t;
    std::string who;
    double x, z, h, v;
};
std::vector<Steer> steering(const std::vector<nlohmann::json>& trace) {
    std::vector<Steer> out;
    for (auto& j : trace) {
        if (j["type"] != "log") continue;
        std::string text = j["text"];
        if (text.rfind("steer ", 0) != 0) continue;
        char who[64];
        double x, y, z, h, v;
        if (std::sscanf(text.c_str(), "steer %63s %lf %lf %lf stick %lf %lf", who, &x, &y, &z, &h, &v) == 6)
            out.push_back({j["t"].get<double>(), who, x, z, h, v});
    }
    return out;
}
const Steer* at(const std::vector<Steer>& s, double t) {
    for (auto& e : s)
        if (e.t >= t - 1e-6) return &e;
    return nullptr;
}

TEST(Window, PointerStartsSkipsAndSteersWithTheJoystick) {
    NEED_DISPLAY();
    std::string prefs = window_test::seasonedPrefs("window_steer.prefs");
    // Tap Start, tap Skip intro, then hold the stick right for 3 s and down for 3 s (up runs
    // into the defender who closes the carrier down).
    std::string script = window_test::writeFile("window_steer.pointer",
                                                "0.5 down 350 530\n0.6 up 350 530\n"
                                                "1.5 down 1140 57\n1.6 up 1140 57\n"
                                                "4.0 down 170 560\n4.1 move 270 560\n"
                                                "7.0 move 170 660\n10.0 up 170 660\n");
    std::string trace = window_test::outPath("window_steer.jsonl");
    ASSERT_EQ(window_test::runGame("--prefs '" + prefs + "' --trace '" + trace + "' --seconds 10.5", script,
                                   "window_steer.log"),
              0);
    auto lines = window_test::readTrace(trace);
    // The menu went away and the match controls came up.
    std::map<int, bool> lastSlot;
    for (auto& j : lines)
        if (j["type"] == "slot") lastSlot[j["slot"].get<int>()] = j["active"].get<bool>();
    EXPECT_FALSE(lastSlot[12]);
    EXPECT_TRUE(lastSlot[10]);
    // The clock runs.
    double clock = -1;
    for (auto& j : lines)
        if (j["type"] == "state" && j["changes"].contains("clock.currentTime")) clock = j["changes"]["clock.currentTime"];
    EXPECT_GE(clock, 5.0);

    auto s = steering(lines);
    const Steer *rightFrom = at(s, 4.5), *rightTo = at(s, 6.75), *upFrom = at(s, 7.5), *upTo = at(s, 9.75);
    ASSERT_TRUE(rightFrom && rightTo && upFrom && upTo) << "no steering lines in " << trace;
    // Stick to the right: Horizontal full, the footballer runs along +z (screen right seen from the +x side).
    EXPECT_NEAR(rightFrom->h, 1.0, 0.01);
    EXPECT_NEAR(rightFrom->v, 0.0, 0.01);
    ASSERT_EQ(rightFrom->who, rightTo->who);
    EXPECT_GT(rightTo->z - rightFrom->z, 2.0);
    EXPECT_LT(std::abs(rightTo->x - rightFrom->x), 0.35 * (rightTo->z - rightFrom->z));  // room to step round others
    // Stick down: towards the camera, along +x.
    EXPECT_NEAR(upFrom->v, 1.0, 0.01);
    ASSERT_EQ(upFrom->who, upTo->who);
    EXPECT_GT(upTo->x - upFrom->x, 2.0);
    EXPECT_LT(std::abs(upTo->z - upFrom->z), 0.35 * (upTo->x - upFrom->x));
    // Released: the stick reads zero again.
    EXPECT_NEAR(s.back().h, 0.0, 1e-6);
    EXPECT_NEAR(s.back().v, 0.0, 1e-6);
}

}  // namespace
