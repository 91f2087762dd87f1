/*
 * Looks passes up in both directions by scanning kScenePassNames, so a new table row needs no
 * change here.
 */
#include "client/scene_passes.h"

namespace client {

std::optional<ScenePass> scenePassNamed(std::string_view name) {
    for (const ScenePassName& p : kScenePassNames)
        if (name == p.name) return p.pass;
    return std::nullopt;
}

const char* scenePassName(ScenePass pass) {
    for (const ScenePassName& p : kScenePassNames)
        if (p.pass == pass) return p.name;
    // Reached by a pass without a table row.
    return "?";
}

std::string scenePassNames() {
    std::string names;
    // No separator before the first name, so none trails.
    for (const ScenePassName& p : kScenePassNames) names += std::string(names.empty() ? "" : ", ") + p.name;
    return names;
}

}  // namespace client
