#pragma once
// The computer side defends as a team while the user carries the ball: the nearest defender gets
// goal-side of the ball and contains, closing in once the carrier comes near (or stands still);
// a defender the carrier has gone past sprints back; the second nearest covers the space behind
// (on hard he closes down too); everybody else steps across with the ball.
#include "platform/nav.h"

struct Manager;

// Sets this frame's destinations and speeds of the computer's defenders; returns the defender
// now closing the carrier down, none if nobody.
pf::NavAgent* defendAsTeam(Manager& m);

// The user's carrier, none if nobody of the user's side carries.
pf::NavAgent* userCarrierAgent(const Manager& m);

// Whether the user's carrier is sprinting with the ball, or standing with it.
bool carrierSprints(pf::NavAgent& carrier);
bool carrierStands(const pf::NavAgent& carrier);
