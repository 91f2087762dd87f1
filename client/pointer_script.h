#pragma once
// Timed pointer events for scripted window runs, read from the file named by the environment
// variable FOOTBALL_POINTER_SCRIPT, one a line: SECONDS down|move|up X Y [FINGER], with X and Y
// in canvas points (1280 x 720) and SECONDS in run seconds like the --input file. Without a
// FINGER number the event is the mouse's. They go through the same handling as real events.
#include <string>
#include <vector>

namespace client {

struct PointerEvent {
    double seconds = 0;
    enum Kind { Down, Move, Up } kind = Down;
    float x = 0, y = 0;
    long finger = -1;  // -1: the mouse
};

// Parses the script; on a fault `error` names the line.
bool parsePointerScript(const std::string& text, std::vector<PointerEvent>& out, std::string* error);

}  // namespace client
