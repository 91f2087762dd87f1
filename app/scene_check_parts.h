#pragma once
// What the whole-scene checks share: how a message names a component's field, and every
// component of one type in the world.
#include <string>
#include <vector>

#include "platform/world.h"

namespace scene_checks {

using Errors = std::vector<std::string>;

// "objects[R3].player.format_position"
inline std::string at(const pf::Component& c, const std::string& field) {
    return "objects[" + c.gameObject->name + "]." + c.typeName() + "." + field;
}

template <class T> std::vector<T*> all(pf::World& w) {
    std::vector<T*> out;
    for (auto& o : w.objects)
        for (auto& c : o->components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

}  // namespace scene_checks
