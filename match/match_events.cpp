/*
 * Keeps one process-wide kick listener that setKickListener swaps and reportKick calls directly,
 * doing nothing while it is empty.
 */
#include "match/match_events.h"

#include <utility>

namespace match_events {
namespace {
KickListener g_listener;
}

KickListener setKickListener(KickListener listener) { return std::exchange(g_listener, std::move(listener)); }

void reportKick(const pf::GameObject& kicker, const char* kind, pf::Vec3 vector) {
    if (g_listener) g_listener(kicker, kind, vector);
}

}  // namespace match_events
