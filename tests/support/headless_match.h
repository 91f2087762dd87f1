#pragma once
// A headless match in a test, as build/bin/football --headless plays it: the options most tests
// start from, a runner loaded from them, and a whole run to the end.
#include <cstdint>
#include <string>

#include "runner/match_runner.h"
#include "runner/options.h"

namespace support {

// A headless match on `seed` with the autopilot steering the user's side and the introduction
// skipped, in the scene's own length.
inline Options autopilotMatch(uint64_t seed) {
    Options o;
    o.headless = true;
    o.autopilot = true;
    o.skipIntro = true;
    o.seed = seed;
    return o;
}

// The same match in the shortest length, played to its full-time whistle.
inline Options fullAutopilotMatch(uint64_t seed) {
    Options o = autopilotMatch(seed);
    o.length = 0;
    o.untilFullTime = true;
    return o;
}

// A runner of `o`, headless, with its scene loaded; `error` says why it did not load.
struct LoadedMatch {
    explicit LoadedMatch(Options o) : runner(headless(o)) { loaded = runner.load(&error); }
    MatchRunner runner;
    bool loaded = false;
    std::string error;

private:
    static Options headless(Options o) {
        o.headless = true;
        return o;
    }
};

// Runs a headless match of `o` in this process to its end; returns the load error, empty when
// it ran. `report`, when given, receives the end-of-run report.
inline std::string runMatch(const Options& o, std::string* report = nullptr) {
    LoadedMatch m(o);
    if (!m.loaded) return m.error;
    const double dt = 1.0 / o.fps;
    for (double t = 0; !m.runner.finished() && t < 4 * 3600; t += dt) m.runner.frame(dt);
    if (report) *report = m.runner.reportText();
    return {};
}

}  // namespace support
