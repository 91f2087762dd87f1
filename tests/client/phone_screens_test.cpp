// The game at phone shapes (2340x1080, 1600x720, 800x480), end to end in a window: the menu,
// open play with a caption, a banner and the full-time panel with its picture, each written to
// build/gallery/ and checked for what that screen must show: the backdrop reaching every edge,
// the joystick near the left edge, the caption and the banners clear of the ball's pixel, the
// picture's heat and shots drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sys/stat.h>

#include "client/canvas.h"
#include "client/ui_scene.h"
#include "platform/scene.h"
#include "window_fixture.h"

namespace phone_screens_test {

using window_test::Rgb;

struct Shape {
    int w, h;
    std::string name() const { return std::to_string(w) + "x" + std::to_string(h); }
};

// Game times worth a screenshot, found in a headless trace of the same match: the first
// banners (whistle, play on), a commentary line or call-out while the ball stays in play, and
// the full-time panel.
struct Moments {
    std::vector<double> banners;
    double caption = -1, fullTime = -1;
};
Moments findMoments(const std::vector<nlohmann::json>& trace) {
    Moments m;
    std::vector<std::pair<double, bool>> inPlay;  // from each time on, whether the ball is in play
    bool waiting = true, keeperHolds = false;
    for (auto& j : trace) {
        if (j["type"] != "state") continue;
        const auto& c = j["changes"];
        if (c.contains("waiting")) waiting = c["waiting"];
        if (c.contains("gollerTakeBall")) keeperHolds = c["gollerTakeBall"];
        inPlay.push_back({j["t"].get<double>(), !waiting && !keeperHolds});
    }
    auto playing = [&](double t) {
        bool on = false;
        for (auto& [from, p] : inPlay)
            if (from <= t) on = p;
        return on;
    };
    bool intro = true;
    for (auto& j : trace) {
        const double t = j["t"].get<double>();
        if (j["type"] == "slot") {
            const int slot = j["slot"];
            const bool on = j["active"];
            if ((slot == 6 || slot == 7 || slot == 14) && !on) intro = false;
            // The whistle flash shows as its slot comes up; the "PLAY ON!" flash's banner waits
            // for play to resume and shows through the last 1.5 s before its slot goes down.
            if (slot == 0 && on && t > 3.0 && m.banners.size() < 5) m.banners.push_back(t + 0.4);
            if (slot == 20 && !on && t > 3.0 && m.banners.size() < 5) m.banners.push_back(t - 1.0);
            if (slot == 5 && on && m.fullTime < 0) m.fullTime = t + 1.0;
        }
        if (j["type"] == "sound" && j["source"] == "commentary" && t > 5.0 && !intro && m.caption < 0 && playing(t) &&
            playing(t + 0.3) && playing(t + 0.8)) {
            const std::string clip = j["clip"];
            if (clip.rfind("commentary/", 0) == 0 || clip.rfind("name/", 0) == 0) m.caption = t + 0.3;
        }
    }
    return m;
}

// The window pixels of a scene object's UI rect at a window shape.
struct Box {
    float x0, y0, x1, y1;
    bool contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
Box placed(const pf::World& scene, const std::string& name, Shape s) {
    const pf::GameObject* o = scene.find(name);
    EXPECT_TRUE(o && o->get<pf::UIRect>()) << name;
    if (!o || !o->get<pf::UIRect>()) return {0, 0, 0, 0};
    client::Canvas c = client::fitCanvas(s.w, s.h);
    client::PlacedRect r = client::placeUiRect(*o, *o->get<pf::UIRect>(), c);
    return {r.pos.x * c.scale, r.pos.y * c.scale, (r.pos.x + r.size.x) * c.scale, (r.pos.y + r.size.y) * c.scale};
}

bool white(Rgb p) { return p.r > 220 && p.g > 220 && p.b > 220; }
// The menu's backdrop (dark green) or the dark bands above and below it.
bool backdrop(Rgb p) {
    const bool green = std::abs(p.r - 12) < 30 && std::abs(p.g - 46) < 30 && std::abs(p.b - 20) < 30;
    return green || (p.r < 45 && p.g < 45 && p.b < 45);
}
// The joystick's resting knob: white at part strength over the pitch, so a light grey-green.
bool knob(Rgb p) { return p.r > 110 && p.b > 110 && p.r < 215 && std::abs(p.r - p.b) < 30 && p.g > p.r; }

client::Image load(const std::string& path) {
    client::Image img;
    EXPECT_TRUE(client::readPng(path, img)) << path << " was not written";
    return img;
}

class PhoneScreens : public ::testing::TestWithParam<Shape> {};

TEST_P(PhoneScreens, MenuPlayCaptionBannerAndFullTime) {
    if (!window_test::Display::get().ready()) GTEST_SKIP() << "no display and no Xvfb";
    const Shape s = GetParam();
    const std::string tag = "phone-" + s.name();
    mkdir(window_test::outPath("gallery").c_str(), 0755);
    auto gallery = [&](const std::string& what) { return window_test::outPath("gallery/" + tag + "-" + what + ".png"); };
    std::string error;
    auto scene = pf::loadScene(std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json", &error, {});
    ASSERT_TRUE(scene) << error;

    // The menu: its backdrop and bands reach all four edges of the screen.
    std::string prefs = window_test::seasonedPrefs(tag + "-menu.prefs");
    ASSERT_EQ(window_test::runGame(s.name() + " --prefs '" + prefs + "' --screenshot 0.5 '" + gallery("menu") +
                                   "' --seconds 0.6", {}, tag + "-menu.log"), 0);
    client::Image menu = load(gallery("menu"));
    ASSERT_EQ(menu.width, s.w);
    ASSERT_EQ(menu.height, s.h);
    const int e = 3;
    EXPECT_GT(window_test::share(menu, 0, 0, e, s.h, backdrop), 0.95) << "left edge";
    EXPECT_GT(window_test::share(menu, s.w - e, 0, s.w, s.h, backdrop), 0.95) << "right edge";
    EXPECT_GT(window_test::share(menu, 0, 0, s.w, e, backdrop), 0.95) << "top edge";
    EXPECT_GT(window_test::share(menu, 0, s.h - e, s.w, s.h, backdrop), 0.95) << "bottom edge";

    // When the moments come, from a headless run of the same match (a seed whose first name
    // call-out in open play comes before the windowed run drifts from the headless one).
    const std::string args = " --autopilot --skip-intro --seed 7 --length 0";
    const std::string trace = window_test::outPath(tag + ".jsonl");
    prefs = window_test::seasonedPrefs(tag + "-headless.prefs");
    std::string cmd = "'" + std::string(FOOTBALL_BINARY_DIR) + "/bin/football' --headless --prefs '" + prefs + "'" + args +
                      " --seconds 500 --trace '" + trace + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const Moments m = findMoments(window_test::readTrace(trace));
    ASSERT_GE(m.banners.size(), 3u);
    ASSERT_GT(m.caption, 0);
    ASSERT_GT(m.fullTime, 0);

    prefs = window_test::seasonedPrefs(tag + "-match.prefs");
    auto shotAt = [](double t, const std::string& file) {
        char arg[40];
        std::snprintf(arg, sizeof arg, " --screenshot %.3f '", t);
        return arg + file + "'";
    };
    std::string times = shotAt(m.caption, gallery("play")) + shotAt(m.fullTime, gallery("fulltime"));
    for (size_t i = 0; i < m.banners.size(); ++i) times += shotAt(m.banners[i], gallery("banner" + std::to_string(i)));
    times += " --seconds " + std::to_string(m.fullTime + 0.5);
    const std::string log = tag + "-match.log";
    ASSERT_EQ(window_test::runGame(s.name() + " --prefs '" + prefs + "'" + args + times, {}, log), 0);
    auto balls = window_test::ballPixels(window_test::outPath(log));

    // Open play with a caption: the stick near the left edge, the caption in its band and the
    // ball outside it.
    client::Image play = load(gallery("play"));
    long knobX = 0, knobs = 0;
    for (int y = s.h / 2; y < s.h; ++y)
        for (int x = 0; x < s.w * 2 / 5; ++x) {
            const uint8_t* p = &play.rgba[(size_t(y) * s.w + x) * 4];
            if (knob({p[0], p[1], p[2]})) knobX += x, ++knobs;
        }
    ASSERT_GT(knobs, 200) << "no joystick in the lower left";
    EXPECT_LT(double(knobX) / double(knobs), 0.3 * s.h) << "joystick centre too far from the left edge";
    const Box band = placed(*scene, "CaptionBand", s);
    EXPECT_GT(window_test::count(play, int(band.x0), int(band.y0), int(band.x1), int(band.y1), white), 60)
        << "no caption in its band";
    ASSERT_TRUE(balls.count(gallery("play"))) << "the ball is not in the picture";
    auto [bx, by] = balls[gallery("play")];
    EXPECT_FALSE(band.contains(float(bx), float(by))) << "the caption band covers the ball at " << bx << "," << by;

    // Banners, in their band under the top edge, clear of the ball wherever it is in view.
    const Box flash = placed(*scene, "WhistleFlash", s);
    int ballsInView = 0;
    for (size_t i = 0; i < m.banners.size(); ++i) {
        const std::string file = gallery("banner" + std::to_string(i));
        client::Image banner = load(file);
        EXPECT_GT(window_test::count(banner, int(flash.x0), int(flash.y0), int(flash.x1), int(flash.y1), white), 60)
            << "no banner showing in " << file;
        if (!balls.count(file)) continue;
        ++ballsInView;
        auto [wx, wy] = balls[file];
        EXPECT_FALSE(flash.contains(float(wx), float(wy))) << "the banner covers the ball at " << wx << "," << wy << " in " << file;
    }
    EXPECT_GE(ballsInView, 1) << "the ball is in none of the banner pictures";

    // Full time: the panel's picture shows the ball's heat and the shots.
    client::Image ft = load(gallery("fulltime"));
    const Box pic = placed(*scene, "FullTimePicture", s);
    auto heat = [](Rgb p) { return p.r > 180 && p.g > 60 && p.g < 225 && p.b < 110 && p.r > p.g + 20; };
    auto shot = [](Rgb p) { return (p.r > 190 && p.g < 90 && p.b < 90) || (p.b > 200 && p.r < 110 && p.g > 90 && p.g < 170); };
    EXPECT_GT(window_test::count(ft, int(pic.x0), int(pic.y0), int(pic.x1), int(pic.y1), heat), 100) << "no heat";
    EXPECT_GT(window_test::count(ft, int(pic.x0), int(pic.y0), int(pic.x1), int(pic.y1), shot), 20) << "no shots";
    const Box title = placed(*scene, "FullTimeTitle", s);
    EXPECT_GT(window_test::count(ft, int(title.x0), int(title.y0), int(title.x1), int(title.y1), white), 100);
}

// A scene whose name call-outs are captioned in Persian: the caption is drawn right to left,
// its letters joined, with the closing "!" at its left end.
TEST(PhoneCaptions, PersianCaptionShowsRightToLeft) {
    if (!window_test::Display::get().ready()) GTEST_SKIP() << "no display and no Xvfb";
    const Shape s{1600, 720};
    const std::string words = "گل زیبایی بود!";
    const std::string dir = window_test::outPath("persian_scene");
    const std::string src = std::string(FOOTBALL_SOURCE_DIR) + "/assets";
    ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "' && ln -s '" + src + "/sounds' '" + dir + "/sounds'").c_str()), 0);
    {
        std::ifstream in(src + "/scene.json");
        nlohmann::ordered_json scene = nlohmann::ordered_json::parse(in);
        for (auto& [name, clip] : scene["clips"].items())
            if (clip["trace"].get<std::string>().rfind("name/", 0) == 0) clip["text"] = words;
        std::ofstream(dir + "/scene.json") << scene.dump();
    }
    const std::string args = " --scene '" + dir + "/scene.json' --autopilot --skip-intro --seed 1 --length 0";
    const std::string trace = window_test::outPath("phone-persian.jsonl");
    std::string prefs = window_test::seasonedPrefs("phone-persian-headless.prefs");
    std::string cmd = "'";
    cmd += FOOTBALL_BINARY_DIR;
    cmd += "/bin/football' --headless --prefs '" + prefs + "'" + args;
    cmd += " --seconds 60 --trace '" + trace + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    double at = -1;
    bool intro = true;
    const auto lines = window_test::readTrace(trace);
    // A call-out's caption goes when play stops: the picture is of one with no stop just after.
    std::vector<double> stops;
    for (auto& j : lines)
        if (j["type"] == "state")
            for (const char* key : {"waiting", "gollerTakeBall", "isGool"})
                if (j["changes"].contains(key) && j["changes"][key].get<bool>()) stops.push_back(j["t"].get<double>());
    auto stopsSoon = [&](double t) {
        for (double s : stops)
            if (s > t && s <= t + 0.5) return true;
        return false;
    };
    for (auto& j : lines) {
        if (j["type"] == "slot" && (j["slot"] == 6 || j["slot"] == 7 || j["slot"] == 14) && !j["active"].get<bool>()) intro = false;
        if (at < 0 && !intro && j["type"] == "sound" && j["clip"].get<std::string>().rfind("name/", 0) == 0 &&
            !stopsSoon(j["t"].get<double>()))
            at = j["t"].get<double>() + 0.3;
    }
    ASSERT_GT(at, 0) << "no name call-out in the first minute";
    const std::string file = window_test::outPath("gallery/phone-1600x720-persian.png");
    mkdir(window_test::outPath("gallery").c_str(), 0755);
    prefs = window_test::seasonedPrefs("phone-persian.prefs");
    char shot[64];
    std::snprintf(shot, sizeof shot, " --screenshot %.3f '", at);
    ASSERT_EQ(window_test::runGame(s.name() + " --prefs '" + prefs + "'" + args + shot + file + "' --seconds " +
                                   std::to_string(at + 0.2), {}, "phone-persian.log"), 0);
    client::Image img = load(file);
    std::string error;
    auto scene = pf::loadScene(dir + "/scene.json", &error, {});
    ASSERT_TRUE(scene) << error;
    const Box band = placed(*scene, "CaptionBand", s);
    // The caption's ink, column by column, inside the band.
    std::vector<int> ink(size_t(band.x1 - band.x0), 0);
    for (int y = int(band.y0); y < int(band.y1); ++y)
        for (int x = int(band.x0); x < int(band.x1); ++x) {
            const uint8_t* p = &img.rgba[(size_t(y) * s.w + x) * 4];
            if (white({p[0], p[1], p[2]})) ++ink[size_t(x - int(band.x0))];
        }
    // The caption is the run of inked columns with the most ink, gaps between its words
    // included; a pitch line showing through the band elsewhere is a run of its own.
    constexpr int kApart = 40;  // blank columns that part two runs: far wider than a word space
    int first = -1, last = -1, blank = 0;
    long most = 0;
    for (int x = 0; x < int(ink.size());) {
        if (!ink[size_t(x)]) { ++x; continue; }
        int end = x, gap = 0;
        long sum = 0;
        for (int i = x; i < int(ink.size()) && gap <= kApart; ++i) {
            gap = ink[size_t(i)] ? 0 : gap + 1;
            if (ink[size_t(i)]) end = i, sum += ink[size_t(i)];
        }
        if (sum > most) most = sum, first = x, last = end;
        x = end + 1;
    }
    ASSERT_GT(last - first, 100) << "no caption in the band";
    for (int x = first; x <= last; ++x) blank += ink[size_t(x)] == 0;
    // Joined letters leave gaps only between the three words (and beside the "!").
    EXPECT_LT(blank, (last - first) / 4) << blank << " blank columns in " << last - first;
    // The "!" closes the sentence at its left end: a thin column of ink with a gap after it.
    int stroke = 0;
    while (first + stroke <= last && ink[size_t(first + stroke)]) ++stroke;
    EXPECT_LE(stroke, 8) << "the caption does not start with a thin '!' on its left";
}

INSTANTIATE_TEST_SUITE_P(Shapes, PhoneScreens, ::testing::Values(Shape{2340, 1080}, Shape{1600, 720}, Shape{800, 480}),
                         [](const auto& info) { return info.param.name(); });

}  // namespace
