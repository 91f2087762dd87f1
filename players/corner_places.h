#pragma once
// Where the footballers wait for a corner kick: both sides crowd the box at the end where it
// is taken, the taker's team-mates to attack the cross and the other side to mark them.
#include <array>

#include "platform/math.h"

struct player;

// One waiting place: `across` from the middle of the goal (positive towards the corner being
// taken), `depth` out from the goal line into the pitch.
struct CornerPlace {
    float across, depth;
};

// By formation slot (back four, midfield four, two forwards), one table for each side.
inline constexpr std::array<CornerPlace, 10> kCornerAttack{{
    {-3.5f, 8.5f}, {0.5f, 3.8f}, {-0.8f, 2.2f}, {3.5f, 8.5f},  // full backs wait at the edge for a clearance
    {-2.6f, 3.0f}, {1.6f, 1.6f}, {2.8f, 3.4f}, {0.0f, 6.0f},
    {-1.6f, 1.5f}, {1.0f, 2.8f},
}};
inline constexpr std::array<CornerPlace, 10> kCornerDefend{{
    {-2.2f, 1.2f}, {-0.4f, 1.8f}, {0.8f, 1.0f}, {2.4f, 1.4f},
    {-2.8f, 3.6f}, {-1.0f, 3.2f}, {1.2f, 3.4f}, {3.0f, 3.8f},
    {0.0f, 5.0f}, {0.0f, 12.0f},  // one forward stays up for the counter
}};

// The world point of `place` for a corner taken from `cornerSpot` (on the goal line, at a
// corner of the pitch).
pf::Vec3 cornerPlaceAt(CornerPlace place, pf::Vec3 cornerSpot);

// Sends every other footballer of both sides running to his corner place.
void sendToCornerPlaces(const player& taker, pf::Vec3 cornerSpot);
