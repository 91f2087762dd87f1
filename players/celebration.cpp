// The footballers' reaction to a goal: the last carrier celebrates on his way to the centre spot
// (or mourns where he stands when he put the ball in his own net), his team-mates run to him and
// join in as they reach him, and the side that conceded stands dejected.
#include <cmath>

#include "audio/seda.h"
#include "match/manager.h"
#include "platform/log.h"
#include "players/celebration.h"
#include "players/kick_common.h"
#include "players/player.h"

namespace {
// A team-mate runs to this far from the scorer, on his own side of him, so the group gathers
// round the scorer without piling onto him; within a little more he joins the celebration.
constexpr float kHuddleRadius = 0.9f;
constexpr float kJoinReach = 0.5f;
// The scorer walks on: team-mates aim where he will be this far ahead, or they trail him.
constexpr float kLeadSeconds = 0.5f;
}  // namespace

pf::Vec3 huddlePlace(pf::Vec3 scorer, pf::Vec3 mate) {
    pf::Vec3 away = mate - scorer;
    away.y = 0.0f;
    const float d = std::sqrt(away.x * away.x + away.z * away.z);
    // Standing right on the scorer, he takes the place behind him along the pitch.
    if (d < 1e-4f) return scorer + pf::Vec3{0.0f, 0.0f, -kHuddleRadius};
    return scorer + away * (kHuddleRadius / d);
}

void player::celebrate() {
    if (!_man || !agent) return;
    Manager& m = *_man;
    const int scorer = m.newGoolRewardSilde;  // 0 the left group scored, 1 the right group
    const bool inConceding = (scorer == 0 && isRG) || (scorer == 1 && isLG);
    const bool inScoring = (scorer == 0 && isLG) || (scorer == 1 && isRG);
    const pf::Vec3 here = transform().position();

    // The last carrier: celebrates towards the centre spot, or mourns where he stands.
    if (m.objLastMan && m.objLastMan->name == gameObject->name) {
        pf::log::info("happy");
        if (inConceding) {
            cue(*this, commentaryCue::GoalOffDefence);
            playAnim(sadAnim);
            agent->setDestination(here);
        } else {
            cue(*this, commentaryCue::Goal);
            playAnim(happyAnim);
            if (m.centerPoss) agent->setDestination(m.centerPoss->position());
            agent->speed = walkSpeed;
        }
        if (seda* s = voiceOf(*this)) s->can_gool = false;
        return;
    }

    if (inConceding) {
        playAnim(sadAnim);
        agent->setDestination(here);
        return;
    }
    if (!inScoring) return;
    // The scorer's team-mates run to him and celebrate with him once there. An own goal has no
    // scorer to run to: the side that gained it walks back to the centre.
    const player* hero = m.objLastMan ? m.objLastMan->get<player>() : nullptr;
    const bool heroScored = hero && ((scorer == 0 && hero->isLG) || (scorer == 1 && hero->isRG));
    if (!heroScored) {
        playAnim(walkAnim);
        if (m.centerPoss) agent->setDestination(m.centerPoss->position());
        agent->speed = walkSpeed - 0.3f;
        return;
    }
    const pf::Vec3 at = m.objLastMan->transform.position();
    const pf::Vec3 ahead = hero->agent ? at + hero->agent->velocity() * kLeadSeconds : at;
    const pf::Vec3 place = huddlePlace(ahead, here);
    const float apart = std::hypot(at.x - here.x, at.z - here.z);
    playAnim(apart < kHuddleRadius + kJoinReach ? happyAnim : runAnim);
    agent->setDestination(place);
    agent->speed = runSpeed;
}
