#pragma once
// Runs the real game binary in a window for the window tests: on the desktop's display when
// there is one, otherwise on an Xvfb server started here (software OpenGL), and reads back the
// screenshots and traces it writes into the build folder.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "client/canvas.h"
#include "client/png_file.h"
#include "client/ui_scene.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "support/trace_file.h"

namespace window_test {

using support::readTrace;

inline std::string outPath(const std::string& name) { return std::string(FOOTBALL_BINARY_DIR) + "/" + name; }

inline bool onPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// An X display for the game: the caller's, or a private Xvfb that lives as long as the tests.
class Display {
public:
    static Display& get() {
        static Display d;
        return d;
    }
    bool ready() const { return ready_; }

private:
    Display() {
        const char* existing = std::getenv("DISPLAY");
        if (existing && *existing) {
            ready_ = true;
            return;
        }
        if (!onPath("Xvfb")) return;
        // A display number nobody holds; test processes run side by side, so retry on a clash.
        for (int attempt = 0; attempt < 20 && !ready_; ++attempt) {
            int number = 100 + int((getpid() * 7 + attempt * 13) % 800);
            std::string display = ":";
            display += std::to_string(number);
            struct stat st{};
            std::string lock = "/tmp/.X";
            lock += std::to_string(number);
            lock += "-lock";
            if (stat(lock.c_str(), &st) == 0) continue;
            pid_ = fork();
            if (pid_ == 0) {
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "2560x1440x24", "-nolisten", "tcp",
                       static_cast<char*>(nullptr));
                _exit(127);
            }
            std::string socket = "/tmp/.X11-unix/X";
            socket += std::to_string(number);
            for (int i = 0; i < 100 && !ready_; ++i) {
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;  // it lost the race for the number
                ready_ = stat(socket.c_str(), &st) == 0;
                if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (ready_) setenv("DISPLAY", display.c_str(), 1);
            else if (pid_ > 0) { kill(pid_, SIGTERM); waitpid(pid_, nullptr, 0); pid_ = -1; }
        }
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    }
    ~Display() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid_ = -1;
    bool ready_ = false;
};

// Preferences of a player who has seen the introduction before, so its skip control shows at once.
inline std::string seasonedPrefs(const std::string& name) {
    std::string path = outPath(name);
    std::remove(path.c_str());
    pf::Prefs p(path);
    p.setInt("btnintro", 1);
    return path;
}

inline std::string writeFile(const std::string& name, const std::string& text) {
    std::string path = outPath(name);
    std::ofstream(path) << text;
    return path;
}

// Runs build/bin/football with `args` (and a pointer script when given); returns its exit status.
inline int runGame(const std::string& args, const std::string& pointerScript = {}, const std::string& logName = "window.log") {
    std::string cmd = "SDL_AUDIODRIVER=dummy ";
    if (!pointerScript.empty()) cmd += "FOOTBALL_POINTER_SCRIPT='" + pointerScript + "' ";
    cmd += "timeout 600 '" + std::string(FOOTBALL_BINARY_DIR) + "/bin/football' --window " + args + " > '" +
           outPath(logName) + "' 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// "screenshot FILE ball X Y" lines of a run's log.
inline std::map<std::string, std::pair<int, int>> ballPixels(const std::string& log) {
    std::map<std::string, std::pair<int, int>> out;
    std::ifstream in(log);
    std::regex re("^screenshot (\\S+) ball (-?\\d+) (-?\\d+)$");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, re)) out[m[1]] = {std::stoi(m[2]), std::stoi(m[3])};
    }
    return out;
}

// The centre of the zoom button of `level` (1 near to 3 far) in canvas points, from the scene's
// own layout, on a window of `width` x `height`; the origin when the scene has no such button.
inline glm::vec2 zoomButton(const pf::World& scene, int level, int width, int height) {
    const pf::GameObject* o = scene.find("Zoom" + std::to_string(level) + "Button");
    if (!o || !o->get<pf::UIRect>()) return {0, 0};
    client::PlacedRect r = client::placeUiRect(*o, *o->get<pf::UIRect>(), client::fitCanvas(width, height));
    return r.pos + r.size * 0.5f;
}
// The zoom level the match starts at: the one whose place the selection mark starts on; -1
// when it starts on none.
inline int startingZoom(const pf::World& scene) {
    const pf::GameObject* mark = scene.find("ZoomMark");
    for (int level = 1; level <= 3; ++level)
        if (const pf::GameObject* place = scene.find("ZoomPlace" + std::to_string(level)); place && mark &&
            place->transform.localPosition() == mark->transform.localPosition())
            return level;
    return -1;
}
// Pointer script lines that tap `at` seconds into the run at canvas point `p`.
inline std::string tapAt(double at, glm::vec2 p) {
    std::ostringstream taps;
    taps << at << " down " << p.x << " " << p.y << "\n" << at + 0.1 << " up " << p.x << " " << p.y << "\n";
    return taps.str();
}

struct PixelBox {
    int x0, y0, x1, y1;
};
// "screenshot FILE figure NAME X0 Y0 X1 Y1" lines of a run's log: where each footballer is in
// each picture, by picture and name.
inline std::map<std::string, std::map<std::string, PixelBox>> figureBoxes(const std::string& log) {
    std::map<std::string, std::map<std::string, PixelBox>> out;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first, file, kind, name;
        PixelBox b{};
        if (words >> first >> file >> kind >> name >> b.x0 >> b.y0 >> b.x1 >> b.y1 && first == "screenshot" && kind == "figure")
            out[file][name] = b;
    }
    return out;
}

// Where a world point falls in a picture: the camera's view as a run's log gives it.
struct PictureView {
    glm::mat4 viewProj{1.0f};
    int width = 0, height = 0;
    // The window pixel (y down) of `p`; false when it lies behind the camera.
    bool project(glm::vec3 p, glm::vec2* px) const {
        const glm::vec4 clip = viewProj * glm::vec4(p, 1.0f);
        if (clip.w <= 1e-4f) return false;
        *px = {(clip.x / clip.w * 0.5f + 0.5f) * float(width), (0.5f - clip.y / clip.w * 0.5f) * float(height)};
        return true;
    }
};
// "screenshot FILE view M00 M01 ..." lines of a run's log, for pictures `width` x `height`.
inline std::map<std::string, PictureView> pictureViews(const std::string& log, int width, int height) {
    std::map<std::string, PictureView> out;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first, file, kind;
        if (!(words >> first >> file >> kind) || first != "screenshot" || kind != "view") continue;
        PictureView v{glm::mat4(1.0f), width, height};
        bool whole = true;
        for (int c = 0; c < 4 && whole; ++c)
            for (int r = 0; r < 4 && whole; ++r) whole = bool(words >> v.viewProj[c][r]);
        if (whole) out[file] = v;
    }
    return out;
}

struct Rgb {
    int r, g, b;
};

// Share of the pixels inside [x0, x1) x [y0, y1) that pass `test`.
template <class Test>
double share(const client::Image& img, int x0, int y0, int x1, int y1, Test test) {
    long hit = 0, all = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
            const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
            hit += test(Rgb{p[0], p[1], p[2]}) ? 1 : 0;
            ++all;
        }
    return all ? double(hit) / double(all) : 0.0;
}
template <class Test>
long count(const client::Image& img, int x0, int y0, int x1, int y1, Test test) {
    return long(share(img, x0, y0, x1, y1, test) * double(std::max(0, std::min(img.width, x1) - std::max(0, x0))) *
                double(std::max(0, std::min(img.height, y1) - std::max(0, y0))) + 0.5);
}

}  // namespace window_test
