// The replay camera: the orbit round the replayed ball through a long lens, the lens set each
// frame so that nobody in the foreground is cut by the picture's edge.
#include <cmath>

#include "cameras/cameras.h"
#include "cameras/shot_picture.h"
#include "platform/render.h"
#include "platform/world.h"

using namespace shot;

namespace {
constexpr float kUsualFieldOfView = 50.0f;  // a camera's when the scene gives none
constexpr pf::Vec3 kBallSize{0.12f, 0.12f, 0.12f};
// Up to this far behind the ball is the foreground: a footballer cut there fills the picture.
constexpr float kForegroundBehind = 1.0f;
constexpr float kBallLostCost = 1000.0f;  // the ball not whole in the picture
constexpr float kCutCost = 100.0f;        // somebody in the foreground or at the bottom cut
// Through the replay the lens may close or widen to this share of its own.
constexpr float kLongestLens = 0.5f, kWidestLens = 2.0f;
constexpr float kHurry = 3.0f;  // the orbit's speed, times its own, while no lens cuts nobody
}  // namespace

float clearReplayLens(const pf::World& world, pf::Vec3 ball, pf::Vec3 eye, float current, float widest, float longest,
                      bool* clear) {
    const View view = viewAt(eye, ball);
    const Box seenBall = view.seen(ball, kBallSize);
    const std::vector<const pf::GameObject*> everybody = everybodyBut(world, nullptr);
    std::vector<Box> others;
    others.reserve(everybody.size());
    for (const pf::GameObject* o : everybody) {
        const Figure f = figureOf(*o);
        others.push_back(view.seen(f.feet, f.size));
    }
    keepThoseInView(others, widest);
    auto cost = [&](float fieldOfView, float enough) {
        float c = 0.0f;
        for (float aspect : kAspects) {
            const glm::vec2 scale = lensScale(fieldOfView, aspect);
            if (!inside(inPicture(seenBall, scale))) c += kBallLostCost;
            if (c >= enough) return c;
            for (const Box& seen : others) {
                const Box b = inPicture(seen, scale);
                if (outside(b) || inside(b)) continue;
                if (b.lo.y < -1.0f || b.depth < seenBall.depth + kForegroundBehind) c += kCutCost;
                if (c >= enough) return c;
            }
        }
        return c;
    };
    return nearestClearLens(current, widest, longest, cost, clear);
}

void replayCam::onEnable() {
    shotLens = 0.0f;
    clearView = true;
}

void replayCam::lateUpdate() {
    if (!target) return;
    pf::Camera* cam = gameObject->get<pf::Camera>();
    if (cam && sceneFieldOfView <= 0.0f) sceneFieldOfView = cam->fieldOfView;
    const float own = sceneFieldOfView > 0.0f ? sceneFieldOfView : kUsualFieldOfView;
    const float shot = lens > 0.0f && own > lens ? lens : own;
    // The same framing of the ball through the longer lens, from farther back.
    const float stretch = std::tan(own * 0.5f * pf::kDegToRad) / std::tan(shot * 0.5f * pf::kDegToRad);
    if (shotLens <= 0.0f) shotLens = shot;
    currentAngle += speed * (clearView ? 1.0f : kHurry) * float(pf::deltaTime());
    const pf::Vec3 t = target->position();
    const pf::Vec3 eye = t + (orbitPosition(t, distance, dis_hight, currentAngle) - t) * stretch;
    transform().setPosition(eye);
    transform().lookAt(t);
    if (gameObject->world && lens > 0.0f)
        shotLens = clearReplayLens(*gameObject->world, t, eye, shotLens, shot * kWidestLens, shot * kLongestLens, &clearView);
    if (cam) cam->fieldOfView = shotLens;
}
