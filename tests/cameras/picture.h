#pragma once
// Where things of a headless match stand in the picture a window of a given shape would draw:
// the active scene camera's perspective (vertical field of view, the window's aspect), and the
// boxes of footballers and goals in window pixels. Used to check framing without a display.
#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render.h"
#include "platform/world.h"
#include "runner/match_view.h"
#include "support/headless_match.h"
#include "support/seeds.h"

namespace picture {

struct Shape {
    int w, h;
};
inline constexpr Shape kShapes[] = {{2340, 1080}, {1280, 720}};

// The camera the window draws from, as the match view picks it.
inline const pf::Camera* activeCamera(const pf::World& world) { return drawingCamera(indexWorld(world).cameras); }

struct Box {
    glm::vec2 lo{1e9f}, hi{-1e9f};  // window pixels, y down
    float depth = 0.0f;             // distance in front of the camera of the box's middle
    bool behind = false;            // a corner lies behind the camera
    float height() const { return hi.y - lo.y; }
    glm::vec2 centre() const { return (lo + hi) * 0.5f; }
};

class View {
public:
    View(const pf::Camera& cam, Shape s) : shape_(s), eye_(cam.gameObject->transform.position()) {
        const pf::Transform& t = cam.gameObject->transform;
        forward_ = t.forward();
        // The scene's axes are left-handed (+x right of +z with +y up): the camera's right,
        // up and backward make the rows of the view, as the window draws it.
        const pf::Vec3 r = t.right(), u = t.up();
        glm::mat4 look(1.0f);
        for (int i = 0; i < 3; ++i) look[i][0] = r[i], look[i][1] = u[i], look[i][2] = -forward_[i];
        look[3] = glm::vec4(-glm::dot(r, eye_), -glm::dot(u, eye_), glm::dot(forward_, eye_), 1.0f);
        const glm::mat4 proj = glm::perspective(glm::radians(cam.fieldOfView), float(s.w) / float(s.h), 0.05f, 250.0f);
        viewProj_ = proj * look;
    }
    Shape shape() const { return shape_; }

    // The box spanned by `corners`.
    Box boxOf(const std::vector<pf::Vec3>& corners) const {
        Box b;
        pf::Vec3 middle{0.0f};
        for (const pf::Vec3& p : corners) {
            middle += p / float(corners.size());
            const glm::vec4 clip = viewProj_ * glm::vec4(p, 1.0f);
            if (clip.w <= 1e-4f) {
                b.behind = true;
                continue;
            }
            const glm::vec2 px{(clip.x / clip.w * 0.5f + 0.5f) * float(shape_.w), (0.5f - clip.y / clip.w * 0.5f) * float(shape_.h)};
            b.lo = glm::min(b.lo, px);
            b.hi = glm::max(b.hi, px);
        }
        b.depth = glm::dot(middle - eye_, forward_);
        return b;
    }
    // A footballer from his feet to his head, as wide as his shoulders.
    Box figure(const FigureView& f) const {
        const float half = f.size.x * 0.5f, height = f.size.y > 0.0f ? f.size.y : f.height;
        std::vector<pf::Vec3> corners;
        for (int i = 0; i < 8; ++i)
            corners.push_back(f.position + pf::Vec3((i & 1 ? half : -half), (i & 2 ? height : 0.0f), (i & 4 ? half : -half)));
        return boxOf(corners);
    }
    bool whollyInside(const Box& b) const {
        return !b.behind && b.lo.x >= 0 && b.lo.y >= 0 && b.hi.x <= float(shape_.w) && b.hi.y <= float(shape_.h);
    }
    bool whollyOutside(const Box& b) const {
        // Part of him behind the camera: out when the part in front shows nowhere.
        if (b.lo.x > b.hi.x) return true;
        return b.hi.x < 0 || b.hi.y < 0 || b.lo.x > float(shape_.w) || b.lo.y > float(shape_.h);
    }

private:
    Shape shape_;
    pf::Vec3 eye_, forward_;
    glm::mat4 viewProj_;
};

// How much of `a` the box `b` covers, as a share of a's area.
inline float covered(const Box& a, const Box& b) {
    const glm::vec2 lo = glm::max(a.lo, b.lo), hi = glm::min(a.hi, b.hi);
    if (hi.x <= lo.x || hi.y <= lo.y) return 0.0f;
    const float area = (a.hi.x - a.lo.x) * (a.hi.y - a.lo.y);
    return area > 0.0f ? (hi.x - lo.x) * (hi.y - lo.y) / area : 0.0f;
}

inline std::string boxText(const Box& b) {
    std::ostringstream s;
    s << "box " << int(b.lo.x) << "," << int(b.lo.y) << " to " << int(b.hi.x) << "," << int(b.hi.y) << " at depth " << b.depth;
    return s.str();
}

// Plays the matches of `seeds` headless, one after another, calling `frame(runner, seed, seconds)`
// after every frame until it says the match has shown what it was played for (true) or the
// match ends; stops before the next seed once `enough()` holds.
template <class Seeds, class Frame, class Enough>
void playSeeds(const Seeds& seeds, Frame frame, Enough enough) {
    for (uint64_t seed : seeds) {
        if (enough()) return;
        support::LoadedMatch m(support::fullAutopilotMatch(seed));
        ASSERT_TRUE(m.loaded) << m.error;
        MatchRunner& r = m.runner;
        const double dt = 1.0 / r.options().fps;
        for (double t = 0; !r.finished() && t < 3600; t += dt) {
            r.frame(dt);
            if (frame(r, seed, t)) break;
        }
    }
}

}  // namespace picture
