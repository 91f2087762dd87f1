#pragma once
// Timed input events from a file, one a line: SECONDS KIND ARGS, where SECONDS counts real
// (unscaled) seconds since the run started, so a paused game still receives its events:
//   1.5 axis Horizontal 1        set a joystick axis (-1..1)
//   2.0 press 108                a button goes down (32 pass, 110 shoot, 109 cross, 108 run)
//   2.5 release 108              and up again
//   0.2 tap btn_start_game       tap the showing control bound to that operation
//   90 tap btn_pause 1           ... to that operation with that whole-number argument
// Blank lines and lines starting with '#' are ignored.
#include <string>
#include <vector>

class MatchRunner;

class ScriptedInput {
public:
    struct Event {
        double seconds = 0;
        std::string kind;   // axis, press, release, tap
        std::string name;   // axis name or operation
        float value = 0;    // axis value or key code
        bool hasArg = false;  // a tap only of controls with this argument
        int arg = 0;
        int line = 0;
    };
    // Reads the file; on a fault `error` names the file, the line and the value.
    bool load(const std::string& path, std::string* error);
    // Reads the events from `text`, as load does from a file named `name`.
    bool parse(const std::string& text, const std::string& name, std::string* error);
    // Applies every event due by `seconds`.
    void apply(double seconds, MatchRunner& runner);
    bool done() const { return next_ >= events_.size(); }

private:
    std::vector<Event> events_;
    size_t next_ = 0;
};
