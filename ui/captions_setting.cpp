/*
 * Loads the captions choice at awake, and on each press flips it, stores it as 1 or 0 and rewrites
 * the label to match.
 */
#include "ui/captions_setting.h"

#include "platform/prefs.h"
#include "platform/scene.h"

void CaptionsSetting::bind(pf::Binder& b) {
    b.field("on", on);
    b.ref<pf::UIButton>("toggle", toggle);
}

const pf::MethodTable* CaptionsSetting::methods() const {
    static const pf::MethodTable table{{
        {"btn_toggle_captions", pf::method(&CaptionsSetting::btn_toggle_captions)},
    }};
    return &table;
}

void CaptionsSetting::awake() {
    // Without a stored key the scene's value stands; any stored number but 0 means on.
    if (pf::prefs().hasKey(kPrefsKey)) on = pf::prefs().getInt(kPrefsKey) != 0;
    relabel();
}

void CaptionsSetting::btn_toggle_captions() {
    on = !on;
    pf::prefs().setInt(kPrefsKey, on ? 1 : 0);
    relabel();
}

void CaptionsSetting::relabel() {
    if (toggle) toggle->label = on ? "Captions: on" : "Captions: off";
}
