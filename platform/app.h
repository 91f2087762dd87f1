#pragma once
// Application services. The runner fills in the backend: the window opens addresses with the
// registered app, headless runs only record them.
#include <functional>
#include <string>
#include <vector>

namespace pf::app {

struct Services {
    std::function<void(const std::string&)> openURL;   // never through a shell
    std::function<void()> quit;
    std::function<void(int)> loadScene;                 // rebuild scene `index` whole
    std::function<void(bool)> keepScreenOn;
    std::string identifier = "ir.football.match";
};

Services setServices(Services s);  // returns the services it replaces
Services& services();

void openURL(const std::string& address);
void quit();
std::string identifier();
void loadScene(int index);
void keepScreenOn(bool on);

// Opens an address with the desktop's registered app through an argument vector
// (xdg-open ADDRESS), never through a shell. Returns false when it could not be started.
bool openWithDesktop(const std::string& address);

}  // namespace pf::app
