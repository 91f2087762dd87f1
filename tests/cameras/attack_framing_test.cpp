// The ball camera in the mid and far zooms while a side attacks a goal, in seeded matches, as
// phones of each shape would draw it: the ball, the goal mouth it heads for and that goal's
// keeper stay clear of the corners the joystick and the buttons cover.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "cameras/camera_zoom.h"
#include "client/canvas.h"
#include "client/touch_controls.h"
#include "match/manager.h"
#include "picture.h"
#include "support/headless_match.h"

namespace {

constexpr uint64_t kSeeds[] = {2, 9, 14};
constexpr int kMid = 2, kFar = 3;
// An attack: one side has held the ball this long (the camera has caught up) with it this near
// the goal it attacks, along the pitch.
constexpr double kHeldFor = 1.5;
constexpr float kAttackReach = 10.0f;
constexpr double kEvery = 0.25;  // seconds between the moments looked at
constexpr double kMatchSeconds = 400.0;

struct Rect {
    glm::vec2 lo, hi;
};
bool overlaps(const picture::Box& b, const Rect& r) {
    return b.hi.x > r.lo.x && b.lo.x < r.hi.x && b.hi.y > r.lo.y && b.lo.y < r.hi.y;
}

// The window rectangles the thumbs cover at `shape`: round the joystick at rest, and round the
// four buttons, as the match screen lays them out.
std::vector<Rect> controlCorners(picture::Shape shape) {
    const client::Canvas canvas = client::fitCanvas(shape.w, shape.h);
    client::TouchControls controls;
    controls.layout(canvas);
    const glm::vec2 c = controls.stickCentre();
    const float r = controls.stickRadius();
    Rect stick{canvas.toWindow(c - r), canvas.toWindow(c + r)};
    Rect buttons{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const client::PadButton& b : controls.buttons()) {
        buttons.lo = glm::min(buttons.lo, canvas.toWindow(b.centre - b.radius));
        buttons.hi = glm::max(buttons.hi, canvas.toWindow(b.centre + b.radius));
    }
    return {stick, buttons};
}

// The goal's mouth on its line: posts and crossbar, from the goal's frame in the scene.
std::vector<pf::Vec3> goalMouth(const pf::World& world, const pf::Transform& gate) {
    const pf::GameObject* best = nullptr;
    for (auto& o : world.objects) {
        const pf::MeshRenderer* m = o->get<pf::MeshRenderer>();
        if (!m || m->mesh != "goal") continue;
        if (!best || std::fabs(o->transform.position().z - gate.position().z) <
                         std::fabs(best->transform.position().z - gate.position().z))
            best = o.get();
    }
    if (!best) return {};
    const pf::Vec3 at = best->transform.position(), size = best->get<pf::MeshRenderer>()->size;
    const float line = at.z - (at.z > 0.0f ? 1.0f : -1.0f) * size.z * 0.5f;
    std::vector<pf::Vec3> mouth;
    for (float x : {-size.x * 0.5f, size.x * 0.5f})
        for (float y : {0.0f, size.y}) mouth.push_back({at.x + x, y, line});
    return mouth;
}

std::string describe(const picture::Box& b) {
    std::ostringstream s;
    s << int(b.lo.x) << "," << int(b.lo.y) << " to " << int(b.hi.x) << "," << int(b.hi.y);
    return s.str();
}

TEST(AttackFraming, TheBallTheGoalAndItsKeeperStayClearOfTheControls) {
    size_t moments = 0, faults = 0;
    for (int zoom : {kMid, kFar})
        for (uint64_t seed : kSeeds) {
            support::LoadedMatch m(support::fullAutopilotMatch(seed));
            ASSERT_TRUE(m.loaded) << m.error;
            MatchRunner& r = m.runner;
            const double dt = 1.0 / r.options().fps;
            bool zoomed = false;
            CameraZoom* zoomButtons = nullptr;
            for (auto& o : r.world()->objects)
                if (auto* z = o->get<CameraZoom>()) zoomButtons = z;
            ASSERT_NE(zoomButtons, nullptr) << "the scene has no zoom buttons";
            int holder = -1;
            double heldSince = 0, nextLook = 0;
            for (double t = 0; !r.finished() && t < kMatchSeconds; t += dt) {
                r.frame(dt);
                // The zoom as its button sets it, once the scene has started.
                if (!zoomed) zoomButtons->btn_set_camZoom(zoom), zoomed = true;
                const Manager& man = *r.manager();
                const int side = man.waiting || man.stayCamWhenOut || man.isGool ? -1 : man.ball_haved_side_now;
                if (side != holder) holder = side, heldSince = t;
                if (!zoomed || t < nextLook || t - heldSince < kHeldFor) continue;
                const pf::Transform* gate = side == possession::UserSide       ? man.GateToShootPlayer
                                            : side == possession::ComputerSide ? man.GateToShootAI
                                                                                : nullptr;
                const MatchView& view = r.view();
                if (!gate || !view.ball || std::fabs(gate->position().z - view.ball->z) > kAttackReach) continue;
                const pf::Camera* cam = picture::activeCamera(*r.world());
                if (!cam || cam->gameObject->name != "BallCamera") continue;
                nextLook = t + kEvery;
                const FigureView* keeper = nullptr;
                for (const FigureView& f : view.figures)
                    if (f.keeper && (!keeper || std::fabs(f.position.z - gate->position().z) <
                                                    std::fabs(keeper->position.z - gate->position().z)))
                        keeper = &f;
                ASSERT_NE(keeper, nullptr);
                const std::vector<pf::Vec3> mouth = goalMouth(*r.world(), *gate);
                ASSERT_FALSE(mouth.empty()) << "the scene has no goal frame";
                for (picture::Shape shape : picture::kShapes) {
                    ++moments;
                    const picture::View pic(*cam, shape);
                    const picture::Box things[] = {pic.boxOf({*view.ball}), pic.boxOf(mouth), pic.figure(*keeper)};
                    const char* names[] = {"the ball", "the goal mouth", "the keeper"};
                    bool clear = true;
                    for (int i = 0; i < 3; ++i)
                        for (const Rect& corner : controlCorners(shape))
                            if (overlaps(things[i], corner)) {
                                clear = false;
                                std::printf("zoom %d, seed %d, %.2f s, %dx%d: %s at %s under the controls\n", zoom,
                                            int(seed), t, shape.w, shape.h, names[i], describe(things[i]).c_str());
                            }
                    if (!pic.whollyInside(things[0])) {
                        clear = false;
                        std::printf("zoom %d, seed %d, %.2f s, %dx%d: the ball out of the picture\n", zoom, int(seed), t,
                                    shape.w, shape.h);
                    }
                    faults += clear ? 0 : 1;
                }
            }
        }
    ASSERT_GE(moments, 100u) << "too few attacks in the seeds to judge the framing";
    EXPECT_EQ(faults, 0u) << faults << " of " << moments << " pictures of attacks have play under the controls";
}

}  // namespace
