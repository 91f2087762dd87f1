// Placeholder until the scene loader lands.
#include "platform/scene.h"

namespace pf {
void registerComponent(const std::string&, ComponentFactory) {}
void registerSceneCheck(SceneCheck) {}
std::unique_ptr<World> loadScene(const std::string& path, std::string* error, const LoadOptions&) {
    if (error) *error = path + ": the scene loader is not built yet";
    return nullptr;
}
std::unique_ptr<World> loadSceneText(const std::string&, const std::string& name, std::string* error,
                                     const LoadOptions&) {
    if (error) *error = name + ": the scene loader is not built yet";
    return nullptr;
}
}  // namespace pf
