#pragma once
// The menu's slideshow: a picture every three seconds, wrapping, with its own music in place
// of the menu's. It sits on the manager's object, whose sounds it plays.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

struct Slideshow : pf::Component {
    static constexpr const char* kTypeName = "Slideshow";
    const char* typeName() const override { return kTypeName; }
    bool runsPerFrame() const override { return false; }
    void bind(pf::Binder& b) override;
    const pf::MethodTable* methods() const override;

    pf::UIImage* img = nullptr;            // scene: the slideshow's picture
    std::vector<std::string> makeImage;    // scene: the slideshow's pictures, in order
    int imNom = 0;                         // the picture the slideshow shows now
    bool isPlayIm = false;                 // the slideshow runs
    pf::RoutineId slideshowRoutine = 0;    // the running stepping routine, so a stop can cancel it

    void btn_play_make();
    void btn_Stop_make();
    pf::Routine ui_show_image();
};
