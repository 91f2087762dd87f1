// Placeholder bodies: replaced by the real behaviour.
#include "players/player.h"

void player::gz_name() {}
void player::measureGoalDistance() {}
void player::gz_namehAndShoot() {}
void player::choiseHappySadAnim() {}
void player::celebrate() {}
pf::Routine player::check_say_goz_loop() { co_return; }
void player::playName(pf::AudioSource* holder) {}
