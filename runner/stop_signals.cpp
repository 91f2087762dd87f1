#include "runner/stop_signals.h"

#include <csignal>

namespace stop_signals {
namespace {

constexpr int kShellSignalBase = 128;
volatile std::sig_atomic_t g_received = 0;

struct Named {
    int signal;
    const char* name;
};
constexpr Named kStopSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

void note(int signal) {
    if (!g_received) g_received = signal;
}

}  // namespace

void install() {
    struct sigaction action {};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a waiting call returns and the run looks at the signal
    for (const Named& s : kStopSignals) {
        // A run started with SIGINT or SIGHUP ignored (a background job, nohup) keeps ignoring it.
        struct sigaction old {};
        if (s.signal != SIGTERM && sigaction(s.signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(s.signal, &action, nullptr);
    }
}

int received() { return g_received; }

const char* name(int signal) {
    for (const Named& s : kStopSignals)
        if (s.signal == signal) return s.name;
    return "a stop signal";
}

int exitStatus(int signal) { return kShellSignalBase + signal; }

}  // namespace stop_signals
