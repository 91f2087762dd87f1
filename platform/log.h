#pragma once
// The debug log: information, warning and error lines. Never shown to the player.
#include <functional>
#include <string>
#include <string_view>

namespace pf::log {

enum class Level { Info, Warning, Error };

const char* levelName(Level level);  // "info", "warning", "error"

void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(Level level, std::string_view text);

// Where log lines go besides the optional echo to standard error. One sink at a time; setting
// one returns the one it replaces.
using Sink = std::function<void(Level, std::string_view)>;
Sink setSink(Sink sink);
void setEcho(bool toStderr);  // default off

}  // namespace pf::log
