// Placeholder bodies: replaced by the real behaviour.
#include "cameras/cameras.h"

void ballCam::lateUpdate() {}
void FollowOnZ::update() {}
void FollowOnZ::defult() {}
void FollowOnZ::ispass() {}
void happyCam::update() {}
void replayCam::lateUpdate() {}
void orbitStep(pf::Transform&, const pf::Transform&, float, float, float, float&, float) {}
