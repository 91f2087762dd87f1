/*
 * Plays a prepared list of input events into a run at set times. load hands a file's text to
 * parse, which checks the lines, collects the events and sorts them by time. apply then takes the
 * advancing run time and sends due axes and buttons to the shared platform input and due taps to
 * the runner. Loading must be finished before the first apply, because next_ is an index into the
 * sorted list.
 */
#include "runner/scripted_input.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runner/match_runner.h"
#include "platform/input.h"
#include "platform/log.h"

bool ScriptedInput::load(const std::string& path, std::string* error) {
    std::error_code ec;
    // Opening a folder as a stream can succeed on some systems, so it is caught first. The
    // error_code form does not throw; a missing path gives false here and fails at the open below.
    if (std::filesystem::is_directory(path, ec)) {
        *error = path + ": is a folder, not an input file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    std::stringstream whole;
    whole << in.rdbuf();
    return parse(whole.str(), path, error);
}

bool ScriptedInput::parse(const std::string& whole, const std::string& path, std::string* error) {
    std::istringstream in(whole);
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        auto first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#') continue;
        std::istringstream ls(text);
        Event e;
        e.line = lineNo;
        std::string value;
        auto bad = [&](const std::string& what) {
            *error = path + ": line " + std::to_string(lineNo) + ": \"" + text + "\": " + what;
            return false;
        };
        if (!(ls >> e.seconds) || e.seconds < 0) return bad("expected SECONDS KIND ARGS");
        if (!(ls >> e.kind)) return bad("missing the event kind");
        if (e.kind == "axis") {
            if (!(ls >> e.name >> e.value) || e.value < -1.0f || e.value > 1.0f)
                return bad("axis takes a name and a value from -1 to 1");
        } else if (e.kind == "press" || e.kind == "release") {
            int code = 0;
            if (!(ls >> code) || code < 0) return bad(e.kind + " takes a key code");
            // The code travels in the float field and apply casts it back; codes such as 108
            // survive this exactly.
            e.value = float(code);
        } else if (e.kind == "tap") {
            if (!(ls >> e.name)) return bad("tap takes an operation name");
            std::string arg;
            // The word is read as text first, so that "1x" is refused as a whole instead of being
            // taken as 1.
            if (ls >> arg) {
                auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), e.arg);
                if (ec != std::errc() || end != arg.data() + arg.size())
                    return bad("a tap's argument is a whole number, got \"" + arg + "\"");
                e.hasArg = true;
            }
        } else {
            return bad("unknown event kind \"" + e.kind + "\" (axis, press, release, tap)");
        }
        std::string extra;
        if (ls >> extra) return bad("unexpected \"" + extra + "\"");
        events_.push_back(e);
    }
    // Stable, so a press and a release written for the same moment arrive in file order.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.seconds < b.seconds; });
    return true;
}

void ScriptedInput::apply(double seconds, MatchRunner& runner) {
    auto& in = pf::input();
    // The tolerance lets an event at 1.5 fire when summed frame times come to 1.4999999999. next_
    // moves on whatever the outcome, so a tap that finds no control is logged and not tried again.
    while (next_ < events_.size() && events_[next_].seconds <= seconds + 1e-9) {
        const Event& e = events_[next_++];
        if (e.kind == "axis") in.setAxis(e.name, e.value);
        else if (e.kind == "press") in.press(int(e.value));
        else if (e.kind == "release") in.release(int(e.value));
        else if (e.kind == "tap" && !runner.tap(e.name, e.hasArg ? std::optional<int>(e.arg) : std::nullopt))
            pf::log::warning("input line " + std::to_string(e.line) + ": no showing control runs " + e.name);
    }
}
