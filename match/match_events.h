#pragma once
// Match events that tools listen to (the match trace): kicks and throws. The game reports them;
// nothing in the game depends on a listener being there.
#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/object.h"

namespace match_events {

using KickListener = std::function<void(const pf::GameObject& kicker, const char* kind, pf::Vec3 vector)>;
KickListener setKickListener(KickListener listener);  // returns the one it replaces
// `kind` is the kick's operation name ("Pass", "shoot", "sant", "ai_Pass", ..., "Throw");
// `vector` is the impulse, or the velocity of a throw.
void reportKick(const pf::GameObject& kicker, const char* kind, pf::Vec3 vector);

}  // namespace match_events
