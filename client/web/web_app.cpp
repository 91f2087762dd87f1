#include "client/web/web_app.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "client/gl_api.h"
#include "client/gpu.h"
#include "client/match_panels.h"
#include "client/score_bug.h"
#include "client/ui_scene.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace client {
namespace {

constexpr const char* kPrefsKey = "football.prefs";
constexpr double kSteerLogSeconds = 0.25;
constexpr double kFrameReportSeconds = 2.0;
constexpr double kMaxPixelRatio = 2.0;  // sharper than this costs fill rate a phone lacks
constexpr int kPrefsCheckFrames = 30;

EM_JS(double, football_pixel_ratio, (), { return window.devicePixelRatio || 1; });

// The preferences file mirrors one entry of the browser's local storage.
EM_JS(char*, football_prefs_load, (const char* key), {
    var s = null;
    try { s = localStorage.getItem(UTF8ToString(key)); } catch (e) {}
    if (s === null) return 0;
    var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
EM_JS(void, football_prefs_store, (const char* key, const char* text), {
    try { localStorage.setItem(UTF8ToString(key), UTF8ToString(text)); } catch (e) {}
});
// The menu's links open in a new tab.
EM_JS(void, football_open_address, (const char* address), {
    try { window.open(UTF8ToString(address), '_blank', 'noopener'); } catch (e) {}
});
EM_JS(void, football_audio_pause, (int hidden), {
    var a = Module.footballAudio;
    if (!a) return;
    if (hidden) a.ctx.suspend();
    else if (Module.footballTapped) a.ctx.resume();
});

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Key codes of the browser's keyboard events that steer and press buttons.
struct KeyBinding {
    const char* code;
    int MatchButtonCodes::*button;  // the match button it presses, or null
    glm::vec2 stick;                // a stick direction
};
const KeyBinding kKeys[] = {
    {"ArrowRight", nullptr, {1, 0}},
    {"KeyD", nullptr, {1, 0}},
    {"ArrowLeft", nullptr, {-1, 0}},
    {"KeyA", nullptr, {-1, 0}},
    {"ArrowUp", nullptr, {0, 1}},
    {"KeyW", nullptr, {0, 1}},
    {"ArrowDown", nullptr, {0, -1}},
    {"KeyS", nullptr, {0, -1}},
    {"Space", &MatchButtonCodes::pass, {0, 0}},
    {"KeyJ", &MatchButtonCodes::shoot, {0, 0}},
    {"KeyZ", &MatchButtonCodes::shoot, {0, 0}},
    {"KeyK", &MatchButtonCodes::cross, {0, 0}},
    {"KeyX", &MatchButtonCodes::cross, {0, 0}},
    {"ShiftLeft", &MatchButtonCodes::run, {0, 0}},
};

}  // namespace

WebApp::WebApp(Options options)
    : options_(std::move(options)),
      runner_(options_, DesktopServices{[](const std::string& address) { football_open_address(address.c_str()); }, {}}) {}

bool WebApp::openCanvas() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.depth = true;
    attrs.antialias = false;
    attrs.alpha = false;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    context_ = emscripten_webgl_create_context(kCanvasSelector, &attrs);
    if (context_ <= 0) {
        std::fprintf(stderr, "football: this browser gives no WebGL2 context (%d)\n", int(context_));
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    const char* missing = nullptr;
    if (!gl::load(&missing)) {
        std::fprintf(stderr, "football: WebGL2 function %s is missing\n", missing);
        return false;
    }
    std::string error;
    scene_ = std::make_unique<client::SceneRenderer>();
    ui_ = std::make_unique<client::UiRenderer>();
    if (!scene_->init(&error) || !ui_->init("", &error)) {
        std::fprintf(stderr, "football: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool WebApp::start() {
    // Preferences: the stored copy becomes the file the game reads and writes.
    ::mkdir("/prefs", 0700);
    if (char* stored = football_prefs_load(kPrefsKey)) {
        std::ofstream(kWebPrefsFile) << stored;
        std::free(stored);
    }
    prefsText_ = readFile(kWebPrefsFile);
    if (!openCanvas()) return false;
    std::string error;
    if (!runner_.load(&error)) {
        std::fprintf(stderr, "football: %s\n", error.c_str());
        return false;
    }
    ui_->setPicturesDir("/assets/pictures");
    audio_.open();
    last_ = emscripten_get_now();
    return true;
}

bool WebApp::controlsShowing() const { return runner_.view().controlsShowing; }

void WebApp::noticeWorld() {
    const pf::World* w = runner_.world();
    if (w != world_ || (w && w->time.frame < worldFrame_)) {
        held_.clear();
        touch_.releaseAll();
        scene_->forgetWorld();
        world_ = w;
    }
    worldFrame_ = w ? w->time.frame : 0;
}

bool WebApp::pointerDown(long id, glm::vec2 cssPx) {
    noticeWorld();
    if (id != client::TouchControls::kMouse) touchSeen_ = true;
    glm::vec2 p = canvas_.toCanvas(toDrawable(cssPx));
    const bool showing = controlsShowing();
    if (showing && touch_.hitsButton(p) && touch_.pointerDown(id, p)) {
        held_[id] = {nullptr, false, true};
        return true;
    }
    if (!runner_.world()) return false;
    auto items = client::collectUi(*runner_.world(), canvas_);
    if (const client::UiItem* hit = client::controlAt(items, p)) {
        bool slider = hit->object->get<pf::UISlider>() != nullptr;
        held_[id] = {hit->object, slider, false};
        if (slider) client::dragSlider(*hit, p.x);
        return true;
    }
    if (showing && !client::coveredAt(items, p) && touch_.pointerDown(id, p)) {
        held_[id] = {nullptr, false, true};
        return true;
    }
    return false;
}

void WebApp::pointerMove(long id, glm::vec2 cssPx) {
    auto it = held_.find(id);
    if (it == held_.end()) return;
    glm::vec2 p = canvas_.toCanvas(toDrawable(cssPx));
    if (it->second.touchControls) touch_.pointerMove(id, p);
    if (it->second.slider && runner_.world()) {
        for (auto& item : client::collectUi(*runner_.world(), canvas_))
            if (item.object == it->second.object) client::dragSlider(item, p.x);
    }
}

void WebApp::pointerUp(long id, glm::vec2 cssPx) {
    noticeWorld();
    auto it = held_.find(id);
    if (it == held_.end()) return;
    Held h = it->second;
    held_.erase(it);
    if (h.touchControls) touch_.pointerUp(id);
    if (!h.object || h.slider || !runner_.world()) return;
    glm::vec2 p = canvas_.toCanvas(toDrawable(cssPx));
    auto items = client::collectUi(*runner_.world(), canvas_);
    const client::UiItem* hit = client::controlAt(items, p);
    if (hit && hit->object == h.object) runner_.click(*h.object);
}

bool WebApp::controlCentre(const std::string& method, glm::vec2* cssPx) {
    if (!runner_.world()) return false;
    auto toCss = [&](glm::vec2 canvasPoint) {
        return canvas_.toWindow(canvasPoint) * glm::vec2(float(cssW_) / drawW_, float(cssH_) / drawH_);
    };
    if (controlsShowing()) {
        if (method == "stick") {
            *cssPx = toCss(touch_.stickCentre());
            return true;
        }
        for (const PadButton& b : touch_.buttons()) {
            if (b.label != method) continue;
            *cssPx = toCss(b.centre);
            return true;
        }
    }
    for (const client::UiItem& item : client::collectUi(*runner_.world(), canvas_)) {
        if (!item.control) continue;
        for (auto& c : item.object->components) {
            auto* b = dynamic_cast<pf::UIButton*>(c.get());
            if (!b || !b->enabled || b->method != method) continue;
            *cssPx = toCss(item.pos + item.size * 0.5f);
            return true;
        }
    }
    return false;
}

void WebApp::togglePause() { runner_.togglePause(); }

void WebApp::key(const char* code, bool down) {
    std::string c = code;
    if (down && c == "Escape") togglePause();
    if (down) keysDown_.insert(c);
    else keysDown_.erase(c);
}

void WebApp::pageHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    football_audio_pause(hidden);
    // A match in play stops on its pause panel; coming back, the player resumes it.
    if (hidden && controlsShowing()) togglePause();
    if (hidden) mirrorPrefs();
    last_ = emscripten_get_now();
}

void WebApp::feedInput() {
    const bool showing = controlsShowing();
    if (!showing && wasShowing_) {
        touch_.releaseAll();
        for (auto it = held_.begin(); it != held_.end();) it = it->second.touchControls ? held_.erase(it) : std::next(it);
    }
    wasShowing_ = showing;
    if (!showing) {
        feed_.releaseAll(runner_.input());
        return;
    }
    glm::vec2 keysStick{0.0f};
    std::set<int> codes = touch_.heldCodes();
    for (const KeyBinding& k : kKeys) {
        if (!keysDown_.count(k.code)) continue;
        if (k.button) codes.insert(kMatchButtons.*k.button);
        keysStick += k.stick;
    }
    keysStick = glm::clamp(keysStick, glm::vec2(-1.0f), glm::vec2(1.0f));
    if (glm::length(keysStick) > 1.0f) keysStick = glm::normalize(keysStick);
    glm::vec2 stick = touch_.stickActive() ? touch_.stick() : keysStick;
    pf::Vec3 right{0, 0, 1}, forward{-1, 0, 0};
    // Steering follows the view: the active camera's axes (a default view until one shows).
    if (const pf::World* w = runner_.world())
        if (const pf::Camera* cam = client::activeCamera(*w)) {
            right = cam->gameObject->transform.right();
            forward = cam->gameObject->transform.forward();
        }
    feed_.apply(runner_.input(), client::axesForCamera(stick, right, forward), codes);
}

void WebApp::render() {
    const MatchView view = runner_.view();
    if (!view.world) return;
    client::drawStats().reset();
    scene_->draw(*view.world, drawW_, drawH_, view.excitement, std::nullopt, view.restartBall);
    if (options_.noUi) return;
    client::UiRenderer& ui = *ui_;
    ui.begin(drawW_, drawH_, canvas_);
    const pf::GameObject* pressed = nullptr;
    for (auto& [id, h] : held_)
        if (h.object) pressed = h.object;
    client::drawGameUi(ui, client::collectUi(*view.world, canvas_), pressed);
    if (view.scoreBug) client::drawScoreBug(ui, canvas_, *view.scoreBug);
    client::drawMatchOverlays(ui, view, canvas_);
    if (view.controlsShowing) {
        std::set<int> down = touch_.heldCodes();
        for (int code : runner_.input().held) down.insert(code);
        client::drawTouchControls(ui, touch_, down);
    }
    ui.end();
}

void WebApp::logSteering() {
    if (!controlsShowing() || runSeconds_ + 1e-9 < nextSteerLog_) return;
    nextSteerLog_ = runSeconds_ + kSteerLogSeconds;
    const MatchView view = runner_.view();
    if (!view.controlled) return;
    const pf::Vec3 pos = view.controlled->position;
    const pf::Input& in = runner_.input();
    std::printf("steer %s %.3f %.3f %.3f stick %.2f %.2f\n", view.controlled->name.c_str(), pos.x, pos.y, pos.z,
                in.axisRaw("Horizontal"), in.axisRaw("Vertical"));
}

// Frame times of open play: the interval between the browser's frames and the work of one.
void WebApp::countFrame(double intervalMs, double workMs) {
    if (!controlsShowing()) return;
    intervals_.push_back(intervalMs);
    work_.push_back(workMs);
    if (runSeconds_ < reportAt_) return;
    reportAt_ = runSeconds_ + kFrameReportSeconds;
    if (intervals_.size() < 10) return;
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    double mi = median(intervals_), mw = median(work_);
    std::printf("frames %zu interval median %.2f ms (%.1f fps) work median %.2f ms at %dx%d, %d draw calls\n",
                intervals_.size(), mi, 1000.0 / std::max(mi, 0.001), mw, drawW_, drawH_, client::drawStats().drawCalls);
    intervals_.clear();
    work_.clear();
}

void WebApp::mirrorPrefs() {
    framesSincePrefs_ = 0;
    std::string now = readFile(kWebPrefsFile);
    if (now == prefsText_) return;
    prefsText_ = now;
    football_prefs_store(kPrefsKey, now.c_str());
}

void WebApp::frame() {
    const double now = emscripten_get_now();
    const double interval = now - last_;
    last_ = now;
    if (hidden_) return;
    const double dt = std::clamp(interval / 1000.0, 0.001, 0.1);
    // The canvas' backing store follows its size on the page and the screen's pixel density.
    emscripten_get_element_css_size(kCanvasSelector, &cssW_, &cssH_);
    cssW_ = std::max(cssW_, 1.0);
    cssH_ = std::max(cssH_, 1.0);
    const double ratio = std::min(football_pixel_ratio(), kMaxPixelRatio);
    int w = std::max(1, int(cssW_ * ratio + 0.5)), h = std::max(1, int(cssH_ * ratio + 0.5));
    if (w != drawW_ || h != drawH_) emscripten_set_canvas_element_size(kCanvasSelector, w, h);
    drawW_ = w;
    drawH_ = h;
    canvas_ = client::fitCanvas(drawW_, drawH_);
    touch_.layout(canvas_);
    // A phone turned upright covers the match with a request to turn it back: pause it.
    const bool upright = touchSeen_ && cssH_ > cssW_;
    if (upright && !upright_ && controlsShowing()) togglePause();
    upright_ = upright;

    noticeWorld();
    feedInput();
    runner_.frame(dt);
    runSeconds_ += dt;
    noticeWorld();
    logSteering();
    audio_.sync(runner_.world());
    render();
    countFrame(interval, emscripten_get_now() - now);
    if (++framesSincePrefs_ >= kPrefsCheckFrames) mirrorPrefs();
    if (runner_.finished() && !runner_.quitRequested()) {
        std::fputs(runner_.reportText().c_str(), stdout);
        std::fflush(stdout);
        emscripten_cancel_main_loop();
    }
}

}  // namespace client
