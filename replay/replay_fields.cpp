// Placeholder: scene fields and callable operations.
#include "replay/replay.h"
#include "platform/scene.h"

void Replay::bind(pf::Binder&) {}
