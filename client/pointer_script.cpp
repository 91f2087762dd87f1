/*
 * Turns script text into events appended to `out` in file order, without sorting them by time. It
 * stops at the first faulty line, and events read before it stay in `out`.
 */
#include "client/pointer_script.h"

#include <sstream>

namespace client {

bool parsePointerScript(const std::string& text, std::vector<PointerEvent>& out, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream ls(line);
        std::string first;
        // Blank and # lines are skipped but still counted, so error messages give the true line
        // number.
        if (!(ls >> first) || first[0] == '#') continue;
        PointerEvent e;
        std::string kind;
        try {
            // Throws when no number leads the word; "1.5s" is read as 1.5.
            e.seconds = std::stod(first);
        } catch (...) {
            if (error) *error = "line " + std::to_string(number) + ": bad time \"" + first + "\"";
            return false;
        }
        if (!(ls >> kind >> e.x >> e.y)) {
            if (error) *error = "line " + std::to_string(number) + ": expected SECONDS down|move|up X Y [FINGER]";
            return false;
        }
        if (kind == "down") e.kind = PointerEvent::Down;
        else if (kind == "move") e.kind = PointerEvent::Move;
        else if (kind == "up") e.kind = PointerEvent::Up;
        else {
            if (error) *error = "line " + std::to_string(number) + ": unknown event \"" + kind + "\"";
            return false;
        }
        // Read into a local because a failed extraction writes 0, which would turn a mouse event
        // into finger 0.
        long finger = -1;
        if (ls >> finger) e.finger = finger;
        out.push_back(e);
    }
    return true;
}

}  // namespace client
