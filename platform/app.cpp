// Placeholder: records nothing until the services land.
#include "platform/app.h"

namespace pf::app {
namespace { Services g_services; }
void setServices(Services s) { g_services = std::move(s); }
Services& services() { return g_services; }
void openURL(const std::string& address) { if (g_services.openURL) g_services.openURL(address); }
void quit() { if (g_services.quit) g_services.quit(); }
std::string identifier() { return g_services.identifier; }
void loadScene(int index) { if (g_services.loadScene) g_services.loadScene(index); }
void keepScreenOn(bool on) { if (g_services.keepScreenOn) g_services.keepScreenOn(on); }
bool openWithDesktop(const std::string&) { return false; }
}  // namespace pf::app
