#pragma once
// The captions setting: whether the words of commentary lines and name call-outs show on
// screen while they play. Stored in the preferences under "captions" (1 on, 0 off) and read
// back when the scene starts; its settings control flips it and names the state on its label.
#include "platform/object.h"
#include "platform/ui.h"

struct CaptionsSetting : pf::Component {
    bool on = true;                    // captions show; the scene's value until a stored one is read
    pf::UIButton* toggle = nullptr;    // scene: the settings control whose label names the state

    static constexpr const char* kTypeName = "CaptionsSetting";
    static constexpr const char* kPrefsKey = "captions";
    const char* typeName() const override { return kTypeName; }
    bool runsPerFrame() const override { return false; }
    void bind(pf::Binder& b) override;
    const pf::MethodTable* methods() const override;
    void awake() override;

    // Flips the setting, stores it and relabels the control.
    void btn_toggle_captions();

private:
    void relabel();
};
