/*
 * Possession is kept as flags on the footballers themselves, so each question here is answered by
 * scanning both groups. Starting a carry rewrites those flags, the manager's drop orders and the
 * possession side together, and stamps the time that the protection check later compares with the
 * clock.
 */
#include "match/carry.h"

#include "match/difficulty.h"
#include "match/manager.h"
#include "platform/world.h"
#include "players/player.h"

namespace {

double now(const Manager& m) { return m.gameObject && m.gameObject->world ? m.gameObject->world->time.time : 0.0; }

// The carrier flag of one side names the side: the user's carrier flag or the computer's.
bool anyFlagged(const Manager& m, bool player::*flag) {
    for (const auto* group : {&m.agentsRG, &m.agentsLG})
        for (pf::NavAgent* a : *group)
            if (const player* p = playerOf(a); p && p->*flag) return true;
    return false;
}

}  // namespace

bool userCarries(const Manager& m) { return anyFlagged(m, &player::isPlayer); }
bool computerCarries(const Manager& m) { return anyFlagged(m, &player::isAiplayer); }

void beginCarry(Manager& m, player& winner) {
    const bool computer = winner.isAi;
    bool player::*flag = computer ? &player::isAiplayer : &player::isPlayer;
    // The flag alone picks the side, so a rival carrier keeps his until he obeys the drop order;
    // both sides can briefly carry.
    for (const auto* group : {&m.agentsRG, &m.agentsLG})
        for (pf::NavAgent* a : *group)
            if (player* p = playerOf(a); p && p != &winner) p->*flag = false;
    if (computer) {
        winner.isAiplayer = true;
        winner.isAiFollower = false;
        m.ordToFreeAIplayer = false;
        // Raised only when a user carrier exists to obey it; left standing, it would strip the
        // next user winner.
        m.ordToBrackPlayer = userCarries(m);
        m.ball_haved_side_now = possession::ComputerSide;
    } else {
        winner.isPlayer = true;
        winner.isFPlayer = false;
        m.ordToBrackPlayer = false;
        m.ordToFreeAIplayer = computerCarries(m);
        m.ball_haved_side_now = possession::UserSide;
    }
    winner.carryStartedAt = now(m);
    m.activateFollowing = false;
}

bool carryProtected(const Manager& m, bool computerSide) {
    const DifficultyLevel* level = m.difficulty;
    // With a grace of 0.5, a ball won at 10.0 is protected at 10.4 but not at 10.5.
    const float grace = level ? level->carryGrace : 0.0f;
    for (const auto* group : {&m.agentsRG, &m.agentsLG})
        for (pf::NavAgent* a : *group)
            if (const player* p = playerOf(a); p && (computerSide ? p->isAiplayer : p->isPlayer) &&
                                               now(m) - p->carryStartedAt < grace)
                return true;
    return false;
}
