#include "client/edge_areas.h"

#include <algorithm>
#include <cmath>

namespace client {
namespace {

// A box is cut into pieces no longer than this along its longest side.
constexpr float kPieceLength = 2.0f;
// Pixels added round each box's rectangle: the filter reads the next pixel up and right, and a
// pixel just outside an edge is one of the two it blends.
constexpr float kMarginPx = 2.0f;
// How far in front of the camera plane (in clip space w) a box's edges are cut.
constexpr float kNearW = 1e-3f;

}  // namespace

void EdgeAreas::begin(const glm::mat4& viewProj, int width, int height) {
    viewProj_ = viewProj;
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    cols_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    marked_.assign(size_t(cols_) * size_t(rows_), 0);
    rects_.clear();
}

void EdgeAreas::markPiece(glm::vec3 lo, glm::vec3 hi) {
    glm::vec4 corner[8];
    for (int c = 0; c < 8; ++c)
        corner[c] = viewProj_ * glm::vec4((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z, 1.0f);
    auto side = [](const glm::vec4& v, int plane) {
        switch (plane) {
            case 0: return v.w + v.x;
            case 1: return v.w - v.x;
            case 2: return v.w + v.y;
            case 3: return v.w - v.y;
            default: return v.w - kNearW;
        }
    };
    // Which of the view's planes each corner is outside of. A box with every corner outside one
    // plane has nothing in view; one with every corner inside them all needs no cutting, and its
    // edges' ends are its corners.
    unsigned outsideAll = 0x1f, outsideAny = 0;
    for (const glm::vec4& v : corner) {
        unsigned out = 0;
        for (int plane = 0; plane < 5; ++plane) out |= unsigned(side(v, plane) < 0.0f) << plane;
        outsideAll &= out;
        outsideAny |= out;
    }
    if (outsideAll) return;
    glm::vec2 a(1e30f), b(-1e30f);
    auto take = [&](const glm::vec4& v) {
        const glm::vec2 ndc = glm::vec2(v) / std::max(v.w, kNearW);
        a = glm::min(a, ndc);
        b = glm::max(b, ndc);
    };
    if (!outsideAny) {
        for (const glm::vec4& v : corner) take(v);
    } else {
        // Each of the box's twelve edges cut to the view (the four sides and in front of the
        // camera), and what is left of them taken to the screen: the box's part in view lies within.
        for (int c = 0; c < 8; ++c)
            for (int bit : {1, 2, 4}) {
                if (c & bit) continue;
                const glm::vec4 p = corner[c], q = corner[c | bit];
                float t0 = 0.0f, t1 = 1.0f;
                for (int plane = 0; plane < 5 && t0 <= t1; ++plane) {
                    const float dp = side(p, plane), dq = side(q, plane);
                    if (dp < 0.0f && dq < 0.0f) t0 = 2.0f;
                    else if (dp < 0.0f) t0 = std::max(t0, dp / (dp - dq));
                    else if (dq < 0.0f) t1 = std::min(t1, dp / (dp - dq));
                }
                if (t0 > t1) continue;
                take(glm::mix(p, q, t0));
                take(glm::mix(p, q, t1));
            }
    }
    if (a.x > b.x) return;  // no edge in view
    // Pixels, with the margin, cut to the screen.
    const glm::vec2 size{float(width_), float(height_)};
    const glm::vec2 p0 = glm::max((a * 0.5f + 0.5f) * size - kMarginPx, glm::vec2(0.0f));
    const glm::vec2 p1 = glm::min((b * 0.5f + 0.5f) * size + kMarginPx, size);
    if (p0.x >= p1.x || p0.y >= p1.y) return;
    const int x0 = int(p0.x) / kTile, y0 = int(p0.y) / kTile;
    const int x1 = std::min(cols_ - 1, int(std::ceil(p1.x)) / kTile), y1 = std::min(rows_ - 1, int(std::ceil(p1.y)) / kTile);
    for (int y = y0; y <= y1; ++y) std::fill_n(marked_.begin() + y * cols_ + x0, x1 - x0 + 1, 1);
}

void EdgeAreas::addBox(glm::vec3 lo, glm::vec3 hi) {
    const glm::vec3 size = hi - lo;
    const int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
    const int pieces = std::max(1, int(std::ceil(size[axis] / kPieceLength)));
    for (int i = 0; i < pieces; ++i) {
        glm::vec3 a = lo, b = hi;
        a[axis] = lo[axis] + size[axis] * float(i) / float(pieces);
        b[axis] = lo[axis] + size[axis] * float(i + 1) / float(pieces);
        markPiece(a, b);
    }
}

void EdgeAreas::addShape(const glm::mat4& model) {
    // Half the box round the unit shape, as the world's axes see it.
    const glm::vec3 half = 0.5f * (glm::abs(glm::vec3(model[0])) + glm::abs(glm::vec3(model[1])) + glm::abs(glm::vec3(model[2])));
    const glm::vec3 centre(model[3]);
    addBox(centre - half, centre + half);
}

void EdgeAreas::runs(unsigned char value, std::vector<glm::vec4>& out) const {
    out.clear();
    // The rectangles reaching up to the row below, then to this row, from left to right: a run
    // spanning the same columns as one of them makes it taller instead of starting its own.
    std::vector<size_t> open, next;
    for (int y = 0; y < rows_; ++y) {
        next.clear();
        size_t o = 0;
        for (int x = 0; x < cols_;) {
            if (marked_[size_t(y * cols_ + x)] != value) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < cols_ && marked_[size_t(y * cols_ + x)] == value) ++x;
            const float x0 = float(start * kTile), x1 = float(std::min(x * kTile, width_));
            const float top = float(std::min((y + 1) * kTile, height_));
            while (o < open.size() && out[open[o]].x < x0) ++o;
            if (o < open.size() && out[open[o]].x == x0 && out[open[o]].z == x1) {
                out[open[o]].w = top;
                next.push_back(open[o]);
            } else {
                next.push_back(out.size());
                out.push_back({x0, float(y * kTile), x1, top});
            }
        }
        open.swap(next);
    }
}

const std::vector<glm::vec4>& EdgeAreas::rects() {
    runs(1, rects_);
    return rects_;
}

const std::vector<glm::vec4>& EdgeAreas::plainRects() {
    runs(0, plain_);
    return plain_;
}

float EdgeAreas::coverage() const {
    if (marked_.empty()) return 0.0f;
    return float(std::count(marked_.begin(), marked_.end(), 1)) / float(marked_.size());
}

}  // namespace client
