#pragma once
// What the renderer needs to know of an object: its mesh kind and colours, and cameras.
#include <string>

#include "platform/object.h"

namespace pf {

// The built-in shapes the window client draws.
inline constexpr const char* kMeshNames[] = {"pitch", "goal", "figure", "keeper", "ball",
                                             "marker", "stand", "board", "box", "cone"};

// A visible model. `mesh` names one of kMeshNames.
struct MeshRenderer : Component {
    std::string mesh = "box";
    Vec3 color{1.0f, 1.0f, 1.0f};
    Vec3 color2{0.2f, 0.2f, 0.2f};  // second colour (shorts, stripes)
    Vec3 size{1.0f, 1.0f, 1.0f};
    static constexpr const char* kTypeName = "MeshRenderer";
    const char* typeName() const override { return kTypeName; }
    bool runsPerFrame() const override { return false; }
    void bind(Binder& b) override;
};

// A camera; the renderer draws from the active camera with the highest depth.
struct Camera : Component {
    float fieldOfView = 50.0f;  // vertical, degrees
    int depth = 0;
    static constexpr const char* kTypeName = "Camera";
    const char* typeName() const override { return kTypeName; }
    bool runsPerFrame() const override { return false; }
    void bind(Binder& b) override;
};

}  // namespace pf
