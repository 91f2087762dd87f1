// The browser page: makes the game (client/web/web_app.h) from the options, connects the
// page's touch, mouse, keyboard and visibility events to it and hands its frames to the browser.
//
// The page's console carries the match trace (JSON Lines) when the address asks for it (?trace,
// which web/index.html turns into the trace option), a "steer" line four times a second
// while the player steers, and a "frames" line every two seconds of open play with the page's
// own frame counter.
#include "client/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <string>

#include "client/web/web_app.h"

namespace {

using client::WebApp;
using client::kCanvasSelector;

WebApp* app = nullptr;

// Browser events, in CSS pixels of the canvas.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        glm::vec2 p{float(t.targetX), float(t.targetY)};
        long id = long(t.identifier & 0x7fffffff);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) app->pointerDown(id, p);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) app->pointerMove(id, p);
        else app->pointerUp(id, p);
    }
    return EM_TRUE;  // no mouse events made up from the touches, no scrolling or zooming
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    glm::vec2 p{float(e->targetX), float(e->targetY)};
    const long id = client::TouchControls::kMouse;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0) app->pointerDown(id, p);
    else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) app->pointerMove(id, p);
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0) app->pointerUp(id, p);
    return EM_FALSE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (e->repeat) return EM_TRUE;
    app->key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return std::string(e->code) != "F11" && std::string(e->code) != "F12";
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    app->pageHidden(e->hidden);
    return EM_FALSE;
}

}  // namespace

// For the page and its test: the centre of a showing control, "x y" in CSS pixels, or "".
extern "C" EMSCRIPTEN_KEEPALIVE const char* football_control_at(const char* method) {
    static char out[64];
    out[0] = '\0';
    glm::vec2 p;
    if (app && app->controlCentre(method, &p)) std::snprintf(out, sizeof out, "%.1f %.1f", p.x, p.y);
    return out;
}

// For the page's test: how many frames have been drawn, the seconds of match time played and the
// page clock's time (ms) of the frame that played them.
extern "C" EMSCRIPTEN_KEEPALIVE double football_frames_drawn() { return app ? double(app->framesDrawn()) : 0.0; }
extern "C" EMSCRIPTEN_KEEPALIVE double football_played_seconds() { return app ? app->playedSeconds() : 0.0; }
extern "C" EMSCRIPTEN_KEEPALIVE double football_played_at() { return app ? app->playedAtMs() : 0.0; }

int runPage(Options options) {
    if (options.sceneFile.empty()) options.sceneFile = "/assets/scene.json";
    if (options.prefsFile.empty()) options.prefsFile = client::kWebPrefsFile;
    options.headless = false;
    options.window = true;
    app = new WebApp(options);
    if (!app->start()) return 1;
    emscripten_set_touchstart_callback(kCanvasSelector, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(kCanvasSelector, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(kCanvasSelector, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(kCanvasSelector, nullptr, EM_FALSE, onTouch);
    emscripten_set_mousedown_callback(kCanvasSelector, nullptr, EM_FALSE, onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    std::printf("football: ready\n");
    std::fflush(stdout);
    emscripten_set_main_loop([] { app->frame(); }, 0, false);
    return 0;
}
