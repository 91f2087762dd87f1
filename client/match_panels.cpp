/*
 * Paints the match's overlays afresh on each call and keeps nothing between calls.
 * drawMatchOverlays decides what the view shows, turns bands and frames into canvas rectangles,
 * and passes them to drawCaption and drawPitchPicture, which know only the rectangle they are
 * given. The pitch picture is built from the back forwards: grass, heat, lines, then shots.
 */
#include "client/match_panels.h"

#include <algorithm>

#include "client/ui_scene.h"
#include "platform/world.h"

namespace client {
namespace {
constexpr float kCaptionPx = 30.0f;
constexpr float kCaptionPad = 18.0f;
// The notice band: across the top of the design, under its edge.
constexpr glm::vec2 kNoticePos{0.0f, 96.0f}, kNoticeSize{kCanvasW, 48.0f};
// The two groups' shirt colours: left red, right blue.
const glm::vec4 kGroupColour[2] = {{0.9f, 0.2f, 0.2f, 1.0f}, {0.25f, 0.5f, 1.0f, 1.0f}};
}  // namespace

void drawCaption(UiRenderer& ui, const std::string& words, const PlacedRect& band) {
    if (words.empty()) return;
    // Text 200 wide needs 200 + 2 * 18 = 236; in a band 1000 wide it starts 382 from the band's
    // left edge. Longer words stop at the band's own width.
    const float w = std::min(band.size.x, ui.textWidth(words, kCaptionPx) + 2.0f * kCaptionPad);
    const glm::vec2 pos{band.pos.x + (band.size.x - w) * 0.5f, band.pos.y};
    ui.rect(pos, {w, band.size.y}, {0, 0, 0, 0.62f}, {0, 0, 0, 0.62f}, 10.0f);
    ui.text(words, pos, {w, band.size.y}, kCaptionPx, {1, 1, 1, 1}, 0);
}

void drawPitchPicture(UiRenderer& ui, const MatchPicture& picture, const PlacedRect& frame) {
    const BallHeat& heat = picture.heat;
    // An inset of 8 on every side: a frame of 400 x 300 leaves a pitch of 384 x 284.
    const glm::vec2 pos = frame.pos + glm::vec2(8.0f), size = frame.size - glm::vec2(16.0f);
    const glm::vec4 line{1, 1, 1, 0.7f};
    ui.rect(pos, size, {0.16f, 0.5f, 0.2f, 1}, {0.13f, 0.42f, 0.17f, 1}, 0.0f);
    // Heat: each cell's share of the hottest cell, from clear to a warm orange.
    const float hottest = std::max(1e-3f, *std::max_element(heat.seconds.begin(), heat.seconds.end()));
    const glm::vec2 cell = size / glm::vec2(BallHeat::kCols, BallHeat::kRows);
    for (int row = 0; row < BallHeat::kRows; ++row)
        for (int col = 0; col < BallHeat::kCols; ++col) {
            // The divisor is at least 0.001, so a match with no heat yet gives 0 here instead of
            // dividing by zero.
            const float k = heat.at(col, row) / hottest;
            if (k < 0.02f) continue;
            // Hotter cells lose green and gain opacity: k = 0.5 gives green 0.55 and alpha 0.45, k
            // = 1 gives 0.25 and 0.75.
            const glm::vec4 c{1.0f, 0.85f - 0.6f * k, 0.1f, 0.15f + 0.6f * k};
            ui.rect(pos + cell * glm::vec2(col, row), cell, c, c, 0.0f);
        }
    // Lines: the outline, halfway, the centre circle and both penalty areas.
    ui.rect(pos, size, line, line, 0.0f, 2.0f);
    ui.rect({pos.x + size.x * 0.5f - 1.0f, pos.y}, {2.0f, size.y}, line, line, 0.0f);
    ui.circle(pos + size * 0.5f, size.y * 0.16f, line, 2.0f);
    const glm::vec2 box{size.x * 0.14f, size.y * 0.5f};
    ui.rect({pos.x, pos.y + (size.y - box.y) * 0.5f}, box, line, line, 0.0f, 2.0f);
    ui.rect({pos.x + size.x - box.x, pos.y + (size.y - box.y) * 0.5f}, box, line, line, 0.0f, 2.0f);
    // Shots where they were struck: the pitch's z runs across the picture, x down it.
    for (const ShotSpot& s : picture.shots) {
        // Pitch coordinates run from minus to plus the half size and map to 0..1: z = 0 lands in
        // the middle, z = halfLength / 2 at three quarters of the width.
        const glm::vec2 at = pos + size * glm::vec2((s.z / heat.halfLength + 1.0f) * 0.5f, (s.x / heat.halfWidth + 1.0f) * 0.5f);
        // Any group other than 1 takes the first colour, so the index stays inside the array.
        const glm::vec4 c = kGroupColour[s.group == 1 ? 1 : 0];
        ui.circle(at, 7.0f, {0, 0, 0, 0.5f});
        ui.circle(at, 6.0f, c, s.goal ? 0.0f : 2.5f);
    }
}

void drawMatchOverlays(UiRenderer& ui, const MatchView& view, const Canvas& canvas) {
    if (!view.notice.empty()) {
        pf::UIAnchor top;
        pf::parseUIAnchor("top", &top);
        drawCaption(ui, view.notice, placeRect(kNoticePos, kNoticeSize, top, canvas));
    }
    // The notice is already drawn by now, so it shows even when there is no world.
    if (!view.world) return;
    if (view.numbers && !view.pictureFrames.empty()) {
        // Taken once and shared by all the frames drawn in this call.
        const MatchPicture picture = view.numbers->picture();
        for (const pf::GameObject* frame : view.pictureFrames)
            if (auto* r = frame->get<pf::UIRect>()) drawPitchPicture(ui, picture, placeUiRect(*frame, *r, canvas));
    }
    if (!view.captionsOn || view.caption.empty()) return;
    // A band switched off, itself or through a parent, hides the caption.
    if (const pf::GameObject* band = view.captionBand; band && band->activeInHierarchy())
        if (auto* r = band->get<pf::UIRect>()) drawCaption(ui, view.caption, placeUiRect(*band, *r, canvas));
}

}  // namespace client
