// Placeholder: scene fields and callable operations.
#include "match/manager.h"
#include "platform/scene.h"

void Manager::bind(pf::Binder&) {}
const pf::MethodTable* Manager::methods() const { return nullptr; }
