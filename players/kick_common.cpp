#include "players/kick_common.h"

#include "audio/seda.h"
#include "match/manager.h"
#include "match/match_events.h"
#include "match/placement.h"
#include "players/player.h"

seda* voiceOf(const player& p) { return p._sed ? p._sed : (p._man ? p._man->_sed : nullptr); }

void cue(const player& p, int n) {
    if (seda* s = voiceOf(p)) s->Gozaresh(n);
}

void kickSound(const Manager& m) {
    if (m.au_kick) m.au_kick->play();
}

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

void fire(const player& kicker, pf::Rigidbody& body, pf::Vec3 dir, float force, const char* kind) {
    const pf::Vec3 impulse = dir * force;
    body.addImpulse(impulse);
    pf::setMeshVisible(kicker._man->Ball_obj, true);
    match_events::reportKick(*kicker.gameObject, kind, impulse);
}
