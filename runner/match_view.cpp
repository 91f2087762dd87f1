#include "runner/match_view.h"

#include "match/manager.h"
#include "match/scene_slots.h"
#include "players/player.h"

namespace {

constexpr int kPauseSlot = objSlot::PausePanel;
constexpr int kControlsSlot = objSlot::MatchControls;

bool slotShowing(const Manager& m, int slot) {
    auto* o = m.slot(slot);
    return o && o->activeInHierarchy();
}

}  // namespace

const MatchButtonCodes kMatchButtons{keys::Pass, keys::Shoot, keys::Cross, keys::Run};

MatchView buildMatchView(const pf::World* world, const Manager* manager) {
    MatchView v;
    v.world = world;
    if (!manager || !world) return v;
    const Manager& m = *manager;
    v.paused = slotShowing(m, kPauseSlot);
    v.canPause = slotShowing(m, kControlsSlot);
    // Hidden through a goal's celebration and replay too: nobody is steered then.
    v.controlsShowing = v.canPause && !v.paused && world->time.timeScale > 0.0f && !m.isReplay && !m.isGool &&
                        !m.isHappy;
    v.excitement = m.isHappy ? 1.0f : m.isGool ? 0.6f : 0.12f;
    const player* controlled = nullptr;
    for (auto& o : world->objects)
        if (auto* p = o->get<player>(); p && !p->isAi && (p->isPlayer || (p->isFPlayer && !controlled))) controlled = p;
    if (controlled) v.controlled = ControlledFootballer{controlled->gameObject->name, controlled->gameObject->transform.position()};
    return v;
}
