#include "cameras/shot_picture.h"

#include "platform/render.h"
#include "platform/world.h"

namespace shot {
namespace {
constexpr pf::Vec3 kFigureSize{0.3f, 0.6f, 0.3f};  // a footballer's box when his mesh gives none
}  // namespace

Box View::seen(pf::Vec3 feet, pf::Vec3 size) const {
    Box b;
    const float half = size.x * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const pf::Vec3 p = feet + pf::Vec3(i & 1 ? half : -half, i & 2 ? size.y : 0.0f, i & 4 ? half : -half);
        const pf::Vec3 v = p - eye;
        const float z = glm::dot(v, forward);
        if (z < 0.05f) {
            b.behind = true;
            continue;
        }
        const glm::vec2 offset{glm::dot(v, right) / z, glm::dot(v, up) / z};
        b.lo = glm::min(b.lo, offset);
        b.hi = glm::max(b.hi, offset);
    }
    b.depth = glm::dot(feet + pf::Vec3(0.0f, size.y * 0.5f, 0.0f) - eye, forward);
    return b;
}

View viewAt(pf::Vec3 eye, pf::Vec3 aim) {
    View v;
    v.eye = eye;
    v.forward = glm::normalize(aim - eye);
    v.right = glm::normalize(glm::cross(pf::kWorldUp, v.forward));
    v.up = glm::cross(v.forward, v.right);
    return v;
}

glm::vec2 lensScale(float fieldOfView, float aspect) {
    const float tanHalf = std::tan(fieldOfView * 0.5f * pf::kDegToRad);
    return {1.0f / (tanHalf * aspect), 1.0f / tanHalf};
}

Box inPicture(const Box& seen, glm::vec2 scale) {
    if (seen.lo.x > seen.hi.x) return seen;  // nothing of him in front of the eye
    Box b = seen;
    b.lo = seen.lo * scale;
    b.hi = seen.hi * scale;
    return b;
}

bool inside(const Box& b) { return !b.behind && b.lo.x >= -1 && b.hi.x <= 1 && b.lo.y >= -1 && b.hi.y <= 1; }

bool outside(const Box& b) {
    // Part of him behind the camera: out when the part in front shows nowhere.
    if (b.lo.x > b.hi.x) return true;
    return b.hi.x < -1 || b.lo.x > 1 || b.hi.y < -1 || b.lo.y > 1;
}

float covered(const Box& a, const Box& b) {
    const glm::vec2 lo = glm::max(a.lo, b.lo), hi = glm::min(a.hi, b.hi);
    if (hi.x <= lo.x || hi.y <= lo.y) return 0.0f;
    const float area = (a.hi.x - a.lo.x) * (a.hi.y - a.lo.y);
    return area > 0.0f ? (hi.x - lo.x) * (hi.y - lo.y) / area : 0.0f;
}

Figure figureOf(const pf::GameObject& o) {
    const pf::MeshRenderer* mesh = o.get<pf::MeshRenderer>();
    return {o.transform.position(), mesh && mesh->size.y > 0.0f ? mesh->size : kFigureSize};
}

std::vector<const pf::GameObject*> everybodyBut(const pf::World& world, const pf::GameObject* but) {
    std::vector<const pf::GameObject*> out;
    for (const char* tag : {"Player", "Goalkeeper"})
        for (const pf::GameObject* o : world.findAllWithTag(tag))
            if (o != but) out.push_back(o);
    return out;
}

}  // namespace shot
