#include "platform/app.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/log.h"

extern char** environ;

namespace pf::app {
namespace {
Services g_services;
std::vector<pid_t> g_openers;  // started openers not yet reaped

// Collects openers that have finished, without waiting for the others.
void reapOpeners() {
    std::erase_if(g_openers, [](pid_t pid) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || r < 0;
    });
}
}  // namespace

Services setServices(Services s) { return std::exchange(g_services, std::move(s)); }
Services& services() { return g_services; }
void openURL(const std::string& address) { if (g_services.openURL) g_services.openURL(address); }
void quit() { if (g_services.quit) g_services.quit(); }
std::string identifier() { return g_services.identifier; }
void loadScene(int index) { if (g_services.loadScene) g_services.loadScene(index); }
void keepScreenOn(bool on) { if (g_services.keepScreenOn) g_services.keepScreenOn(on); }

bool openWithDesktop(const std::string& address) {
    reapOpeners();
    if (address.empty() || address[0] == '-') {
        // The opener would read a leading '-' as one of its options.
        log::warning("not opening address \"" + address + "\": empty or starting with '-'");
        return false;
    }
    std::string program = "xdg-open";
    std::string arg = address;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log::warning("cannot start xdg-open for \"" + address + "\": " + std::strerror(rc));
        return false;
    }
    g_openers.push_back(pid);  // reaped by a later call; the game never waits for it
    return true;
}

}  // namespace pf::app
