// The celebration camera: circles the scorer, choosing where to start so that nobody blocks him.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cameras/cameras.h"
#include "match/manager.h"
#include "platform/nav.h"
#include "platform/world.h"
#include "players/celebration.h"

namespace {
// The camera stays over the pitch and its surrounds: inside the advertising boards along the
// touch lines and in front of the goal nets at the ends.
constexpr float kInsideBoardsX = 12.0f;
constexpr float kInsideGoalsZ = 14.6f;
constexpr float kFigureMiddle = 0.3f;  // a footballer's middle above his feet
constexpr float kFigureReach = 0.3f;   // half a footballer's width, arms out
// A figure this close to the line of sight hides the footballer the camera looks at.
constexpr float kBlocksSight = 0.45f;
constexpr float kBlockWeight = 4.0f;
constexpr float kOutsideCost = 100.0f;
constexpr float kInsideCameraCost = 50.0f;
// Half the picture's width seen from the camera, as wide as the widest phone shows it.
constexpr float kHalfWideRadians = 0.8f;
constexpr float kAngleStep = 10.0f;  // degrees between the starting angles tried
constexpr int kSweepSamples = 4;     // views checked along the coming sweep of the orbit
constexpr float kAdvanceCost = 1e-3f;  // per degree: of equally clear angles, the nearest

// How much the other figures spoil the view from `cam` of the point `aim`: each one in the
// picture in front of it by its apparent size, much more when he stands in the line of sight.
float viewCost(pf::Vec3 cam, pf::Vec3 aim, const std::vector<pf::Vec3>& others) {
    float cost = 0.0f;
    if (std::fabs(cam.x) > kInsideBoardsX || std::fabs(cam.z) > kInsideGoalsZ) cost += kOutsideCost;
    const pf::Vec3 sight = aim - cam;
    const float range = glm::length(sight);
    if (range < 1e-4f) return cost;
    const pf::Vec3 forward = sight / range;
    for (const pf::Vec3& p : others) {
        const pf::Vec3 v = p - cam;
        const float depth = glm::dot(v, forward);
        if (depth <= kFigureReach) {
            if (glm::length(v) < 2.0f * kFigureReach) cost += kInsideCameraCost;
            continue;
        }
        if (depth > range - kFigureReach) continue;  // behind him: in the picture, not in the way
        const float across = glm::length(v - forward * depth);
        if (across > depth * std::tan(kHalfWideRadians) + kFigureReach) continue;
        cost += (2.0f * kFigureMiddle / depth) * (across < kBlocksSight ? kBlockWeight : 1.0f);
    }
    return cost;
}

struct Mover {
    pf::Vec3 at, velocity;
};
Mover moverOf(const pf::GameObject& o) {
    const pf::NavAgent* agent = o.get<pf::NavAgent>();
    return {o.transform.position(), agent && agent->enabled ? agent->velocity() : pf::Vec3{0.0f}};
}
// Where a footballer will be `t` seconds on: running on as he runs now, except that one running
// to the scorer stops beside him.
pf::Vec3 ahead(const Mover& m, pf::Vec3 scorerThen, float t) {
    const pf::Vec3 run = m.velocity * t;
    pf::Vec3 toScorer = scorerThen - m.at;
    toScorer.y = 0.0f;
    const float gap = glm::length(toScorer);
    const pf::Vec3 place = huddlePlace(scorerThen, m.at);
    if (glm::dot(run, toScorer) > 0.0f && glm::length(run) >= gap - glm::length(place - scorerThen)) return place;
    return m.at + run;
}
}  // namespace

float clearestOrbitAngle(const pf::World& world, const pf::GameObject& target, float distance, float disHight,
                         float aimHeight, float from, float speed) {
    std::vector<Mover> others;
    for (const char* tag : {"Player", "Goalkeeper"})
        for (const pf::GameObject* o : world.findAllWithTag(tag))
            if (o != &target) others.push_back(moverOf(*o));
    const Mover scorer = moverOf(target);
    // The views along the coming sweep: where the scorer and everybody else will be then.
    struct Moment {
        pf::Vec3 scorer;
        std::vector<pf::Vec3> middles;
    };
    std::vector<Moment> moments(kSweepSamples);
    for (int i = 0; i < kSweepSamples; ++i) {
        const float t = kCelebrationSeconds * float(i) / float(kSweepSamples - 1);
        moments[size_t(i)].scorer = scorer.at + scorer.velocity * t;
        for (const Mover& m : others)
            moments[size_t(i)].middles.push_back(ahead(m, moments[size_t(i)].scorer, t) + pf::Vec3{0.0f, kFigureMiddle, 0.0f});
    }
    float best = from, bestCost = std::numeric_limits<float>::max();
    for (float advance = 0.0f; advance < 360.0f; advance += kAngleStep) {
        float cost = advance * kAdvanceCost;
        for (int i = 0; i < kSweepSamples; ++i) {
            const Moment& at = moments[size_t(i)];
            const float angle = from + advance + speed * kCelebrationSeconds * float(i) / float(kSweepSamples - 1);
            cost += viewCost(orbitPosition(at.scorer, distance, disHight, angle),
                             at.scorer + pf::Vec3{0.0f, aimHeight, 0.0f}, at.middles);
        }
        if (cost < bestCost) bestCost = cost, best = from + advance;
    }
    return best;
}

void happyCam::onEnable() { reframe = true; }

// Circles whoever carried the ball last; a new carrier re-centres the orbit at the same angle.
void happyCam::update() {
    if (!_man || !_man->objLastMan) return;
    target = &_man->objLastMan->transform;
    if (reframe && gameObject->world) {
        currentAngle =
            clearestOrbitAngle(*gameObject->world, *_man->objLastMan, distance, dis_hight, aimHeight, currentAngle, speed);
    }
    reframe = false;
    orbitStep(transform(), *target, distance, dis_hight, speed, currentAngle, pf::deltaTime(), aimHeight);
}
