// Placeholder: scene fields and callable operations.
#include "clock/timer_controller.h"
#include "platform/scene.h"

void TimerController::bind(pf::Binder&) {}
const pf::MethodTable* TimerController::methods() const { return nullptr; }
