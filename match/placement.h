#pragma once
// Putting one scene object where another stands: balls onto their spots, markers onto their
// places, parked things onto the parking point. Either side may be missing; then nothing moves.
#include "platform/object.h"

inline void placeAt(pf::Transform* what, const pf::Transform* where) {
    if (what && where) what->setPosition(where->position());
}

inline void placeAt(pf::GameObject* what, const pf::Transform* where) {
    if (what) placeAt(&what->transform, where);
}

inline void placeAt(pf::Transform* what, const pf::GameObject* where) {
    if (where) placeAt(what, &where->transform);
}

inline void placeAt(pf::GameObject* what, const pf::GameObject* where) {
    if (what && where) placeAt(&what->transform, &where->transform);
}
