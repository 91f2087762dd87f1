// The browser's crowd: the Recast/Detour library that the page loads as WebAssembly of its
// own. The mesh and the crowd live on the JavaScript side (web/nav_library.js); this side
// makes a few calls per agent per frame.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/log.h"
#include "platform/nav_crowd.h"
#include "platform/nav_flat.h"

extern "C" {
int football_nav_build(const float* verts, int vertCount, const int* tris, int triCount, const float* settings);
void football_nav_clear();
int football_nav_nearest(const float* pos, const float* extents, float* out);
int football_nav_add(const float* pos, const float* params);
void football_nav_remove(int index);
void football_nav_set_params(int index, const float* params);
int football_nav_move(int index, const float* pos, const float* extents, float* out);
void football_nav_request(int index, unsigned ref, const float* pos);
int football_nav_flat(float* out, unsigned* ref, int maxCorners);
void football_nav_halt(int index);
void football_nav_update(float dt);
void football_nav_read(int index, float* out);
}

namespace pf {
namespace {

constexpr float kMaxCells = 4.0e6f;  // the cell size grows so a huge area stays within this
constexpr int kMaxFlatCorners = 16;   // a flat polygon of more corners is searched by the library
constexpr float kCheckExtent = 2.0f;   // the half size of the search box the flat polygon is checked with

// Agent parameters in the order web/nav_library.js reads them.
std::array<float, 8> packed(const CrowdAgentParams& p) {
    return {p.radius, p.height, p.acceleration, p.speed, p.queryRange, p.pathRange, p.separationWeight, float(p.flags)};
}

class WebCrowd final : public Crowd {
public:
    ~WebCrowd() override {
        if (built_) football_nav_clear();
    }

    bool build(const std::vector<NavRect>& rects, std::string* error) override {
        if (built_) football_nav_clear();
        built_ = false;
        flat_ = FlatPolygon{};
        // Two upward-facing triangles per walkable rectangle.
        std::vector<float> verts;
        std::vector<int> tris;
        float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
        for (const NavRect& r : rects) {
            const Vec3 c = r.centre;
            const float hx = std::abs(r.sizeX) * 0.5f, hz = std::abs(r.sizeZ) * 0.5f;
            if (hx <= 0.0f || hz <= 0.0f) continue;
            const int base = int(verts.size() / 3);
            const float x0 = c.x - hx, x1 = c.x + hx, z0 = c.z - hz, z1 = c.z + hz;
            verts.insert(verts.end(), {x0, c.y, z0, x0, c.y, z1, x1, c.y, z1, x1, c.y, z0});
            tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            minX = std::min(minX, x0); maxX = std::max(maxX, x1);
            minZ = std::min(minZ, z0); maxZ = std::max(maxZ, z1);
        }
        if (tris.empty()) {
            if (error) *error = "navigation mesh: no walkable surface has an area";
            return false;
        }
        NavMeshSettings st;
        const float area = (maxX - minX) * (maxZ - minZ);
        const float settings[7] = {std::max(st.cellSize, std::sqrt(area / kMaxCells)), st.cellHeight, st.agentRadius,
                                   st.agentHeight, st.agentClimb, float(kMaxCrowdAgents), kMaxCrowdAgentRadius};
        if (!football_nav_build(verts.data(), int(verts.size() / 3), tris.data(), int(tris.size() / 3), settings)) {
            if (error) *error = "navigation mesh: cannot be built from the walkable surfaces";
            return false;
        }
        built_ = true;
        flat_ = readFlatPolygon();
        if (flat_.known && !searchAgreesWithFlat()) {
            log::warning("navigation: the library's search disagrees with its flat polygon; every search asks it");
            flat_ = FlatPolygon{};
        }
        return true;
    }

    bool nearest(Vec3 point, const float* extents, Vec3* onMesh) const override {
        if (!built_) return false;
        if (flat_.answers(point, extents)) {
            *onMesh = {point.x, flat_.level, point.z};
            return true;
        }
        const float p[3] = {point.x, point.y, point.z};
        float out[3];
        if (!football_nav_nearest(p, extents, out)) return false;
        *onMesh = {out[0], out[1], out[2]};
        return true;
    }

    int add(Vec3 position, const CrowdAgentParams& params) override {
        const float p[3] = {position.x, position.y, position.z};
        const int idx = football_nav_add(p, packed(params).data());
        if (idx >= kMaxCrowdAgents) {
            football_nav_remove(idx);
            return -1;
        }
        return idx;
    }

    void remove(int index) override { football_nav_remove(index); }
    void setParams(int index, const CrowdAgentParams& params) override {
        football_nav_set_params(index, packed(params).data());
    }

    bool moveTo(int index, Vec3 destination, const float* extents, Vec3* target) override {
        if (flat_.answers(destination, extents)) {
            *target = {destination.x, flat_.level, destination.z};
            const float t[3] = {target->x, target->y, target->z};
            football_nav_request(index, flat_.ref, t);
            return true;
        }
        const float p[3] = {destination.x, destination.y, destination.z};
        float out[3];
        if (!football_nav_move(index, p, extents, out)) return false;
        *target = {out[0], out[1], out[2]};
        return true;
    }

    void halt(int index) override { football_nav_halt(index); }
    void update(float dt) override { football_nav_update(dt); }

    CrowdAgentState state(int index) const override {
        float s[7];  // position, velocity, neighbour count, as football_nav_read writes them
        football_nav_read(index, s);
        return {{s[0], s[1], s[2]}, {s[3], s[4], s[5]}, int(s[6])};
    }

private:
    // The library's mesh as one flat polygon, when it is one (searches inside it are answered
    // here); unknown otherwise.
    static FlatPolygon readFlatPolygon() {
        float out[1 + 2 * kMaxFlatCorners];
        unsigned ref = 0;
        const int corners = football_nav_flat(out, &ref, kMaxFlatCorners);
        if (corners < 3) return {};
        return flatPolygonFrom(std::vector<float>(out + 1, out + 1 + 2 * corners), out[0], ref);
    }

    // The library's own search gives the flat polygon's answer at the corners and the middle of
    // its inner box, bit for bit: a check that the polygon was read as the library holds it.
    bool searchAgreesWithFlat() const {
        const float extents[3] = {kCheckExtent, kCheckExtent, kCheckExtent};
        const float xs[3] = {flat_.boxMin[0], (flat_.boxMin[0] + flat_.boxMax[0]) * 0.5f, flat_.boxMax[0]};
        const float zs[3] = {flat_.boxMin[1], (flat_.boxMin[1] + flat_.boxMax[1]) * 0.5f, flat_.boxMax[1]};
        for (float x : xs)
            for (float z : zs) {
                const Vec3 point{x, flat_.level, z};
                if (!flat_.answers(point, extents)) return false;
                const float p[3] = {point.x, point.y, point.z};
                float found[3];
                if (!football_nav_nearest(p, extents, found) || std::memcmp(found, p, sizeof p) != 0) return false;
            }
        return true;
    }

    bool built_ = false;
    FlatPolygon flat_;
};

}  // namespace

std::unique_ptr<Crowd> makeCrowd() { return std::make_unique<WebCrowd>(); }

}  // namespace pf
