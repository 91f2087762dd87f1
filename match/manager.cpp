// Placeholder bodies: replaced by the real behaviour.
#include "match/manager.h"

void Manager::awake() {}
void Manager::update() {}
pf::Routine Manager::lowUpdate() { co_return; }
pf::Routine Manager::setLatSettingForStartGame() { co_return; }
pf::NavAgent* Manager::GetClosestAgent() { return {}; }
void Manager::ui_set_gol() {}
void Manager::ui_set_name() {}
void Manager::cut_ui() {}
void Manager::playSound(int n) {}
void Manager::stopSound(int n) {}
player* playerOf(pf::NavAgent*) { return nullptr; }
