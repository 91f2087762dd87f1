// Placeholder: scene fields and callable operations.
#include "audio/seda.h"
#include "platform/scene.h"

void seda::bind(pf::Binder&) {}
