// Placeholder bodies: replaced by the real behaviour.
#include "match/manager.h"

void Manager::btn_select_team(int side) {}
void Manager::btn_start_game() {}
void Manager::btn_pause(int var) {}
void Manager::btn_SetPanel_On(pf::GameObject* panel) {}
void Manager::btn_SetPanel_Off(pf::GameObject* panel) {}
void Manager::btn_UI_select_team(int var) {}
void Manager::btn_UI_select_diff(int var) {}
void Manager::btn_UI_select_time(int var) {}
void Manager::BTNExitApp() {}
void Manager::BTNbackToMain() {}
void Manager::remember_stadium_volume(int var) {}
