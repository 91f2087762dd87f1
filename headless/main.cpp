// The game's entry point: the window client when there is a display, otherwise (or with
// --headless) a headless match that prints its report.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "headless/match_batch.h"
#include "headless/match_runner.h"
#include "headless/options.h"
#include "platform/log.h"

#ifdef FOOTBALL_HAS_WINDOW
#include "client/window_app.h"
#endif

namespace {

// Counted in simulated seconds, not wall-clock time: at 60 fps this is 14400 * 60 = 864000 frames.
constexpr double kSafetyLimitSeconds = 4 * 3600.0;  // a headless run never loops for ever

int runHeadless(Options options) {
    // With no --seconds limit the match itself has to end the run, so full time becomes the stop
    // condition.
    if (options.seconds < 0 && !options.untilFullTime) options.untilFullTime = true;
    MatchRunner runner(options);
    std::string error;
    if (!runner.load(&error)) {
        std::fprintf(stderr, "football: %s\n", error.c_str());
        return 1;
    }
    const double dt = 1.0 / options.fps;
    double elapsed = 0.0;
    // Frames follow one another without waiting for real time. Hitting the limit leaves the runner
    // unfinished, yet the report is still printed and the exit code is 0.
    while (!runner.finished() && elapsed < kSafetyLimitSeconds) {
        runner.frame(dt);
        elapsed += dt;
    }
    std::fputs(runner.reportText().c_str(), stdout);
    return 0;
}

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    if (isBatchRun(argc, argv)) {
        auto batch = parseBatchOptions(argc, argv, &error);
        if (!batch) {
            std::fprintf(stderr, "football: %s\n%s%s", error.c_str(), usageText(), batchUsageText());
            return 2;
        }
        return runBatch(*batch);
    }
    auto options = parseOptions(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "football: %s\n%s", error.c_str(), usageText());
        return 2;
    }
    if (options->help) {
        std::fputs(usageText(), stdout);
        std::fputs(batchUsageText(), stdout);
        return 0;
    }
#ifdef FOOTBALL_HAS_WINDOW
    // The headless option overrides the rest; an explicit request for the window or benchRender
    // goes ahead even when no display variable is set.
    if (!options->headless && (options->window || options->benchRender || haveDisplay()))
        return runWindow(*options);
#else
    if (options->window || options->benchRender) {
        std::fprintf(stderr, "football: this build has no window client\n");
        return 2;
    }
#endif
    (void)haveDisplay;
    // MatchRunner reads this flag to leave samples out, keep off the user's prefs.txt and tap the
    // menus itself, so the fallback has to set it too.
    options->headless = true;
    return runHeadless(*options);
}
