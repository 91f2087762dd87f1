#pragma once
// The scene's passes by name, so the render benchmark can leave one out on every other frame and
// weigh it: both kinds of frame share the machine's load at the same moments, which paired runs
// of two builds on a busy machine never do.
#include <optional>
#include <string>
#include <string_view>

namespace client {

enum class ScenePass { ShadowMap, Scenery, Crowd, Figures, Ground, GroundShadows, EdgeFilter };

struct ScenePassName {
    ScenePass pass;
    const char* name;
};
inline constexpr ScenePassName kScenePassNames[] = {
    {ScenePass::ShadowMap, "shadow-map"},         // the floodlight's shadow map
    {ScenePass::Scenery, "scenery"},              // stands, boards, the ground round the pitch
    {ScenePass::Crowd, "crowd"},                  // the spectators' cards
    {ScenePass::Figures, "figures"},              // the footballers' rounded parts and heads
    {ScenePass::Ground, "ground"},                // the grass and its markings
    {ScenePass::GroundShadows, "ground-shadows"},  // the shadows laid on the grass
    {ScenePass::EdgeFilter, "edge-filter"},       // the anti-aliasing filter (the plain copy stays)
};

// The pass named `name`, if one is.
std::optional<ScenePass> scenePassNamed(std::string_view name);
const char* scenePassName(ScenePass pass);
// Every pass's name, comma-separated, for a message.
std::string scenePassNames();

}  // namespace client
