/*
 * Creates named objects in the world, puts components on them and stores pointers to them in the
 * fields of a manager that the caller passes in. The manager therefore comes first, and the slots,
 * sounds, ball, goals, arrows and footballers are then hung on it. Nothing here starts or steps
 * the world, so a fixture can finish its wiring before it calls start.
 */
#include "support/world_builder.h"

#include "ball/ball.h"
#include "match/manager.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "players/player.h"

namespace support {

pf::GameObject* WorldBuilder::addObject(const std::string& name, pf::Vec3 at, const std::string& tag) {
    pf::GameObject* o = world.create(name, tag);
    o->transform.setPosition(at);
    return o;
}

pf::Transform* WorldBuilder::addPoint(const std::string& name, pf::Vec3 at) { return &addObject(name, at)->transform; }

const pf::AudioClip* WorldBuilder::addClip(const std::string& name, float seconds) {
    // Each clip sits in its own allocation, so pointers handed out earlier stay good when the
    // vector grows.
    clips.push_back(std::make_unique<pf::AudioClip>());
    clips.back()->name = name;
    clips.back()->duration = seconds;
    return clips.back().get();
}

Manager* WorldBuilder::addManager(const std::string& name, ManagerRole role) {
    pf::GameObject* o = world.create(name);
    // The object is switched off before the manager is added, so a held manager is never on an
    // active object.
    if (role == ManagerRole::Held) o->setActive(false);
    return role == ManagerRole::Quiet ? addQuiet<Manager>(o) : o->add<Manager>();
}

// Appends in slot order, so an objSlot value indexes its own object only if the manager's list was
// empty before.
std::vector<pf::GameObject*> WorldBuilder::addSlots(Manager* man, bool shown) {
    for (int n = 0; n < objSlot::Count; ++n) {
        man->obj.push_back(world.create("obj " + std::to_string(n)));
        if (!shown) man->obj.back()->setActive(false);
    }
    return man->obj;
}

std::vector<pf::AudioSource*> WorldBuilder::addSounds(Manager* man, const pf::AudioClip* clip) {
    for (int n = 0; n < audSlot::Count; ++n) {
        auto* src = world.create("aud " + std::to_string(n))->add<pf::AudioSource>();
        if (clip) src->clip = clip;
        man->aud.push_back(src);
    }
    return man->aud;
}

pf::GameObject* WorldBuilder::addBall(Manager* man, const BallSpec& spec) {
    pf::GameObject* o = addObject("Ball", spec.at, spec.tag);
    if (!spec.mesh.empty()) o->add<pf::MeshRenderer>()->mesh = spec.mesh;
    if (spec.body) o->add<pf::Rigidbody>();
    if (spec.part) {
        ball* part = o->add<ball>();
        part->_man = man;
        man->_ball = part;
    }
    // Independent of `part`: a ball can have its component wired while the manager's object and
    // transform fields stay unset.
    if (spec.known) {
        man->Ball_obj = o;
        man->Ball_trans = &o->transform;
    }
    return o;
}

void WorldBuilder::addGoals(Manager* man, pf::Vec3 right, pf::Vec3 left) {
    man->GateRG = addPoint("GateR", right);
    man->GateLG = addPoint("GateL", left);
}

void WorldBuilder::addArrows(Manager* man) {
    man->arrowPlayer = world.create("ArrowPlayer");
    man->arrowFPlayer = world.create("ArrowFPlayer");
}

player* WorldBuilder::addFootballer(Manager* man, const FootballerSpec& spec) {
    pf::GameObject* o = addObject(spec.name, spec.at);
    auto* agent = o->add<pf::NavAgent>();
    if (spec.states) o->add<pf::Animator>()->controller = spec.states;
    player* p = spec.quiet ? addQuiet<player>(o) : o->add<player>();
    p->agent = agent;
    p->Name = spec.name;
    p->isRG = spec.rightGroup;
    p->isLG = !spec.rightGroup;
    p->_man = man;
    // The formation place is a separate object, so it can stand away from the footballer's
    // starting position.
    p->format_position = addPoint(spec.name + " formation", spec.formation);
    (spec.rightGroup ? man->agentsRG : man->agentsLG).push_back(agent);
    return p;
}

}  // namespace support
