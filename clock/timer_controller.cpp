// Placeholder bodies: replaced by the real behaviour.
#include "clock/timer_controller.h"

void TimerController::set_time() {}
void TimerController::TimeContinue() {}
pf::Routine TimerController::timer() { co_return; }
pf::Routine TimerController::Help_timer(int var) { co_return; }
