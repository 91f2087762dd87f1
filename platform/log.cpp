/*
 * Sends each log line to standard error, to the installed sink, to both or to neither. The three
 * level functions all go through write, which reads the shared echo flag and sink.
 */
#include "platform/log.h"

#include <cstdio>
#include <string>
#include <utility>

namespace pf::log {
namespace {
Sink g_sink;
bool g_echo = false;
}  // namespace

const char* levelName(Level level) {
    switch (level) {
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "info";
}

Sink setSink(Sink sink) { return std::exchange(g_sink, std::move(sink)); }
void setEcho(bool toStderr) { g_echo = toStderr; }

void write(Level level, std::string_view text) {
    // A string_view need not end in a zero byte, so the length is passed as the precision.
    if (g_echo) std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(text.size()), text.data());
    if (g_sink) g_sink(level, text);
}

void info(std::string_view text) { write(Level::Info, text); }
void warning(std::string_view text) { write(Level::Warning, text); }
void error(std::string_view text) { write(Level::Error, text); }

}  // namespace pf::log
