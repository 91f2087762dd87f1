// The menu slideshow: a picture every three seconds while it runs, with its own music.
#include "ui/slideshow.h"

#include "match/manager.h"
#include "platform/log.h"
#include "platform/method.h"
#include "platform/scene.h"

namespace {
constexpr double kSlideSeconds = 3.0;
}  // namespace

void Slideshow::bind(pf::Binder& b) {
    b.ref<pf::UIImage>("img", img);
    b.field("makeImage", makeImage);
}

const pf::MethodTable* Slideshow::methods() const {
    static const pf::MethodTable table{{
        {"btn_play_make", pf::method(&Slideshow::btn_play_make)},
        {"btn_Stop_make", pf::method(&Slideshow::btn_Stop_make)},
    }};
    return &table;
}

void Slideshow::btn_play_make() {
    if (isPlayIm) return;
    slideshowRoutine = startRoutine(ui_show_image());
    isPlayIm = true;
    if (Manager* m = gameObject->get<Manager>()) {
        m->stopSound(audSlot::MenuMusic);
        m->playSound(audSlot::Slideshow);
        m->playSound(audSlot::SlideshowAmbience);
    }
}

void Slideshow::btn_Stop_make() {
    if (slideshowRoutine) stopRoutine(slideshowRoutine);
    slideshowRoutine = 0;
    isPlayIm = false;
    imNom = 0;  // the last picture stays on screen
    if (Manager* m = gameObject->get<Manager>()) {
        m->stopSound(audSlot::Slideshow);
        m->stopSound(audSlot::SlideshowAmbience);
        m->playSound(audSlot::MenuMusic);
    }
}

// One slideshow step: after 3 s show the next picture (wrapping) and hand over to a fresh step.
pf::Routine Slideshow::ui_show_image() {
    co_await pf::WaitSeconds{kSlideSeconds};
    pf::log::info("DOO");
    if (!isPlayIm) co_return;
    imNom = imNom >= int(makeImage.size()) - 1 ? 0 : imNom + 1;
    if (img && imNom < int(makeImage.size())) img->picture = makeImage[imNom];
    slideshowRoutine = startRoutine(ui_show_image());
}

