// The pitch's markings at a distance, in the real game under a window at two phone shapes: in
// the far zoom, and from the corner camera that looks down the whole pitch, along the touch and
// goal lines, the halfway line and the penalty boxes' lines, wherever they lie in the picture and
// nothing stands on them, the line's colour shows (brighter than the grass beside it) with no gap
// longer than a few pixels. A far line drawn no wider than it is breaks into dashes there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "client/png_file.h"
#include "client/scene_meshes.h"
#include "window_fixture.h"

namespace pitch_lines_test {

struct Shape {
    int w, h;
};

const char* const kMatchArgs = " --autopilot --skip-intro --length 0 --seed 11";
// Moments of open play photographed in the far zoom: the kick-off, and play up and down the
// pitch after it; then the first corner's set-up, this long before the kick, from the corner
// camera.
constexpr double kMoments[] = {3.0, 12.0, 20.0};
constexpr double kBeforeCornerKick = 1.0;
// The pitch as the scene lays it out: centred on the origin, touch lines at x = +-9.5, goal
// lines at z = +-15. The camera watches from the +x side, so the far touch line is at -x.
constexpr glm::vec2 kPitchSize{19.0f, 30.0f};
constexpr int kMaxGap = 3;         // pixels along a line with no line colour, at most
constexpr int kLineReach = 2;      // pixels either side of the line's projected middle it may lie
constexpr int kGrassFrom = 5, kGrassTo = 9;  // pixels either side where the grass beside is read
constexpr int kBrighter = 12;      // a line pixel is this much brighter than that grass
constexpr int kEdgeMargin = 12;    // pixels kept clear of the picture's edges
constexpr int kFigureMargin = 4;   // pixels round a footballer where his own colours may lie
// Each kind of line must be looked at over at least this many pixels at each shape.
constexpr int kLeastLooked = 150;

struct Line {
    const char* name;
    glm::vec3 from, to;
};
std::vector<Line> linesLookedAt() {
    const client::PitchMarkings m = client::pitchMarkings(glm::vec3(0.0f), kPitchSize, glm::vec2(0.0f));
    const float hw = m.half.x, hl = m.half.y;
    std::vector<Line> lines = {{"far touch line", {-hw, 0, -hl}, {-hw, 0, hl}}, {"near touch line", {hw, 0, -hl}, {hw, 0, hl}},
                               {"halfway line", {-hw, 0, 0}, {hw, 0, 0}}};
    for (float s : {-1.0f, 1.0f}) {
        const float gl = s * hl, front = gl - s * m.box.y;
        lines.push_back({"goal line", {-hw, 0, gl}, {hw, 0, gl}});
        lines.push_back({"penalty box", {-m.box.x, 0, front}, {m.box.x, 0, front}});
        lines.push_back({"penalty box", {-m.box.x, 0, gl}, {-m.box.x, 0, front}});
        lines.push_back({"penalty box", {m.box.x, 0, gl}, {m.box.x, 0, front}});
    }
    return lines;
}

int luma(const client::Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
    return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
}
bool isGrass(const client::Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
    return p[1] > p[0] + 20 && p[1] > p[2] + 20;
}

using Box = window_test::PixelBox;

// What a walk along one line in one picture found: how many pixels were looked at, and the
// longest run of them without the line's colour.
struct Walk {
    int looked = 0, longestGap = 0;
    glm::vec2 gapAt{0.0f};
};
Walk walkAlong(const client::Image& img, const window_test::PictureView& view, const Line& line,
               const std::vector<Box>& figures) {
    Walk w;
    glm::vec2 a, b;
    // Only the part in front of the camera: the pitch lies well ahead of it in the far zoom.
    if (!view.project(line.from, &a) || !view.project(line.to, &b)) return w;
    const float length = glm::length(b - a);
    if (length < 1.0f) return w;
    const glm::vec2 along = (b - a) / length, across{-along.y, along.x};
    int gap = 0;
    auto blocked = [&](glm::vec2 p) {
        for (const Box& f : figures)
            if (p.x > f.x0 - kFigureMargin && p.x < f.x1 + kFigureMargin && p.y > f.y0 - kFigureMargin &&
                p.y < f.y1 + kFigureMargin)
                return true;
        return p.x < kEdgeMargin || p.y < kEdgeMargin || p.x > img.width - kEdgeMargin || p.y > img.height - kEdgeMargin;
    };
    for (float t = 0.0f; t <= length; t += 1.0f) {
        // Along the projected line itself, a pixel at a time; a perspective line stays straight.
        const glm::vec2 p = a + along * t;
        if (blocked(p - across * float(kGrassTo)) || blocked(p + across * float(kGrassTo))) {
            gap = 0;
            continue;
        }
        // The grass on both sides: the brighter side's mean, so a shadow on one side cannot
        // make the line look brighter than it is.
        int grassLuma = 0;
        bool grassBoth = true;
        for (float side : {-1.0f, 1.0f}) {
            int sum = 0, n = 0;
            for (int d = kGrassFrom; d <= kGrassTo; ++d) {
                const glm::vec2 q = p + across * (side * float(d));
                const int x = int(std::lround(q.x)), y = int(std::lround(q.y));
                if (!isGrass(img, x, y)) continue;
                sum += luma(img, x, y), ++n;
            }
            if (n < 3) grassBoth = false;
            else grassLuma = std::max(grassLuma, sum / n);
        }
        if (!grassBoth) {  // a crossing line, a corner arc or the goal beside: nothing to compare
            gap = 0;
            continue;
        }
        int brightest = 0;
        for (int d = -kLineReach; d <= kLineReach; ++d) {
            const glm::vec2 q = p + across * float(d);
            brightest = std::max(brightest, luma(img, int(std::lround(q.x)), int(std::lround(q.y))));
        }
        ++w.looked;
        gap = brightest >= grassLuma + kBrighter ? 0 : gap + 1;
        if (gap > w.longestGap) w.longestGap = gap, w.gapAt = p;
    }
    return w;
}

class PitchLines : public ::testing::TestWithParam<Shape> {};

TEST_P(PitchLines, FarLinesStayWholeInTheFarZoom) {
    if (!window_test::Display::get().ready()) GTEST_SKIP() << "no X display and no Xvfb";
    const Shape s = GetParam();
    const std::string tag = "pitch-lines-" + std::to_string(s.w) + "x" + std::to_string(s.h);
    std::ostringstream args;
    args << s.w << "x" << s.h << " --prefs '" << window_test::seasonedPrefs(tag + ".prefs") << "'" << kMatchArgs;
    // The survey: when the match takes its first corner.
    const std::string trace = window_test::outPath(tag + "-survey.jsonl");
    std::ostringstream survey;
    survey << "'" << FOOTBALL_BINARY_DIR << "/bin/football' --headless --prefs '"
           << window_test::seasonedPrefs(tag + "-survey.prefs") << "'" << kMatchArgs << " --until full-time --trace '"
           << trace << "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(survey.str().c_str()), 0);
    double corner = -1;
    for (const auto& j : window_test::readTrace(trace))
        if (corner < 0 && j["type"] == "kick" && j["kind"] == "korner_void") corner = j["t"].get<double>();
    std::remove(trace.c_str());
    ASSERT_GT(corner, kMoments[std::size(kMoments) - 1]) << "no corner after the far-zoom moments";

    std::vector<std::string> pictures;
    std::vector<double> moments(std::begin(kMoments), std::end(kMoments));
    moments.push_back(corner - kBeforeCornerKick);
    for (double at : moments) {
        pictures.push_back(window_test::outPath(tag + "-" + std::to_string(int(at)) + ".png"));
        args << " --screenshot " << at << " '" << pictures.back() << "'";
    }
    args << " --seconds " << moments.back() + 0.5 << " --no-ui";
    const std::string log = tag + ".log";
    ASSERT_EQ(window_test::runGame(args.str(), {}, log), 0) << "see " << log;
    const auto views = window_test::pictureViews(window_test::outPath(log), s.w, s.h);
    const auto figures = window_test::figureBoxes(window_test::outPath(log));

    std::map<std::string, int> looked;
    for (const std::string& file : pictures) {
        SCOPED_TRACE(file);
        client::Image img;
        ASSERT_TRUE(client::readPng(file, img));
        const auto view = views.find(file);
        ASSERT_NE(view, views.end()) << "the game reports no camera for the picture";
        std::vector<Box> standing;
        if (const auto seen = figures.find(file); seen != figures.end())
            for (const auto& [name, box] : seen->second) standing.push_back(box);
        for (const Line& line : linesLookedAt()) {
            const Walk w = walkAlong(img, view->second, line, standing);
            looked[line.name] += w.looked;
            EXPECT_LE(w.longestGap, kMaxGap) << "the " << line.name << " breaks off for " << w.longestGap
                                             << " pixels at " << int(w.gapAt.x) << "," << int(w.gapAt.y);
        }
        std::remove(file.c_str());
    }
    for (const char* name : {"far touch line", "halfway line", "penalty box"}) {
        std::printf("%s: %d pixels looked at\n", name, looked[name]);
        EXPECT_GE(looked[name], kLeastLooked) << "too little of the " << name << " in the pictures to judge it";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PitchLines, ::testing::Values(Shape{2340, 1080}, Shape{1280, 720}, Shape{800, 480}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
