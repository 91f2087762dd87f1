#pragma once
// What the window draws over the scene's own panels from the runner's view: the caption of
// the line being spoken, in the scene's caption band, and the pitch picture of the match in
// numbers (the ball's heat and every shot) in the half-time and full-time panels' frame.
#include <string>

#include "client/canvas.h"
#include "client/ui_renderer.h"
#include "runner/match_numbers.h"
#include "runner/match_view.h"

namespace client {

// A dark band behind the words, sized to them, centred in `band`.
void drawCaption(UiRenderer& ui, const std::string& words, const PlacedRect& band);

// The pitch seen from above, its length across: the heat of the ball as warm cells, each shot
// as a dot in its side's colour at the spot it was struck (filled for a goal, a ring otherwise).
void drawPitchPicture(UiRenderer& ui, const MatchPicture& picture, const PlacedRect& frame);

// Both of the above, as the view asks, and the view's notice in a band under the top edge.
void drawMatchOverlays(UiRenderer& ui, const MatchView& view, const Canvas& canvas);

}  // namespace client
