#pragma once
// Everything the engine and the game call out to while a match runs, as one table: where log
// lines, sounds and kicks are reported, what a world tells about trigger entries and activation,
// the application services (quit, load a scene, open an address, keep the screen on) and the
// preference store. A table is installed whole and taken away whole.
#include <functional>
#include <optional>
#include <string>

#include "match/match_events.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"

struct EngineHooks {
    pf::log::Sink log;                  // every debug-log line
    pf::SoundHook sound;                // every start of an audio source
    match_events::KickListener kick;    // every kick and throw
    pf::Hooks world;                    // given to each world made while installed
    pf::app::Services services;         // quit, loadScene, openURL, keepScreenOn, identifier
    std::optional<pf::Prefs> prefs;     // none: the user's file, opened on first use
};

// Installs a table on construction and puts back the one it replaced on destruction.
class InstalledHooks {
public:
    explicit InstalledHooks(EngineHooks hooks);
    ~InstalledHooks();
    InstalledHooks(const InstalledHooks&) = delete;
    InstalledHooks& operator=(const InstalledHooks&) = delete;

private:
    EngineHooks previous_;
};

// What the desktop offers the game while a window runs: opening an address with the app
// registered for it, and keeping the screen awake. Empty members do nothing.
struct DesktopServices {
    std::function<void(const std::string&)> openURL;
    std::function<void(bool)> keepScreenOn;
};
