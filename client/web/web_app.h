#pragma once
// The game in a browser page: a WebGL2 canvas that runs the match through MatchRunner, draws
// the scene and its UI, plays its sounds through Web Audio, and turns touches (any number at
// once), the mouse and the keyboard into the joystick, the buttons and UI taps, as the desktop
// window does. The match is read only through the runner's view and driven through its commands.
// The browser drives the frames (frame() once per animation frame): a slow frame takes as many
// steps as the time that passed asks, so the match never runs in slow motion, and the drawing
// resolution drops while frames stay slow. A hidden page, or a phone held upright, pauses the
// match; upright, nothing is drawn. The controls keep inside the screen's safe area.
// Preferences live in the browser's local storage; one that cannot be read is kept there beside
// the new one, and storage the browser blocks is told to the player.
#include <emscripten/html5.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/audio_out.h"
#include "client/canvas.h"
#include "client/pointer_router.h"
#include "client/scene_renderer.h"
#include "client/touch_controls.h"
#include "client/ui_renderer.h"
#include "runner/match_runner.h"

namespace client {

inline constexpr const char* kCanvasSelector = "#canvas";
inline constexpr const char* kWebPrefsFile = "/prefs/prefs.txt";

class WebApp {
public:
    explicit WebApp(Options options);
    // Opens the WebGL2 context and loads the scene; false with the reason on the console.
    bool start();
    void frame();
    // Pointers in CSS pixels of the canvas; the mouse is TouchControls::kMouse.
    bool pointerDown(long id, glm::vec2 cssPx);
    void pointerMove(long id, glm::vec2 cssPx);
    void pointerUp(long id, glm::vec2 cssPx);
    void key(const char* code, bool down);  // a keyboard event's code ("ArrowLeft", "Escape")
    void pageHidden(bool hidden);
    // Centre of the showing control bound to `method`, in CSS pixels of the canvas; false if none.
    // While the match controls are up, a touch button's label ("RUN") or "stick" names one too.
    bool controlCentre(const std::string& method, glm::vec2* cssPx);
    uint64_t framesDrawn() const { return framesDrawn_; }
    double playedSeconds() const { return runSeconds_; }  // of match time, all steps together
    // The page clock's time (ms) of the frame that played up to playedSeconds: the two together
    // give match time per second of the page's own clock, whenever they are read.
    double playedAtMs() const { return playedAt_; }

private:
    bool openCanvas();
    glm::vec2 toDrawable(glm::vec2 cssPx) const { return cssPx * glm::vec2(float(drawW_ / cssW_), float(drawH_ / cssH_)); }
    bool controlsShowing() const;
    // The runner's view, made once a world frame (and again after a command that changes it).
    const MatchView& view() const;
    void togglePause();
    void noticeWorld();
    void feedInput();
    void render();
    void logSteering();
    struct FrameWork {
        double total = 0.0, steps = 0.0, sound = 0.0, drawing = 0.0;  // milliseconds
    };
    void countFrame(double intervalMs, const FrameWork& work);
    void mirrorPrefs();
    void loadPrefs();
    void fitDrawable(double intervalMs);
    void step(double seconds);

    Options options_;
    MatchRunner runner_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    AudioOut audio_;
    TouchControls touch_;
    InputFeed feed_;
    Canvas canvas_;
    int drawW_ = 1280, drawH_ = 720;
    double cssW_ = 1280, cssH_ = 720;

    // What each pointer holds (a UI control or the match controls) since it went down.
    PointerRouter pointers_{canvas_, touch_};
    std::set<std::string, std::less<>> keysDown_;
    bool wasShowing_ = false;
    bool hidden_ = false;
    bool touchSeen_ = false;  // a touch screen: held upright, the page asks to be turned
    bool upright_ = false;
    double last_ = 0.0;
    double runSeconds_ = 0.0, nextSteerLog_ = 0.0;
    double playedAt_ = 0.0;
    std::vector<double> intervals_;
    std::vector<FrameWork> work_;
    double reportAt_ = 0.0;
    uint64_t droppedAtReport_ = 0;  // GL calls the state cache had dropped at the last report
    uint64_t passedAtReport_ = 0;   // and the calls it had passed to the browser
    std::string prefsText_;
    int framesSincePrefs_ = 0;
    bool storageWorks_ = true;
    uint64_t framesDrawn_ = 0;
    double renderScale_ = 1.0;  // of the device pixel ratio: lowered while frames are slow
    std::vector<double> recentIntervals_;
};

}  // namespace client
