/*
 * A negative `shownAt_` means waiting with the banner hidden; otherwise it holds the game time the
 * banner went up, from which its stay is measured.
 */
#include "ui/play_on_banner.h"

#include "match/manager.h"
#include "platform/scene.h"
#include "platform/world.h"

void PlayOnBanner::bind(pf::Binder& b) {
    b.object("banner", banner);
    b.field("showFor", showFor);
    b.ref<Manager>("_man", _man);
}

void PlayOnBanner::arm() {
    shownAt_ = -1.0;
    if (banner) banner->setActive(false);
}

void PlayOnBanner::lateUpdate() {
    const double now = gameObject->world->time.time;
    if (shownAt_ < 0.0) {
        if (_man && (_man->isGool || _man->waiting)) return;
        if (banner) banner->setActive(true);
        shownAt_ = now;
    }
    // Switches off the whole flash; enabling it again re-arms the wait.
    if (now - shownAt_ >= showFor) gameObject->setActive(false);
}
