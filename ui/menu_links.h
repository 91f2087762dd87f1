#pragma once
// The menu's links: the developer page, a free address, the contact e-mail and the rating
// control (whose store review the scene wires beside it).
#include <string>

#include "platform/object.h"

struct MenuLinks : pf::Component {
    static constexpr const char* kTypeName = "MenuLinks";
    const char* typeName() const override { return kTypeName; }
    bool runsPerFrame() const override { return false; }
    const pf::MethodTable* methods() const override;

    void BTNother();
    void BTNvote();
    void btn_openURL(std::string address);
    void btn_SendEmail();
};
