// Placeholder: scene fields and callable operations.
#include "cameras/cameras.h"
#include "platform/scene.h"

void ballCam::bind(pf::Binder&) {}
void FollowOnZ::bind(pf::Binder&) {}
const pf::MethodTable* FollowOnZ::methods() const { return nullptr; }
void happyCam::bind(pf::Binder&) {}
void replayCam::bind(pf::Binder&) {}
