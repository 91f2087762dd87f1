// Restarts on camera and the score bug, in the real game under a window at two phone shapes:
// half-way through surveyed throw-in, corner and goal-kick set-ups the ball the game reports is
// in the picture, clear of the control corners and the banner band, and a ball is drawn there,
// with the taker and at least two of his team-mates (the receivers, in the box at a corner)
// whole in the picture and clear of the controls; after a goal, in its replay and over the
// half-time and full-time panels the score bug shows.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "client/canvas.h"
#include "client/png_file.h"
#include "client/scene_meshes.h"
#include "client/touch_controls.h"
#include "window_fixture.h"

namespace restart_framing_test {

using window_test::Rgb;

const char* const kMatchArgs = " --autopilot --skip-intro --length 0 --seed 5";
constexpr double kThrowInSetUp = 2.6, kCornerSetUp = 6.1;  // seconds from the exit to the kick
constexpr double kCelebration = 3.5, kReplay = 9.0;       // seconds after the goal
constexpr int kHalfTimeSlot = 4, kFullTimeSlot = 5;

// Set-ups of each kind photographed in the match: the first few, so that a camera that shows
// some restarts by luck (the ball went out near where it looked) does not pass.
constexpr size_t kSetUpsOfEachKind = 3;

// A set-up half-way through, who takes the restart, and when the ball went out.
struct SetUp {
    double at;
    std::string taker;
    double out = -1;
};

struct Moments {
    std::vector<SetUp> throwIns, corners, goalKicks;
    double goal = -1, halfTime = -1, fullTime = -1;
};

// The first set-ups of each kind and the first of the other moments in a survey trace, each
// set-up half-way through.
Moments survey(const std::vector<nlohmann::json>& trace) {
    Moments m;
    double goalLineExit = -1;
    for (auto& j : trace) {
        const double t = j["t"].get<double>();
        if (t < 10.0) continue;
        const std::string type = j["type"];
        if (type == "trigger" && j["tag"] == "KornerBox") goalLineExit = t;
        if (type == "trigger" && j["tag"] == "gollColider" && m.goal < 0) m.goal = t;
        if (type == "slot" && j["active"].get<bool>()) {
            if (j["slot"] == kHalfTimeSlot && m.halfTime < 0) m.halfTime = t + 1.0;
            if (j["slot"] == kFullTimeSlot && m.fullTime < 0) m.fullTime = t + 1.0;
        }
        if (type != "kick") continue;
        const std::string kind = j["kind"], who = j["object"];
        auto note = [&](std::vector<SetUp>& setUps, double at, double out = -1) {
            if (setUps.size() < kSetUpsOfEachKind) setUps.push_back({at, who, out});
        };
        if (kind == "sant_void") note(m.throwIns, t - kThrowInSetUp / 2);
        if (kind == "korner_void") {
            note(m.corners, t - kCornerSetUp / 2);
            goalLineExit = -1;
        }
        // A keeper's throw after a goal-line exit that gave no corner: a goal kick.
        if (kind == "Throw" && goalLineExit > 0 && t - goalLineExit < 10.0) note(m.goalKicks, (goalLineExit + t) / 2, goalLineExit);
        if (kind == "Throw") goalLineExit = -1;
    }
    return m;
}

bool bright(Rgb p) { return p.r > 190 && p.g > 190 && p.b > 190; }
bool dark(Rgb p) { return p.r < 80 && p.g < 80 && p.b < 80; }
// The score bug's box: dark navy.
bool bugBox(Rgb p) { return std::abs(p.r - 15) < 14 && std::abs(p.g - 20) < 14 && std::abs(p.b - 41) < 16; }

struct Shape {
    int w, h;
};

using Box = window_test::PixelBox;
// The group a footballer plays in, from the scene's names ("R3", "KeeperL").
char groupOf(const std::string& name) {
    const std::string keeper = "Keeper";
    return name.rfind(keeper, 0) == 0 && name.size() > keeper.size() ? name[keeper.size()] : name.empty() ? '?' : name[0];
}
// Rectangles in window pixels round the joystick at rest and round the four buttons.
std::vector<Box> controlCorners(Shape s) {
    const client::Canvas canvas = client::fitCanvas(s.w, s.h);
    client::TouchControls controls;
    controls.layout(canvas);
    auto box = [&](glm::vec2 lo, glm::vec2 hi) {
        lo = canvas.toWindow(lo), hi = canvas.toWindow(hi);
        return Box{int(lo.x), int(lo.y), int(hi.x), int(hi.y)};
    };
    const glm::vec2 c = controls.stickCentre();
    std::vector<Box> out = {box(c - controls.stickRadius(), c + controls.stickRadius())};
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const client::PadButton& b : controls.buttons()) lo = glm::min(lo, b.centre - b.radius), hi = glm::max(hi, b.centre + b.radius);
    out.push_back(box(lo, hi));
    return out;
}
bool inside(const Box& b, int x, int y) { return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1; }
bool overlaps(const Box& a, const Box& b) { return a.x1 > b.x0 && a.x0 < b.x1 && a.y1 > b.y0 && a.y0 < b.y1; }
// A footballer in view: whole in the picture and not under the joystick or the buttons.
bool inView(const Box& b, Shape s) {
    if (b.x0 < 0 || b.y0 < 0 || b.x1 >= s.w || b.y1 >= s.h) return false;
    for (const Box& corner : controlCorners(s))
        if (overlaps(b, corner)) return false;
    return true;
}
// The banner band under the top edge, as a share of the picture's height.
constexpr double kBannerBand = 0.24;
constexpr int kNearZoom = 1;
constexpr double kNearBeforeExit = 2.0, kBackAfterPicture = 0.2;  // seconds
constexpr float kOnSpot = 3.0f;  // pixels the ball may lie outside the goal area's outline
// The pitch as the scene lays it out: centred on the origin, goal lines at z = +-15.
constexpr glm::vec2 kPitchSize{19.0f, 30.0f};
// The goal area's corners on the ground at the end `side` (+1 the +z end) in the picture, in
// order round it; none when one lies behind the camera.
std::vector<glm::vec2> goalArea(const window_test::PictureView& view, float side) {
    const client::PitchMarkings marks = client::pitchMarkings(glm::vec3(0.0f), kPitchSize, glm::vec2(0.0f));
    const float line = side * marks.half.y, front = line - side * marks.area.y;
    std::vector<glm::vec2> out;
    for (glm::vec3 c : {glm::vec3(-marks.area.x, 0, line), glm::vec3(marks.area.x, 0, line),
                        glm::vec3(marks.area.x, 0, front), glm::vec3(-marks.area.x, 0, front)}) {
        glm::vec2 px;
        if (!view.project(c, &px)) return {};
        out.push_back(px);
    }
    return out;
}
// Whether `p` lies inside the convex outline `quad`, or within `slack` pixels of it.
bool insideQuad(const std::vector<glm::vec2>& quad, glm::vec2 p, float slack) {
    float sign = 0.0f;
    for (size_t i = 0; i < quad.size(); ++i) {
        const glm::vec2 a = quad[i], b = quad[(i + 1) % quad.size()];
        const glm::vec2 edge = b - a;
        const float side = (edge.x * (p.y - a.y) - edge.y * (p.x - a.x)) / std::max(glm::length(edge), 1e-3f);
        if (sign == 0.0f) sign = side >= 0.0f ? 1.0f : -1.0f;
        if (side * sign < -slack) return false;
    }
    return true;
}
// Team-mates a restart's taker needs in view: somebody to throw, cross or kick to.
constexpr int kReceiversInView = 2;

class RestartFraming : public ::testing::TestWithParam<Shape> {};

TEST_P(RestartFraming, RestartsAreFramedAndTheScoreBugStays) {
    if (!window_test::Display::get().ready()) GTEST_SKIP() << "no X display and no Xvfb";
    const Shape s = GetParam();
    const std::string tag = "restarts-" + std::to_string(s.w) + "x" + std::to_string(s.h);
    const std::string trace = window_test::outPath(tag + "-survey.jsonl");
    std::ostringstream cmd;
    cmd << "'" << FOOTBALL_BINARY_DIR << "/bin/football' --headless --prefs '"
        << window_test::seasonedPrefs(tag + "-survey.prefs") << "'" << kMatchArgs
        << " --panel-delay 5 --until full-time --trace '" << trace << "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.str().c_str()), 0);
    const Moments m = survey(window_test::readTrace(trace));
    std::remove(trace.c_str());
    ASSERT_FALSE(m.throwIns.empty());
    ASSERT_FALSE(m.corners.empty());
    ASSERT_FALSE(m.goalKicks.empty());
    ASSERT_GT(m.goal, 0);
    ASSERT_GT(m.halfTime, 0);
    ASSERT_GT(m.fullTime, 0);

    mkdir(window_test::outPath("gallery").c_str(), 0755);
    auto gallery = [&](const std::string& what) { return window_test::outPath("gallery/" + tag + "-" + what + ".png"); };
    std::vector<std::pair<std::string, double>> shots = {
        {"celebration", m.goal + kCelebration}, {"replay", m.goal + kReplay}, {"half-time", m.halfTime},
        {"full-time", m.fullTime}};
    // The set-ups: the first of each kind by its own name, the next ones numbered.
    struct Pictured {
        std::string name, taker;
        bool goalKick;
    };
    std::vector<Pictured> setUps;
    for (auto [kind, times] : {std::pair{"throw-in-set-up", &m.throwIns}, {"corner-set-up", &m.corners},
                               {"goal-kick", &m.goalKicks}})
        for (size_t i = 0; i < times->size(); ++i) {
            char numbered[48];
            std::snprintf(numbered, sizeof numbered, "%s-%zu", kind, i + 1);
            setUps.push_back({i ? numbered : kind, (*times)[i].taker, times == &m.goalKicks});
            shots.push_back({setUps.back().name, (*times)[i].at});
        }
    // A goal kick is watched in the near zoom, from a little before the ball went out to just
    // after its picture: a camera left where the ball crossed the line shows too little of the
    // end there for the box, the keeper and his team-mates.
    std::string error;
    const auto scene = pf::loadScene(std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json", &error, {});
    ASSERT_TRUE(scene) << error;
    const int startingZoom = window_test::startingZoom(*scene);
    ASSERT_GT(startingZoom, 0) << "the zoom mark starts on none of the zoom places";
    std::string taps;
    for (const auto& k : m.goalKicks)
        taps += window_test::tapAt(k.out - kNearBeforeExit, window_test::zoomButton(*scene, kNearZoom, s.w, s.h)) +
                window_test::tapAt(k.at + kBackAfterPicture, window_test::zoomButton(*scene, startingZoom, s.w, s.h));
    // The window takes its screenshots in the order given: in time order.
    std::sort(shots.begin(), shots.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    std::string args = std::to_string(s.w) + "x" + std::to_string(s.h) + " --prefs '" +
                       window_test::seasonedPrefs(tag + ".prefs") + "'" + kMatchArgs + " --panel-delay 5";
    for (auto& [name, at] : shots) {
        char arg[40];
        std::snprintf(arg, sizeof arg, " --screenshot %.3f '", at);
        args += std::string(arg);
        args += gallery(name);
        args += "'";
    }
    args += " --seconds " + std::to_string(m.fullTime + 0.5);
    const std::string log = tag + ".log";
    ASSERT_EQ(window_test::runGame(args, window_test::writeFile(tag + ".pointer", taps), log), 0) << "see " << log;
    const auto views = window_test::pictureViews(window_test::outPath(log), s.w, s.h);
    const auto balls = window_test::ballPixels(window_test::outPath(log));
    const auto figures = window_test::figureBoxes(window_test::outPath(log));

    int framed = 0;
    for (const auto& [name, taker, goalKick] : setUps) {
        SCOPED_TRACE(name + ", taken by " + taker);
        const int failuresBefore = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        // The taker and his receivers whole in the picture, clear of the controls.
        const auto seen = figures.find(gallery(name));
        ASSERT_NE(seen, figures.end()) << "the game reports nobody in the picture";
        const auto him = seen->second.find(taker);
        EXPECT_TRUE(him != seen->second.end() && inView(him->second, s)) << "the taker is not in view";
        int receivers = 0;
        for (const auto& [who, box] : seen->second)
            receivers += who != taker && groupOf(who) == groupOf(taker) && inView(box, s) ? 1 : 0;
        EXPECT_GE(receivers, kReceiversInView) << "too few of the taker's team-mates in the picture";
        auto it = balls.find(gallery(name));
        ASSERT_NE(it, balls.end()) << "the game reports no ball inside the picture";
        const auto [bx, by] = it->second;
        // Clear of the banner band under the top edge, of the caption band above the bottom edge
        // (a restart is announced there) and of the joystick's and the buttons' corners.
        EXPECT_GT(by, s.h * kBannerBand) << "ball at " << bx << "," << by;
        EXPECT_LT(by, s.h * 0.75) << "ball at " << bx << "," << by;
        for (const Box& corner : controlCorners(s))
            EXPECT_FALSE(inside(corner, bx, by)) << "ball at " << bx << "," << by << " under the controls";
        // Framed: the restart is in the middle of the picture, the play round it on both sides.
        EXPECT_GT(bx, s.w * 0.3) << "ball at " << bx << "," << by;
        EXPECT_LT(bx, s.w * 0.7) << "ball at " << bx << "," << by;
        // And a ball is drawn there: white panels and dark patches at the pixel.
        client::Image img;
        ASSERT_TRUE(client::readPng(gallery(name), img));
        const int r = std::max(4, s.h / 110);
        EXPECT_GE(window_test::count(img, bx - r, by - r, bx + r + 1, by + r + 1, bright), 4);
        EXPECT_GE(window_test::count(img, bx - r, by - r, bx + r + 1, by + r + 1, dark), 1);
        if (goalKick) {
            // The goal area at the keeper's end in view, clear of the controls and the banner
            // band, and the ball at its spot in it.
            const auto view = views.find(gallery(name));
            ASSERT_NE(view, views.end()) << "the game reports no camera for the picture";
            const std::vector<glm::vec2> area = goalArea(view->second, groupOf(taker) == 'R' ? 1.0f : -1.0f);
            ASSERT_EQ(area.size(), 4u) << "the goal area lies behind the camera";
            for (glm::vec2 c : area) {
                const int x = int(c.x), y = int(c.y);
                EXPECT_TRUE(x >= 0 && x < s.w && y > s.h * kBannerBand && y < s.h) << "goal area corner at " << x << "," << y;
                for (const Box& corner : controlCorners(s))
                    EXPECT_FALSE(inside(corner, x, y)) << "goal area corner at " << x << "," << y << " under the controls";
            }
            EXPECT_TRUE(insideQuad(area, {float(bx), float(by)}, kOnSpot)) << "ball at " << bx << "," << by
                                                                          << ", not in the goal area";
        }
        framed += ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() == failuresBefore;
    }
    std::printf("%d of %zu restart set-ups framed\n", framed, setUps.size());
    // The score bug: present after the goal, in its replay, and uncovered by the break panels.
    const float scale = std::min(s.w / 1280.0f, s.h / 720.0f);
    const int x0 = int(14 * scale), y0 = int(12 * scale), x1 = int(230 * scale), y1 = int(104 * scale);
    for (const char* name : {"celebration", "replay", "half-time", "full-time"}) {
        SCOPED_TRACE(name);
        client::Image img;
        ASSERT_TRUE(client::readPng(gallery(name), img));
        EXPECT_GT(window_test::share(img, x0, y0, x1, y1, bugBox), 0.6);
        EXPECT_GT(window_test::count(img, x0, y0, x1, y1, bright), long(20 * scale * scale)) << "no words on the bug";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RestartFraming, ::testing::Values(Shape{2340, 1080}, Shape{1280, 720}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
