// Placeholder bodies: replaced by the real behaviour.
#include "players/player.h"

void player::Pass() {}
void player::shoot() {}
void player::sant() {}
void player::ai_Pass() {}
void player::ai_shoot() {}
void player::ai_sant() {}
void player::delyPassAi() {}
pf::Routine player::aiShoot() { co_return; }
pf::Routine player::aiSant() { co_return; }
pf::Vec3 player::loftedDirection() const { return {}; }
