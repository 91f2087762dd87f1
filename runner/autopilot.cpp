#include "runner/autopilot.h"

#include <algorithm>
#include <cmath>

#include "match/manager.h"
#include "platform/input.h"
#include "platform/nav.h"
#include "players/player.h"

namespace {

// Distances in scene units on a pitch of 19 x 30; times in frames of 1/60 s.
constexpr float kSafeTouchLine = 7.8f;      // past this |x| the carrier turns back inside
constexpr float kPressedAt = 1.6f;          // a defender this close in front presses the carrier
constexpr float kDodgeAt = 2.4f;            // defenders this close in the way are run round
constexpr float kCentral = 1.0f;            // shots come from within this of the goal's middle
constexpr float kShootFrom = 4.0f, kShootTo = 6.5f;  // each carry picks its shooting range from these
constexpr float kPointBlank = 2.4f;         // this close the carrier shoots from anywhere
constexpr float kWingX = 6.5f;              // where a winger runs
constexpr float kCrossFromGoalLine = 7.0f;  // a winger this close to the goal line crosses
constexpr float kPassMin = 2.5f, kPassMax = 11.0f;
constexpr float kLaneClear = 0.6f;          // no defender this close to the pass's line
constexpr float kFacingCos = 0.978f;        // within 12 degrees the kick is lined up
constexpr int kLineUpFrames = 36;           // at most 0.6 s of turning before kicking anyway
constexpr int kNoticeFrames = 25;           // a new chaser stands for 0.4 s before it runs
constexpr int kLookFrames = 15;             // and then looks at the play four times a second
// The direct styles: where they shoot from, how far off the goal's middle, and when they step
// round a defender in front.
constexpr float kRunnerShootFrom = 9.0f;
constexpr float kTricksterShootFrom = 7.0f;
constexpr float kDirectShotWidth = 4.0f;
constexpr float kRunnerSideStepAt = 2.4f;
constexpr float kTricksterSideStepAt = 1.4f;  // late, when the defender has committed
constexpr float kSideStepLane = 1.2f;         // defenders this far off the line to goal are ignored
constexpr int kPasserHoldFrames = 20;         // the passer carries a third of a second first
constexpr float kPasserProgress = 1.0f;       // and passes only forward
constexpr float kBoxDepth = 9.0f, kBoxHalfWidth = 5.0f;  // where a cross looks for a team-mate

pf::Vec3 flat(pf::Vec3 v) { return {v.x, 0.0f, v.z}; }
pf::Vec3 unit(pf::Vec3 v) { return pf::normalizedOrZero(flat(v)); }
float flatDistance(pf::Vec3 a, pf::Vec3 b) { return glm::length(flat(a - b)); }

pf::Vec3 positionOf(const pf::NavAgent* a) { return a->gameObject->transform.position(); }

// Distance from `p` to the segment a-b, on the ground.
float distanceToSegment(pf::Vec3 p, pf::Vec3 a, pf::Vec3 b) {
    pf::Vec3 ab = flat(b - a), ap = flat(p - a);
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0.0f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(ap - ab * t);
}

// Where a runner at `me` with `speed` first meets a ball at `ball` moving with `v` (on the
// ground); a ball it cannot catch is met where it will be in a second and a half.
pf::Vec3 interceptPoint(pf::Vec3 ball, pf::Vec3 v, pf::Vec3 me, float speed) {
    const pf::Vec3 d = flat(ball - me);
    v = flat(v);
    const float a = glm::dot(v, v) - speed * speed, b = 2.0f * glm::dot(d, v), c = glm::dot(d, d);
    float t = 1.5f;
    if (std::fabs(a) < 1e-4f) {
        if (b < 0.0f) t = -c / b;
    } else {
        const float disc = b * b - 4.0f * a * c;
        if (disc >= 0.0f) {
            const float r = std::sqrt(disc);
            const float t1 = (-b - r) / (2.0f * a), t2 = (-b + r) / (2.0f * a);
            const float lo = std::min(t1, t2), hi = std::max(t1, t2);
            if (lo > 0.0f) t = lo;
            else if (hi > 0.0f) t = hi;
        }
    }
    return ball + v * std::min(t, 1.5f);
}

bool usable(const pf::NavAgent* a) { return a && a->gameObject && a->isActiveAndEnabled(); }

}  // namespace

std::optional<PlayStyle> playStyleNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, PlayStyle> kNames[] = {
        {"autopilot", PlayStyle::Autopilot}, {"runner", PlayStyle::Runner}, {"passer", PlayStyle::Passer},
        {"winger", PlayStyle::Winger},       {"trickster", PlayStyle::Trickster},
    };
    for (const auto& [n, s] : kNames)
        if (n == name) return s;
    return std::nullopt;
}

float Autopilot::chance() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_); }

player* Autopilot::controlled(Manager& m) const {
    // The carrier, else the first chaser: one walk over the user's footballers.
    player* chaser = nullptr;
    for (auto* a : m.agentsPL)
        if (player* p = playerOf(a)) {
            if (p->isPlayer) return p;
            if (!chaser && p->isFPlayer) chaser = p;
        }
    return chaser;
}

void Autopilot::steer(pf::Vec3 dir, bool run) {
    // The footballer moves along (Vertical, 0, Horizontal): Vertical is world x, Horizontal z.
    pf::Vec3 d = unit(dir);
    auto& in = pf::input();
    in.setAxis("Vertical", d.x);
    in.setAxis("Horizontal", d.z);
    if (run) in.press(keys::Run);
    else in.release(keys::Run);
}

void Autopilot::releaseAll() {
    auto& in = pf::input();
    in.setAxis("Vertical", 0);
    in.setAxis("Horizontal", 0);
    for (int k : {keys::Run, keys::Pass, keys::Shoot, keys::Cross}) in.release(k);
}

void Autopilot::apply(Manager& m) {
    auto& in = pf::input();
    if (pendingRelease_ >= 0) {  // the pass acts on the press, the shot and the cross on the release
        in.release(pendingRelease_);
        pendingRelease_ = -1;
    }
    if (passCooldown_ > 0) --passCooldown_;
    player* p = controlled(m);
    if (!p || m.waiting || m.isReplay) {
        carrier_ = nullptr;
        chaser_ = nullptr;
        kick_ = Kick::None;
        releaseAll();
        return;
    }
    if (p->isPlayer) {
        chaser_ = nullptr;
        carry(m, *p);
    } else {
        carrier_ = nullptr;
        kick_ = Kick::None;
        chase(m, *p);
    }
}

// ---------------------------------------------------------------- without the ball

void Autopilot::chase(Manager& m, player& p) {
    if (!m.Ball_trans) return releaseAll();
    // Like a person, it takes a moment to notice that it steers a new footballer, and it looks
    // at the play a few times a second rather than every frame.
    if (chaser_ != &p) {
        chaser_ = &p;
        chaseFrames_ = 0;
    }
    ++chaseFrames_;
    if (chaseFrames_ <= kNoticeFrames) return releaseAll();
    if ((chaseFrames_ - kNoticeFrames) % kLookFrames != 1) return steer(chaseDir_, true);
    const pf::Vec3 me = p.transform().position();
    const pf::Vec3 ball = m.Ball_trans->position();
    // A carrier is met where it is heading, not where it was; a loose ball is run at.
    pf::Vec3 v{0.0f};
    for (auto* a : m.agentsAI)
        if (player* q = playerOf(a); q && q->isAiplayer) v = a->velocity();
    const pf::Vec3 to = flat(interceptPoint(ball, v, me, std::max(p.runSpeed, 1.0f)) - me);
    chaseDir_ = glm::length(to) < 0.05f ? flat(ball - me) : to;
    steer(chaseDir_, true);
}

// ---------------------------------------------------------------- with the ball

void Autopilot::newCarry(player& p, pf::Vec3 goal) {
    carrier_ = &p;
    carryFrames_ = 0;
    kick_ = Kick::None;
    const float x = p.transform().position().x;
    const pf::Vec3 me = p.transform().position();
    const bool inBox = std::fabs(me.x - goal.x) < kBoxHalfWidth && std::fabs(me.z - goal.z) < kBoxDepth;
    // Some attacks go down the wing the carrier is on and end in a cross.
    const bool wide = std::fabs(x) > 3.0f;
    plan_ = chance() < (wide ? 0.45f : 0.15f) ? Plan::Wing : Plan::Central;
    // The winger goes down the wing unless he already is in the box, where he shoots.
    if (style_ == PlayStyle::Winger) plan_ = inBox ? Plan::Central : Plan::Wing;
    wingSide_ = wide ? (x > 0 ? 1.0f : -1.0f) : (chance() < 0.5f ? 1.0f : -1.0f);
    shootRange_ = std::uniform_real_distribution<float>(kShootFrom, kShootTo)(rng_);
}

// Turns the carrier towards the kick's aim and kicks once it faces it.
bool Autopilot::lineUpKick(player& p) {
    if (kick_ == Kick::None) return false;
    auto& in = pf::input();
    const pf::Vec3 to = unit(kickAim_ - p.transform().position());
    const pf::Vec3 facing = unit(p.transform().forward());
    steer(to, false);  // walking turns tighter than running
    ++kickFrames_;
    if (glm::dot(to, facing) < kFacingCos && kickFrames_ < kLineUpFrames) return true;
    const int key = kick_ == Kick::Pass ? keys::Pass : keys::Cross;
    in.press(key);
    pendingRelease_ = key;
    kick_ = Kick::None;
    passCooldown_ = 60;
    return true;
}

// The team-mate to pass to: farther forward, not too far, with no defender on the way.
bool Autopilot::pickPass(Manager& m, player& p, pf::Vec3 goal, pf::Vec3* aim) {
    const pf::Vec3 me = p.transform().position();
    const float myGoalDistance = flatDistance(me, goal);
    float best = -1e9f;
    for (auto* a : m.agentsPL) {
        if (!usable(a) || playerOf(a) == &p) continue;
        const pf::Vec3 mate = positionOf(a);
        const float d = flatDistance(mate, me);
        if (d < kPassMin || d > kPassMax || std::fabs(mate.x) > 8.5f) continue;
        float lane = 1e9f, marked = 1e9f;
        for (auto* o : m.agentsAI) {
            if (!usable(o)) continue;
            lane = std::min(lane, distanceToSegment(positionOf(o), me, mate));
            marked = std::min(marked, flatDistance(positionOf(o), mate));
        }
        if (lane < kLaneClear) continue;
        const float progress = myGoalDistance - flatDistance(mate, goal);
        if (progress < (style_ == PlayStyle::Passer ? kPasserProgress : -3.0f)) continue;
        const float score = progress + std::min(marked, 4.0f) + 0.5f * std::min(lane, 3.0f);
        if (score > best) {
            best = score;
            *aim = mate;
        }
    }
    return best > -1e9f;
}

// Towards the goal (or down the wing), round the defenders in the way, inside the touch lines.
pf::Vec3 Autopilot::runDirection(Manager& m, player& p, pf::Vec3 goal) {
    const pf::Vec3 me = p.transform().position();
    const float ahead = goal.z > me.z ? 1.0f : -1.0f;
    pf::Vec3 target = goal;
    if (plan_ == Plan::Wing) target = {wingSide_ * kWingX, 0.0f, goal.z - ahead * 2.0f};
    pf::Vec3 dir = unit(target - me);
    pf::Vec3 side{dir.z, 0.0f, -dir.x};
    pf::Vec3 dodge{0.0f};
    for (auto* o : m.agentsAI) {
        if (!usable(o)) continue;
        const pf::Vec3 d = flat(positionOf(o) - me);
        const float dist = glm::length(d);
        if (dist > kDodgeAt || glm::dot(d, dir) < 0.0f) continue;
        const float lateral = glm::dot(d, side);
        if (std::fabs(lateral) > 1.0f) continue;
        // Step away from the defender's side; head-on, towards the middle of the pitch.
        float away = lateral > 0.0f ? -1.0f : 1.0f;
        if (std::fabs(lateral) < 0.1f) away = glm::dot(side, pf::Vec3(-me.x, 0, 0)) > 0.0f ? 1.0f : -1.0f;
        dodge += side * away * (kDodgeAt - dist) / kDodgeAt * 1.6f;
    }
    dir = unit(dir + dodge);
    // Never carry the ball out: turn back inside near a touch line.
    if (std::fabs(me.x) > kSafeTouchLine && dir.x * me.x > 0.0f) {
        dir.x = -me.x / std::fabs(me.x) * (std::fabs(me.x) - kSafeTouchLine);
        dir = unit(dir);
    }
    return dir;
}

void Autopilot::startKick(player& p, Kick kick, pf::Vec3 aim) {
    kick_ = kick;
    kickFrames_ = 0;
    kickAim_ = aim;
    lineUpKick(p);
}

void Autopilot::shootAt(pf::Vec3 dir, bool run) {
    steer(dir, run);
    pf::input().press(keys::Shoot);
    pendingRelease_ = keys::Shoot;
}

// A cross from the wing aims at the team-mate in the box nearest the goal, or at the box.
void Autopilot::startCross(Manager& m, player& p, pf::Vec3 goal) {
    const pf::Vec3 me = p.transform().position();
    pf::Vec3 aim{goal.x, 0.0f, goal.z + (me.z - goal.z) * 0.45f};
    float best = 1e9f;
    for (auto* a : m.agentsPL) {
        if (!usable(a) || playerOf(a) == &p) continue;
        const pf::Vec3 mate = positionOf(a);
        if (std::fabs(mate.z - goal.z) > kBoxDepth || std::fabs(mate.x - goal.x) > kBoxHalfWidth) continue;
        const float d = flatDistance(mate, goal);
        if (d < best) {
            best = d;
            aim = mate;
        }
    }
    startKick(p, Kick::Cross, aim);
}

// Straight at the goal at a sprint, a step sideways round the defender in front, a shot from
// `shootFrom` anywhere near the goal's width.
void Autopilot::carryDirect(Manager& m, player& p, float shootFrom, float sideStepAt) {
    const pf::Vec3 me = p.transform().position();
    const pf::Vec3 goal = m.GateToShootPlayer->position();
    if (flatDistance(me, goal) < shootFrom && std::fabs(me.x - goal.x) < kDirectShotWidth) return shootAt(goal - me, true);
    pf::Vec3 dir = unit(goal - me);
    const pf::Vec3 side{dir.z, 0.0f, -dir.x};
    float nearest = sideStepAt;
    pf::Vec3 step{0.0f};
    for (auto* o : m.agentsAI) {
        if (!usable(o)) continue;
        const pf::Vec3 d = flat(positionOf(o) - me);
        const float dist = glm::length(d), lateral = glm::dot(d, side);
        if (dist >= nearest || glm::dot(d, dir) < 0.0f || std::fabs(lateral) > kSideStepLane) continue;
        nearest = dist;
        // Away from the defender's side; head-on, towards the middle of the pitch.
        float away = lateral > 0.0f ? -1.0f : 1.0f;
        if (std::fabs(lateral) < 0.1f) away = glm::dot(side, pf::Vec3(-me.x, 0, 0)) > 0.0f ? 1.0f : -1.0f;
        step = side * away;
    }
    if (glm::length(step) > 0.0f) dir = unit(step + dir * 0.3f);
    if (std::fabs(me.x) > kSafeTouchLine && dir.x * me.x > 0.0f) dir = unit({-me.x, 0.0f, dir.z});
    steer(dir, true);
}

void Autopilot::carry(Manager& m, player& p) {
    auto& in = pf::input();
    in.release(keys::Pass);
    if (!m.GateToShootPlayer) return releaseAll();
    if (carrier_ != &p) newCarry(p, m.GateToShootPlayer->position());
    ++carryFrames_;
    if (lineUpKick(p)) return;
    if (style_ == PlayStyle::Runner) return carryDirect(m, p, kRunnerShootFrom, kRunnerSideStepAt);
    if (style_ == PlayStyle::Trickster) return carryDirect(m, p, kTricksterShootFrom, kTricksterSideStepAt);

    const pf::Vec3 me = p.transform().position();
    const pf::Vec3 goal = m.GateToShootPlayer->position();
    const float dist = flatDistance(me, goal);
    const float lineDistance = std::fabs(goal.z - me.z);

    // Near the goal and not far off its middle: run straight at it and shoot once the ball is in
    // line with the goal's middle (or from anywhere right in front of it).
    const float ballOff = std::fabs((m.Ball_trans ? m.Ball_trans->position().x : me.x) - goal.x);
    if ((dist < shootRange_ && ballOff < kCentral) || dist < kPointBlank) return shootAt(goal - me, false);
    if (plan_ == Plan::Central && dist < shootRange_ + 3.0f && std::fabs(me.x - goal.x) < 2.0f) {
        steer(goal - me, true);
        return;
    }
    // A winger near the goal line crosses into the box.
    if (plan_ == Plan::Wing && lineDistance < kCrossFromGoalLine && std::fabs(me.x) > 3.5f) {
        if (style_ == PlayStyle::Winger) {
            startCross(m, p, goal);
        } else {
            startKick(p, Kick::Cross, {goal.x, 0.0f, goal.z + (me.z - goal.z) * 0.45f});
        }
        return;
    }
    // Pressed by a defender: pass to a free team-mate if there is one.
    float pressed = 1e9f;
    const pf::Vec3 dir = unit(goal - me);
    for (auto* o : m.agentsAI) {
        if (!usable(o)) continue;
        const pf::Vec3 d = flat(positionOf(o) - me);
        if (glm::dot(d, dir) > -0.3f * glm::length(d)) pressed = std::min(pressed, glm::length(d));
    }
    const bool wantsPass = style_ == PlayStyle::Passer
                               ? carryFrames_ > kPasserHoldFrames && passCooldown_ == 0
                               : pressed < kPressedAt && passCooldown_ == 0 && carryFrames_ > 12 && chance() < 0.12f;
    if (wantsPass) {
        pf::Vec3 aim;
        if (pickPass(m, p, goal, &aim)) return startKick(p, Kick::Pass, aim);
    }
    steer(runDirection(m, p, goal), true);
}
