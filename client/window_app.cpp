#include "client/window_app.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>

#include "client/audio_out.h"
#include "client/canvas.h"
#include "client/gl_api.h"
#include "client/gpu.h"
#include "client/match_panels.h"
#include "client/png_file.h"
#include "client/pointer_router.h"
#include "client/pointer_script.h"
#include "client/scene_renderer.h"
#include "client/score_bug.h"
#include "client/touch_controls.h"
#include "client/ui_renderer.h"
#include "client/ui_scene.h"
#include "runner/match_runner.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/log.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kBenchWarmupFrames = 120;
constexpr int kBenchFrames = 600;
constexpr int kBenchGiveUpFrames = 20000;
constexpr double kRecordingLeadSeconds = 1.5;  // frames drawn before a screenshot in a recording run (the renderer eases poses from the frames it saw)

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

class WindowApp {
public:
    explicit WindowApp(Options options)
        : options_(std::move(options)), runner_(makeRunnerOptions(options_), desktopServices()) {}
    ~WindowApp();
    int run();

private:
    static Options makeRunnerOptions(Options o) {
        if (o.benchRender) {
            o.autopilot = true;
            o.skipIntro = true;
        }
        return o;
    }
    static DesktopServices desktopServices() {
        return {[](const std::string& address) { pf::app::openWithDesktop(address); },
                [](bool on) { on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); }};
    }
    bool openWindow();
    void loadPointerScript();
    void handleEvent(const SDL_Event& e);
    void pointerDown(long id, glm::vec2 windowPx);
    void pointerMove(long id, glm::vec2 windowPx);
    void pointerUp(long id, glm::vec2 windowPx);
    void applyPointerScript();
    void logSteering();
    void togglePause();
    bool controlsShowing() const;
    void feedInput();
    void noticeWorld();
    void noteCamera();
    void render();
    bool takeScreenshot(const std::string& file);
    bool carrierBox(const MatchView& view, glm::vec2* lo, glm::vec2* hi) const;
    bool figureBox(const FigureView& f, glm::vec2* lo, glm::vec2* hi) const;
    glm::vec2 toDrawable(glm::vec2 windowPx) const;

    Options options_;
    MatchRunner runner_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SDL_GameController* pad_ = nullptr;
    // Renderers hold GL objects: made once the context exists, freed before it goes.
    std::unique_ptr<client::SceneRenderer> scene_;
    std::unique_ptr<client::UiRenderer> ui_;
    client::AudioOut audio_;
    client::TouchControls touch_;
    client::InputFeed feed_;
    client::Canvas canvas_;
    int drawW_ = 1280, drawH_ = 720;
    // The active camera's axes after the last step, for steering relative to the view: taken
    // from the world, so a run that draws few frames steers as one that draws them all.
    pf::Vec3 camRight_{0, 0, 1}, camForward_{-1, 0, 0};

    // What each pointer holds (a UI control or the match controls) since it went down.
    client::PointerRouter pointers_{canvas_, touch_};
    bool wasShowing_ = false;
    bool quit_ = false;

    std::vector<client::PointerEvent> script_;
    size_t scriptNext_ = 0;
    double runSeconds_ = 0.0;
    double nextSteerLog_ = 0.0;
    std::vector<Screenshot> shots_;
    bool shotFailed_ = false;
};

WindowApp::~WindowApp() {
    scene_.reset();
    ui_.reset();
    if (pad_) SDL_GameControllerClose(pad_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

bool WindowApp::openWindow() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "football: cannot start SDL: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene has a frame of its own with depth and stencil; the window's only takes its copy
    // and the UI over it. With no depth of its own a software renderer copies to it as memory.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options_.benchRender ? 0 : SDL_WINDOW_RESIZABLE);
    window_ = SDL_CreateWindow("Football Night", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.windowWidth, options_.windowHeight, flags);
    if (!window_) {
        std::fprintf(stderr, "football: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::fprintf(stderr, "football: no OpenGL 3.3 core context: %s\n", SDL_GetError());
        return false;
    }
    const char* missing = nullptr;
    if (!gl::load(&missing)) {
        std::fprintf(stderr, "football: OpenGL function %s is missing\n", missing);
        return false;
    }
    // The benchmark measures rendering, not waiting for the display.
    SDL_GL_SetSwapInterval(options_.benchRender ? 0 : 1);
    SDL_DisableScreenSaver();
    std::string error;
    scene_ = std::make_unique<client::SceneRenderer>();
    ui_ = std::make_unique<client::UiRenderer>();
    if (!scene_->init(kFont, &error) || !ui_->init(kFont, &error)) {
        std::fprintf(stderr, "football: %s\n", error.c_str());
        return false;
    }
    return true;
}

void WindowApp::loadPointerScript() {
    const char* path = std::getenv("FOOTBALL_POINTER_SCRIPT");
    if (!path || !*path) return;
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    if (!in || !client::parsePointerScript(ss.str(), script_, &error))
        std::fprintf(stderr, "football: %s: %s\n", path, in ? error.c_str() : "cannot be read");
    std::stable_sort(script_.begin(), script_.end(),
                     [](const client::PointerEvent& a, const client::PointerEvent& b) { return a.seconds < b.seconds; });
}

glm::vec2 WindowApp::toDrawable(glm::vec2 windowPx) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    return windowPx * glm::vec2(float(drawW_) / std::max(ww, 1), float(drawH_) / std::max(wh, 1));
}

bool WindowApp::controlsShowing() const { return runner_.view().controlsShowing; }

void WindowApp::noticeWorld() {
    // The scene was loaded again: every remembered object is gone.
    if (pointers_.worldChanged(runner_.world())) scene_->forgetWorld();
}

void WindowApp::pointerDown(long id, glm::vec2 windowPx) {
    noticeWorld();
    const MatchView& view = runner_.view();
    pointers_.hidden = view.hiddenControls;
    pointers_.down(id, canvas_.toCanvas(toDrawable(windowPx)), view.controlsShowing, runner_.world());
}

void WindowApp::pointerMove(long id, glm::vec2 windowPx) {
    pointers_.move(id, canvas_.toCanvas(toDrawable(windowPx)), runner_.world());
}

void WindowApp::pointerUp(long id, glm::vec2 windowPx) {
    noticeWorld();
    if (pf::GameObject* clicked = pointers_.up(id, canvas_.toCanvas(toDrawable(windowPx)), runner_.world()))
        runner_.click(*clicked);
}

void WindowApp::togglePause() { runner_.togglePause(); }

void WindowApp::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
            bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
            togglePause();
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            pointerDown(client::TouchControls::kMouse, {float(e.button.x), float(e.button.y)});
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            pointerMove(client::TouchControls::kMouse, {float(e.motion.x), float(e.motion.y)});
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            pointerUp(client::TouchControls::kMouse, {float(e.button.x), float(e.button.y)});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        glm::vec2 px{e.tfinger.x * ww, e.tfinger.y * wh};
        long id = long(e.tfinger.fingerId & 0x7fffffff);
        if (e.type == SDL_FINGERDOWN) pointerDown(id, px);
        else if (e.type == SDL_FINGERMOTION) pointerMove(id, px);
        else pointerUp(id, px);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
            SDL_GameControllerClose(pad_);
            pad_ = nullptr;
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START || e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
            togglePause();
        break;
    default:
        break;
    }
}

void WindowApp::applyPointerScript() {
    while (scriptNext_ < script_.size() && script_[scriptNext_].seconds <= runSeconds_ + 1e-9) {
        const client::PointerEvent& e = script_[scriptNext_++];
        // Script points are canvas points; turn them into window pixels as real events arrive.
        glm::vec2 d = canvas_.toWindow({e.x, e.y});
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        glm::vec2 px = d * glm::vec2(float(ww) / drawW_, float(wh) / drawH_);
        long id = e.finger >= 0 ? e.finger : client::TouchControls::kMouse;
        if (e.kind == client::PointerEvent::Down) pointerDown(id, px);
        else if (e.kind == client::PointerEvent::Move) pointerMove(id, px);
        else pointerUp(id, px);
    }
}

void WindowApp::logSteering() {
    // Scripted pointer runs report, four times a second, where the footballer under the
    // player's control stands and what the stick says, so a test can follow the steering.
    if (script_.empty() || runSeconds_ + 1e-9 < nextSteerLog_) return;
    nextSteerLog_ += 0.25;
    const MatchView& view = runner_.view();
    if (!view.controlled) return;
    const pf::Vec3 pos = view.controlled->position;
    const pf::Input& in = runner_.input();
    char line[200];
    std::snprintf(line, sizeof line, "steer %s %.3f %.3f %.3f stick %.2f %.2f", view.controlled->name.c_str(), pos.x,
                  pos.y, pos.z, in.axisRaw("Horizontal"), in.axisRaw("Vertical"));
    pf::log::info(line);
}

void WindowApp::feedInput() {
    const bool showing = controlsShowing();
    if (!showing && wasShowing_) {
        pointers_.releaseTouchControls();
    }
    wasShowing_ = showing;
    if (!showing) {
        feed_.releaseAll(runner_.input());
        return;
    }
    // Keyboard.
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    glm::vec2 keys{float((k[SDL_SCANCODE_RIGHT] || k[SDL_SCANCODE_D]) - (k[SDL_SCANCODE_LEFT] || k[SDL_SCANCODE_A])),
                   float((k[SDL_SCANCODE_UP] || k[SDL_SCANCODE_W]) - (k[SDL_SCANCODE_DOWN] || k[SDL_SCANCODE_S]))};
    if (glm::length(keys) > 1.0f) keys = glm::normalize(keys);
    client::KeyCodes codes = touch_.heldCodes();
    if (k[SDL_SCANCODE_SPACE]) codes.insert(kMatchButtons.pass);
    if (k[SDL_SCANCODE_J] || k[SDL_SCANCODE_Z]) codes.insert(kMatchButtons.shoot);
    if (k[SDL_SCANCODE_K] || k[SDL_SCANCODE_X]) codes.insert(kMatchButtons.cross);
    if (k[SDL_SCANCODE_LSHIFT]) codes.insert(kMatchButtons.run);
    // Game controller: a dead zone for the worn sticks of real pads.
    glm::vec2 padStick{0.0f};
    if (pad_) {
        glm::vec2 raw{SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
                      -SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f};
        if (glm::length(raw) > 0.2f) padStick = glm::length(raw) > 1.0f ? glm::normalize(raw) : raw;
        if (SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_A)) codes.insert(kMatchButtons.pass);
        if (SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_B)) codes.insert(kMatchButtons.shoot);
        if (SDL_GameControllerGetButton(pad_, SDL_CONTROLLER_BUTTON_X)) codes.insert(kMatchButtons.cross);
        if (SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16000) codes.insert(kMatchButtons.run);
    }
    glm::vec2 stick = touch_.stickActive() ? touch_.stick() : keys != glm::vec2(0.0f) ? keys : padStick;
    feed_.apply(runner_.input(), client::axesForCamera(stick, camRight_, camForward_), codes);
}

void WindowApp::noteCamera() {
    const pf::Camera* cam = runner_.view().camera;
    if (!cam) return;  // the last camera's axes hold until a camera shows again
    camRight_ = cam->gameObject->transform.right();
    camForward_ = cam->gameObject->transform.forward();
}

void WindowApp::render() {
    SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
    canvas_ = client::fitCanvas(drawW_, drawH_);
    touch_.layout(canvas_);
    client::drawStats().reset();
    const MatchView& view = runner_.view();
    if (!view.world) return;
    const pf::World* w = view.world;
    std::optional<pf::Vec3> sent;
    if (view.sent) sent = view.sent->position;
    scene_->draw(*w, view.camera, view.figures, view.floodlights, drawW_, drawH_, view.excitement, sent, view.restartBall);
    if (options_.noUi) return;
    client::UiRenderer& ui = *ui_;
    ui.begin(drawW_, drawH_, canvas_);
    client::drawGameUi(ui, client::withoutHidden(client::collectUi(*w, canvas_), view.hiddenControls),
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

// The window pixels spanned by the footballer standing at the ball (the corners of his
// standing box, with room for his arms), or false when nobody is at the ball or a corner lies
// behind the camera.
bool WindowApp::carrierBox(const MatchView& view, glm::vec2* lo, glm::vec2* hi) const {
    constexpr float kAtBall = 0.6f;
    if (!view.ball) return false;
    const FigureView* at = nullptr;
    float best = kAtBall;
    for (const FigureView& f : view.figures) {
        if (f.keeper) continue;
        const pf::Vec3 d = f.position - *view.ball;
        if (float dist = std::hypot(d.x, d.z); dist < best) best = dist, at = &f;
    }
    return at && figureBox(*at, lo, hi);
}

// The window pixels spanned by a footballer's standing box, arms included, or false when a
// corner of it lies behind the camera.
bool WindowApp::figureBox(const FigureView& f, glm::vec2* lo, glm::vec2* hi) const {
    const pf::Vec3 feet = f.position, size = f.size;
    *lo = glm::vec2(1e9f);
    *hi = glm::vec2(-1e9f);
    for (int i = 0; i < 8; ++i) {
        const pf::Vec3 corner = feet + pf::Vec3((i & 1 ? 1 : -1) * size.x, (i & 2 ? size.y : 0.0f), (i & 4 ? 1 : -1) * size.z);
        glm::vec2 px;
        if (!scene_->project(corner, &px)) return false;
        *lo = glm::min(*lo, px);
        *hi = glm::max(*hi, px);
    }
    return true;
}

bool WindowApp::takeScreenshot(const std::string& file) {
    std::vector<uint8_t> pixels(size_t(drawW_) * size_t(drawH_) * 3);
    gl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::glReadPixels(0, 0, drawW_, drawH_, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top.
    std::vector<uint8_t> flipped(pixels.size());
    const size_t row = size_t(drawW_) * 3;
    for (int y = 0; y < drawH_; ++y)
        std::copy_n(pixels.data() + size_t(drawH_ - 1 - y) * row, row, flipped.data() + size_t(y) * row);
    if (!client::writePng(file, drawW_, drawH_, 3, flipped.data())) {
        std::fprintf(stderr, "football: %s: cannot be written\n", file.c_str());
        return false;
    }
    // Where the ball is in the picture, for checks that nothing covers it.
    glm::vec2 ball{0.0f};
    const MatchView& view = runner_.view();
    // While the match ball is parked for a restart, the picture's ball is the one at the spot.
    const std::optional<pf::Vec3> shown = view.restartBall ? view.restartBall : view.standInBall ? view.standInBall : view.ball;
    if (shown && scene_->project(*shown, &ball) && ball.x >= 0 && ball.y >= 0 && ball.x < drawW_ && ball.y < drawH_)
        std::printf("screenshot %s ball %d %d\n", file.c_str(), int(ball.x), int(ball.y));
    else
        std::printf("screenshot %s\n", file.c_str());
    // And the camera's view, world to clip space (column by column), for checks of where any
    // point of the scene lies in the picture.
    const glm::mat4& m = scene_->viewProj();
    std::printf("screenshot %s view", file.c_str());
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) std::printf(" %.9g", double(m[c][r]));
    std::printf("\n");
    // And the picture box of the footballer at the ball, for checks that he is seen whole.
    glm::vec2 lo, hi;
    if (carrierBox(view, &lo, &hi))
        std::printf("screenshot %s carrier %d %d %d %d\n", file.c_str(), int(lo.x), int(lo.y), int(hi.x), int(hi.y));
    // And every footballer's, for checks of who is in the picture.
    for (const FigureView& f : view.figures)
        if (f.object && figureBox(f, &lo, &hi))
            std::printf("screenshot %s figure %s %d %d %d %d\n", file.c_str(), f.object->name.c_str(), int(lo.x), int(lo.y),
                        int(hi.x), int(hi.y));
    std::fflush(stdout);
    return true;
}

int WindowApp::run() {
    if (!openWindow()) return 1;
    std::string error;
    if (!runner_.load(&error)) {
        std::fprintf(stderr, "football: %s\n", error.c_str());
        return 1;
    }
    // Pictures sit beside the scene file, in its pictures folder.
    const std::string& sceneFile = runner_.options().sceneFile;
    size_t slash = sceneFile.find_last_of('/');
    ui_->setPicturesDir((slash == std::string::npos ? std::string(".") : sceneFile.substr(0, slash)) + "/pictures");
    if (!options_.benchRender) audio_.open();
    loadPointerScript();
    shots_ = options_.screenshots;
    std::stable_sort(shots_.begin(), shots_.end(), [](const Screenshot& a, const Screenshot& b) { return a.seconds < b.seconds; });

    // Scripted and recorded runs step by a fixed frame time, so they come out the same on any machine.
    const bool fixedStep = options_.benchRender || !shots_.empty() || !options_.inputFile.empty() || !script_.empty();
    const bool recording = !shots_.empty() && !options_.benchRender;
    const double fixedDt = 1.0 / std::max(1, options_.fps);
    auto last = std::chrono::steady_clock::now();
    std::vector<double> benchTimes;
    // FOOTBALL_BENCH_LEAVE_OUT=PASS: every other frame leaves that pass out, and the report gives
    // the median of those frames too, measured under the same load as the others.
    std::optional<client::ScenePass> weighed;
    std::vector<double> benchWithout;
    if (const char* name = std::getenv("FOOTBALL_BENCH_LEAVE_OUT"); options_.benchRender && name && *name) {
        weighed = client::scenePassNamed(name);
        if (!weighed) {
            std::fprintf(stderr, "football: FOOTBALL_BENCH_LEAVE_OUT=%s names no scene pass (one of: %s)\n", name,
                         client::scenePassNames().c_str());
            return 1;
        }
    }
    std::vector<int> benchCalls;
    uint64_t benchViews = 0;  // match views built over the measured frames
    int benchWarm = -1, frames = 0;

    while (!quit_) {
        const uint64_t viewsBefore = runner_.viewBuilds();
        auto now = std::chrono::steady_clock::now();
        double dt = fixedStep ? fixedDt : std::clamp(seconds(now - last), 0.001, 0.1);
        last = now;
        SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
        canvas_ = client::fitCanvas(drawW_, drawH_);
        touch_.layout(canvas_);
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
        applyPointerScript();
        noticeWorld();
        feedInput();

        const double gameBefore = runner_.world() ? runner_.world()->time.time : 0.0;
        runner_.frame(dt);
        runSeconds_ += dt;
        noticeWorld();
        noteCamera();
        logSteering();
        audio_.sync(runner_.world());

        auto t0 = std::chrono::steady_clock::now();
        // A recording run (screenshots, scripted or not) draws only the frames just before a
        // screenshot, so a screenshot at full time costs little more than a headless match.
        // Pointer taps need no drawn frame: the controls are laid out every step.
        const double gameNow = runner_.world() ? runner_.world()->time.time : 0.0;
        if (weighed) scene_->leftOut = frames % 2 == 1 ? weighed : std::nullopt;
        if (!recording || (!shots_.empty() && shots_.front().seconds - gameNow <= kRecordingLeadSeconds)) render();
        // Screenshots show the first frame drawn once game time has reached their second.
        while (!shots_.empty() && shots_.front().seconds <= gameBefore + 1e-9) {
            shotFailed_ |= !takeScreenshot(shots_.front().file);
            shots_.erase(shots_.begin());
        }
        SDL_GL_SwapWindow(window_);
        if (options_.benchRender) gl::glFinish();
        double frameTime = seconds(std::chrono::steady_clock::now() - t0);
        ++frames;

        if (options_.benchRender) {
            if (benchWarm < 0 && controlsShowing()) benchWarm = 0;
            if (benchWarm >= 0 && ++benchWarm > kBenchWarmupFrames) {
                if (scene_->leftOut) {
                    benchWithout.push_back(frameTime * 1000.0);
                } else {
                    benchTimes.push_back(frameTime * 1000.0);
                    benchCalls.push_back(client::drawStats().drawCalls);
                    benchViews += runner_.viewBuilds() - viewsBefore;
                }
                if (int(benchTimes.size() + benchWithout.size()) >= kBenchFrames) break;
            }
            if (frames > kBenchGiveUpFrames) {
                std::fprintf(stderr, "football: the render benchmark never reached open play\n");
                return 1;
            }
        }
        if (runner_.quitRequested() || runner_.finished()) break;
    }
    if (!shots_.empty())
        std::fprintf(stderr, "football: %zu screenshot(s) not taken: the run ended before their time\n", shots_.size());
    if (options_.benchRender && !benchTimes.empty()) {
        std::vector<double> sorted = benchTimes;
        std::sort(sorted.begin(), sorted.end());
        auto [minCalls, maxCalls] = std::minmax_element(benchCalls.begin(), benchCalls.end());
        double meanCalls = 0;
        for (int c : benchCalls) meanCalls += c;
        meanCalls /= double(benchCalls.size());
        const char* renderer = reinterpret_cast<const char*>(gl::glGetString(GL_RENDERER));
        std::printf("render benchmark: %zu frames of open play at %dx%d on %s\n", benchTimes.size(), drawW_, drawH_,
                    renderer ? renderer : "?");
        std::printf("  frame time (render + swap): median %.2f ms, worst %.2f ms\n", sorted[sorted.size() / 2],
                    sorted.back());
        std::printf("  draw calls per frame: %.1f (min %d, max %d)\n", meanCalls, *minCalls, *maxCalls);
        std::printf("  match views built per frame: %.2f\n", double(benchViews) / double(benchTimes.size()));
        if (weighed && !benchWithout.empty()) {
            std::sort(benchWithout.begin(), benchWithout.end());
            const double with = sorted[sorted.size() / 2], without = benchWithout[benchWithout.size() / 2];
            std::printf("  frames without the %s pass (every other one): median %.2f ms, the pass %.2f ms\n",
                        client::scenePassName(*weighed), without, with - without);
        }
    }
    // A run limited by --seconds or --until ends with the match report, as a headless run does.
    if (runner_.finished() && !runner_.quitRequested()) std::fputs(runner_.reportText().c_str(), stdout);
    return shotFailed_ || !shots_.empty() ? 1 : 0;
}

}  // namespace

int runWindow(const Options& options) {
    int status = 0;
    {
        WindowApp app(options);
        status = app.run();
    }
    // The video subsystem stays loaded until the process ends: shutting it down unloads the X
    // libraries, and their own leftovers would then be reported without a name to tell them by.
    SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    return status;
}
