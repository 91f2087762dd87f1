// The menu slideshow, the introduction's skip control with its first-time delay, and the
// developer page, free link and contact e-mail buttons.
#include <cstdio>
#include <string>

#include "match/manager.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "ui/build_settings.h"

namespace {
constexpr double kSlideSeconds = 3.0;
constexpr float kFirstSkipDelay = 19.0f;
const char* const kIntroSeenKey = "btnintro";

const char* const kMailSubject = "ایمیل از طرف بازی فوتبال ماهورک";
const char* const kMailBody = "سلام، لطفاً پیام خود را اینجا بنویسید:";

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '_' || c == '.' || c == '~';
}

// URI data component: every byte of the UTF-8 text outside the unreserved set becomes %XX.
std::string percentEncode(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (unreserved(c)) {
            out += char(c);
        } else {
            char esc[4];
            std::snprintf(esc, sizeof esc, "%%%02X", unsigned(c));
            out += esc;
        }
    }
    return out;
}
}  // namespace

void Manager::btn_play_make() {
    if (isPlayIm) return;
    slideshowRoutine = startRoutine(ui_show_image());
    isPlayIm = true;
    stopSound(audSlot::MenuMusic);
    playSound(audSlot::Slideshow);
    playSound(audSlot::SlideshowAmbience);
}

void Manager::btn_Stop_make() {
    stopSound(audSlot::Slideshow);
    stopSound(audSlot::SlideshowAmbience);
    if (slideshowRoutine) stopRoutine(slideshowRoutine);
    slideshowRoutine = 0;
    isPlayIm = false;
    playSound(audSlot::MenuMusic);
    imNom = 0;  // the last picture stays on screen
}

// One slideshow step: after 3 s show the next picture (wrapping) and hand over to a fresh step.
pf::Routine Manager::ui_show_image() {
    co_await pf::WaitSeconds{kSlideSeconds};
    pf::log::info("DOO");
    if (!isPlayIm) co_return;
    imNom = imNom >= int(makeImage.size()) - 1 ? 0 : imNom + 1;
    if (img && imNom < int(makeImage.size())) img->picture = makeImage[imNom];
    slideshowRoutine = startRoutine(ui_show_image());
}

// A first-time player gets the skip control only after 19 s; everyone else at once.
void Manager::when_show_introBtn() {
    if (pf::prefs().hasKey(kIntroSeenKey)) {
        showSlot(objSlot::SkipIntroButton);
        return;
    }
    pf::prefs().setInt(kIntroSeenKey, 1);
    invoke("first_show_introBtn", kFirstSkipDelay);
}

void Manager::first_show_introBtn() { showSlot(objSlot::SkipIntroButton); }

void Manager::BTNother() { pf::app::openURL(build_settings::developerPage); }

void Manager::BTNvote() {}

void Manager::btn_openURL(std::string address) { pf::app::openURL(address); }

void Manager::btn_SendEmail() {
    std::string address = std::string("mailto:") + build_settings::contactEmail + "?subject=" +
                          percentEncode(kMailSubject) + "&body=" + percentEncode(kMailBody);
    pf::app::openURL(address);
}
