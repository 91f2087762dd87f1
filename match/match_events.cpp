#include "match/match_events.h"

namespace match_events {
namespace {
KickListener g_listener;
}

void setKickListener(KickListener listener) { g_listener = std::move(listener); }

void reportKick(const pf::GameObject& kicker, const char* kind, pf::Vec3 vector) {
    if (g_listener) g_listener(kicker, kind, vector);
}

}  // namespace match_events
