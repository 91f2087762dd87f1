// Operations callable by name of the store link and of the self-hiding helper.
#include "ui/presentation.h"

const pf::MethodTable* MyketReview::methods() const {
    static const pf::MethodTable table{{
        {"OpenReview", pf::method(&MyketReview::OpenReview)},
    }};
    return &table;
}

const pf::MethodTable* animEvent::methods() const {
    static const pf::MethodTable table{{
        {"DisableObj", pf::method(&animEvent::DisableObj)},
        {"DisableObj_withTime", pf::method(&animEvent::DisableObj_withTime)},
        {"off", pf::method(&animEvent::off)},
    }};
    return &table;
}
