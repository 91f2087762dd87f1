// The match as the window draws it, at the moments a player looks at most: open play at each
// zoom, a corner, a throw-in, a goal celebration and its replay. A headless survey of seeded
// matches finds a match with each moment (corners are rare, so it looks through several
// seeds); a window run of each chosen match with the same taps photographs them. Every
// picture is checked for what it must show and copied, with an index page, to build/gallery/
// for people to look at. Each test process makes its own pictures (the tests run side by side)
// and replaces the gallery's files whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "client/canvas.h"
#include "client/ui_scene.h"
#include "platform/scene.h"
#include "support/seeds.h"
#include "window_fixture.h"

namespace {

using window_test::Rgb;

#define NEED_DISPLAY()                                                                   \
    if (!window_test::Display::get().ready()) GTEST_SKIP() << "no display and no Xvfb"

// The survey looks through these seeds, in order, until every moment has been seen (or through
// those FOOTBALL_PICTURE_SEEDS names).
constexpr int kFirstSeed = 1, kLastSeed = 60;
std::vector<uint64_t> surveySeeds() {
    std::vector<uint64_t> seeds;
    for (int seed = kFirstSeed; seed <= kLastSeed; ++seed) seeds.push_back(uint64_t(seed));
    return picture::seedsToPlay(seeds);
}
constexpr int kWidth = 1280, kHeight = 720;
const char* const kMatchArgs = " --autopilot --skip-intro --length 0";
constexpr double kReplayShot = 9.0, kReplayEnds = 12.0;  // seconds after the goal


// Zoom levels as the zoom buttons number them.
constexpr int kNear = 1, kMid = 2, kFar = 3;

glm::vec2 zoomButton(const pf::World& scene, int level) {
    const glm::vec2 p = window_test::zoomButton(scene, level, kWidth, kHeight);
    if (p == glm::vec2(0.0f)) ADD_FAILURE() << "the scene has no zoom button " << level;
    return p;
}
int startingLevel(const pf::World& scene) {
    const int level = window_test::startingZoom(scene);
    if (level < 0) ADD_FAILURE() << "the zoom mark starts on none of the zoom places";
    return level < 0 ? kMid : level;
}

// Zoom taps: far, mid and back to the starting level at the start of every run, then near
// for the two seconds before `nearAt` and back again.
constexpr double kNearLead = 2.0, kWideFrom = 6.3;
std::string zoomTaps(const pf::World& scene, double nearAt) {
    std::ostringstream taps;
    const int start = startingLevel(scene);
    const std::pair<double, int> steps[] = {{2.0, kFar}, {4.2, kMid}, {6.2, start}, {nearAt - kNearLead, kNear},
                                            {nearAt + 0.3, start}};
    for (auto [at, level] : steps) {
        taps << window_test::tapAt(at, zoomButton(scene, level));
    }
    return taps.str();
}

struct Shot {
    std::string name, caption;
    int seed;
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

// The second throw-in photographed comes this soon after the first, or is left out (the window
// run would play on too long).
constexpr double kSecondThrowInWithin = 120.0;

struct Moments {
    double corner = -1, throwIn = -1, goal = -1;
    double secondThrowIn = -1;
    bool operator==(const Moments&) const = default;
};

// When a match took its first corner, its first two throw-ins and scored its first goal.
Moments findMoments(const std::vector<nlohmann::json>& trace) {
    Moments m;
    double outAt = -1;
    for (auto& j : trace) {
        double t = j["t"].get<double>();
        if (t < kWideFrom + 2.0) continue;  // leave the first zoom taps alone
        if (j["type"] == "trigger" && j["tag"] == "OutBox" && outAt < 0 && m.secondThrowIn < 0) outAt = t;
        if (j["type"] == "trigger" && j["tag"] == "gollColider" && m.goal < 0) m.goal = t;
        if (j["type"] != "kick") continue;
        std::string kind = j["kind"], who = j["object"];
        if (kind == "korner_void" && m.corner < 0) m.corner = t;
        if (outAt >= 0 && m.secondThrowIn < 0 && who.rfind("Keeper", 0) != 0) {
            if (t - outAt < 5.0) (m.throwIn < 0 ? m.throwIn : m.secondThrowIn) = t;
            outAt = -1;
        }
    }
    if (m.secondThrowIn > m.throwIn + kSecondThrowInWithin) m.secondThrowIn = -1;
    return m;
}

// A time to photograph the near zoom: a footballer has carried the ball for a while (the
// camera has caught up) and goes on carrying it, with the near taps clear of the other
// pictures' moments. Negative when the match has none.
double settledCarry(const std::vector<nlohmann::json>& trace, const Moments& avoid) {
    std::map<std::string, double> since;  // carriers now, from when
    auto clear = [&](double t) {
        for (double m : {avoid.corner, avoid.throwIn, avoid.secondThrowIn, avoid.goal})
            if (m >= 0 && t + 1.0 > m - 1.0 && t - kNearLead - 0.5 < m + kReplayEnds) return false;
        return t - kNearLead > kWideFrom + 0.5;
    };
    for (auto& j : trace) {
        if (j["type"] != "roles") continue;
        const double t = j["t"].get<double>();
        const std::string who = j["object"];
        const bool carries = j["isPlayer"].get<bool>() || j["isAiplayer"].get<bool>();
        if (carries) {
            since.emplace(who, t);
            continue;
        }
        auto it = since.find(who);
        if (it == since.end()) continue;
        const double shot = it->second + 1.5;
        since.erase(it);
        if (shot + 0.3 < t && clear(shot)) return shot;
    }
    return -1;
}

// The moments of the matches a survey chose, each with the seed of its match.
struct Survey {
    int cornerSeed = -1, throwInSeed = -1, goalSeed = -1;
    Moments at;
    double nearAt = -1;  // in the goal's match
    bool complete() const { return cornerSeed > 0 && throwInSeed > 0 && goalSeed > 0; }
};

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
        std::string error;
        auto scene = pf::loadScene(std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json", &error, {});
        if (!scene) {
            setupError_ = error;
            return;
        }
        const std::string tag = "look_" + std::to_string(getpid());

        // The survey: whole headless matches, seed after seed, until each moment has a match (the
        // goal's match with a settled carry for the near zoom too). The taps do not change the
        // match, so the survey runs without them.
        for (const uint64_t looked : surveySeeds()) {
            if (survey_.complete()) break;
            const int seed = int(looked);
            const std::string trace = own("survey" + std::to_string(seed) + ".jsonl");
            std::ostringstream cmd;
            cmd << "'" << FOOTBALL_BINARY_DIR << "/bin/football' --headless --prefs '"
                << window_test::seasonedPrefs(tag + "_survey.prefs") << "'" << kMatchArgs << " --seed " << seed
                << " --until full-time --trace '" << trace << "' > /dev/null 2>&1";
            if (std::system(cmd.str().c_str()) != 0) {
                setupError_ = "the headless survey of seed " + std::to_string(seed) + " failed";
                return;
            }
            const auto lines = window_test::readTrace(trace);
            std::remove(trace.c_str());
            const Moments m = findMoments(lines);
            // A goal needs time left in the match for its celebration and replay.
            const bool replayed = !lines.empty() && m.goal >= 0 && m.goal + kReplayEnds < lines.back()["t"].get<double>();
            if (m.corner >= 0 && survey_.cornerSeed < 0) survey_.cornerSeed = seed, survey_.at.corner = m.corner;
            if (m.throwIn >= 0 && survey_.throwInSeed < 0)
                survey_.throwInSeed = seed, survey_.at.throwIn = m.throwIn, survey_.at.secondThrowIn = m.secondThrowIn;
            const double nearAt = replayed ? settledCarry(lines, m) : -1;
            if (nearAt > 0 && survey_.goalSeed < 0) survey_.goalSeed = seed, survey_.at.goal = m.goal, survey_.nearAt = nearAt;
        }
        if (!survey_.complete()) return;
        const std::string taps = window_test::writeFile(tag + ".pointer", zoomTaps(*scene, survey_.nearAt));

        const Survey& v = survey_;
        shots_ = {{"open_far", "Open play, far zoom", v.goalSeed, 4.0},
                  {"open_mid", "Open play, mid zoom", v.goalSeed, 6.0},
                  {"open_near", "Open play, near zoom", v.goalSeed, v.nearAt},
                  {"corner", "A corner about to be taken", v.cornerSeed, v.at.corner - 0.4},
                  {"throw_in", "A throw-in: both hands, the ball over the head", v.throwInSeed, v.at.throwIn + 0.06},
                  {"goal_celebration", "Celebrating a goal", v.goalSeed, v.at.goal + 3.5},
                  {"replay", "The goal's replay", v.goalSeed, v.at.goal + kReplayShot}};
        if (v.at.secondThrowIn > 0)
            shots_.push_back({"throw_in_2", "The next throw-in of that match", v.throwInSeed, v.at.secondThrowIn + 0.06});

        // One window run of each chosen match, with the same taps; its trace must show the
        // moments where the headless survey saw them, or the pictures are of another match.
        std::set<int> seeds;
        for (auto& s : shots_) seeds.insert(s.seed);
        for (int seed : seeds) {
            std::ostringstream run;
            // The run goes on past its moments, so its trace shows them.
            double last = 0;
            if (seed == v.cornerSeed) last = v.at.corner;
            if (seed == v.throwInSeed) last = std::max({last, v.at.throwIn, v.at.secondThrowIn});
            if (seed == v.goalSeed) last = std::max(last, v.at.goal);
            for (auto& s : shots_)
                if (s.seed == seed) {
                    run << " --screenshot " << s.seconds << " '" << own(s.name + ".png") << "'";
                    last = std::max(last, s.seconds);
                }
            const std::string trace = own("window" + std::to_string(seed) + ".jsonl");
            const std::string log = tag + "_window" + std::to_string(seed) + ".log";
            std::ostringstream args;
            args << "--prefs '" << window_test::seasonedPrefs(tag + "_window.prefs") << "'" << kMatchArgs << " --seed "
                 << seed << " --trace '" << trace << "'" << run.str() << " --seconds " << last + 0.5;
            if (window_test::runGame(args.str(), taps, log) != 0) {
                setupError_ = "the window run of seed " + std::to_string(seed) + " failed, see " + log;
                return;
            }
            readCarriers(window_test::outPath(log));
            const Moments seen = findMoments(window_test::readTrace(trace));
            std::remove(trace.c_str());
            auto agrees = [&](int chosen, double surveyed, double windowed) { return chosen != seed || surveyed == windowed; };
            if (!agrees(v.cornerSeed, v.at.corner, seen.corner) || !agrees(v.throwInSeed, v.at.throwIn, seen.throwIn) ||
                !agrees(v.throwInSeed, v.at.secondThrowIn, seen.secondThrowIn) ||
                !agrees(v.goalSeed, v.at.goal, seen.goal)) {
                setupError_ = "the window run of seed " + std::to_string(seed) + " played another match than the headless survey";
                return;
            }
        }
        writeGallery();
    }

    // "screenshot FILE carrier X0 Y0 X1 Y1" lines of a window run's log: where the footballer
    // at the ball is in each picture.
    static void readCarriers(const std::string& log) {
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string first, file, kind;
            Box b{};
            if (!(words >> first >> file >> kind >> b.x0 >> b.y0 >> b.x1 >> b.y1) || first != "screenshot" || kind != "carrier")
                continue;
            for (auto& s : shots_)
                if (own(s.name + ".png") == file) carriers_[s.name] = b;
        }
    }

    static void TearDownTestSuite() {
        // The pictures live on in the gallery; this process's copies go.
        for (auto& s : shots_) std::remove(own(s.name + ".png").c_str());
    }

    static void writeGallery() {
        std::string dir = window_test::outPath("gallery");
        std::system(("mkdir -p '" + dir + "'").c_str());
        std::ostringstream html;
        html << "<!doctype html><meta charset=utf-8><title>Match gallery</title>\n"
                "<style>body{background:#111;color:#eee;font-family:sans-serif}figure{display:inline-block;margin:8px}"
                "img{width:640px}</style>\n<h1>Seeded matches</h1>\n";
        for (auto& s : shots_) {
            std::ifstream in(own(s.name + ".png"), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            replaceFile(dir + "/" + s.name + ".png", bytes.str());
            char when[64];
            std::snprintf(when, sizeof when, "seed %d, %.2f s", s.seed, s.seconds);
            html << "<figure><img src='" << s.name << ".png'><figcaption>" << s.caption << " (" << when
                 << ")</figcaption></figure>\n";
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
        ASSERT_TRUE(setupError_.empty()) << setupError_;
        ASSERT_GT(survey_.cornerSeed, 0) << "no corner in the seeds surveyed";
        ASSERT_GT(survey_.throwInSeed, 0) << "no throw-in in the seeds surveyed";
        ASSERT_GT(survey_.goalSeed, 0) << "no goal in the seeds surveyed";
    }

    struct Box {
        int x0, y0, x1, y1;
    };
    static std::map<std::string, Box> carriers_;
    static std::string setupError_;
    static Survey survey_;
    static std::vector<Shot> shots_;
};
std::map<std::string, BroadcastLook::Box> BroadcastLook::carriers_;
std::string BroadcastLook::setupError_;
Survey BroadcastLook::survey_;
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

// Whether a picture shows the ball held up over a footballer's head. `who` is where the game
// says the footballer nearest the ball stands in the picture (the box round his figure). Level
// with the top of his shirt (his raised sleeves) or above it, inside his box widened a little,
// there must be a ball: a small patch of white with dark patches, far smaller than him (a pitch
// line is long, a head has no white); and it must be joined to his shirt through pixels of his
// figure (his arms and hands: anything but grass). A ball at his feet, or a ball or line merely
// near him, fails.
bool ballHeldOverTheHead(const client::Image& img, Blob who) {
    auto at = [&](int x, int y) {
        const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    auto white = [](Rgb p) { return p.r > 190 && p.g > 190 && p.b > 190; };
    auto dark = [](Rgb p) { return p.r < 60 && p.g < 60 && p.b < 60; };
    const int boxW = who.x1 - who.x0 + 1, boxH = who.y1 - who.y0 + 1;
    const int x0 = std::max(0, who.x0 - boxW / 4), x1 = std::min(img.width - 1, who.x1 + boxW / 4);
    const int y0 = std::max(0, who.y0 - boxH / 2), y1 = std::min(img.height - 1, who.y1);
    if (x0 > x1 || y0 > y1) return false;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    auto index = [&](int x, int y) { return size_t(y - y0) * size_t(w) + size_t(x - x0); };
    // Flood fill over pixels passing `test` from `todo`, calling `visit` on each; stops early
    // when `visit` says so.
    auto flood = [&](std::vector<std::pair<int, int>> todo, std::vector<uint8_t>& seen, auto test, auto visit) {
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            if (x < x0 || x > x1 || y < y0 || y > y1 || seen[index(x, y)] || !test(at(x, y))) continue;
            seen[index(x, y)] = 1;
            if (visit(x, y)) return true;
            for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) todo.push_back({x + dx, y + dy});
        }
        return false;
    };
    auto grow = [](Blob& b, int x, int y) {
        b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
        ++b.pixels;
        return false;
    };
    // His shirt: the largest patch of shirt in his box, raised sleeves and all.
    Blob jersey{0, 0, 0, 0, 0};
    std::vector<uint8_t> shirtSeen(size_t(w) * size_t(h), 0);
    for (int y = std::max(y0, who.y0); y <= y1; ++y)
        for (int x = std::max(x0, who.x0); x <= std::min(x1, who.x1); ++x) {
            if (shirtSeen[index(x, y)] || !shirt(at(x, y))) continue;
            Blob b{x, y, x, y, 0};
            flood({{x, y}}, shirtSeen, shirt, [&](int px, int py) { return grow(b, px, py); });
            if (b.pixels > jersey.pixels) jersey = b;
        }
    if (jersey.pixels < 10) return false;  // nobody drawn there
    // The ball is held up when it sits level with the top third of his shirt or above it.
    const int heldBelow = jersey.y0 + (jersey.y1 - jersey.y0) / 3;

    std::vector<uint8_t> whiteSeen(size_t(w) * size_t(h), 0);
    const int largestBall = std::max(3, boxH / 3);
    for (int y = y0; y <= std::min(heldBelow, y1); ++y)
        for (int x = x0; x <= x1; ++x) {
            if (whiteSeen[index(x, y)] || !white(at(x, y))) continue;
            Blob b{x, y, x, y, 0};
            flood({{x, y}}, whiteSeen, white, [&](int px, int py) { return grow(b, px, py); });
            const int cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
            if (b.pixels < 3 || b.x1 - b.x0 >= largestBall || b.y1 - b.y0 >= largestBall || cy > heldBelow) continue;
            if (window_test::count(img, b.x0 - 1, b.y0 - 1, b.x1 + 2, b.y1 + 2, dark) < 1) continue;
            // Held in his hands: a ball is narrower than his shirt (a piece of pitch line is
            // not), over his shoulders at most a shirt's width to either side, and not far above
            // his box (another footballer's white kit behind him is neither).
            const int reach = jersey.x1 - jersey.x0 + 1;
            if (b.x1 - b.x0 + 1 > reach || b.y1 - b.y0 + 1 > reach) continue;
            if (cx < jersey.x0 - reach || cx > jersey.x1 + reach || b.y1 < who.y0 - boxH / 4) continue;
            // A ball: is it in his hands, joined to his shirt through his figure?
            std::vector<uint8_t> figureSeen(size_t(w) * size_t(h), 0);
            if (flood({{cx, cy}}, figureSeen, [](Rgb p) { return !grass(p); },
                      [&](int px, int py) { return shirt(at(px, py)); }))
                return true;
        }
    return false;
}

TEST_F(BroadcastLook, TheThrowInIsTakenWithTheBallOverTheHead) {
    auto heldUp = [&](const std::string& name) {
        const Box& b = carriers_[name];
        return ballHeldOverTheHead(shot(name), Blob{b.x0, b.y0, b.x1, b.y1, 0});
    };
    std::vector<std::string> throwIns = {"throw_in"};
    if (survey_.at.secondThrowIn > 0) throwIns.push_back("throw_in_2");
    for (const std::string& name : throwIns) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(carriers_.count(name)) << "the game reports nobody at the ball in the picture";
        EXPECT_TRUE(heldUp(name)) << "the thrower does not hold the ball above his head";
    }
    // The same look at pictures without a throw-in, at the footballer nearest the ball, finds
    // none: the ball at a carrier's feet.
    int without = 0;
    for (const char* name : {"open_far", "open_mid", "open_near", "corner", "goal_celebration"}) {
        if (!carriers_.count(name)) continue;
        ++without;
        EXPECT_FALSE(heldUp(name)) << name << " taken for a throw-in";
    }
    EXPECT_GE(without, 2) << "too few pictures without a throw-in to tell it from";
}

TEST_F(BroadcastLook, TheNearZoomHoldsTheCarrierWholeAndCloseUp) {
    client::Image img = shot("open_near");
    ASSERT_TRUE(carriers_.count("open_near")) << "nobody at the ball in the near view";
    const Box b = carriers_["open_near"];
    EXPECT_GE(b.x0, 0);
    EXPECT_GE(b.y0, 0);
    EXPECT_LT(b.x1, img.width);
    EXPECT_LT(b.y1, img.height);
    // Close up: he stands much taller than the footballers of the wide view.
    EXPECT_GT(b.y1 - b.y0, img.height / 5) << "the near view is not near";
    if (carriers_.count("open_far")) {
        const Box f = carriers_["open_far"];
        EXPECT_GT(b.y1 - b.y0, 2 * (f.y1 - f.y0));
    }
}

}  // namespace
