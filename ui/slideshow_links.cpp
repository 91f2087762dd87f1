// Placeholder bodies: replaced by the real behaviour.
#include "match/manager.h"

void Manager::btn_play_make() {}
void Manager::btn_Stop_make() {}
pf::Routine Manager::ui_show_image() { co_return; }
void Manager::when_show_introBtn() {}
void Manager::first_show_introBtn() {}
void Manager::BTNother() {}
void Manager::BTNvote() {}
void Manager::btn_openURL(std::string address) {}
void Manager::btn_SendEmail() {}
