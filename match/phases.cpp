// Placeholder bodies: replaced by the real behaviour.
#include "match/manager.h"

void Manager::soot() {}
pf::Routine Manager::intro() { co_return; }
void Manager::btn_skip_intro() {}
void Manager::sedfintro() {}
pf::Routine Manager::afterGool() { co_return; }
void Manager::btn_skip_gool_replay() {}
void Manager::helperDelaySk() {}
pf::Routine Manager::NewShootOnAire() { co_return; }
void Manager::stopForTimeOff() {}
void Manager::isHalfTime(int var) {}
void Manager::isEndTime(int var) {}
void Manager::Restart_scene() {}
