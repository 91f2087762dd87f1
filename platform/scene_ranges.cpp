// The ranges of the engine components' physical values. A value outside them loads, but the
// physics or the navigation cannot use it: a ball of radius 1e-30 or restitution 1e38 turns its
// position to NaN within a second, an agent of radius 1e6 never fits on the pitch, a collider of
// size 0 lets everything through. Each range is one row of the table below.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene_json.h"

namespace pf::scene_detail {
namespace {

struct Range {
    const char* field;
    float lo, hi;
    const char* unit;  // how the message names the range
};

constexpr Range kBodyRanges[] = {
    {"mass", 0.01f, 1000.0f, "kg"},        {"radius", 0.01f, 2.0f, "m"},
    {"linearDamping", 0.0f, 1.0f, ""},     {"angularDamping", 0.0f, 1.0f, ""},
    {"restitution", 0.0f, 1.0f, ""},       {"friction", 0.0f, 10.0f, ""},
    {"rollingFriction", 0.0f, 1.0f, ""},
};
constexpr Range kColliderRanges[] = {
    {"size", 0.001f, 100.0f, "m on each axis"}, {"center", -1000.0f, 1000.0f, "m on each axis"},
    {"restitution", 0.0f, 1.0f, ""},            {"friction", 0.0f, 10.0f, ""},
};
constexpr Range kAgentRanges[] = {
    {"radius", 0.01f, 2.0f, "m"},          {"height", 0.1f, 5.0f, "m"},
    {"speed", 0.0f, 100.0f, "m/s"},        {"acceleration", 0.0f, 1000.0f, "m/s²"},
    {"angularSpeed", 0.0f, 100000.0f, "degrees/s"}, {"stoppingDistance", 0.0f, 100.0f, "m"},
};

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

std::string vector(Vec3 v) {
    std::string out(1, '[');
    out.append(number(v.x)).append(1, ',').append(number(v.y)).append(1, ',').append(number(v.z)).append(1, ']');
    return out;
}

bool within(float v, const Range& r) { return v >= r.lo && v <= r.hi; }  // false for NaN

std::string rangeText(const Range& r) {
    std::string out = "must be " + number(r.lo) + " to " + number(r.hi);
    if (*r.unit) out.append(1, ' ').append(r.unit);
    return out;
}

template <size_t N> const Range& row(const Range (&table)[N], const char* field) {
    for (const Range& r : table)
        if (std::string(r.field) == field) return r;
    return table[0];
}

void one(Faults& f, const std::string& path, const Range& r, float v) {
    if (!within(v, r)) f.add(path + "." + r.field, number(v), rangeText(r));
}

void each(Faults& f, const std::string& path, const Range& r, Vec3 v) {
    if (!within(v.x, r) || !within(v.y, r) || !within(v.z, r)) f.add(path + "." + r.field, vector(v), rangeText(r));
}

}  // namespace

void checkEngineValues(const Component& c, const std::string& path, Faults& f) {
    if (auto* b = dynamic_cast<const Rigidbody*>(&c)) {
        const float values[] = {b->mass, b->radius, b->linearDamping, b->angularDamping,
                                b->restitution, b->friction, b->rollingFriction};
        for (size_t i = 0; i < std::size(kBodyRanges); ++i) one(f, path, kBodyRanges[i], values[i]);
    } else if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        each(f, path, row(kColliderRanges, "size"), box->size);
        each(f, path, row(kColliderRanges, "center"), box->center);
        one(f, path, row(kColliderRanges, "restitution"), box->restitution);
        one(f, path, row(kColliderRanges, "friction"), box->friction);
    } else if (auto* a = dynamic_cast<const NavAgent*>(&c)) {
        const float values[] = {a->radius, a->height, a->speed, a->acceleration, a->angularSpeed, a->stoppingDistance};
        for (size_t i = 0; i < std::size(kAgentRanges); ++i) one(f, path, kAgentRanges[i], values[i]);
    } else if (auto* m = dynamic_cast<const MeshRenderer*>(&c)) {
        bool known = false;
        std::string names;
        for (const char* n : kMeshNames) {
            known = known || m->mesh == n;
            names += (names.empty() ? "" : ", ") + std::string(n);
        }
        if (!known) f.add(path + ".mesh", "\"" + m->mesh + "\"", "no such mesh (there are " + names + ")");
    }
}

}  // namespace pf::scene_detail
