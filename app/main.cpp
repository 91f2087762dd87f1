// The game's entry point and composition root: makes the game's components known to the scene
// loader, then runs the window client when there is a display, otherwise (or with --headless) a
// headless match that prints its report.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/register_components.h"
#include "runner/match_batch.h"
#include "runner/match_numbers.h"
#include "runner/match_runner.h"
#include "runner/match_stats.h"
#include "runner/options.h"
#include "runner/stop_signals.h"
#include "platform/log.h"

#ifdef FOOTBALL_HAS_WINDOW
#include "client/window_app.h"
#endif

namespace {

// Exit statuses of a headless run besides 0 (done) and 2 (bad arguments).
constexpr int kExitFileError = 1;  // a scene, input or trace file that cannot be used
constexpr int kExitEndedEarly = 3; // stopped at --limit before reaching its end

int runHeadless(Options options) {
    stop_signals::install();
    if (options.seconds < 0 && !options.untilFullTime) options.untilFullTime = true;
    MatchRunner runner(options);
    std::string error;
    if (!runner.load(&error)) {
        std::fprintf(stderr, "football: %s\n", error.c_str());
        return kExitFileError;
    }
    const double dt = 1.0 / options.fps;
    // Counted in frames, so the limit does not drift with the sum of frame steps.
    const double limitFrames = std::ceil(options.limitSeconds * options.fps - 1e-9);
    double frames = 0;
    while (!runner.finished() && frames < limitFrames && !stop_signals::received()) {
        runner.frame(dt);
        frames += 1;
    }
    int status = 0;
    if (const int signal = stop_signals::received(); signal && !runner.finished()) {
        const std::string why = std::string(stop_signals::name(signal)) + " received";
        runner.endEarly(why);
        std::fprintf(stderr, "football: stopped early: %s\n", why.c_str());
        status = stop_signals::exitStatus(signal);
    } else if (!runner.finished()) {
        char why[160];
        std::snprintf(why, sizeof why, "run limit of %g s reached before %s", options.limitSeconds,
                      options.untilFullTime ? "full time" : "the end of --seconds");
        runner.endEarly(why);
        std::fprintf(stderr, "football: stopped early: %s (see --limit)\n", why);
        status = kExitEndedEarly;
    }
    std::fputs(runner.reportText().c_str(), stdout);
    if (!runner.closeTrace(&error)) {
        std::fprintf(stderr, "football: %s\n", error.c_str());
        return kExitFileError;
    }
    if (!options.figuresFile.empty() && !writeFiguresFile(options.figuresFile, runner.numbers()->figures(), &error)) {
        std::fprintf(stderr, "football: %s\n", error.c_str());
        return kExitFileError;
    }
    return status;
}

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
    registerGameComponents();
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
    if (!options->matchList.empty())
        return playListedMatches(*options, [](const Options& o) { return runHeadless(o); });
#ifdef FOOTBALL_HAS_WINDOW
    if (!options->headless && (options->window || options->benchRender || haveDisplay()))
        return runWindow(*options);
#else
    if (options->window || options->benchRender) {
        std::fprintf(stderr, "football: this build has no window client\n");
        return 2;
    }
#endif
    (void)haveDisplay;
    if (!options->screenshots.empty()) {
        std::fprintf(stderr, "football: --screenshot needs a window, and there is no display to open one on\n");
        return 2;
    }
    options->headless = true;
    return runHeadless(*options);
}
