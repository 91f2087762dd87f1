// Placeholder: scene fields and callable operations.
#include "players/player.h"
#include "platform/scene.h"

void player::bind(pf::Binder&) {}
const pf::MethodTable* player::methods() const { return nullptr; }
