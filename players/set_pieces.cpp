// Placeholder bodies: replaced by the real behaviour.
#include "players/player.h"

void player::setPieceTriggers() {}
pf::Routine player::Out() { co_return; }
pf::Routine player::Korner() { co_return; }
void player::sant_void() {}
void player::korner_void() {}
