/*
 * Drives a match scene frame by frame and passes what happens in it to the trace, the report and
 * the live figures. load() creates those three before it installs the hooks, because the hooks
 * call them without a null check, then loads the world, finds its manager and starts it. frame()
 * applies input, steps the world, lets the recorders look at the result, and only then acts on a
 * reload or quit that a hook noted. Taps and steps mark the cached view stale, and view() builds
 * it again on the next request.
 */
#include "runner/match_runner.h"

#include <cstdio>

#include "runner/asset_paths.h"
#include "runner/autopilot.h"
#include "runner/match_numbers.h"
#include "runner/report.h"
#include "runner/scripted_input.h"
#include "runner/state_hash.h"
#include "runner/trace.h"
#include "clock/timer_controller.h"
#include "match/manager.h"
#include "match/scene_slots.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "ui/match_menu.h"

namespace {
// Slots the runner taps for a player who is not there (headless runs, the autopilot).
constexpr int kMenuSlot = objSlot::MainMenu;
constexpr int kSkipIntroSlot = objSlot::SkipIntroButton;
constexpr int kHalfTimeSlot = objSlot::HalfTimePanel;
constexpr int kFullTimeSlot = objSlot::FullTimePanel;

// Uses the relative path assets/scene.json when no assets directory is found near the executable.
std::string defaultScene() {
    std::string dir = findAssetsDir(executableDir());
    return (dir.empty() ? std::string("assets") : dir) + "/scene.json";
}
}  // namespace

MatchRunner::MatchRunner(Options options, DesktopServices desktop)
    : options_(std::move(options)), desktop_(std::move(desktop)) {}

// Members are destroyed in reverse order of declaration, which would take the report and the trace
// before the world and the hooks. The hooks hold `this`, so they go first, and nothing the world
// does while it is torn down calls back into the runner.
MatchRunner::~MatchRunner() {
    hooks_.reset();
    world_.reset();
}

bool MatchRunner::load(std::string* error) {
    // Seeded before the scene loads, so draws made during load and start already follow the run's
    // seed.
    pf::random::seed(options_.seed);
    pf::input() = pf::Input{};  // nothing held over from an earlier run in this process

    trace_ = std::make_unique<Trace>(options_.traceFile);
    if (!trace_->ok()) {
        *error = options_.traceFile + ": cannot be written";
        return false;
    }
    report_ = std::make_unique<Report>();
    numbers_ = std::make_unique<MatchNumbers>();
    trace_->figures = &numbers_->reader();  // a reloaded match's numbers start again in place
    if (!options_.inputFile.empty()) {
        script_ = std::make_unique<ScriptedInput>();
        if (!script_->load(options_.inputFile, error)) return false;
    }
    // A style name that is not recognised falls back to PlayStyle::Autopilot.
    if (options_.autopilot) autopilot_ = std::make_unique<Autopilot>(options_.seed, playStyleNamed(options_.style).value_or(PlayStyle::Autopilot));
    // The hooks go in first with an empty store, and the preferences are read once the log is
    // set up, so a warning about the file reaches the trace and the report.
    hooks_.emplace(makeHooks(pf::Prefs()));
    // A named preferences file is used even in a headless run. Without one, a headless run keeps
    // the empty store and never opens the user's own file.
    if (!options_.prefsFile.empty()) pf::replacePrefs(pf::Prefs(options_.prefsFile));
    else if (!options_.headless) pf::replacePrefs(pf::Prefs(pf::userDataDir() + "/prefs.txt"));

    // The default is written back into the options, because rebuild() loads options_.sceneFile
    // again.
    if (options_.sceneFile.empty()) options_.sceneFile = defaultScene();
    pf::LoadOptions lo;
    lo.loadSamples = !options_.headless;
    world_ = pf::loadScene(options_.sceneFile, error, lo);
    if (!world_) return false;
    // Comes before start(), so that whatever the scene logs or activates while starting already
    // finds manager_ set.
    afterLoad();
    std::string startError;
    if (!world_->start(&startError)) {
        *error = options_.sceneFile + ": " + startError;
        return false;
    }
    applyMenuOptions();
    return true;
}

// The lambdas capture `this` and use trace_, report_ and numbers_ directly, so those must exist
// before the hooks are installed and for as long as they stay in place.
EngineHooks MatchRunner::makeHooks(std::optional<pf::Prefs> prefs) {
    EngineHooks h;
    h.log = [this](pf::log::Level level, std::string_view text) {
        trace_->log(pf::log::levelName(level), text);
        report_->logLine(text, manager_ && manager_->_tc ? manager_->_tc->currentTime : -1);
    };
    h.sound = [this](const pf::AudioSource& s) {
        trace_->sound(s.traceName, s.clip ? s.clip->traceName : std::string());
    };
    h.kick = [this](const pf::GameObject& who, const char* kind, pf::Vec3 v) {
        trace_->kick(who.name, kind, v);
        report_->kick(kind);
        numbers_->kick(who, kind);
    };
    h.world.triggerEntered = [this](pf::GameObject&, pf::GameObject& volume) {
        trace_->trigger(volume.tag, volume.name);
    };
    // Looks the object up among the manager's slots. An object that fills two slots gives a line
    // for each, one in no slot gives none, and changes made before afterLoad() has found the
    // manager are ignored.
    h.world.activeChanged = [this](pf::GameObject& obj, bool active) {
        if (!manager_) return;
        for (size_t i = 0; i < manager_->obj.size(); ++i)
            if (manager_->obj[i] == &obj) trace_->slot(int(i), active);
    };
    // Quit and reload are only noted here. They can be asked for in the middle of a world step,
    // and replacing the world at that point would destroy the objects still running.
    h.services.quit = [this] { quit_ = true; };
    h.services.loadScene = [this](int index) { pendingScene_ = index; };
    if (options_.headless) {
        h.services.openURL = [](const std::string& address) { pf::log::info("openURL " + address); };
        h.services.keepScreenOn = [](bool) {};
    } else {
        h.services.openURL = desktop_.openURL;
        h.services.keepScreenOn = desktop_.keepScreenOn;
    }
    h.prefs = std::move(prefs);
    return h;
}

// Must follow each load, as everything found in the previous world is gone. The first object with
// a Manager is taken, and totalFrames_ is passed on unreset, so the frame count runs on across
// reloads.
void MatchRunner::afterLoad() {
    forgetView();
    viewIndex_.reset();
    manager_ = nullptr;
    for (auto& o : world_->objects)
        if (auto* m = o->get<Manager>()) { manager_ = m; break; }
    trace_->attach(world_.get(), manager_, totalFrames_);
    numbers_->attach(world_.get(), manager_);
    // Cleared so that standInForPlayer() starts the reloaded match as well.
    menuTapped_ = false;
    panelSince_ = -1.0;
}

void MatchRunner::applyMenuOptions() {
    // The menu's options, chosen as a person would tap them.
    MatchMenu* menu = manager_ ? manager_->gameObject->get<MatchMenu>() : nullptr;
    if (!menu) return;
    // A negative option means it was not given and leaves the menu's own choice alone.
    if (options_.side >= 0) menu->btn_UI_select_team(options_.side);
    if (options_.difficulty >= 0) menu->btn_UI_select_diff(options_.difficulty);
    if (options_.length >= 0) menu->btn_UI_select_time(options_.length);
}

void MatchRunner::rebuild() {
    // Loading the scene again is the only reset: nothing survives but preferences.
    int index = pendingScene_;
    pendingScene_ = -1;
    (void)index;  // the game has one scene
    // The trace lets go of the old world and manager before they are destroyed below.
    trace_->attach(nullptr, nullptr, totalFrames_);
    forgetView();
    viewIndex_.reset();
    // A new match: its numbers start from nothing.
    *numbers_ = MatchNumbers{};
    world_.reset();
    manager_ = nullptr;
    std::string error;
    pf::LoadOptions lo;
    lo.loadSamples = !options_.headless;
    world_ = pf::loadScene(options_.sceneFile, &error, lo);
    if (!world_) {
        std::fprintf(stderr, "%s\n", error.c_str());
        // Setting finished_ here is enough to end the run properly: checkFinished() follows in the
        // same frame and still writes the summary.
        quit_ = finished_ = true;
        return;
    }
    afterLoad();
    if (!world_->start(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        quit_ = finished_ = true;
        return;
    }
    applyMenuOptions();
}

// Finds the first active object with an enabled button bound to `method`, and stops there. Without
// `arg` any bound argument matches; with it, the button must hold that same integer.
bool MatchRunner::tap(const std::string& method, std::optional<int> arg) {
    if (!world_) return false;
    auto bound = [&](const pf::UIButton& b) {
        return b.method == method && (!arg || (std::holds_alternative<int>(b.arg) && std::get<int>(b.arg) == *arg));
    };
    for (auto& o : world_->objects) {
        if (!o->activeInHierarchy()) continue;
        bool found = false;
        for (auto& c : o->components)
            if (auto* b = dynamic_cast<pf::UIButton*>(c.get()); b && b->enabled && bound(*b)) found = true;
        if (!found) continue;
        // One control may carry several bindings: a tap runs them all.
        forgetView();
        for (auto& c : o->components)
            if (auto* b = dynamic_cast<pf::UIButton*>(c.get()); b && b->enabled) b->click();
        return true;
    }
    return false;
}

const MatchView& MatchRunner::view() const {
    // The view is reused only while no command has marked it stale and the world is still on the
    // frame it was built for.
    if (viewFresh_ && (!world_ || world_->time.frame == viewFrame_)) return view_;
    if (!world_) {
        view_ = buildMatchView(nullptr, manager_, numbers_.get(), momentFrom_);
    } else {
        if (!viewIndex_ || !indexCurrent(*viewIndex_, *world_)) viewIndex_ = indexWorld(*world_);
        view_ = buildMatchView(*viewIndex_, *world_, manager_, numbers_.get(), momentFrom_);
        viewFrame_ = world_->time.frame;
    }
    viewFresh_ = true;
    ++viewBuilds_;
    return view_;
}

void MatchRunner::togglePause() {
    MatchMenu* menu = manager_ ? manager_->gameObject->get<MatchMenu>() : nullptr;
    if (!menu) return;
    // Both values are copied out first, since the view is about to be marked stale and the menu
    // call may change what they describe.
    const bool paused = view().paused, canPause = view().canPause;
    forgetView();
    if (paused) menu->btn_pause(0);
    else if (canPause) menu->btn_pause(1);
}

void MatchRunner::click(pf::GameObject& control) {
    forgetView();
    // Collected first: a click may change what the object holds.
    std::vector<pf::UIButton*> buttons;
    for (auto& c : control.components)
        if (auto* b = dynamic_cast<pf::UIButton*>(c.get()); b && b->enabled) buttons.push_back(b);
    for (auto* b : buttons) b->click();
}

pf::Input& MatchRunner::input() { return pf::input(); }

void MatchRunner::standInForPlayer() {
    // Headless runs and the autopilot tap what a person would tap.
    bool bot = options_.headless || options_.autopilot || options_.skipIntro;
    if (!bot || !manager_) return;
    auto showing = [&](int slot) { return manager_->slot(slot) && manager_->slot(slot)->activeInHierarchy(); };
    if (!menuTapped_ && showing(kMenuSlot) && (options_.headless || options_.autopilot || options_.skipIntro)) {
        menuTapped_ = tap("btn_start_game");
    }
    if (options_.skipIntro && showing(kSkipIntroSlot)) tap("btn_skip_intro");
    // With only skipIntro set, the menu and the intro are tapped away but the half-time and
    // full-time panels are left to the player.
    if (!(options_.headless || options_.autopilot)) return;
    int panel = showing(kHalfTimeSlot) ? kHalfTimeSlot : showing(kFullTimeSlot) ? kFullTimeSlot : -1;
    if (panel < 0) { panelSince_ = -1.0; return; }
    // The panel stays up here because checkFinished() ends the run at full time.
    if (panel == kFullTimeSlot && options_.untilFullTime) return;
    // The wait starts on the first frame the panel is seen. With a panelDelay of 2, a panel seen
    // at 45.0 seconds is tapped on the first frame at or after 47.0.
    if (panelSince_ < 0) panelSince_ = totalSeconds_;
    if (totalSeconds_ - panelSince_ < options_.panelDelay) return;
    panelSince_ = -1.0;
    if (panel == kHalfTimeSlot) tap("isHalfTime");
    else tap("isEndTime");
}

void MatchRunner::frame(double dt) {
    if (!world_ || finished_) return;
    // Numbered one ahead, so lines traced during the step carry the same number that endFrame()
    // gets after the counter moves.
    trace_->beginFrame(totalFrames_ + 1);
    if (script_) script_->apply(totalSeconds_, *this);
    standInForPlayer();
    if (autopilot_ && manager_) autopilot_->apply(*manager_);
    forgetView();
    world_->step(dt);
    noteMoment();
    totalFrames_ += 1;
    totalSeconds_ += dt;
    trace_->endFrame(totalFrames_);
    // Zero turns hashing off and also keeps the modulo from dividing by zero; 60 hashes frames 60,
    // 120 and so on.
    if (options_.hashEvery && totalFrames_ % options_.hashEvery == 0) trace_->hash(stateHash(*world_, manager_));
    report_->observe(manager_, world_->time.time);
    numbers_->frame();
    numbers_->fillPanels();
    // Runs after the recorders have read the old world's last frame.
    if (pendingScene_ >= 0) rebuild();
    checkFinished();
}

void MatchRunner::noteMoment() {
    if (!manager_) return;
    const bool stopped = manager_->waiting || manager_->gollerTakeBall || manager_->isGool;
    // Moves only when a stop begins: a stop lasting from frame 300 to 420 leaves momentFrom_ at
    // 300.
    if (stopped && !stopped_) momentFrom_ = world_->time.frame;
    stopped_ = stopped;
}

void MatchRunner::checkFinished() {
    if (quit_) finished_ = true;
    // The small margin absorbs rounding in the summed time. Ten steps of 0.1 add up to slightly
    // less than 1, which would otherwise cost a one-second run an extra frame. A negative limit
    // means none.
    if (options_.seconds >= 0 && totalSeconds_ + 1e-9 >= options_.seconds) finished_ = true;
    if (options_.untilFullTime && report_->fullTimeReached()) finished_ = true;
    if (finished_ && !summaryWritten_) {
        summaryWritten_ = true;
        trace_->summary(totalFrames_, totalSeconds_, summaryFields());
    }
}

void MatchRunner::endEarly(const std::string& why) {
    finished_ = true;
    // The summary is written once, so a reason given after a normal end is not recorded.
    if (summaryWritten_ || !trace_) return;
    summaryWritten_ = true;
    nlohmann::ordered_json extra = summaryFields();
    extra["ended_early"] = why;
    trace_->summary(totalFrames_, totalSeconds_, extra);
}

// The summary's fields after the score: the match in numbers, then the report's own (several
// matches, an early end).
nlohmann::ordered_json MatchRunner::summaryFields() const {
    nlohmann::ordered_json extra = numbers_->summaryFields();
    // Where both sets have the same key, the report's value replaces the figure.
    extra.update(report_->summaryFields());
    return extra;
}

// A run that never got as far as creating a trace counts as closed.
bool MatchRunner::closeTrace(std::string* error) { return !trace_ || trace_->close(error); }

std::string MatchRunner::reportText() const {
    int userSide = manager_ ? (manager_->mySide == 1 ? 1 : 0) : 0;
    return report_ ? report_->text(userSide) + numbers_->reportText() : std::string();
}
