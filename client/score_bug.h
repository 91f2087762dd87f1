#pragma once
// The score bug: a small opaque box in the top left corner with both teams (a stripe of each
// one's shirt colour before its name), the score and the match clock, drawn from kick-off to the
// end over everything but the touch controls, so the score shows through goals, celebrations,
// replays and the break panels. It draws the view's words: nothing is looked up by name.
#include "client/canvas.h"
#include "runner/match_view.h"

namespace client {

class UiRenderer;

// The bug's window-pixel rectangle on `canvas` (no panel is laid out over it).
PlacedRect scoreBugRect(const Canvas& canvas);
void drawScoreBug(UiRenderer& ui, const Canvas& canvas, const ScoreBug& bug);

}  // namespace client
