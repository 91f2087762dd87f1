// The anti-aliasing: the same frame drawn with the edge filter and without it. With it, the
// white pitch lines meet the grass through a ramp of blended pixels; without it, a line's pixel
// steps straight into plain grass, so the check fails when the filter is off.
#include <gtest/gtest.h>

#include <cstdlib>

#include "window_fixture.h"

namespace {

using window_test::Rgb;

bool lineWhite(Rgb p) { return p.r > 205 && p.g > 205 && p.b > 205; }
bool plainGrass(Rgb p) { return p.g > p.r + 50 && p.g > p.b + 50; }

struct Counts {
    long white = 0;  // pixels of a white line
    long steps = 0;  // a line's pixel right beside plain grass, with nothing in between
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
            if (!lineWhite(p)) continue;
            ++c.white;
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
    // The whole picture: lines of the pitch run through it at every slope.
    return measure(img);
}

TEST(EdgeFilter, PitchLinesMeetTheGrassThroughBlendedPixels) {
    if (!window_test::Display::get().ready()) GTEST_SKIP() << "no display and no Xvfb";
    const Counts on = drawFrame("edge_filter_on", true), off = drawFrame("edge_filter_off", false);
    std::printf("line pixels / hard steps into the grass: filtered %ld / %ld, unfiltered %ld / %ld\n", on.white,
                on.steps, off.white, off.steps);
    ASSERT_GT(off.white, 1000) << "the frame shows the pitch's lines";
    ASSERT_GT(on.white, 1000) << "the filter keeps the lines";
    // Unfiltered, a line's edge pixels step straight into the grass; filtered, most of those
    // steps become ramps of blended pixels.
    EXPECT_GT(off.steps, off.white / 4);
    EXPECT_LT(on.steps * 2, off.steps);
}

}  // namespace
