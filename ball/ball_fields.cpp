// Placeholder: scene fields and callable operations.
#include "ball/ball.h"
#include "platform/scene.h"

void ball::bind(pf::Binder&) {}
const pf::MethodTable* ball::methods() const { return nullptr; }
