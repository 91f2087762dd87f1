// The checks that span the whole match scene: the references the match cannot run without, the
// two groups and their set-piece takers, unique footballer names within a group, one Manager,
// one end per goalkeeper, and the field the match is played on (app/scene_field_checks.h).
#include "app/scene_checks.h"

#include "app/scene_field_checks.h"
#include "app/scene_check_parts.h"

#include <map>
#include <set>
#include <tuple>

#include "audio/seda.h"
#include "ball/ball.h"
#include "cameras/cameras.h"
#include "clock/timer_controller.h"
#include "keeper/goler.h"
#include "match/manager.h"
#include "match/scene_slots.h"
#include "platform/animator.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "players/player.h"
#include "ui/match_menu.h"

namespace {

using scene_checks::all;
using scene_checks::at;
using scene_checks::Errors;

// A reference the match cannot do without.
void need(Errors& e, const pf::Component& c, const char* field, const void* ref) {
    // Takes any pointer as an untyped one, so one function serves references of every type. It
    // tests only for null; what the reference points at is left to needOn.
    if (!ref) e.push_back(at(c, field) + ": (none): missing reference");
}

// The object carries a component of type T (a scene-object field used as a T).
template <class T> void needOn(Errors& e, const pf::Component& c, const char* field, pf::GameObject* o) {
    // A null object passes without a message, because the caller has already put the same field
    // through need. An empty field thus gives one message, not two.
    if (o && !o->get<T>())
        e.push_back(at(c, field) + ": \"" + o->name + "\": object has no " + T::kTypeName + " component");
}

// The component's own object carries a T as well.
template <class T> void needBeside(Errors& e, const pf::Component& c) {
    // Covers parts that are not held in a field but looked up on the component's own object, so
    // the message names the object and type instead of a field.
    if (!c.gameObject->get<T>())
        e.push_back("objects[" + c.gameObject->name + "]." + c.typeName() + ": \"" + c.gameObject->name +
                    "\": needs a " + T::kTypeName + " on the same object");
}

// Works in two stages: first that there is exactly one Manager, then that its references, its
// neighbour MatchMenu and its used slots are filled.
void checkManager(pf::World& w, Errors& e) {
    auto managers = all<Manager>(w);
    // Catches none as well as several. Two Managers on objects A and B give "Manager: A, B: ... it
    // has 2", and a scene with none shows "(none)" in place of the names.
    if (managers.size() != 1) {
        std::string names;
        for (auto* m : managers) names += (names.empty() ? "" : ", ") + m->gameObject->name;
        e.push_back("Manager: " + (names.empty() ? std::string("(none)") : names) + ": the scene needs exactly one Manager, it has " +
                    std::to_string(managers.size()));
        // With no single Manager there is no telling whose fields to check, and managers[0] below
        // would not exist for an empty list.
        return;
    }
    Manager& m = *managers[0];
    need(e, m, "target", m.target);
    need(e, m, "Ball_obj", m.Ball_obj);
    need(e, m, "Ball_Rep", m.Ball_Rep);
    need(e, m, "Ball_fobj", m.Ball_fobj);
    need(e, m, "Ball_trans", m.Ball_trans);
    need(e, m, "GateRG", m.GateRG);
    need(e, m, "GateLG", m.GateLG);
    need(e, m, "arrowPlayer", m.arrowPlayer);
    need(e, m, "arrowFPlayer", m.arrowFPlayer);
    need(e, m, "exitBallPoss", m.exitBallPoss);
    need(e, m, "centerPoss", m.centerPoss);
    need(e, m, "fozr", m.fozr);
    need(e, m, "fozl", m.fozl);
    // These two objects must also carry the component that makes them useful; the need calls above
    // have already dealt with empty fields.
    needOn<FollowOnZ>(e, m, "fozr", m.fozr);
    needOn<FollowOnZ>(e, m, "fozl", m.fozl);
    needOn<pf::Rigidbody>(e, m, "Ball_obj", m.Ball_obj);
    need(e, m, "au_kick", m.au_kick);
    need(e, m, "Drible_up_point", m.Drible_up_point);
    need(e, m, "Drible_dn_point", m.Drible_dn_point);
    need(e, m, "_ball", m._ball);
    need(e, m, "_rep", m._rep);
    need(e, m, "_tc", m._tc);
    need(e, m, "_mainCamera", m._mainCamera);
    need(e, m, "_sed", m._sed);
    // A missing menu is reported here, and the test that follows then skips the slider, which
    // could not be read without it.
    needBeside<MatchMenu>(e, m);
    if (const MatchMenu* menu = m.gameObject->get<MatchMenu>())
        need(e, *menu, "slider_audio_stadium", menu->slider_audio_stadium);
    need(e, m, "txt_gol", m.txt_gol);
    // The slots that the match phases show and hide.
    for (int s : objSlot::Used)
        if (s < int(m.obj.size())) need(e, m, ("obj[" + std::to_string(s) + "]").c_str(), m.obj[s]);
    // The size test keeps the index inside the list. A slot number beyond its end is passed over,
    // so only slots that exist are tested for being empty.
    for (int s : audSlot::Used)
        if (s < int(m.aud.size())) need(e, m, ("aud[" + std::to_string(s) + "]").c_str(), m.aud[s]);
}

// The two groups: flags, lists, set-piece takers and names.
void checkGroups(pf::World& w, Errors& e) {
    // Goes through the Manager's lists first, noting where each footballer appears, then through
    // the footballers themselves, comparing their own flags with those notes.
    auto managers = all<Manager>(w);
    // Stays null unless there is exactly one Manager. The comparisons with its lists are then
    // skipped, while flags, names and takers are still checked.
    Manager* m = managers.size() == 1 ? managers[0] : nullptr;
    std::map<const player*, int> listed;  // how many group lists hold the footballer
    // Holds the side of the last list seen for a footballer, so it is consulted only when listed
    // says there was exactly one entry.
    std::map<const player*, bool> inRight;
    if (m) {
        // Pairs each list with its field name for messages and the side it stands for, so that one
        // loop handles both groups.
        const std::tuple<std::vector<pf::NavAgent*>*, const char*, bool> groups[] = {
            {&m->agentsRG, "agentsRG", true}, {&m->agentsLG, "agentsLG", false}};
        for (auto [list, name, right] : groups) {
            for (size_t i = 0; i < list->size(); ++i) {
                pf::NavAgent* a = (*list)[i];
                std::string field = std::string(name) + "[" + std::to_string(i) + "]";
                // Looked up before the null test on the next line, hence the guard for an empty
                // entry inside the expression.
                const player* p = a ? a->gameObject->get<player>() : nullptr;
                if (!a) { e.push_back(at(*m, field) + ": (none): missing reference"); continue; }
                if (!p) { e.push_back(at(*m, field) + ": \"" + a->gameObject->name + "\": object has no player component"); continue; }
                // Counts entries, not lists: a footballer entered twice in agentsRG reaches 2 and
                // is reported just like one entered in both lists.
                listed[p] += 1;
                inRight[p] = right;
            }
        }
    }
    // Keyed by side, true for right. A side that is never counted reads as 0.
    std::map<bool, int> takers;
    std::map<bool, std::map<std::string, std::string>> names;  // group -> Name -> object
    for (auto* p : all<player>(w)) {
        const std::string& obj = p->gameObject->name;
        // Equal flags mean both groups or neither. Such a footballer is left out of the name and
        // taker counts, since there is no one group to count them in.
        if (p->isRG == p->isLG) {
            e.push_back(at(*p, "isRG") + ": " + (p->isRG ? "true" : "false") +
                        ": a footballer belongs to exactly one group (isRG or isLG)");
            continue;
        }
        bool right = p->isRG;
        const char* flag = right ? "isRG" : "isLG";
        // Reading the map for a footballer in no list yields 0, so that case is reported here too,
        // as "is in 0 of the Manager's group lists".
        if (m && listed[p] != 1)
            e.push_back(at(*p, flag) + ": \"" + obj + "\": footballer is in " + std::to_string(listed[p]) +
                        " of the Manager's group lists, needs exactly 1");
        else if (m && inRight[p] != right)
            e.push_back(at(*p, flag) + ": \"" + obj + "\": footballer is listed in " +
                        (inRight[p] ? "agentsRG" : "agentsLG") + " but flagged for the other group");
        // The group comes from the footballer's own flag, not from the Manager's lists, so this
        // count works without a Manager.
        if (p->kornerMan) takers[right] += 1;
        // emplace keeps the entry already there, so a repeated name is reported against the first
        // object that used it. The same name in the other group is no clash.
        auto [it, fresh] = names[right].emplace(p->Name, obj);
        if (!fresh)
            e.push_back(at(*p, "Name") + ": \"" + p->Name + "\": name used twice in the " +
                        (right ? "right" : "left") + " group (also " + it->second + ")");
    }
    // Visits both sides even when a group has no footballers; its count is then 0 and the message
    // says so.
    for (bool right : {true, false})
        if (takers[right] != 1)
            e.push_back(std::string("player.kornerMan: ") + (right ? "isRG" : "isLG") + " group: the " +
                        (right ? "right" : "left") + " group needs exactly one kornerMan, it has " +
                        std::to_string(takers[right]));
}

// Checks each footballer by itself, whatever its group flags say, so one rejected by checkGroups
// still gets its missing references listed.
void checkFootballers(pf::World& w, Errors& e) {
    for (auto* p : all<player>(w)) {
        need(e, *p, "_man", p->_man);
        need(e, *p, "_sed", p->_sed);
        need(e, *p, "format_position", p->format_position);
        need(e, *p, "BallFake", p->BallFake);
        need(e, *p, "BallFakeOut", p->BallFakeOut);
        need(e, *p, "auNameNormal", p->auNameNormal);
        need(e, *p, "auNameHight", p->auNameHight);
        needBeside<pf::NavAgent>(e, *p);
        needBeside<pf::Animator>(e, *p);
    }
}

// Each goalkeeper is judged alone; how many there are, or whether two share an end, is not tested
// here.
void checkKeepers(pf::World& w, Errors& e) {
    for (auto* g : all<goler>(w)) {
        if (g->iam_RG == g->iam_LG)
            e.push_back(at(*g, "iam_RG") + ": " + (g->iam_RG ? "true" : "false") +
                        ": a goalkeeper defends exactly one end (iam_RG or iam_LG)");
        need(e, *g, "target", g->target);
        need(e, *g, "_man", g->_man);
        need(e, *g, "_sed", g->_sed);
        need(e, *g, "FakeBall_hand", g->FakeBall_hand);
        need(e, *g, "FakeBall_gn", g->FakeBall_gn);
        need(e, *g, "rightPoint", g->rightPoint);
        need(e, *g, "leftPoint", g->leftPoint);
        need(e, *g, "camGate", g->camGate);
        needBeside<pf::Animator>(e, *g);
    }
}

// Gathers the components that need only a few references each. A type absent from the scene
// passes, as its loop has nothing to visit.
void checkOthers(pf::World& w, Errors& e) {
    for (auto* b : all<ball>(w)) {
        need(e, *b, "_man", b->_man);
        needBeside<pf::Rigidbody>(e, *b);
    }
    for (auto* c : all<ballCam>(w)) need(e, *c, "_man", c->_man);
    for (auto* c : all<happyCam>(w)) need(e, *c, "_man", c->_man);
    for (auto* f : all<FollowOnZ>(w)) need(e, *f, "target", f->target);
    for (auto* c : all<replayCam>(w)) need(e, *c, "target", c->target);
    // In play, seda skips a line or crowd sound when its source is null, so an empty field would
    // show up only as silence. Testing it at load gives it a message.
    for (auto* s : all<seda>(w)) {
        need(e, *s, "_man", s->_man);
        need(e, *s, "snd", s->snd);
        need(e, *s, "snd_st", s->snd_st);
    }
    for (auto* t : all<TimerController>(w)) {
        need(e, *t, "_man", t->_man);
        need(e, *t, "timerText", t->timerText);
    }
    // An empty anchor is allowed. For other text only the success of the parse matters; the parsed
    // value is dropped.
    for (auto* r : all<pf::UIRect>(w)) {
        pf::UIAnchor a;
        if (!r->anchor.empty() && !pf::parseUIAnchor(r->anchor, &a))
            e.push_back(at(*r, "anchor") + ": \"" + r->anchor + "\" is not an anchor (centre, left, right, top, bottom, "
                        "top-left, top-right, bottom-left, bottom-right)");
    }
}

}  // namespace

// Scenes without match components (small test scenes, tools) are left alone.
void checkMatchScene(pf::World& w, std::vector<std::string>& e) {
    // One component of these three types is enough to bring on all the checks: a scene with a
    // single goalkeeper and no Manager is told that its Manager is missing.
    if (all<Manager>(w).empty() && all<player>(w).empty() && all<goler>(w).empty()) return;
    // The checks append to the same list and none depends on another having passed, so one load
    // reports faults of every kind. Their order sets only the order of the messages.
    checkManager(w, e);
    checkGroups(w, e);
    checkFootballers(w, e);
    checkKeepers(w, e);
    checkOthers(w, e);
    checkMatchField(w, e);
}
