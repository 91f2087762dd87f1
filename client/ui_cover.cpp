#include "client/ui_cover.h"

#include <algorithm>
#include <cmath>

namespace client {
namespace {

// Room kept around the shape's edges for the shader's rounding: a whole pixel.
constexpr float kMargin = 1.0f;
// Pixels a piece must save to be worth its two triangles.
constexpr float kPixelsPerPiece = 192.0f;
// The shader colours a pixel while its distance d to the outline is under half a pixel, and a
// ring only while d is above -(ring + half a pixel).
constexpr float kEdgeReach = 0.5f;

// Half the width of the rounded rectangle of half size `half` and corner `radius` at height y
// from its middle; negative where the rectangle does not reach.
float halfWidthAt(glm::vec2 half, float radius, float y) {
    y = std::abs(y);
    if (y > half.y) return -1.0f;
    const float straight = half.y - radius;
    if (y <= straight) return half.x;
    const float dy = y - straight;
    return half.x - radius + std::sqrt(std::max(0.0f, radius * radius - dy * dy));
}

}  // namespace

std::vector<UiPiece> shapeCover(glm::vec2 lo, glm::vec2 hi, float radius, float ring) {
    const glm::vec2 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    std::vector<UiPiece> whole{{lo, hi}};
    if (!(half.x > 0.0f && half.y > 0.0f)) return whole;
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    // What the shader can colour: the shape grown by half a pixel; what a ring leaves clear:
    // the shape shrunk by the ring and half a pixel (its corners shrink with it).
    const glm::vec2 outer = half + kEdgeReach;
    const float outerRadius = radius + kEdgeReach;
    const float inset = ring + kEdgeReach;
    const glm::vec2 inner = half - inset;
    const float innerRadius = std::max(0.0f, radius - inset);
    const bool hollow = ring > 0.0f && inner.x > kMargin && inner.y > kMargin;

    std::vector<UiPiece> pieces;
    float area = 0.0f;
    auto add = [&](float x0, float x1, float y0, float y1) {
        if (x1 <= x0) return;
        // A band whose columns match the band above joins it.
        for (UiPiece& p : pieces)
            if (p.hi.y == y0 && p.lo.x == x0 && p.hi.x == x1) {
                p.hi.y = y1;
                area += (x1 - x0) * (y1 - y0);
                return;
            }
        pieces.push_back({{x0, y0}, {x1, y1}});
        area += (x1 - x0) * (y1 - y0);
    };
    // Band edges on whole rows, so a pixel's centre never sits on one.
    float y0 = lo.y;
    while (y0 < hi.y) {
        const float y1 = std::min(hi.y, std::floor(y0) + kCoverBandRows);
        const float nearY = (y0 - mid.y) * (y1 - mid.y) <= 0.0f ? 0.0f : std::min(std::abs(y0 - mid.y), std::abs(y1 - mid.y));
        const float farY = std::max(std::abs(y0 - mid.y), std::abs(y1 - mid.y));
        const float reach = halfWidthAt(outer, outerRadius, nearY) + kMargin;
        // Edges inside the quad fall on whole pixels, outwards from the shape's colours: the
        // rasterizer snaps corners to a grid, and a corner it moves would shift the shading of
        // the pixels beside it.
        const float x0 = reach >= half.x ? lo.x : std::max(lo.x, std::floor(mid.x - reach));
        const float x1 = reach >= half.x ? hi.x : std::min(hi.x, std::ceil(mid.x + reach));
        const float gap = hollow ? halfWidthAt(inner, innerRadius, farY) - kMargin : -1.0f;
        if (reach > 0.0f) {
            if (gap > 0.0f && std::ceil(mid.x - gap) < std::floor(mid.x + gap)) {
                add(x0, std::ceil(mid.x - gap), y0, y1);
                add(std::floor(mid.x + gap), x1, y0, y1);
            } else {
                add(x0, x1, y0, y1);
            }
        }
        y0 = y1;
    }
    const float quadArea = (hi.x - lo.x) * (hi.y - lo.y);
    if (pieces.empty() || quadArea - area < kPixelsPerPiece * float(pieces.size() - 1)) return whole;
    return pieces;
}

}  // namespace client
