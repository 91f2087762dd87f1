#include "runner/engine_hooks.h"

#include <utility>

namespace {

// Puts every hook of `next` in place and returns the ones it replaced.
EngineHooks exchange(EngineHooks next) {
    EngineHooks old;
    old.log = pf::log::setSink(std::move(next.log));
    old.sound = pf::setSoundHook(std::move(next.sound));
    old.kick = match_events::setKickListener(std::move(next.kick));
    old.world = pf::setWorldHooks(std::move(next.world));
    old.services = pf::app::setServices(std::move(next.services));
    old.prefs = pf::replacePrefs(std::move(next.prefs));
    return old;
}

}  // namespace

InstalledHooks::InstalledHooks(EngineHooks hooks) : previous_(exchange(std::move(hooks))) {}

InstalledHooks::~InstalledHooks() { exchange(std::move(previous_)); }
