#include "players/kick_common.h"

#include "audio/seda.h"
#include "match/manager.h"
#include "match/match_events.h"
#include "match/placement.h"
#include "players/player.h"

namespace {

// The ball put at `from` (a fake ball) with the kicker's rotation, and its physics body; a body
// is added when missing if `addBody`. Null when the kick cannot go on.
pf::Rigidbody* readyBall(player& p, const pf::GameObject* from, bool addBody) {
    Manager* m = p._man;
    if (!m || !m->Ball_obj) return nullptr;
    pf::Transform& ballT = m->Ball_obj->transform;
    placeAt(&ballT, from);
    ballT.setRotation(p.transform().rotation());
    auto* body = m->Ball_obj->get<pf::Rigidbody>();
    if (!body && addBody) body = m->Ball_obj->add<pf::Rigidbody>();
    return body;
}

// One impulse of `dir` x `force`, then the ball is seen again. `kind` names the kick for tools.
void fire(const player& kicker, pf::Rigidbody& body, pf::Vec3 dir, float force, const char* kind) {
    const pf::Vec3 impulse = dir * force;
    body.addImpulse(impulse);
    pf::setMeshVisible(kicker._man->Ball_obj, true);
    match_events::reportKick(*kicker.gameObject, kind, impulse);
}

}  // namespace

seda* voiceOf(const player& p) { return p._sed ? p._sed : (p._man ? p._man->_sed : nullptr); }

void cue(const player& p, int n) {
    commentary(voiceOf(p), n);
}

void kickSound(const Manager& m) {
    if (m.au_kick) m.au_kick->play();
}

bool kickBall(player& kicker, const KickShape& k, const std::function<pf::Vec3(pf::Vec3)>& aim) {
    pf::Rigidbody* body = readyBall(kicker, k.from, k.addBody);
    if (!body) return false;
    if (k.anim) kicker.playAnim(*k.anim);
    fire(kicker, *body, aim(kicker._man->Ball_obj->transform.position()), k.force, k.kind);
    return true;
}

void afterKick(player& kicker, float resumeChase, float backToIdle) {
    kicker.invoke("ordtoResetChase", resumeChase);
    kicker.invoke("returnToIdleAnim", backToIdle);
}
