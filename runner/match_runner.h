#pragma once
// Runs the match scene frame by frame for both the headless runner and the window client:
// loads the scene, applies the options, feeds scripted input or the autopilot, steps the world,
// writes the match trace, rebuilds the scene when the game loads it again, and keeps the report.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "runner/engine_hooks.h"
#include "runner/match_view.h"
#include "runner/options.h"
#include "platform/input.h"
#include "platform/world.h"

struct Manager;
class Trace;
class ScriptedInput;
class Autopilot;
class Report;
class MatchNumbers;

class MatchRunner {
public:
    explicit MatchRunner(Options options, DesktopServices desktop = {});
    // Takes its hooks away again: the engine reports to whatever it reported to before.
    ~MatchRunner();

    // Installs the runner's hooks (trace, report, services, preferences), then loads the scene
    // and starts it. On failure `error` names the file, field and value.
    bool load(std::string* error);

    // One frame of `dt` unscaled seconds. The window client feeds pf::input() from the touch
    // controls before calling it; scripted input and the autopilot are applied inside.
    void frame(double dt);

    pf::World* world() const { return world_.get(); }
    Manager* manager() const { return manager_; }
    const Options& options() const { return options_; }
    // The run is over: --seconds or --until full-time reached, or the game asked to quit.
    bool finished() const { return finished_; }
    bool quitRequested() const { return quit_; }
    std::string reportText() const;
    // Stops a run that cannot reach its end: the summary line names `why` as "ended_early".
    void endEarly(const std::string& why);
    // Closes the trace; false with `error` set when some of it could not be written.
    bool closeTrace(std::string* error);
    // Taps the UI control bound to `method` (with argument `arg`, when given) if it is showing;
    // returns whether it did.
    bool tap(const std::string& method, std::optional<int> arg = std::nullopt);

    // The client's side of the match: what it may read, and the commands it sends back.
    // The view is built when first asked after the world's frame advanced or a command ran, so a
    // client may ask for it as often as it likes; the reference holds until then.
    const MatchView& view() const;
    // How many times the view was built (a test sees that a frame builds it once).
    uint64_t viewBuilds() const { return viewBuilds_; }
    // The match in numbers so far (null before the scene loads).
    const MatchNumbers* numbers() const { return numbers_.get(); }
    // Pauses open play, or resumes it when paused; does nothing while the match controls are down.
    void togglePause();
    // A tap on a UI control (menu choices, zoom, skip, panels): runs every binding it carries.
    void click(pf::GameObject& control);
    // The joystick axes and held buttons the match reads.
    pf::Input& input();

private:
    EngineHooks makeHooks(std::optional<pf::Prefs> prefs);
    void rebuild();
    void afterLoad();
    void applyMenuOptions();
    void standInForPlayer();
    void checkFinished();
    void noteMoment();  // after each step: whether play stopped in it
    void forgetView() { viewFresh_ = false; }
    nlohmann::ordered_json summaryFields() const;

    Options options_;
    DesktopServices desktop_;
    std::optional<InstalledHooks> hooks_;
    std::unique_ptr<pf::World> world_;
    Manager* manager_ = nullptr;
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<ScriptedInput> script_;
    std::unique_ptr<Autopilot> autopilot_;
    std::unique_ptr<Report> report_;
    std::unique_ptr<MatchNumbers> numbers_;
    // The world frame where play last stopped (the ball out, a catch, a goal), and whether it is
    // stopped now: captions of lines spoken in the play before it are over.
    uint64_t momentFrom_ = 0;
    bool stopped_ = false;
    bool finished_ = false;
    bool quit_ = false;
    int pendingScene_ = -1;
    uint64_t totalFrames_ = 0;
    double totalSeconds_ = 0.0;
    bool menuTapped_ = false;
    double panelSince_ = -1.0;
    bool summaryWritten_ = false;
    // The view last built, the world frame it shows, and the scene's things it reads (found once
    // per scene).
    mutable MatchView view_;
    mutable bool viewFresh_ = false;
    mutable uint64_t viewFrame_ = 0;
    mutable uint64_t viewBuilds_ = 0;
    mutable std::optional<ViewIndex> viewIndex_;
};
