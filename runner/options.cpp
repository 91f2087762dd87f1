/*
 * Turns the command line into one Options value, or into an error message when an argument cannot
 * be accepted. parseOptions walks argv once from left to right: flags set a field, while options
 * with a value take the following argument and check it before storing it. Numbers pass through
 * parseInt or parseDouble, which apply the syntax and the caller's range. The first bad argument
 * ends the walk, and the checks on combinations come after it. The usage text is separate from the
 * parser, so a new option needs an entry in both.
 */
#include "runner/options.h"

#include <charconv>
#include <cstring>
#include <string>

#include "platform/physics.h"

#include "runner/autopilot.h"

namespace {

// Upper bound for --fps; the lower one comes from the physics as pf::kMinFrameRate.
constexpr long long kMaxFps = 1000;

// One number syntax for every option: decimal digits, for times with an optional fraction and
// exponent ("90", "2.5", "1e3"); no sign, no hexadecimal, no spaces, no "inf" or "nan".
bool plainNumberText(const char* s) {
    // The first character is enough to shut out a sign, a space, "inf", "nan" and an empty string,
    // whose first character is the terminator. The rest is left to from_chars and the callers'
    // check that it consumed everything.
    return *s >= '0' && *s <= '9';
}

// Both bounds are inclusive, and out is written only on success.
bool parseInt(const char* s, long long lo, long long hi, long long* out) {
    long long v = 0;
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, v);
    // Each condition is needed: from_chars alone would take "-5", would read "12abc" as 12 and
    // stop there, and reports a number too big for long long only through ec. "0x10" fails because
    // reading stops at the x.
    if (!plainNumberText(s) || ec != std::errc() || p != end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

bool parseDouble(const char* s, double lo, double hi, double* out) {
    double v = 0;
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, v, std::chars_format::general);
    // The range test is a negated "inside", which a NaN could not pass either. "1e3" gives 1000,
    // while "1e999" is refused through ec.
    if (!plainNumberText(s) || ec != std::errc() || p != end || !(v >= lo && v <= hi)) return false;
    *out = v;
    return true;
}

}  // namespace

const char* usageText() {
    return "usage: football [--headless | --window [WxH]] [--seed N] [--side 0|1] [--difficulty 0|1|2]\n"
           "                [--length 0|1|2] [--autopilot] [--style NAME] [--skip-intro] [--input FILE]\n"
           "                [--trace FILE] [--figures FILE] [--prefs FILE] [--scene FILE] [--fps N]\n"
           "                [--until full-time] [--seconds N] [--panel-delay SECONDS]\n"
           "                [--screenshot SECONDS FILE]... [--limit SECONDS] [--hash-every FRAMES] [--bench-render] [--no-ui]\n"
           "Numbers are written in decimal: whole numbers as digits, seconds also with a fraction.\n"
           "--limit stops a headless run that has not ended after SECONDS of run time (default 14400)\n"
           "with exit status 3; --hash-every adds a state hash line to the trace every FRAMES frames.\n"
           "--style picks how the bot plays the user's side: autopilot, runner, passer, winger or trickster.\n"
           "--figures writes the match's figures (as the statistics run counts them) as one JSON object.\n"
           "--match-list FILE plays the matches a statistics run listed in FILE that no other player took.\n";
}

// A null error pointer is allowed and just drops the message. --help does not end the parsing, so
// a bad argument beside it still fails.
std::optional<Options> parseOptions(int argc, char** argv, std::string* error) {
    Options o;
    auto fail = [&](const std::string& msg) -> std::optional<Options> {
        if (error) *error = msg;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i onto the following argument, so that the loop does not read it again as an
        // option; null means the command line has ended. Each call consumes one argument, so call
        // it once per expected value.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        long long n = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--window") {
            o.window = true;
            // An optional size follows: 2340x1080.
            if (i + 1 < argc && std::strchr(argv[i + 1], 'x') && argv[i + 1][0] != '-') {
                // Only a word that contains an x and does not begin with a dash counts as a size,
                // so "--window --seed 5" keeps 1280x720. After "--window 1280" the number is left
                // for the next round, which reports an unknown argument.
                std::string size = argv[++i];
                size_t x = size.find('x');
                long long w = 0, h = 0;
                // The first x splits the text: "2340x1080" gives 2340 and 1080, while "800x600x2"
                // leaves "600x2" as the height and is refused.
                if (!parseInt(size.substr(0, x).c_str(), 160, 8192, &w) || !parseInt(size.substr(x + 1).c_str(), 120, 8192, &h))
                    return fail("--window takes a size WIDTHxHEIGHT from 160x120 to 8192x8192, got " + size);
                o.windowWidth = int(w);
                o.windowHeight = int(h);
            }
        }
        else if (a == "--autopilot") o.autopilot = true;
        else if (a == "--style") {
            const char* v = value("NAME");
            if (!v || !playStyleNamed(v)) return fail("--style takes autopilot, runner, passer, winger or trickster, got " + std::string(v ? v : "nothing"));
            o.style = v;
            o.autopilot = true;
        }
        else if (a == "--skip-intro") o.skipIntro = true;
        else if (a == "--bench-render") o.benchRender = true;
        else if (a == "--no-ui") o.noUi = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--seed") {
            const char* v = value("N");
            // The upper bound, 2 to the power 62, fits long long, so the value reaches uint64_t
            // unchanged.
            if (!v || !parseInt(v, 0, (1LL << 62), &n)) return fail("--seed needs a whole number, got " + std::string(v ? v : "nothing"));
            o.seed = uint64_t(n);
        } else if (a == "--side" || a == "--difficulty" || a == "--length") {
            const char* v = value("N");
            // --side stops at 1, the other two at 2, and the message uses the same bound: "--side
            // 2" answers "--side takes 0..1, got 2".
            long long hi = a == "--side" ? 1 : 2;
            if (!v || !parseInt(v, 0, hi, &n))
                return fail(a + " takes 0.." + std::to_string(hi) + ", got " + std::string(v ? v : "nothing"));
            (a == "--side" ? o.side : a == "--difficulty" ? o.difficulty : o.length) = int(n);
        } else if (a == "--fps") {
            const char* v = value("N");
            if (!v || !parseInt(v, pf::kMinFrameRate, kMaxFps, &n))
                return fail("--fps takes " + std::to_string(pf::kMinFrameRate) + ".." + std::to_string(kMaxFps) +
                            " (below " + std::to_string(pf::kMinFrameRate) + " frames a second the physics, " +
                            std::to_string(pf::kPhysicsRate) + " steps a second, would drop time), got " +
                            std::string(v ? v : "nothing"));
            o.fps = int(n);
        } else if (a == "--seconds") {
            const char* v = value("N");
            double d = 0;
            if (!v || !parseDouble(v, 0.0, 1e7, &d)) return fail("--seconds needs a number of seconds, got " + std::string(v ? v : "nothing"));
            o.seconds = d;
        } else if (a == "--limit") {
            const char* v = value("SECONDS");
            double d = 0;
            // Zero is refused here, unlike for --seconds; the smallest limit is a thousandth of a
            // second.
            if (!v || !parseDouble(v, 1e-3, 1e7, &d)) return fail("--limit needs a number of seconds, got " + std::string(v ? v : "nothing"));
            o.limitSeconds = d;
        } else if (a == "--hash-every") {
            const char* v = value("FRAMES");
            // Zero is refused because hashEvery keeps it for "no hash lines", which is what
            // leaving the option out gives.
            if (!v || !parseInt(v, 1, 1LL << 40, &n)) return fail("--hash-every needs a number of frames, got " + std::string(v ? v : "nothing"));
            o.hashEvery = uint64_t(n);
        } else if (a == "--panel-delay") {
            const char* v = value("SECONDS");
            double d = 0;
            if (!v || !parseDouble(v, 0.0, 1e7, &d)) return fail("--panel-delay needs a number of seconds, got " + std::string(v ? v : "nothing"));
            o.panelDelay = d;
        } else if (a == "--until") {
            const char* v = value("WHAT");
            if (!v || std::string(v) != "full-time") return fail("--until takes full-time, got " + std::string(v ? v : "nothing"));
            o.untilFullTime = true;
        } else if (a == "--input" || a == "--trace" || a == "--prefs" || a == "--scene") {
            const char* v = value("FILE");
            // An empty name is refused, as an empty sceneFile already stands for the default
            // scene.
            if (!v || !*v) return fail(a + " needs a file name");
            (a == "--input" ? o.inputFile : a == "--trace" ? o.traceFile : a == "--prefs" ? o.prefsFile : o.sceneFile) = v;
        } else if (a == "--figures" || a == "--match-list") {
            const char* v = value("FILE");
            if (!v || !*v) return fail(a + " needs a file name");
            (a == "--figures" ? o.figuresFile : o.matchList) = v;
        } else if (a == "--screenshot") {
            const char* t = value("SECONDS");
            // FILE is asked for only when SECONDS was there. Each use of the option adds an entry,
            // in command-line order.
            const char* f = t ? value("FILE") : nullptr;
            double d = 0;
            if (!t || !f || !parseDouble(t, 0.0, 1e7, &d)) return fail("--screenshot needs SECONDS and FILE");
            o.screenshots.push_back({d, f});
        } else {
            return fail("unknown argument: " + a);
        }
    }
    // Checked after the loop because the two options may come in either order.
    if (o.headless && o.window) return fail("--headless and --window exclude each other");
    if (o.headless && !o.screenshots.empty()) return fail("--screenshot needs a window: a --headless run draws nothing");
    return o;
}
