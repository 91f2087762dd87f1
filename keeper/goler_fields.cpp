// Placeholder: scene fields and callable operations.
#include "keeper/goler.h"
#include "platform/scene.h"

void goler::bind(pf::Binder&) {}
const pf::MethodTable* goler::methods() const { return nullptr; }
