#include "client/web/web_app.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "client/gl_api.h"
#include "client/gpu.h"
#include "client/match_panels.h"
#include "client/score_bug.h"
#include "client/ui_scene.h"
#include "client/web/gl_state_cache.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace client {
namespace {

constexpr const char* kPrefsKey = "football.prefs";
constexpr const char* kCorruptPrefsKey = "football.prefs.corrupt";  // an unreadable entry, kept
constexpr const char* kPrefsResetNotice = "Your settings could not be read, so they were reset (the old copy is kept).";
constexpr const char* kNoStorageNotice = "This browser blocks storage for this page: settings will not be kept.";
constexpr double kSteerLogSeconds = 0.25;
constexpr double kFrameReportSeconds = 2.0;
constexpr double kMaxPixelRatio = 2.0;  // sharper than this costs fill rate a phone lacks
constexpr int kPrefsCheckFrames = 30;
// A frame longer than the longest step the game is made for is played as several equal steps;
// past this many, the rest of its time is let go (a stalled tab, a debugger).
constexpr double kMaxStepSeconds = 0.1;
constexpr int kMaxStepsPerFrame = 8;
// The drawing resolution, as a share of the screen's, drops while the median frame of the last
// few is slower than kSlowFrameMs and steps back up while it is faster than kFastFrameMs. It
// drops at once as far as the slow frames ask (a frame's fill work goes with the square of the
// share), in steps of kRenderScaleGrain: each change of the canvas's size costs a slow phone a
// long frame (the drawing buffer is made again and every text drawn again at its new size).
constexpr size_t kResolutionFrames = 30;
constexpr double kSlowFrameMs = 1000.0 / 24.0;
constexpr double kFastFrameMs = 1000.0 / 45.0;
constexpr double kMinRenderScale = 0.6;
constexpr double kRenderScaleStep = 0.85;  // one step back up
constexpr double kRenderScaleGrain = 0.05;

// What the page last measured of the screen, in one call a frame: the canvas's size in CSS
// pixels (0 before it has measured), the screen's pixel density, and the safe area's insets
// (left, top, right, bottom) in CSS pixels.
struct PageScreen {
    double cssW = 0, cssH = 0, pixelRatio = 1;
    double inset[4] = {0, 0, 0, 0};
};
EM_JS(void, football_screen, (double* out), {
    var size = window.footballCanvasSize || [0, 0], inset = window.footballInsets || [0, 0, 0, 0];
    var f = out >> 3;
    HEAPF64[f] = size[0];
    HEAPF64[f + 1] = size[1];
    HEAPF64[f + 2] = window.devicePixelRatio || 1;
    for (var i = 0; i < 4; i++) HEAPF64[f + 3 + i] = inset[i];
});
// Whether the browser lets this page keep anything in its local storage.
EM_JS(int, football_storage_works, (), {
    try {
        localStorage.setItem('football.probe', '1');
        localStorage.removeItem('football.probe');
        return 1;
    } catch (e) {
        return 0;
    }
});
// A short message on the page for the player.
EM_JS(void, football_notice, (const char* text), {
    var t = UTF8ToString(text);
    console.warn(t);
    if (window.footballNotice) window.footballNotice(t);
});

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
// Moves the entry `key` to `aside` as it is stored, and leaves `key` empty.
EM_JS(void, football_prefs_keep_aside, (const char* key, const char* aside), {
    try {
        var k = UTF8ToString(key);
        localStorage.setItem(UTF8ToString(aside), localStorage.getItem(k));
        localStorage.setItem(k, "");
    } catch (e) {}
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
    // The scene draws into a frame of its own, with its own depth and stencil, and smooths its
    // own edges: the canvas is only copied into, so it asks for no depth, stencil, multisampling
    // or alpha, which the browser would otherwise allocate and clear every frame.
    attrs.depth = false;
    attrs.stencil = false;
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
    if (!scene_->init("", &error) || !ui_->init("", &error)) {
        std::fprintf(stderr, "football: %s\n", error.c_str());
        return false;
    }
    return true;
}

// The stored copy becomes the file the game reads and writes. One the game could not read is
// kept in storage under its own key and the game starts from fresh settings.
void WebApp::loadPrefs() {
    ::mkdir("/prefs", 0700);
    storageWorks_ = football_storage_works() != 0;
    if (!storageWorks_) {
        football_notice(kNoStorageNotice);
        return;
    }
    char* stored = football_prefs_load(kPrefsKey);
    if (!stored) return;
    const std::string text = stored;
    std::free(stored);
    if (auto damage = pf::checkPrefsText(text)) {
        std::fprintf(stderr, "football: the stored preferences %s; kept as %s, starting from fresh ones\n",
                     damage->c_str(), kCorruptPrefsKey);
        football_prefs_keep_aside(kPrefsKey, kCorruptPrefsKey);
        football_notice(kPrefsResetNotice);
        return;
    }
    std::ofstream(kWebPrefsFile) << text;
}

bool WebApp::start() {
    loadPrefs();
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

const MatchView& WebApp::view() const { return runner_.view(); }

bool WebApp::controlsShowing() const { return view().controlsShowing; }

void WebApp::noticeWorld() {
    if (pointers_.worldChanged(runner_.world())) scene_->forgetWorld();
}

bool WebApp::pointerDown(long id, glm::vec2 cssPx) {
    noticeWorld();
    if (id != client::TouchControls::kMouse) touchSeen_ = true;
    pointers_.hidden = view().hiddenControls;
    return pointers_.down(id, canvas_.toCanvas(toDrawable(cssPx)), controlsShowing(), runner_.world());
}

void WebApp::pointerMove(long id, glm::vec2 cssPx) {
    pointers_.move(id, canvas_.toCanvas(toDrawable(cssPx)), runner_.world());
}

void WebApp::pointerUp(long id, glm::vec2 cssPx) {
    noticeWorld();
    if (pf::GameObject* clicked = pointers_.up(id, canvas_.toCanvas(toDrawable(cssPx)), runner_.world()))
        runner_.click(*clicked);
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

void WebApp::togglePause() {
    runner_.togglePause();
}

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
        pointers_.releaseTouchControls();
    }
    wasShowing_ = showing;
    if (!showing) {
        feed_.releaseAll(runner_.input());
        return;
    }
    glm::vec2 keysStick{0.0f};
    client::KeyCodes codes = touch_.heldCodes();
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
    if (const pf::Camera* cam = view().camera) {
        right = cam->gameObject->transform.right();
        forward = cam->gameObject->transform.forward();
    }
    feed_.apply(runner_.input(), client::axesForCamera(stick, right, forward), codes);
}

void WebApp::render() {
    const MatchView& view = this->view();
    if (!view.world) return;
    framesDrawn_ += 1;
    client::drawStats().reset();
    std::optional<pf::Vec3> sent;
    if (view.sent) sent = view.sent->position;
    scene_->draw(*view.world, view.camera, view.figures, view.floodlights, drawW_, drawH_, view.excitement, sent, view.restartBall);
    if (options_.noUi) return;
    client::UiRenderer& ui = *ui_;
    ui.begin(drawW_, drawH_, canvas_);
    client::drawGameUi(ui, client::withoutHidden(client::collectUi(*view.world, canvas_), view.hiddenControls),
                       pointers_.pressed());
    if (view.scoreBug) client::drawScoreBug(ui, canvas_, *view.scoreBug);
    client::drawMatchOverlays(ui, view, canvas_);
    if (view.controlsShowing) {
        client::KeyCodes down = touch_.heldCodes();
        for (const client::PadButton& b : touch_.buttons())
            if (runner_.input().key(b.code)) down.insert(b.code);
        client::drawTouchControls(ui, touch_, down);
    }
    ui.end();
}

// With the trace asked for, a line four times a second of open play: who is steered, where he
// is and the stick (a console with a reader attached makes each line cost a slow phone a frame).
void WebApp::logSteering() {
    if (options_.traceFile.empty() || !controlsShowing() || runSeconds_ + 1e-9 < nextSteerLog_) return;
    nextSteerLog_ = runSeconds_ + kSteerLogSeconds;
    const MatchView& view = this->view();
    if (!view.controlled) return;
    const pf::Vec3 pos = view.controlled->position;
    const pf::Input& in = runner_.input();
    std::printf("steer %s %.3f %.3f %.3f stick %.2f %.2f\n", view.controlled->name.c_str(), pos.x, pos.y, pos.z,
                in.axisRaw("Horizontal"), in.axisRaw("Vertical"));
}

// Frame times of open play: the interval between the browser's frames and the work of one, with
// its parts (the match's steps, the sound, the drawing), each as a median of its own.
void WebApp::countFrame(double intervalMs, const FrameWork& work) {
    if (!controlsShowing()) return;
    // The GL calls dropped are counted from the end of the first frame of the report on.
    if (intervals_.empty()) {
        droppedAtReport_ = gl::droppedCalls();
        passedAtReport_ = gl::passedCalls();
    }
    intervals_.push_back(intervalMs);
    work_.push_back(work);
    if (runSeconds_ < reportAt_) return;
    reportAt_ = runSeconds_ + kFrameReportSeconds;
    if (intervals_.size() < 10) return;
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    auto part = [&](double FrameWork::*field) {
        std::vector<double> v;
        for (const FrameWork& w : work_) v.push_back(w.*field);
        return median(v);
    };
    const double mi = median(intervals_);
    const uint64_t dropped = gl::droppedCalls(), passed = gl::passedCalls();
    const double frames = double(intervals_.size() - 1);
    std::printf("frames %zu interval median %.2f ms (%.1f fps) work median %.2f ms (steps %.2f, sound %.2f, "
                "drawing %.2f) at %dx%d, %d draw calls, %.0f GL calls and %.0f unchanging ones dropped a frame\n",
                intervals_.size(), mi, 1000.0 / std::max(mi, 0.001), part(&FrameWork::total), part(&FrameWork::steps),
                part(&FrameWork::sound), part(&FrameWork::drawing), drawW_, drawH_, client::drawStats().drawCalls,
                double(passed - passedAtReport_) / frames, double(dropped - droppedAtReport_) / frames);
    droppedAtReport_ = dropped;
    passedAtReport_ = passed;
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

// The canvas' backing store follows its size on the page and the screen's pixel density (less
// while frames are slow); the UI's canvas keeps inside the safe area.
void WebApp::fitDrawable(double intervalMs) {
    if (controlsShowing()) {
        recentIntervals_.push_back(intervalMs);
        if (recentIntervals_.size() >= kResolutionFrames) {
            std::nth_element(recentIntervals_.begin(), recentIntervals_.begin() + recentIntervals_.size() / 2,
                             recentIntervals_.end());
            const double median = recentIntervals_[recentIntervals_.size() / 2];
            if (median > kSlowFrameMs) {
                const double wanted = renderScale_ * std::min(std::sqrt(kSlowFrameMs / median), kRenderScaleStep);
                renderScale_ = std::max(kMinRenderScale, std::floor(wanted / kRenderScaleGrain) * kRenderScaleGrain);
            } else if (median < kFastFrameMs) {
                renderScale_ = std::min(1.0, renderScale_ / kRenderScaleStep);
            }
            recentIntervals_.clear();
        }
    }
    PageScreen screen;
    static_assert(sizeof(PageScreen) == 7 * sizeof(double), "football_screen writes seven numbers");
    football_screen(&screen.cssW);
    cssW_ = screen.cssW;
    cssH_ = screen.cssH;
    if (cssW_ <= 0 || cssH_ <= 0) emscripten_get_element_css_size(kCanvasSelector, &cssW_, &cssH_);
    cssW_ = std::max(cssW_, 1.0);
    cssH_ = std::max(cssH_, 1.0);
    const double ratio = std::min(screen.pixelRatio, kMaxPixelRatio) * renderScale_;
    int w = std::max(1, int(cssW_ * ratio + 0.5)), h = std::max(1, int(cssH_ * ratio + 0.5));
    if (w != drawW_ || h != drawH_) emscripten_set_canvas_element_size(kCanvasSelector, w, h);
    drawW_ = w;
    drawH_ = h;
    const double k = drawW_ / cssW_;
    canvas_ = client::fitCanvasInside(drawW_, drawH_, float(screen.inset[0] * k), float(screen.inset[1] * k),
                                      float(screen.inset[2] * k), float(screen.inset[3] * k));
    touch_.layout(canvas_);
}

// Plays `seconds` of the match in as many equal steps as the game's longest step asks.
void WebApp::step(double seconds) {
    const int steps = std::clamp(int(std::ceil(seconds / kMaxStepSeconds - 1e-9)), 1, kMaxStepsPerFrame);
    const double dt = std::clamp(seconds / steps, 0.001, kMaxStepSeconds);
    for (int i = 0; i < steps && !runner_.finished(); ++i) {
        noticeWorld();
        feedInput();
        runner_.frame(dt);
        runSeconds_ += dt;
        noticeWorld();
        logSteering();
    }
}

void WebApp::frame() {
    const double now = emscripten_get_now();
    const double interval = now - last_;
    last_ = now;
    if (hidden_) return;
    fitDrawable(interval);
    // A phone turned upright covers the match with a request to turn it back: pause it, and
    // draw nothing while it stays so.
    const bool upright = touchSeen_ && cssH_ > cssW_;
    if (upright && !upright_ && controlsShowing()) togglePause();
    upright_ = upright;

    FrameWork work;
    double at = emscripten_get_now();
    auto lap = [&at] {
        const double t = emscripten_get_now(), ms = t - at;
        at = t;
        return ms;
    };
    step(interval / 1000.0);
    playedAt_ = now;
    work.steps = lap();
    audio_.sync(runner_.world());
    work.sound = lap();
    if (!upright_) render();
    work.drawing = lap();
    work.total = at - now;
    countFrame(interval, work);
    if (++framesSincePrefs_ >= kPrefsCheckFrames) mirrorPrefs();
    if (runner_.finished() && !runner_.quitRequested()) {
        std::fputs(runner_.reportText().c_str(), stdout);
        std::fflush(stdout);
        emscripten_cancel_main_loop();
    }
}

}  // namespace client
