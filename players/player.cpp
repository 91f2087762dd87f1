// Placeholder bodies: replaced by the real behaviour.
#include "players/player.h"

void player::awake() {}
void player::update() {}
void player::lateUpdate() {}
void player::start_play_game() {}
void player::ordtoResetChase() {}
void player::returnToIdleAnim() {}
void player::defultPoss() {}
void player::free_defultPoss() {}
void player::Follow() {}
void player::players_look() {}
void player::nameBoard() {}
void player::takeBallFromAI() {}
void player::steer() {}
void player::animateBySpeed() {}
void player::carrierAction() {}
void player::playAnim(const std::string& state) {}
