/*
 * Tests whether the space around the match is laid out so that it can be played, adding messages
 * to a shared list instead of stopping at the first fault. checkMatchField runs the checks that
 * need no pitch, then turns the first object drawn with the pitch mesh into a Pitch. Ground,
 * trigger volumes, walkable surface and ball start are measured against that Pitch, and are
 * skipped when there is none. Measurements are in world space, with width on x, length on z and
 * height on y, and treat areas as boxes lined up with those axes.
 */
#include "app/scene_field_checks.h"

#include "app/scene_check_parts.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "cameras/cameras.h"
#include "keeper/goler.h"
#include "match/manager.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "players/player.h"
#include "replay/replay.h"

namespace {

using scene_checks::all;
using scene_checks::at;
using scene_checks::Errors;

// These strings are compared with the text in the scene and are also printed in the messages, so
// the spelling here has to match the scene's exactly.
constexpr const char* kGoalTag = "gollColider";
constexpr const char* kCornerTag = "KornerBox";
constexpr const char* kTouchLineTag = "OutBox";
constexpr const char* kStartMethod = "btn_start_game";
// The ball's start: on the pitch, at most this high above it.
constexpr float kMaxBallStartHeight = 2.0f;
// The ground's top lies this close to the pitch's height.
constexpr float kGroundTolerance = 0.05f;
// The replay samples 1 to 60 times a second and keeps 1 s to 10 min.
constexpr float kMinReplayRate = 1.0f, kMaxReplayRate = 60.0f;
constexpr float kMinReplaySeconds = 1.0f, kMaxReplaySeconds = 600.0f;

// %g keeps six significant digits and drops trailing zeros, so 2.0 prints as "2" and 0.05 as
// "0.05". Its longest result fits well within the 32 bytes.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

// Builds the form "[1,0,-2.5]", without spaces.
std::string vec(pf::Vec3 v) {
    std::string out(1, '[');
    out.append(number(v.x)).append(1, ',').append(number(v.y)).append(1, ',').append(number(v.z)).append(1, ']');
    return out;
}

// The pitch: its centre and half sizes on x and z, from the object drawn with the pitch mesh.
struct Pitch {
    // Half sizes suit the comparisons, which measure outwards from the centre; size() doubles them
    // again for messages, so halves of 34 and 52.5 read "68 x 105".
    pf::Vec3 centre{0.0f};
    float halfWidth = 0.0f, halfLength = 0.0f;
    std::string size() const { return number(2 * halfWidth) + " x " + number(2 * halfLength); }
};

// A box of a collider in world space (the volumes of the pitch are not turned).
struct Box {
    pf::Vec3 centre, half;
};
// The object's rotation turns the offset of the box's centre but not its half sizes, which is why
// the volumes must stand unturned. The absolute value keeps the half sizes from going negative.
Box worldBox(const pf::BoxCollider& b) {
    const pf::Transform& t = b.gameObject->transform;
    return {t.position() + t.rotation() * b.center, glm::abs(b.size) * 0.5f};
}

// The area need not share the pitch's centre, but must reach all four edges; touching them is
// enough. For a pitch at x 0 with half width 34, a box at x 1 needs a half width of 35: it then
// spans -34 to 36.
bool covers(pf::Vec3 centre, float halfX, float halfZ, const Pitch& p) {
    return centre.x - halfX <= p.centre.x - p.halfWidth && centre.x + halfX >= p.centre.x + p.halfWidth &&
           centre.z - halfZ <= p.centre.z - p.halfLength && centre.z + halfZ >= p.centre.z + p.halfLength;
}

// Trigger boxes of the objects tagged `tag`.
std::vector<Box> volumes(pf::World& w, const char* tag) {
    // Holds one entry per trigger box, so an object with two gives two, and a tagged object
    // without a trigger box gives none.
    std::vector<Box> out;
    for (pf::GameObject* o : w.findAllWithTag(tag))
        for (auto& c : o->components)
            if (auto* b = dynamic_cast<pf::BoxCollider*>(c.get()); b && b->isTrigger) out.push_back(worldBox(*b));
    return out;
}

// Stops at the first collider that will do. One box has to span the pitch by itself; several laid
// side by side are not added together.
void checkGround(pf::World& w, const Pitch& p, Errors& e) {
    for (auto* b : all<pf::BoxCollider>(w)) {
        // The top is the centre plus half the height: a box centred at y -0.5 and 1 high has its
        // top at 0, level with a pitch at 0. A top at 0.1 would miss the tolerance.
        const Box box = worldBox(*b);
        if (!b->isTrigger && std::abs(box.centre.y + box.half.y - p.centre.y) <= kGroundTolerance &&
            covers(box.centre, box.half.x, box.half.z, p))
            return;
    }
    e.push_back("BoxCollider: (no ground): the scene needs a ground, a solid BoxCollider whose top is level with the "
                "pitch and that spans all of it (" + p.size() + ")");
}

void checkVolumes(pf::World& w, const Pitch& p, Errors& e) {
    // Goals: one volume behind each end line.
    const auto goals = volumes(w, kGoalTag);
    // Multiplying by end mirrors the -z side, so one comparison serves both: an offset of -55
    // times -1 is 55 and counts. A box centred level with the pitch's centre gives 0 and counts
    // for neither end.
    for (int end : {1, -1}) {
        bool found = false;
        for (const Box& b : goals) found = found || (b.centre.z - p.centre.z) * float(end) > 0.0f;
        if (!found)
            e.push_back(std::string(kGoalTag) + " volumes: (none at the " + (end > 0 ? "+z" : "-z") +
                        " end): the scene needs a goal volume (a trigger BoxCollider tagged " + kGoalTag + ") in each goal");
    }
    // Corners: beyond each end line, on each side of its goal.
    const auto corners = volumes(w, kCornerTag);
    // Tries the four sign pairs, and a box must match on both axes. An absent corner gets its own
    // message, so a scene with no corner volumes gets four.
    for (int end : {1, -1})
        for (int side : {1, -1}) {
            bool found = false;
            for (const Box& b : corners)
                found = found || ((b.centre.z - p.centre.z) * float(end) > 0.0f && (b.centre.x - p.centre.x) * float(side) > 0.0f);
            if (!found)
                e.push_back(std::string(kCornerTag) + " volumes: (none at " + (side > 0 ? "+x" : "-x") + " " +
                            (end > 0 ? "+z" : "-z") + "): the scene needs four corner volumes (trigger BoxColliders tagged " +
                            kCornerTag + "), beyond each end line on each side of its goal");
        }
    // Touch lines: beyond each of them.
    const auto touch = volumes(w, kTouchLineTag);
    // Here the box's centre must lie past the line itself: with a half width of 34, an offset of
    // 35 counts and one of 34 does not.
    for (int side : {1, -1}) {
        bool found = false;
        for (const Box& b : touch) found = found || (b.centre.x - p.centre.x) * float(side) > p.halfWidth;
        if (!found)
            e.push_back(std::string(kTouchLineTag) + " volumes: (none beyond the " + (side > 0 ? "+x" : "-x") +
                        " touch line): the scene needs touch-line volumes (trigger BoxColliders tagged " + kTouchLineTag +
                        ") beyond both touch lines");
    }
}

// One surface must cover the pitch alone, centred on its object's position. Only x and z are
// compared, so its height does not matter here.
void checkSurface(pf::World& w, const Pitch& p, Errors& e) {
    auto surfaces = all<pf::NavSurface>(w);
    for (auto* s : surfaces)
        if (covers(s->gameObject->transform.position(), std::abs(s->size.x) * 0.5f, std::abs(s->size.z) * 0.5f, p)) return;
    // Tells a scene without a surface from one whose surfaces all fall short. In the second case
    // the message quotes the first one found.
    if (surfaces.empty())
        e.push_back("NavSurface: (none): the scene needs a walkable surface covering the pitch (" + p.size() + ")");
    else
        e.push_back(at(*surfaces[0], "size") + ": " + vec(surfaces[0]->size) +
                    ": the walkable surface must cover the pitch (" + p.size() + " around its centre)");
}

// Runs for each Manager found, as this check does not rely on checkManager having found exactly
// one.
void checkBallStart(pf::World& w, const Pitch& p, Errors& e) {
    for (auto* m : all<Manager>(w)) {
        // checkManager reports the empty field when there is one Manager; here it only has to be
        // kept from being followed.
        if (!m->Ball_obj) continue;
        const pf::Vec3 b = m->Ball_obj->transform.position();
        const float height = b.y - p.centre.y;
        // Written as the negation of what is allowed, so a coordinate that is not a number fails
        // the comparisons and is reported. The limits themselves are allowed: over a pitch at 0,
        // heights 0 and 2 pass, 2.1 and -0.1 do not.
        if (!(std::abs(b.x - p.centre.x) <= p.halfWidth && std::abs(b.z - p.centre.z) <= p.halfLength && height >= 0.0f &&
              height <= kMaxBallStartHeight))
            e.push_back("objects[" + m->Ball_obj->name + "].position: " + vec(b) + ": the ball starts on the pitch (" +
                        p.size() + " around its centre), at most " + number(kMaxBallStartHeight) + " above it");
    }
}

// Looks only at the method name a button calls, so one such button anywhere in the scene is
// enough.
void checkStartControl(pf::World& w, Errors& e) {
    for (auto* b : all<pf::UIButton>(w))
        if (b->method == kStartMethod) return;
    e.push_back(std::string("UIButton.method: (no \"") + kStartMethod +
                "\"): the scene needs a start control, a button calling " + kStartMethod);
}

// An object of the UI: it, or an object it sits in, is laid out as a control or panel.
bool inUi(const pf::GameObject* o) {
    // Starts at the object's own transform and climbs the parents until one carries a UIRect, so a
    // plain object nested deep inside a panel counts as UI too.
    for (const pf::Transform* t = &o->transform; t; t = t->parent)
        if (t->gameObject && t->gameObject->get<pf::UIRect>()) return true;
    return false;
}

// An empty field passes: this asks only what kind of object is referenced, while missing
// references belong to the checks in app/scene_checks.cpp.
void onPitch(Errors& e, const pf::Component& c, const std::string& field, const pf::GameObject* o) {
    if (o && inUi(o))
        e.push_back(at(c, field) + ": \"" + o->name + "\": a UI object, where an object of the pitch is needed");
}
// Lets fields that hold a transform be passed just like those that hold an object. The null test
// must come first, as the object is reached through the transform.
void onPitch(Errors& e, const pf::Component& c, const std::string& field, const pf::Transform* t) {
    if (t) onPitch(e, c, field, t->gameObject);
}

// Lists the fields that must point into the pitch's world. Manager fields left out, such as
// arrowPlayer, may refer to UI objects as far as this check goes.
void checkWorldReferences(pf::World& w, Errors& e) {
    for (auto* m : all<Manager>(w)) {
        onPitch(e, *m, "target", m->target);
        onPitch(e, *m, "Ball_obj", m->Ball_obj);
        onPitch(e, *m, "Ball_Rep", m->Ball_Rep);
        onPitch(e, *m, "Ball_fobj", m->Ball_fobj);
        onPitch(e, *m, "Ball_trans", m->Ball_trans);
        onPitch(e, *m, "GateRG", m->GateRG);
        onPitch(e, *m, "GateLG", m->GateLG);
        onPitch(e, *m, "exitBallPoss", m->exitBallPoss);
        onPitch(e, *m, "centerPoss", m->centerPoss);
        onPitch(e, *m, "Drible_up_point", m->Drible_up_point);
        onPitch(e, *m, "Drible_dn_point", m->Drible_dn_point);
    }
    for (auto* p : all<player>(w)) {
        onPitch(e, *p, "format_position", p->format_position);
        onPitch(e, *p, "BallFake", p->BallFake);
        onPitch(e, *p, "BallFakeOut", p->BallFakeOut);
    }
    for (auto* g : all<goler>(w)) {
        onPitch(e, *g, "target", g->target);
        onPitch(e, *g, "FakeBall_hand", g->FakeBall_hand);
        onPitch(e, *g, "FakeBall_gn", g->FakeBall_gn);
        onPitch(e, *g, "rightPoint", g->rightPoint);
        onPitch(e, *g, "leftPoint", g->leftPoint);
        onPitch(e, *g, "camGate", g->camGate);
    }
    for (auto* f : all<FollowOnZ>(w)) onPitch(e, *f, "target", f->target);
    for (auto* c : all<replayCam>(w)) onPitch(e, *c, "target", c->target);
    // The entry's index goes into the field name, so a message points at one element, such as
    // targetObjects[2].
    for (auto* r : all<Replay>(w))
        for (size_t i = 0; i < r->targetObjects.size(); ++i)
            onPitch(e, *r, "targetObjects[" + std::to_string(i) + "]", r->targetObjects[i]);
}

void checkReplay(pf::World& w, Errors& e) {
    for (auto* r : all<Replay>(w)) {
        // Negated like the ball's test, so a rate that is not a number is reported as well. Both
        // ends are allowed: 1 and 60 pass, 0.5 does not.
        if (!(r->framesPerSecond >= kMinReplayRate && r->framesPerSecond <= kMaxReplayRate))
            e.push_back(at(*r, "framesPerSecond") + ": " + number(r->framesPerSecond) + ": must be " +
                        number(kMinReplayRate) + " to " + number(kMaxReplayRate) + " samples a second");
        if (!(r->recordDuration >= kMinReplaySeconds && r->recordDuration <= kMaxReplaySeconds))
            e.push_back(at(*r, "recordDuration") + ": " + number(r->recordDuration) + ": must be " +
                        number(kMinReplaySeconds) + " to " + number(kMaxReplaySeconds) + " seconds");
    }
}

}  // namespace

// The first three checks need no pitch, so they come before the search for one and still report
// when it is missing.
void checkMatchField(pf::World& w, Errors& e) {
    checkWorldReferences(w, e);
    checkReplay(w, e);
    checkStartControl(w, e);
    // The first match is kept; further objects drawn with the pitch mesh are ignored.
    const pf::MeshRenderer* mesh = nullptr;
    for (auto* r : all<pf::MeshRenderer>(w))
        if (r->mesh == "pitch" && !mesh) mesh = r;
    // Everything below measures against the pitch, so a single message stands for all of it and
    // the null pointer is never followed.
    if (!mesh) {
        e.push_back("MeshRenderer.mesh: (no \"pitch\"): the match scene needs a pitch, an object drawn with the pitch mesh");
        return;
    }
    // The object's position is taken as the middle of the pitch. A mesh size of 68 by 105 gives
    // halves of 34 and 52.5, and the sign of a size is dropped.
    Pitch p{mesh->gameObject->transform.position(), std::abs(mesh->size.x) * 0.5f, std::abs(mesh->size.z) * 0.5f};
    checkGround(w, p, e);
    checkVolumes(w, p, e);
    checkSurface(w, p, e);
    checkBallStart(w, p, e);
}
