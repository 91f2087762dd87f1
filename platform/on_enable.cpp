/*
 * Resolves a bound method name to a component of the same object and passes it the bound argument.
 */
#include "platform/on_enable.h"

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace pf {

void OnEnableCall::bind(Binder& b) {
    b.field("method", method);
    b.field("arg", arg);
}

void OnEnableCall::onEnable() {
    // Looked up afresh on every call, so a missing owner is logged each time.
    Component* owner = findMethodOwner(gameObject, method);
    if (!owner) {
        log::error(gameObject->name + ": no component here has operation \"" + method + "\"");
        return;
    }
    owner->call(method, arg);
}

}  // namespace pf
