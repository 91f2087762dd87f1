// The match as the window draws it, at the moments a player looks at most: open play at each
// zoom, a corner, a throw-in, a goal celebration and its replay. A first run without drawing
// finds when those happen in the seeded match; a second run with the same taps photographs
// them. Every picture is checked for what it must show and copied, with an index page, to
// build/gallery/ for people to look at. Each test process makes its own pictures (the tests
// run side by side) and replaces the gallery's files whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "window_fixture.h"

namespace {

using window_test::Rgb;

#define NEED_DISPLAY()                                                                   \
    if (!window_test::Display::get().ready()) GTEST_SKIP() << "no display and no Xvfb"

constexpr int kSeed = 6;
constexpr double kSurveySeconds = 200.0;
// Zoom taps at the start of both runs (the zoom buttons on the right edge of the canvas).
const char* const kTaps = "2.0 down 1205 395\n2.1 up 1205 395\n"   // far
                          "4.2 down 1205 295\n4.3 up 1205 295\n"   // mid
                          "6.2 down 1205 195\n6.3 up 1205 195\n"   // near
                          "8.2 down 1205 295\n8.3 up 1205 295\n";  // back to mid

struct Shot {
    std::string name, caption;
    double seconds;
};

// A file of this process in the build folder.
std::string own(const std::string& name) { return window_test::outPath("look_" + std::to_string(getpid()) + "_" + name); }

// Writes `path` whole: readers see the old file or the new one, never half of one.
void replaceFile(const std::string& path, const std::string& bytes) {
    std::string tmp = path + "." + std::to_string(getpid());
    std::ofstream(tmp, std::ios::binary) << bytes;
    std::rename(tmp.c_str(), path.c_str());
}

struct Moments {
    double corner = -1, throwIn = -1, goal = -1;
};

// When the survey run's match took its first corner, its first throw-in and scored its first goal.
Moments findMoments(const std::vector<nlohmann::json>& trace) {
    Moments m;
    double outAt = -1;
    for (auto& j : trace) {
        double t = j["t"].get<double>();
        if (t < 12.0) continue;  // leave the zoom taps alone
        if (j["type"] == "trigger" && j["tag"] == "OutBox" && outAt < 0 && m.throwIn < 0) outAt = t;
        if (j["type"] == "trigger" && j["tag"] == "gollColider" && m.goal < 0) m.goal = t;
        if (j["type"] != "kick") continue;
        std::string kind = j["kind"], who = j["object"];
        if (kind == "korner_void" && m.corner < 0) m.corner = t;
        if (outAt >= 0 && m.throwIn < 0 && who.rfind("Keeper", 0) != 0) {
            if (t - outAt < 5.0) m.throwIn = t;
            else outAt = -1;
        }
    }
    return m;
}

struct Blob {
    int x0, y0, x1, y1;
    long pixels;
};

// Connected regions of pixels passing `test` in the match picture (off the score board and the
// buttons), largest first (4-neighbour flood fill).
template <class Test>
std::vector<Blob> blobs(const client::Image& img, Test test, long minPixels) {
    const int w = img.width, h = img.height;
    std::vector<uint8_t> seen(size_t(w) * h, 0);
    std::vector<Blob> out;
    std::vector<int> stack;
    auto at = [&](int x, int y) {
        const uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[size_t(y) * w + x] || !test(at(x, y))) continue;
            Blob b{x, y, x, y, 0};
            stack.assign(1, y * w + x);
            seen[size_t(y) * w + x] = 1;
            while (!stack.empty()) {
                int i = stack.back();
                stack.pop_back();
                int px = i % w, py = i / w;
                b.x0 = std::min(b.x0, px); b.x1 = std::max(b.x1, px);
                b.y0 = std::min(b.y0, py); b.y1 = std::max(b.y1, py);
                ++b.pixels;
                const int nx[4] = {px - 1, px + 1, px, px}, ny[4] = {py, py, py - 1, py + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                    size_t j = size_t(ny[k]) * w + nx[k];
                    if (seen[j] || !test(at(nx[k], ny[k]))) continue;
                    seen[j] = 1;
                    stack.push_back(int(j));
                }
            }
            // The score board and the buttons down the right edge are not the match.
            const bool onControls = b.x1 > w * 85 / 100 || (b.y0 < h * 21 / 100 && b.x1 > w * 28 / 100 && b.x0 < w * 72 / 100);
            if (b.pixels >= minPixels && !onControls) out.push_back(b);
        }
    std::sort(out.begin(), out.end(), [](const Blob& a, const Blob& b) { return a.pixels > b.pixels; });
    return out;
}

int luma(Rgb p) { return (p.r * 3 + p.g * 6 + p.b) / 10; }
bool grass(Rgb p) { return p.g > p.r + 20 && p.g > p.b + 20; }
bool redShirt(Rgb p) { return p.r > 100 && p.r > 2 * p.g + 15 && p.r > 2 * p.b + 15; }
bool blueShirt(Rgb p) { return p.b > 100 && p.b > 2 * p.r + 15 && p.b > p.g * 16 / 10; }
bool shirt(Rgb p) { return redShirt(p) || blueShirt(p); }

// Grass pixels round a footballer's blob that are clearly darker than the lit grass there: his
// shadow. The comparison is the brightest quarter of the grass in the same window.
long shadowPixelsBeside(const client::Image& img, const Blob& b) {
    const int bh = b.y1 - b.y0 + 1;
    const int x0 = std::max(0, b.x0 - 2 * bh), x1 = std::min(img.width, b.x1 + 2 * bh + 1);
    const int y0 = std::max(0, b.y0), y1 = std::min(img.height, b.y1 + bh + 1);
    std::vector<int> lumas;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
            Rgb c{p[0], p[1], p[2]};
            if (c.g > c.r + 8 && c.g > c.b + 8) lumas.push_back(luma(c));
        }
    if (lumas.size() < 50) return 0;
    std::sort(lumas.begin(), lumas.end());
    const int lit = lumas[lumas.size() * 3 / 4];
    return long(std::count_if(lumas.begin(), lumas.end(), [&](int l) { return l < lit * 7 / 10; }));
}

class BroadcastLook : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!window_test::Display::get().ready()) return;
        const std::string tag = "look_" + std::to_string(getpid());
        std::string prefs = window_test::seasonedPrefs(tag + ".prefs");
        std::string taps = window_test::writeFile(tag + ".pointer", kTaps);
        std::string survey = own("survey.jsonl");
        std::ostringstream args;
        args << "--prefs '" << prefs << "' --autopilot --skip-intro --seed " << kSeed << " --length 0 --trace '" << survey
             << "' --screenshot " << kSurveySeconds << " '" << own("survey.png") << "' --seconds "
             << kSurveySeconds + 0.1;
        surveyStatus_ = window_test::runGame(args.str(), taps, tag + "_survey.log");
        moments_ = findMoments(window_test::readTrace(survey));
        if (moments_.corner < 0 || moments_.throwIn < 0 || moments_.goal < 0) return;

        shots_ = {{"open_far", "Open play, far zoom", 4.0},
                  {"open_mid", "Open play, mid zoom", 6.0},
                  {"open_near", "Open play, near zoom", 8.0},
                  {"corner", "A corner about to be taken", moments_.corner - 0.4},
                  {"throw_in", "A throw-in: both hands, the ball over the head", moments_.throwIn + 0.06},
                  {"goal_celebration", "Celebrating a goal", moments_.goal + 3.5},
                  {"replay", "The goal's replay", moments_.goal + 9.0}};
        std::ostringstream shotArgs;
        double last = 0;
        for (auto& s : shots_) {
            shotArgs << " --screenshot " << s.seconds << " '" << own(s.name + ".png") << "'";
            last = std::max(last, s.seconds);
        }
        std::ostringstream run;
        run << "--prefs '" << prefs << "' --autopilot --skip-intro --seed " << kSeed << " --length 0" << shotArgs.str()
            << " --seconds " << last + 0.2;
        shotStatus_ = window_test::runGame(run.str(), taps, tag + "_shots.log");
        writeGallery();
    }

    static void TearDownTestSuite() {
        // The pictures live on in the gallery; this process's copies and runs go.
        for (auto& s : shots_) std::remove(own(s.name + ".png").c_str());
        for (auto* f : {"survey.jsonl", "survey.png"}) std::remove(own(f).c_str());
    }

    static void writeGallery() {
        std::string dir = window_test::outPath("gallery");
        std::system(("mkdir -p '" + dir + "'").c_str());
        std::ostringstream html;
        html << "<!doctype html><meta charset=utf-8><title>Match gallery</title>\n"
                "<style>body{background:#111;color:#eee;font-family:sans-serif}figure{display:inline-block;margin:8px}"
                "img{width:640px}</style>\n<h1>Seed "
             << kSeed << "</h1>\n";
        for (auto& s : shots_) {
            std::ifstream in(own(s.name + ".png"), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            replaceFile(dir + "/" + s.name + ".png", bytes.str());
            char when[32];
            std::snprintf(when, sizeof when, "%.2f", s.seconds);
            html << "<figure><img src='" << s.name << ".png'><figcaption>" << s.caption << " (" << when
                 << " s)</figcaption></figure>\n";
        }
        replaceFile(dir + "/index.html", html.str());
    }

    static client::Image shot(const std::string& name) {
        client::Image img;
        EXPECT_TRUE(client::readPng(own(name + ".png"), img)) << name << " was not written";
        return img;
    }

    void SetUp() override {
        NEED_DISPLAY();
        ASSERT_EQ(surveyStatus_, 0) << "the survey run failed, see its log in the build folder";
        ASSERT_GE(moments_.corner, 0) << "no corner in the first " << kSurveySeconds << " s of seed " << kSeed;
        ASSERT_GE(moments_.throwIn, 0) << "no throw-in in the first " << kSurveySeconds << " s of seed " << kSeed;
        ASSERT_GE(moments_.goal, 0) << "no goal in the first " << kSurveySeconds << " s of seed " << kSeed;
        ASSERT_EQ(shotStatus_, 0) << "the screenshot run failed, see its log in the build folder";
    }

    static int surveyStatus_, shotStatus_;
    static Moments moments_;
    static std::vector<Shot> shots_;
};
int BroadcastLook::surveyStatus_ = -1;
int BroadcastLook::shotStatus_ = -1;
Moments BroadcastLook::moments_;
std::vector<Shot> BroadcastLook::shots_;

TEST_F(BroadcastLook, EveryPictureShowsThePitchUnderTheFloodlights) {
    for (auto* name : {"open_far", "open_mid", "open_near", "corner", "throw_in", "goal_celebration", "replay"}) {
        client::Image img = shot(name);
        ASSERT_GT(img.width, 0) << name;
        EXPECT_GT(window_test::share(img, 0, 0, img.width, img.height, grass), 0.25) << name;
        // Grass has detail: neighbouring grass pixels differ (a flat fill would not).
        long varied = 0, pairs = 0;
        for (int y = img.height / 3; y < img.height; y += 7)
            for (int x = 0; x + 6 < img.width; x += 5) {
                const uint8_t* a = &img.rgba[(size_t(y) * img.width + x) * 4];
                const uint8_t* b = a + 4 * 6;
                if (!grass({a[0], a[1], a[2]}) || !grass({b[0], b[1], b[2]})) continue;
                ++pairs;
                varied += std::abs(int(a[1]) - int(b[1])) >= 2 ? 1 : 0;
            }
        ASSERT_GT(pairs, 100) << name;
        EXPECT_GT(double(varied) / double(pairs), 0.3) << name << ": the grass is flat";
    }
}

TEST_F(BroadcastLook, FootballersCastShadowsOnTheGrass) {
    // In the wide views, most footballers standing on grass have a shadow beside them.
    int withShadow = 0, figures = 0;
    for (auto* name : {"open_far", "open_mid", "corner"}) {
        client::Image img = shot(name);
        for (const Blob& b : blobs(img, shirt, 12)) {
            // Footballers on the pitch: grass all round (not the crowd or the boards), and the
            // screen's controls and score board kept out.
            const int h = b.y1 - b.y0 + 1, w = b.x1 - b.x0 + 1;
            if (b.y1 > img.height * 0.92) continue;
            if (window_test::share(img, b.x0 - w, b.y1 + 1, b.x1 + w + 1, b.y1 + h, grass) < 0.4) continue;
            ++figures;
            withShadow += shadowPixelsBeside(img, b) >= std::max<long>(6, b.pixels / 4) ? 1 : 0;
        }
    }
    ASSERT_GE(figures, 6);
    EXPECT_GE(withShadow * 2, figures) << withShadow << " of " << figures << " footballers have a shadow";
}

TEST_F(BroadcastLook, BothSidesAreInTheWideViewsAndTheCorner) {
    for (auto* name : {"open_far", "corner", "goal_celebration"}) {
        client::Image img = shot(name);
        // Shirts on the pitch: below the stands' horizon and off the controls.
        auto onPitch = [&](bool (*kit)(Rgb)) {
            long n = 0;
            for (const Blob& b : blobs(img, kit, 8)) {
                const int w = b.x1 - b.x0 + 1, h = b.y1 - b.y0 + 1;
                if (window_test::share(img, b.x0 - w, b.y0, b.x1 + w + 1, b.y1 + 2 * h, grass) > 0.3) n += b.pixels;
            }
            return n;
        };
        EXPECT_GT(onPitch(redShirt), 60) << name;
        EXPECT_GT(onPitch(blueShirt), 60) << name;
    }
}

TEST_F(BroadcastLook, RedShirtsSeenFromBehindCarryWhiteNumbers) {
    // Red shirts take light ink: some red shirts in the picture hold white pixels.
    int numbered = 0;
    for (auto* name : {"open_far", "open_mid", "goal_celebration", "replay"}) {
        client::Image img = shot(name);
        auto px = [&](int x, int y) {
            const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
            return Rgb{p[0], p[1], p[2]};
        };
        for (const Blob& b : blobs(img, redShirt, 60)) {
            // Light pixels with red shirt on both sides: printed on the shirt, not behind it.
            int ink = 0;
            for (int y = b.y0; y <= b.y1; ++y)
                for (int x = std::max(b.x0, 3); x <= std::min(b.x1, img.width - 4); ++x) {
                    Rgb p = px(x, y);
                    ink += p.r > 170 && p.g > 150 && p.b > 150 && redShirt(px(x - 3, y)) && redShirt(px(x + 3, y));
                }
            numbered += ink >= 3;
        }
    }
    EXPECT_GE(numbered, 1);
}

TEST_F(BroadcastLook, TheThrowInIsTakenWithTheBallOverTheHead) {
    client::Image img = shot("throw_in");
    // The ball (white panels with dark patches) sits just above one footballer's shirt, between
    // his raised hands.
    bool held = false;
    for (const Blob& b : blobs(img, shirt, 20)) {
        const int h = b.y1 - b.y0 + 1;
        const int x0 = b.x0 - 2, x1 = b.x1 + 3, y0 = b.y0 - h, y1 = b.y0 - h / 8;
        long white = window_test::count(img, x0, y0, x1, y1, [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; });
        long dark = window_test::count(img, x0, y0, x1, y1, [](Rgb p) { return p.r < 45 && p.g < 45 && p.b < 45; });
        held |= white >= 8 && dark >= 2;
    }
    EXPECT_TRUE(held) << "no footballer holds the ball above his head";
}

}  // namespace
