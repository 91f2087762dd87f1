#pragma once
// Command-line options shared by the headless runner and the window client.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Screenshot {
    double seconds = 0.0;
    std::string file;
};

struct Options {
    bool headless = false;
    bool window = false;         // --window: insist on a window
    int windowWidth = 1280;      // --window WxH: the window's size in pixels
    int windowHeight = 720;
    uint64_t seed = 1;
    int side = -1;               // -1: the scene's / menu's choice
    int difficulty = -1;
    int length = -1;
    bool autopilot = false;
    std::string style = "autopilot";  // --style NAME: how the bot plays (one of kPlayStyles); implies --autopilot
    bool skipIntro = false;
    std::string inputFile;
    std::string traceFile;
    std::string figuresFile;     // --figures: the match's figures alone, written at its end
    std::string matchList;       // --match-list: plays the matches a statistics run listed, in turn
    std::string prefsFile;
    std::string sceneFile;       // empty: assets/scene.json
    int fps = 60;
    bool untilFullTime = false;
    double seconds = -1.0;       // -1: no limit from --seconds
    double limitSeconds = 4 * 3600.0;  // a headless run that has not ended by then stops early
    uint64_t hashEvery = 0;      // 0: no state hash lines in the trace
    double panelDelay = 3.0;     // seconds the runner "reads" a half-time or full-time panel
    bool benchRender = false;
    bool noUi = false;           // --no-ui: the window draws the scene without its UI (for pictures)
    std::vector<Screenshot> screenshots;
    bool help = false;
};

// Parses argv; on a bad argument returns nothing and fills `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string* error);
const char* usageText();
