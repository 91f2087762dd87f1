/*
 * Turns the corner-place tables into world points for the corner being taken and sends both
 * groups' agents there, pairing list index with table slot.
 */
#include "players/corner_places.h"

#include <cmath>

#include "match/manager.h"
#include "platform/nav.h"
#include "players/player.h"

pf::Vec3 cornerPlaceAt(CornerPlace place, pf::Vec3 cornerSpot) {
    const float side = cornerSpot.x < 0.0f ? -1.0f : 1.0f;
    const float end = cornerSpot.z < 0.0f ? -1.0f : 1.0f;
    // Assumes the goal's middle is at x 0: a corner at x -6, z 10 turns {1.6, 1.6} into x -1.6, z
    // 8.4.
    return {side * place.across, 0.0f, cornerSpot.z - end * place.depth};
}

void sendToCornerPlaces(const player& taker, pf::Vec3 cornerSpot) {
    if (!taker._man) return;
    const Manager& m = *taker._man;
    auto send = [&](const std::vector<pf::NavAgent*>& group, const std::array<CornerPlace, 10>& places) {
        for (size_t slot = 0; slot < group.size() && slot < places.size(); ++slot) {
            pf::NavAgent* a = group[slot];
            player* p = a && a->gameObject ? a->gameObject->get<player>() : nullptr;
            // A skipped agent still uses up its slot, so the others keep their own places.
            if (!p || p == &taker) continue;
            a->speed = p->runningSpeed();
            a->setDestination(cornerPlaceAt(places[slot], cornerSpot));
        }
    };
    const bool right = taker.isRG;
    send(right ? m.agentsRG : m.agentsLG, kCornerAttack);
    send(right ? m.agentsLG : m.agentsRG, kCornerDefend);
}
