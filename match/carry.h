#pragma once
// Who carries the ball: every way of winning it goes through `beginCarry`, so each side has one
// carrier at most, a won ball stays won for a moment, and a drop order meant for an earlier carry
// never strips the next one.
struct Manager;
struct player;

// Whether some footballer carries for the user, or for the computer.
bool userCarries(const Manager& m);
bool computerCarries(const Manager& m);

// `winner` carries from now on: the other footballers of its side drop the ball at once, the
// other side's carrier is ordered to drop it, the free-ball chase ends and any drop order for
// the winner's side dies with the carry it was meant for.
void beginCarry(Manager& m, player& winner);

// Whether the carry of whoever holds the ball for that side began too recently to be taken away.
bool carryProtected(const Manager& m, bool computerSide);
