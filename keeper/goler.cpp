// Placeholder bodies: replaced by the real behaviour.
#include "keeper/goler.h"

void goler::awake() {}
void goler::update() {}
pf::Routine goler::low_update() { co_return; }
void goler::getBall() {}
void goler::Throw() {}
pf::Vec3 goler::CalculateVelocity(pf::Vec3 target, pf::Vec3 origin) const { return {}; }
void goler::lostBall() {}
void goler::JumpForGetBall() {}
void goler::choiseRorLforJump() {}
pf::Routine goler::outSideShoot() { co_return; }
