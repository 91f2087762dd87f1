// Placeholder bodies: replaced by the real behaviour.
#include "match/manager.h"

pf::NavAgent* Manager::GetClosestAgentPL() { return {}; }
pf::NavAgent* Manager::GetClosestAgentAI() { return {}; }
pf::Routine Manager::choiseFPlayer() { co_return; }
void Manager::delyFplayer() {}
void Manager::choiseAIPlayerToFollow() {}
void Manager::ordToTakeBallWith_AI_player() {}
void Manager::endAiFollowerP() {}
pf::Routine Manager::AI_player_Manage() { co_return; }
void Manager::use_ball_Fobj(int var) {}
void Manager::groupMoveToDefultPoo() {}
void Manager::btn_set_Difficulty(int dif) {}
