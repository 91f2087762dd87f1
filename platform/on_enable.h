#pragma once
// Calls an operation, by name, of a component on its own object each time the object is shown
// again (a flash panel that starts its own hide timer, for example). Not called at scene start.
#include <string>

#include "platform/object.h"

namespace pf {

struct OnEnableCall : Component {
    std::string method;
    Arg arg;
    static constexpr const char* kTypeName = "OnEnableCall";
    const char* typeName() const override { return kTypeName; }
    bool runsPerFrame() const override { return false; }
    void bind(Binder& b) override;
    void onEnable() override;
};

}  // namespace pf
