// The anti-aliasing: the same frame drawn with the edge filter and without it. With it, what
// stands on the pitch (boards, footballers, stands) meets the grass through blended pixels;
// without it, a coloured pixel steps straight into plain grass, so the check fails when the
// filter is off. (The pitch's markings blend their own edges, filter or not.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "window_fixture.h"

namespace {

using window_test::Rgb;

// Red, blue, orange or yellow: shirts, boards, the crowd, skin; never grass or its markings.
bool coloured(Rgb p) { return std::max(p.r, p.b) > p.g + 30; }
// Grass with nothing of a neighbour's colour blended into it.
bool plainGrass(Rgb p) { return p.g > p.r + 70 && p.g > p.b + 70; }

struct Counts {
    long coloured = 0;  // pixels of something coloured
    long steps = 0;     // such a pixel right beside plain grass, with nothing in between
};

Counts measure(const client::Image& img) {
    Counts c;
    auto at = [&](int x, int y) {
        const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    for (int y = 0; y + 1 < img.height; ++y)
        for (int x = 0; x + 1 < img.width; ++x) {
            const Rgb p = at(x, y);
            if (!coloured(p)) continue;
            ++c.coloured;
            for (Rgb q : {at(x + 1, y), at(x, y + 1), x > 0 ? at(x - 1, y) : p, y > 0 ? at(x, y - 1) : p})
                c.steps += plainGrass(q) ? 1 : 0;
        }
    return c;
}

Counts drawFrame(const std::string& name, bool filtered) {
    if (filtered) unsetenv("FOOTBALL_EDGE_FILTER");
    else setenv("FOOTBALL_EDGE_FILTER", "0", 1);
    const std::string prefs = window_test::seasonedPrefs(name + ".prefs");
    const int status = window_test::runGame("1280x720 --no-ui --prefs '" + prefs +
                                                "' --autopilot --skip-intro --seed 1 --screenshot 11 '" +
                                                window_test::outPath(name + ".png") + "' --seconds 11.1",
                                            {}, name + ".log");
    unsetenv("FOOTBALL_EDGE_FILTER");
    EXPECT_EQ(status, 0);
    client::Image img;
    EXPECT_TRUE(client::readPng(window_test::outPath(name + ".png"), img));
    // The whole picture: the boards, the stands and the footballers' edges run at every slope.
    return measure(img);
}

TEST(EdgeFilter, EdgesMeetTheGrassThroughBlendedPixels) {
    if (!window_test::Display::get().ready()) GTEST_SKIP() << "no display and no Xvfb";
    const Counts on = drawFrame("edge_filter_on", true), off = drawFrame("edge_filter_off", false);
    std::printf("coloured pixels / hard steps into the grass: filtered %ld / %ld, unfiltered %ld / %ld\n",
                on.coloured, on.steps, off.coloured, off.steps);
    ASSERT_GT(off.coloured, 5000) << "the frame shows boards, stands and footballers";
    ASSERT_GT(on.coloured, 5000) << "the filter keeps them";
    // Unfiltered, their edge pixels step straight into the grass; filtered, most of those steps
    // become ramps of blended pixels.
    EXPECT_GT(off.steps, off.coloured / 20);
    EXPECT_LT(on.steps * 2, off.steps);
}

}  // namespace
