// The celebration camera: a long lens on the scorer from high on his orbit, the orbit started
// where the picture keeps him whole, in front and largest, and cuts nobody at its edges; each
// frame the lens and a small shift of the aim keep it so, and the orbit hurries past the
// angles where nothing does.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "cameras/cameras.h"
#include "cameras/shot_picture.h"
#include "match/manager.h"
#include "platform/nav.h"
#include "platform/render.h"
#include "platform/world.h"
#include "players/celebration.h"
#include "players/player.h"

using namespace shot;

namespace {
// The camera stays over the pitch and its surrounds: inside the advertising boards along the
// touch lines and in front of the goal nets at the ends.
constexpr float kInsideBoardsX = 12.0f;
constexpr float kInsideGoalsZ = 14.6f;
constexpr float kUsualFieldOfView = 50.0f;  // a camera's when the scene gives none
// The shapes of phone screen the shot must hold at, from the narrowest to the widest.
constexpr float kScreens[] = {5.0f / 3.0f, 16.0f / 9.0f, 19.5f / 9.0f, 20.0f / 9.0f};
constexpr float kWidestScreen = kScreens[std::size(kScreens) - 1];
// What spoils a picture, by how much.
constexpr float kScorerLostCost = 1000.0f;  // the scorer not whole in it
constexpr float kOutsideCost = 1000.0f;     // the camera out among the boards or the stands
constexpr float kCutCost = 100.0f;          // somebody in the foreground cut by its edge
constexpr float kInFrontCost = 100.0f;      // somebody covering the scorer
constexpr float kLargerCost = 20.0f;        // somebody much larger than the scorer
constexpr float kForegroundBehind = 1.0f;   // up to this far behind the scorer is the foreground
// The "GOAL!" banner fills the top quarter of the screen in its middle: the scorer's head stays
// below this height of the picture (1 its top edge, -1 its bottom edge).
constexpr float kUnderBanner = 0.45f;
constexpr float kLeastHeight = 0.21f;  // the scorer's least height in the picture (2 its whole)
constexpr float kMayCover = 0.15f;          // share of the scorer another may cover
constexpr float kHugTaller = 1.12f;         // a team-mate at his side may stand this much taller
constexpr float kAngleStep = 5.0f;          // degrees between the starting angles tried
constexpr int kSweepSamples = 6;            // pictures checked along the coming sweep of the orbit
constexpr float kAdvanceCost = 1e-3f;       // per degree: of equally good angles, the nearest
// Through the celebration the lens may close or widen to this share of its own, in steps.
constexpr float kLongestLens = 0.5f, kWidestLens = 2.5f;
// A lens widened to take somebody in whole eases back towards the shot's own by up to this
// many degrees a frame while the picture stays clear, so the scorer grows large again.
constexpr float kEaseBack = 0.5f;
// How far (metres, sideways or up and down) the aim may move off the scorer's middle, so that
// somebody at the picture's edge is in whole or out where no lens alone does it.
constexpr float kAimShift = 0.1f;
// The orbit's speed, times its own, while the scorer is covered or nothing clears the picture:
// it swings on past the bad angle in a moment instead of holding a spoilt picture.
constexpr float kHurry = 20.0f;

// Everybody as seen from one eye aiming at the scorer.
struct Looked {
    bool outOfBounds = false;  // the eye out among the boards or the stands
    Box scorer;
    std::vector<Box> others;  // each box's `count` says how many stand just there
};
// Room left for rounding when a footballer is judged out of the picture without his box seen.
constexpr float kOutRoom = 1.05f;
constexpr float kOutRoomMetres = 0.01f;
// The widest picture a look is for: the tangents of half its width and of half its height.
struct Widest {
    float across, upDown;
};
Widest widestPicture(float fieldOfView) {
    const float t = std::tan(fieldOfView * 0.5f * pf::kDegToRad);
    return {t * kWidestScreen, t};
}
// A footballer as offsets from the eye, with the radius of the ball round his box (room for
// rounding in it) and how many stand just there.
struct Ahead {
    Offsets at;
    float radius;
    int count;
};
// Fills `ahead` with `others` as offsets from `eye`. A figure the same as the one before it (a
// footballer standing still, where he is now and a frame on) is counted in with it.
void aheadOf(pf::Vec3 eye, const std::vector<Figure>& others, std::vector<Ahead>& ahead) {
    ahead.clear();
    const Figure* last = nullptr;
    for (const Figure& f : others) {
        if (last && f.feet == last->feet && f.size == last->size) {
            ++ahead.back().count;
            continue;
        }
        last = &f;
        const float radius =
            0.5f * std::sqrt(2.0f * f.size.x * f.size.x + f.size.y * f.size.y) * kOutRoom + kOutRoomMetres;
        ahead.push_back({offsetsFrom(eye, f.feet, f.size), radius, 1});
    }
}
// Whether all of `a` is surely out of every picture up to `widest` on every screen: the ball
// round his box lies wholly past one edge of the widest picture, or behind the eye. A longer
// lens only magnifies, so he is out of every picture his box would be judged in, and the
// corners of his box need not be seen.
bool surelyOut(const View& view, const Ahead& a, Widest widest) {
    const pf::Vec3 v = a.at.middle;
    const float z = glm::dot(v, view.forward);
    if (z + a.radius < kNearest) return true;
    const float x = std::fabs(glm::dot(v, view.right)), y = std::fabs(glm::dot(v, view.up));
    return x - z * widest.across > a.radius * std::sqrt(1.0f + widest.across * widest.across) ||
           y - z * widest.upDown > a.radius * std::sqrt(1.0f + widest.upDown * widest.upDown);
}
// Fills `l` (its lists kept for the next look) with `scorer` and everybody `ahead` of the eye
// as seen aiming at `aim`, but those surely out of every picture up to `widest`.
void lookAlong(pf::Vec3 eye, pf::Vec3 aim, const Figure& scorer, const std::vector<Ahead>& ahead, Widest widest,
               Looked& l) {
    const View view = viewAt(eye, aim);
    l.outOfBounds = std::fabs(eye.x) > kInsideBoardsX || std::fabs(eye.z) > kInsideGoalsZ;
    l.scorer = view.seen(scorer.feet, scorer.size);
    l.others.clear();
    for (const Ahead& a : ahead) {
        if (surelyOut(view, a, widest)) continue;
        l.others.push_back(view.seen(a.at));
        l.others.back().count = a.count;
    }
}

// A lens only scales what the eye sees, so each fault of a picture holds for a range of lenses:
// those whose tangent of half the field of view lies in [from, to). A look is judged once, and
// any lens then costs the sum of the faults whose range holds it.
constexpr float kNoEnd = std::numeric_limits<float>::max();
struct Fault {
    float cost, from, to;
};
struct Judged {
    float fixed = 0.0f;  // faults of every lens
    std::vector<Fault> faults;
};
// The least tangent at which `b` shows in a picture `aspect` wide (0: at every lens).
float showsFrom(const Box& b, float aspect) {
    return std::max({0.0f, -b.hi.x / aspect, b.lo.x / aspect, -b.hi.y, b.lo.y});
}
// The least tangent at which all of `b` is in the picture.
float wholeFrom(const Box& b, float aspect) {
    if (b.behind) return kNoEnd;
    return std::max({0.0f, -b.lo.x / aspect, b.hi.x / aspect, -b.lo.y, b.hi.y});
}
// What spoils the pictures of `looked` on every shape of screen, and through which lenses.
void judge(const Looked& looked, Judged& j) {
    j.fixed = looked.outOfBounds ? kOutsideCost : 0.0f;
    j.faults.clear();
    const Box& s = looked.scorer;
    const float height = s.height();
    // The scorer's first: the search gives a lens up sooner once the largest faults are summed.
    for (float aspect : kScreens) {
        // The scorer whole, under the banner and large enough: between two lenses.
        const float from = std::max(wholeFrom(s, aspect), s.hi.y / kUnderBanner), to = height / kLeastHeight;
        j.faults.push_back({kScorerLostCost, 0.0f, from});
        j.faults.push_back({kScorerLostCost, std::max(from, to), kNoEnd});
    }
    for (const Box& b : looked.others) {
        if (b.lo.x > b.hi.x) continue;  // nothing of him in front of the eye
        // What holds on every screen: covering the scorer, much larger than him, in the foreground.
        const float n = float(b.count);
        const bool inFront = b.depth < s.depth && covered(s, b) > kMayCover;
        const bool larger = b.height() > height * kHugTaller;
        const bool foreground = b.depth < s.depth + kForegroundBehind;
        for (float aspect : kScreens) {
            const float shows = showsFrom(b, aspect), whole = wholeFrom(b, aspect);
            // Cut by an edge: in the foreground, or across the bottom edge wherever he stands.
            const float cutTo = foreground ? whole : std::min(whole, -b.lo.y);
            if (shows < cutTo) j.faults.push_back({kCutCost * n, shows, cutTo});
            if (inFront) j.faults.push_back({kInFrontCost * n, shows, kNoEnd});
            if (larger) j.faults.push_back({kLargerCost * n, shows, kNoEnd});
        }
    }
}

// How much the picture through a lens of `fieldOfView` spoils the shot, over every shape of
// screen; it stops once the sum reaches `enough` (every fault adds to it).
float pictureCost(const Judged& j, float fieldOfView, float enough) {
    const float t = std::tan(fieldOfView * 0.5f * pf::kDegToRad);
    float cost = j.fixed;
    for (const Fault& f : j.faults) {
        if (t >= f.from && t < f.to) cost += f.cost;
        if (cost >= enough) return cost;
    }
    return cost;
}

// Drops from `j` the faults that hold for no lens from `longest` to `widest` degrees, those the
// lens search never asks about; the room left for rounding keeps every fault that might.
void keepFaultsBetween(Judged& j, float longest, float widest) {
    constexpr float kRoom = 1e-4f;
    const float from = std::tan(longest * 0.5f * pf::kDegToRad) - kRoom, to = std::tan(widest * 0.5f * pf::kDegToRad) + kRoom;
    j.faults.erase(std::remove_if(j.faults.begin(), j.faults.end(), [&](const Fault& f) { return f.to < from || f.from > to; }),
                   j.faults.end());
}

// Who goes where over the celebration: the scorer walks off to the centre spot, his team-mates
// run to his side, an own goal's gainers walk back to the centre, everybody else stands.
struct Mover {
    Figure now;
    pf::Vec3 to{0.0f};
    float speed = 0.0f;
    bool hugs = false;
};
pf::Vec3 walked(pf::Vec3 from, pf::Vec3 to, float distance) {
    pf::Vec3 d = to - from;
    d.y = 0.0f;
    const float gap = glm::length(d);
    return gap <= distance || gap < 1e-4f ? pf::Vec3{to.x, from.y, to.z} : from + d * (distance / gap);
}
}  // namespace

float clearestOrbitAngle(const pf::World& world, const Manager& man, const pf::GameObject& target, const ShotGeometry& shot,
                         float from) {
    const int scoring = man.newGoolRewardSilde;  // 1 the right group scored
    auto ofScoring = [&](const player* p) { return p && ((scoring == 1 && p->isRG) || (scoring == 0 && p->isLG)); };
    const player* hero = target.get<player>();
    const bool scored = ofScoring(hero);
    const pf::Vec3 centre = man.centerPoss ? man.centerPoss->position() : pf::Vec3{0.0f};
    Mover scorer{figureOf(target)};
    if (scored && hero) scorer.to = centre, scorer.speed = hero->walkSpeed;
    std::vector<Mover> others;
    for (const pf::GameObject* o : everybodyBut(world, &target)) {
        Mover m{figureOf(*o)};
        const player* p = o->get<player>();
        if (ofScoring(p)) {
            if (scored) m.hugs = true, m.speed = p->runSpeed;
            else m.to = centre, m.speed = p->walkSpeed;
        }
        others.push_back(m);
    }
    struct Moment {
        Figure scorer;
        std::vector<Figure> others;
        float angle;  // how far the orbit has turned by then
    };
    std::vector<Moment> moments(kSweepSamples);
    for (int i = 0; i < kSweepSamples; ++i) {
        const float t = kCelebrationSeconds * float(i) / float(kSweepSamples - 1);
        Moment& at = moments[size_t(i)];
        at.angle = shot.speed * t;
        at.scorer = scorer.now;
        if (scorer.speed > 0.0f) at.scorer.feet = walked(scorer.now.feet, scorer.to, scorer.speed * t);
        for (const Mover& m : others) {
            Figure f = m.now;
            if (m.hugs) f.feet = walked(f.feet, huddlePlace(at.scorer.feet, f.feet), m.speed * t);
            else if (m.speed > 0.0f) f.feet = walked(f.feet, m.to, m.speed * t);
            at.others.push_back(f);
        }
    }
    // An angle whose sum reaches the best so far is given up: the faults still to come only add
    // to it (and a fault at least as large as the best alone leaves the sum at least as large).
    float best = from, bestCost = std::numeric_limits<float>::max();
    // Faults of others hold only for lenses wider than one he shows in: those out of the shot's
    // own picture spoil nothing.
    const Widest widest = widestPicture(shot.fieldOfView);
    Looked looked;
    Judged judged;
    std::vector<Ahead> ahead;
    for (float advance = 0.0f; advance < 360.0f; advance += kAngleStep) {
        float cost = advance * kAdvanceCost;
        for (const Moment& at : moments) {
            if (cost >= bestCost) break;
            const pf::Vec3 aim = at.scorer.feet + pf::Vec3{0.0f, shot.aimHeight, 0.0f};
            const pf::Vec3 eye = shotPosition(shot, at.scorer.feet, from + advance + at.angle);
            aheadOf(eye, at.others, ahead);
            lookAlong(eye, aim, at.scorer, ahead, widest, looked);
            judge(looked, judged);
            cost += pictureCost(judged, shot.fieldOfView, bestCost);
        }
        if (cost < bestCost) bestCost = cost, best = from + advance;
    }
    return best;
}

pf::Vec3 shotPosition(const ShotGeometry& shot, pf::Vec3 target, float angle) {
    const pf::Vec3 aim = target + pf::Vec3{0.0f, shot.aimHeight, 0.0f};
    return aim + (orbitPosition(target, shot.distance, shot.disHight, angle) - aim) * shot.stretch;
}

ShotGeometry happyCam::geometry() const {
    const float own = sceneFieldOfView > 0.0f ? sceneFieldOfView : kUsualFieldOfView;
    ShotGeometry g{distance, dis_hight, aimHeight, speed, own, 1.0f};
    if (lens > 0.0f && own > lens) {
        // The same framing of the scorer through a longer lens, from farther back.
        g.stretch = std::tan(own * 0.5f * pf::kDegToRad) / std::tan(lens * 0.5f * pf::kDegToRad);
        g.fieldOfView = lens;
    }
    return g;
}

namespace {
// The lists a frame's looks fill, kept from one frame to the next so that a frame allocates
// nothing once they have grown.
struct Kept {
    std::vector<const pf::GameObject*> everybody;
    std::vector<Figure> others;  // each footballer where he stands, then where he stands a frame on
    std::vector<pf::Vec3> aims;
    std::vector<Ahead> ahead;
    Looked looked;
    Judged judged;
};
Kept& kept() {
    thread_local Kept lists;
    return lists;
}

// Everybody but `target` where he stands and where he will stand a frame on, in pairs:
// footballers may still move after the camera in a frame.
void everybodyNowAndNext(const pf::World& world, const pf::GameObject& target, Kept& k) {
    everybodyBut(world, &target, k.everybody);
    k.others.clear();
    for (const pf::GameObject* o : k.everybody) {
        Figure f = figureOf(*o);
        k.others.push_back(f);
        const pf::NavAgent* agent = o->get<pf::NavAgent>();
        if (agent && agent->enabled) f.feet += agent->velocity() * float(pf::deltaTime());
        k.others.push_back(f);
    }
}

// The field of view nearest `current`, between `longest` and `widest` degrees, at which the
// picture from `eye` of `scorer` cuts none of `k.others` at its edges on any phone screen and
// keeps him whole, in front, large enough and clear of the "GOAL!" banner: `current` itself
// when it does. The aim, `aimHeight` over his feet shifted by `offset`, is kept if a lens
// clears the picture there, else moved a little to a side, up or down where one does (`offset`
// says where). `clear` says whether one does.
float clearestLens(Kept& k, const Figure& scorer, pf::Vec3 eye, float aimHeight, float current, float widest,
                   float longest, bool* clear, pf::Vec3* offset) {
    const pf::Vec3 middle = scorer.feet + pf::Vec3{0.0f, aimHeight, 0.0f};
    const View straight = viewAt(eye, middle);
    // The aim held now, then his middle, then a shift to a side, up or down, or both.
    k.aims.assign({*offset, pf::Vec3{0.0f}});
    for (float up : {0.0f, kAimShift, -kAimShift})
        for (float side : {0.0f, kAimShift, -kAimShift})
            if (up != 0.0f || side != 0.0f) k.aims.push_back(straight.right * side + straight.up * up);
    const Widest widestSeen = widestPicture(widest);
    aheadOf(eye, k.others, k.ahead);  // one eye for every aim
    float bestLens = current, bestCost = std::numeric_limits<float>::max();
    pf::Vec3 bestAim = *offset;
    for (const pf::Vec3& aim : k.aims) {
        lookAlong(eye, middle + aim, scorer, k.ahead, widestSeen, k.looked);
        keepThoseInView(k.looked.others, widest, kWidestScreen);
        judge(k.looked, k.judged);
        keepFaultsBetween(k.judged, std::min(longest, current), std::max(widest, current));
        auto cost = [&](float fov, float enough) { return pictureCost(k.judged, fov, enough); };
        const float fov = nearestClearLens(current, widest, longest, cost, clear);
        if (*clear) {
            *offset = aim;
            return fov;
        }
        const float c = cost(fov, bestCost);
        if (c < bestCost) bestCost = c, bestLens = fov, bestAim = aim;
    }
    *offset = bestAim;
    return bestLens;
}

// Whether one of `k.others` where he stands now is between the camera at `eye` and `scorer`,
// covering him.
bool blocked(const Kept& k, const Figure& scorer, pf::Vec3 eye, pf::Vec3 aim, float fieldOfView) {
    const View view = viewAt(eye, aim);
    const Box seenScorer = view.seen(scorer.feet, scorer.size);
    glm::vec2 scales[std::size(kScreens)];
    for (size_t i = 0; i < std::size(kScreens); ++i) scales[i] = lensScale(fieldOfView, kScreens[i]);
    for (size_t i = 0; i < k.others.size(); i += 2) {
        const Figure& f = k.others[i];
        // Only somebody nearer the eye than the scorer covers him.
        if (!(view.depthOf(f.feet, f.size) < seenScorer.depth)) continue;
        const Box seen = view.seen(f.feet, f.size);
        for (glm::vec2 scale : scales) {
            const Box s = inPicture(seenScorer, scale), b = inPicture(seen, scale);
            if (b.depth < s.depth && covered(s, b) > kMayCover) return true;
        }
    }
    return false;
}
}  // namespace

void happyCam::onEnable() { reframe = true; }

// Circles whoever carried the ball last; a new carrier re-centres the orbit at the same angle.
// It runs after every footballer's step, so it frames them where the picture shows them.
void happyCam::lateUpdate() {
    if (!_man || !_man->objLastMan) return;
    target = &_man->objLastMan->transform;
    pf::Camera* cam = gameObject->get<pf::Camera>();
    if (cam && sceneFieldOfView <= 0.0f) sceneFieldOfView = cam->fieldOfView;
    const ShotGeometry shot = geometry();
    if (reframe && gameObject->world) {
        currentAngle = clearestOrbitAngle(*gameObject->world, *_man, *_man->objLastMan, shot, currentAngle);
        shotLens = shot.fieldOfView;
        aimOffset = pf::Vec3{0.0f};
        clearView = true;
    }
    reframe = false;
    const pf::Vec3 t = target->position();
    // Somebody stepping between the camera and the scorer, or no picture that cuts nobody: the
    // orbit hurries on.
    const bool framed = gameObject->world && lens > 0.0f;
    Kept& k = kept();
    const Figure scorer = figureOf(*_man->objLastMan);
    if (framed) everybodyNowAndNext(*gameObject->world, *_man->objLastMan, k);
    const pf::Vec3 middle = t + pf::Vec3{0.0f, aimHeight, 0.0f};
    const bool hurry =
        framed && (!clearView || blocked(k, scorer, shotPosition(shot, t, currentAngle), middle + aimOffset, shotLens));
    currentAngle += speed * (hurry ? kHurry : 1.0f) * pf::deltaTime();
    const pf::Vec3 eye = shotPosition(shot, t, currentAngle);
    transform().setPosition(eye);
    // Somebody walking into the picture's edge: the lens widens or closes, or the aim shifts a
    // little, until he is in whole or out; with nobody there it eases back to the shot's own.
    if (framed) {
        const float eased = shotLens + std::clamp(shot.fieldOfView - shotLens, -kEaseBack, kEaseBack);
        shotLens = clearestLens(k, scorer, eye, aimHeight, eased, lens * kWidestLens, lens * kLongestLens, &clearView,
                                &aimOffset);
    }
    transform().lookAt(middle + aimOffset);
    if (cam) cam->fieldOfView = shotLens;
}
