#pragma once
// The store rating link and the component that lets animations hide their own objects.
#include "platform/object.h"

struct MyketReview : pf::Component {
    static constexpr const char* kTypeName = "MyketReview";
    const char* typeName() const override { return kTypeName; }
    const pf::MethodTable* methods() const override;
    void OpenReview();
};

struct animEvent : pf::Component {
    static constexpr const char* kTypeName = "animEvent";
    const char* typeName() const override { return kTypeName; }
    const pf::MethodTable* methods() const override;
    void DisableObj();
    void DisableObj_withTime(float delay);
    void off();
};
