#include "headless/match_runner.h"

#include <cstdio>

#include "headless/autopilot.h"
#include "headless/report.h"
#include "headless/scripted_input.h"
#include "headless/trace.h"
#include "clock/timer_controller.h"
#include "match/manager.h"
#include "match/match_events.h"
#include "match/register_components.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {
// Slots the runner taps for a player who is not there (headless runs, the autopilot).
constexpr int kMenuSlot = 12;
constexpr int kSkipIntroSlot = 8;
constexpr int kHalfTimeSlot = 4;
constexpr int kFullTimeSlot = 5;

std::string defaultScene() { return std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json"; }
}  // namespace

MatchRunner::MatchRunner(Options options) : options_(std::move(options)) {}

MatchRunner::~MatchRunner() {
    // These process-wide hooks hold this runner's pointer, so they are cleared before the world
    // and the members they write to are destroyed.
    pf::log::setSink(nullptr);
    pf::setSoundHook(nullptr);
    match_events::setKickListener(nullptr);
    world_.reset();
}

bool MatchRunner::load(std::string* error) {
    registerGameComponents();
    // Seeded before the scene loads, so random draws made during loading and start already follow
    // the seed.
    pf::random::seed(options_.seed);
    pf::input() = pf::Input{};  // nothing held over from an earlier run in this process
    // A named file wins even in headless mode; otherwise a headless run does not open the user's
    // own prefs.txt.
    if (!options_.prefsFile.empty()) pf::setPrefs(pf::Prefs(options_.prefsFile));
    else if (options_.headless) pf::setPrefs(pf::Prefs());
    else pf::setPrefs(pf::Prefs(pf::userDataDir() + "/prefs.txt"));

    trace_ = std::make_unique<Trace>(options_.traceFile);
    if (!trace_->ok()) {
        *error = options_.traceFile + ": cannot be written";
        return false;
    }
    report_ = std::make_unique<Report>();
    if (!options_.inputFile.empty()) {
        script_ = std::make_unique<ScriptedInput>();
        if (!script_->load(options_.inputFile, error)) return false;
    }
    // The autopilot draws from its own generator, so its decisions do not shift the game's random
    // sequence.
    if (options_.autopilot) autopilot_ = std::make_unique<Autopilot>(options_.seed);

    // Installed only now because the callback uses trace_ and report_ without checking them.
    pf::log::setSink([this](pf::log::Level level, std::string_view text) {
        std::string t(text);
        trace_->log(pf::log::levelName(level), t);
        // Before a manager or its clock exists the second is -1, which makes the report keep the
        // last match second it knew.
        report_->logLine(t, manager_ && manager_->_tc ? manager_->_tc->currentTime : -1);
    });
    pf::setSoundHook([this](const pf::AudioSource& s) {
        trace_->sound(s.traceName, s.clip ? s.clip->traceName : std::string());
    });
    match_events::setKickListener([this](const pf::GameObject& who, const char* kind, pf::Vec3 v) {
        trace_->kick(who.name, kind, v);
        report_->kick(kind);
    });

    auto& services = pf::app::services();
    services.quit = [this] { quit_ = true; };
    // Only noted here: the request comes from code running inside the world, and frame() replaces
    // that world once the step is over.
    services.loadScene = [this](int index) { pendingScene_ = index; };
    if (options_.headless) {
        services.openURL = [](const std::string& address) { pf::log::info("openURL " + address); };
        services.keepScreenOn = [](bool) {};
    }

    // Stored back into the options so that rebuild() loads the same file.
    if (options_.sceneFile.empty()) options_.sceneFile = defaultScene();
    pf::LoadOptions lo;
    lo.loadSamples = !options_.headless;
    world_ = pf::loadScene(options_.sceneFile, error, lo);
    if (!world_) return false;
    // Hooks and manager_ must be in place before start, or whatever start triggers would go
    // unrecorded.
    afterLoad();
    std::string startError;
    if (!world_->start(&startError)) {
        *error = options_.sceneFile + ": " + startError;
        return false;
    }
    applyMenuOptions();
    return true;
}

void MatchRunner::afterLoad() {
    manager_ = nullptr;
    for (auto& o : world_->objects)
        if (auto* m = o->get<Manager>()) { manager_ = m; break; }
    trace_->attach(world_.get(), manager_, totalFrames_);
    world_->hooks.triggerEntered = [this](pf::GameObject&, pf::GameObject& volume) {
        trace_->trigger(volume.tag, volume.name);
    };
    world_->hooks.activeChanged = [this](pf::GameObject& obj, bool active) {
        if (!manager_) return;
        // An object that is not in the manager's list leaves no slot record.
        for (size_t i = 0; i < manager_->obj.size(); ++i)
            if (manager_->obj[i] == &obj) trace_->slot(int(i), active);
    };
    // The reloaded scene shows its menu afresh, so it has to be tapped again.
    menuTapped_ = false;
    panelSince_ = -1.0;
}

void MatchRunner::applyMenuOptions() {
    // The menu's options, chosen as a person would tap them.
    if (!manager_) return;
    // Zero is a real choice; only a negative value leaves the scene's own setting.
    if (options_.side >= 0) manager_->btn_UI_select_team(options_.side);
    if (options_.difficulty >= 0) manager_->btn_UI_select_diff(options_.difficulty);
    if (options_.length >= 0) manager_->btn_UI_select_time(options_.length);
}

void MatchRunner::rebuild() {
    // Loading the scene again is the only reset: nothing survives but preferences.
    int index = pendingScene_;
    // Cleared first, so a request raised while the new world starts is kept for the next frame.
    pendingScene_ = -1;
    (void)index;  // the game has one scene
    // The trace lets go of the old world and manager before they are destroyed.
    trace_->attach(nullptr, nullptr, totalFrames_);
    report_->sceneRestarted();
    world_.reset();
    manager_ = nullptr;
    std::string error;
    pf::LoadOptions lo;
    lo.loadSamples = !options_.headless;
    world_ = pf::loadScene(options_.sceneFile, &error, lo);
    if (!world_) {
        std::fprintf(stderr, "%s\n", error.c_str());
        // frame() still calls checkFinished() after this, so the trace gets its summary even when
        // the reload fails.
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

// Clicks the first active object that has an enabled button bound to this method, and returns
// false when there is none.
bool MatchRunner::tap(const std::string& method) {
    if (!world_) return false;
    for (auto& o : world_->objects) {
        if (!o->activeInHierarchy()) continue;
        bool found = false;
        for (auto& c : o->components)
            if (auto* b = dynamic_cast<pf::UIButton*>(c.get()); b && b->enabled && b->method == method) found = true;
        if (!found) continue;
        // One control may carry several bindings: a tap runs them all.
        for (auto& c : o->components)
            if (auto* b = dynamic_cast<pf::UIButton*>(c.get()); b && b->enabled) b->click();
        return true;
    }
    return false;
}

void MatchRunner::standInForPlayer() {
    // Headless runs and the autopilot tap what a person would tap.
    bool bot = options_.headless || options_.autopilot || options_.skipIntro;
    if (!bot || !manager_) return;
    auto showing = [&](int slot) { return manager_->slot(slot) && manager_->slot(slot)->activeInHierarchy(); };
    if (!menuTapped_ && showing(kMenuSlot) && (options_.headless || options_.autopilot || options_.skipIntro)) {
        // A tap that finds no button leaves the flag false and is tried again next frame.
        menuTapped_ = tap("btn_start_game");
    }
    if (options_.skipIntro && showing(kSkipIntroSlot)) tap("btn_skip_intro");
    // With skipIntro alone, the half-time and full-time panels are left to the person playing.
    if (!(options_.headless || options_.autopilot)) return;
    int panel = showing(kHalfTimeSlot) ? kHalfTimeSlot : showing(kFullTimeSlot) ? kFullTimeSlot : -1;
    if (panel < 0) { panelSince_ = -1.0; return; }
    // The run ends at full time, so the panel's restart must not be tapped.
    if (panel == kFullTimeSlot && options_.untilFullTime) return;
    if (panelSince_ < 0) panelSince_ = totalSeconds_;
    // A panel first seen at 10.0 s with a delay of 3.0 is tapped in the first frame at or after
    // 13.0 s.
    if (totalSeconds_ - panelSince_ < options_.panelDelay) return;
    // If the tap does not close the panel, a new full delay begins before the next one.
    panelSince_ = -1.0;
    if (panel == kHalfTimeSlot) tap("isHalfTime");
    else tap("isEndTime");
}

void MatchRunner::frame(double dt) {
    if (!world_ || finished_) return;
    // The count goes up after the step, so beginFrame and endFrame get the same number, starting
    // at 1.
    trace_->beginFrame(totalFrames_ + 1);
    if (script_) script_->apply(totalSeconds_, *this);
    standInForPlayer();
    if (autopilot_ && manager_) autopilot_->apply(*manager_);
    world_->step(dt);
    totalFrames_ += 1;
    totalSeconds_ += dt;
    trace_->endFrame(totalFrames_);
    report_->observe(manager_, world_->time.time);
    // Runs after observe(), so the report has seen the old match's last frame before its manager
    // goes.
    if (pendingScene_ >= 0) rebuild();
    checkFinished();
}

void MatchRunner::checkFinished() {
    if (quit_) finished_ = true;
    // The tolerance absorbs rounding: sixty additions of 1/60 may land just under 1.0 and would
    // cost an extra frame.
    if (options_.seconds >= 0 && totalSeconds_ + 1e-9 >= options_.seconds) finished_ = true;
    if (options_.untilFullTime && report_->fullTimeReached()) finished_ = true;
    if (finished_ && !summaryWritten_) {
        summaryWritten_ = true;
        trace_->summary(totalFrames_, totalSeconds_);
    }
}

std::string MatchRunner::reportText() const {
    // Group 1 is the right side; any other value, or no manager, is reported as left.
    int userSide = manager_ ? (manager_->mySide == 1 ? 1 : 0) : 0;
    return report_ ? report_->text(userSide) : std::string();
}
