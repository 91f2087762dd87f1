// The game's component types for the scene loader, and the match scene's whole-scene checks.
// The engine's own types (animators, audio sources, bodies, UI controls, ...) the platform
// registers itself.
#include "app/register_components.h"

#include "app/scene_checks.h"
#include "audio/seda.h"
#include "ball/ball.h"
#include "cameras/camera_zoom.h"
#include "cameras/cameras.h"
#include "clock/timer_controller.h"
#include "keeper/goler.h"
#include "match/manager.h"
#include "platform/scene.h"
#include "players/player.h"
#include "replay/replay.h"
#include "ui/captions_setting.h"
#include "ui/match_menu.h"
#include "ui/menu_links.h"
#include "ui/play_on_banner.h"
#include "ui/presentation.h"
#include "ui/slideshow.h"

// Component types go to the loader by template argument, so a new game component has to be given
// its own line here before this function makes it known.
void registerGameComponents() {
    // The flag lives as long as the process and is set before the first registration, so a call
    // made while the list is still being worked through would also return at once.
    static bool done = false;
    if (done) return;
    done = true;
    pf::registerComponent<Manager>();
    pf::registerComponent<MatchMenu>();
    pf::registerComponent<Slideshow>();
    pf::registerComponent<MenuLinks>();
    pf::registerComponent<CameraZoom>();
    pf::registerComponent<player>();
    pf::registerComponent<goler>();
    pf::registerComponent<ball>();
    pf::registerComponent<ballCam>();
    pf::registerComponent<FollowOnZ>();
    pf::registerComponent<happyCam>();
    pf::registerComponent<replayCam>();
    pf::registerComponent<Replay>();
    pf::registerComponent<seda>();
    pf::registerComponent<TimerController>();
    pf::registerComponent<MyketReview>();
    pf::registerComponent<animEvent>();
    pf::registerComponent<CaptionsSetting>();
    pf::registerComponent<PlayOnBanner>();
    // The same guard covers this line, so the check is handed over once per process, however often
    // the function is called.
    pf::registerSceneCheck(checkMatchScene);
}
