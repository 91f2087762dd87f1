/*
 * Draws a small score panel at the top left: a row for each team with its shirt stripe, name and
 * goals, then the clock. The drawing and the rectangle reported to callers start from the same
 * placement, so they stay in step when the constants change.
 */
#include "client/score_bug.h"

#include "client/ui_renderer.h"

namespace client {
namespace {

// Design points, anchored top left: clear of the break panels, which start 240 points in.
constexpr glm::vec2 kBugPos{12.0f, 10.0f};
// The height holds 4 points above the rows, three rows of 30 and 2 below: 4 + 90 + 2 = 96. Change
// it together with kRow.
constexpr glm::vec2 kBugSize{220.0f, 96.0f};
constexpr float kRow = 30.0f;       // one team's row, then the clock's
constexpr float kPad = 10.0f;
constexpr float kScoreW = 34.0f;    // the goals column at the right
constexpr float kKitX = 3.0f, kKitW = 4.0f;  // the team's shirt colour, a stripe before its name
constexpr float kNamePx = 20.0f, kScorePx = 24.0f, kClockPx = 18.0f;
const glm::vec4 kBox{0.06f, 0.08f, 0.16f, 1.0f};
const glm::vec4 kScoreBox{0.9f, 0.9f, 0.92f, 1.0f};
const glm::vec4 kInk{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kScoreInk{0.06f, 0.08f, 0.16f, 1.0f};
const glm::vec4 kClockInk{0.75f, 0.85f, 1.0f, 1.0f};
constexpr int kAlignLeft = -1, kAlignCentre = 0;
constexpr Anchor kTopLeft{-1, -1};

}  // namespace

// Converted to window units, unlike the rectangle drawScoreBug draws with.
PlacedRect scoreBugRect(const Canvas& canvas) {
    PlacedRect r = placeRect(kBugPos, kBugSize, kTopLeft, canvas);
    return {canvas.toWindow(r.pos), canvas.toWindow(r.size)};
}

void drawScoreBug(UiRenderer& ui, const Canvas& canvas, const ScoreBug& bug) {
    const PlacedRect r = placeRect(kBugPos, kBugSize, kTopLeft, canvas);
    ui.rect(r.pos, r.size, kBox, kBox, 6.0f);
    const float scoreX = r.pos.x + r.size.x - kPad - kScoreW;
    // Both arrays must keep the same order, since one row index pairs a team with its goals.
    const TeamView* teams[] = {&bug.left, &bug.right};
    const std::string* goals[] = {&bug.leftGoals, &bug.rightGoals};
    for (int row = 0; row < 2; ++row) {
        const float y = r.pos.y + 4.0f + kRow * float(row);
        const glm::vec4 kit(teams[row]->shirt.x, teams[row]->shirt.y, teams[row]->shirt.z, 1.0f);
        ui.rect({r.pos.x + kKitX, y + 6.0f}, {kKitW, kRow - 12.0f}, kit, kit, 1.0f);
        // Stops kPad short of the goals column: at design size 176 - 20 = 156 wide.
        ui.text(teams[row]->name, {r.pos.x + kPad, y}, {scoreX - r.pos.x - 2.0f * kPad, kRow}, kNamePx, kInk, kAlignLeft);
        ui.rect({scoreX, y + 2.0f}, {kScoreW, kRow - 4.0f}, kScoreBox, kScoreBox, 3.0f);
        ui.text(*goals[row], {scoreX, y}, {kScoreW, kRow}, kScorePx, kScoreInk, kAlignCentre);
    }
    ui.text(bug.clock, {r.pos.x + kPad, r.pos.y + 4.0f + 2.0f * kRow}, {r.size.x - 2.0f * kPad, kRow}, kClockPx, kClockInk,
            kAlignLeft);
}

}  // namespace client
