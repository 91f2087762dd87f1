// The match clock's scene fields and its operations callable by name (UI buttons).
#include "clock/timer_controller.h"
#include "match/manager.h"
#include "platform/scene.h"

// Scene fields: the match length before the menu picks one, the clock display and the manager.
void TimerController::bind(pf::Binder& b) {
    b.field("totalTime", totalTime);
    b.ref<pf::UIText>("timerText", timerText);
    b.ref<Manager>("_man", _man);
}

const pf::MethodTable* TimerController::methods() const {
    static const pf::MethodTable table{{
        {"set_time", pf::method(&TimerController::set_time)},
        {"TimeContinue", pf::method(&TimerController::TimeContinue)},
    }};
    return &table;
}
