#pragma once
// GLSL sources of the 3D scene, written to compile both as desktop GLSL 3.30 and as GLSL ES 3.00
// (no geometry stages, no desktop-only built-ins). buildProgram() prepends the version line.
namespace client::shaders {

// What every pass of a frame shares, set once a frame in one uniform buffer: the camera's and
// the floodlight's view and projection and the camera's place. Comes before the other parts.
extern const char* const kFrameBlock;
constexpr unsigned kFrameBlockBinding = 0;  // the uniform buffer binding it is read from
// Lighting shared by every lit surface, worked out per vertex: the floodlights' direction, a
// sky/ground ambient term, a little sheen and distance haze.
extern const char* const kLighting;
// The shadow map's lookup with soft edges from a small filtered kernel, for the ground.
extern const char* const kShadowLookup;

extern const char* const kStaticVS;   // scenery, lit when built
extern const char* const kCrowdVS;    // the crowd's cards, turned to the camera
extern const char* const kCrowdFS;    // the spectators on them, drawn per pixel
extern const char* const kStaticFS;   // scenery: haze
extern const char* const kNetVS;      // the goals' nets: surfaces shaded by world position
extern const char* const kGroundVS;   // the grass: its colour hazed and its detail's texel coordinates
extern const char* const kNetFS;      // cut into cords
extern const char* const kGroundFS;   // the grass: its detail
extern const char* const kMarkingVS;  // the pitch's lines and spots, at least a pixel wide
extern const char* const kMarkingFS;
extern const char* const kShapeVS;    // instanced shapes
extern const char* const kShapeFS;
extern const char* const kNumberVS;   // shirt numbers on the footballers' backs
extern const char* const kNumberFS;
extern const char* const kDepthVS;    // shadow map: static casters
extern const char* const kDepthInstancedVS;  // shadow map: instanced casters
extern const char* const kDepthFS;
extern const char* const kGroundShadowVS;  // the shadow map laid on the pitch round each caster
extern const char* const kGroundShadowFS;
extern const char* const kDecalVS;    // rings and soft blobs on the ground
extern const char* const kDecalFS;
extern const char* const kSkyVS;      // evening sky with haze and floodlight glow
extern const char* const kSkyFS;
extern const char* const kScreenQuadVS;  // quads over the screen, for the finished scene
extern const char* const kSceneCopyFS;   // copied as it is
extern const char* const kEdgeFilterFS;  // smoothed along its edges

}  // namespace client::shaders
