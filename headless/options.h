#pragma once
// Command-line options shared by the headless runner and the window client.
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
    uint64_t seed = 1;
    int side = -1;               // -1: the scene's / menu's choice
    int difficulty = -1;
    int length = -1;
    bool autopilot = false;
    bool skipIntro = false;
    std::string inputFile;
    std::string traceFile;
    std::string prefsFile;
    std::string sceneFile;       // empty: assets/scene.json
    int fps = 60;
    bool untilFullTime = false;
    double seconds = -1.0;       // -1: no limit from --seconds
    double panelDelay = 3.0;     // seconds the runner "reads" a half-time or full-time panel
    bool benchRender = false;
    std::vector<Screenshot> screenshots;
    bool help = false;
};

// Parses argv; on a bad argument returns nothing and fills `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string* error);
const char* usageText();
