// The UI's quads grouped into draws by kind: quads that do not overlap are drawn kind by kind,
// quads that do keep the order they were queued in.
#include <gtest/gtest.h>

#include <vector>

#include "client/ui_batches.h"

namespace {

using client::UiBatchKey;
using client::UiQuadKind;

const UiBatchKey kShape{UiQuadKind::Shape, 0}, kText{UiQuadKind::Text, 7};

struct Quad {
    UiBatchKey key;
    glm::vec2 lo, hi;
    size_t batch;  // the draw it must go into
};

void expectBatches(const std::vector<Quad>& quads, size_t draws) {
    client::UiBatches batches;
    for (size_t i = 0; i < quads.size(); ++i)
        EXPECT_EQ(batches.place(quads[i].key, quads[i].lo, quads[i].hi), quads[i].batch) << "quad " << i;
    EXPECT_EQ(batches.size(), draws);
}

TEST(UiBatches, ButtonsWithLabelsTakeOneDrawPerKind) {
    // Three buttons side by side, each a backdrop, a ring and a label over them.
    std::vector<Quad> quads;
    for (float x : {0.0f, 100.0f, 200.0f}) {
        quads.push_back({kShape, {x, 0}, {x + 90, 40}, 0});
        quads.push_back({kShape, {x, 0}, {x + 90, 40}, 0});
        quads.push_back({kText, {x + 10, 10}, {x + 80, 30}, 1});
    }
    expectBatches(quads, 2);
}

TEST(UiBatches, AShapeOverAnEarlierLabelIsDrawnAfterIt) {
    expectBatches({{kShape, {0, 0}, {90, 40}, 0},
                   {kText, {10, 10}, {80, 30}, 1},
                   {kShape, {60, 20}, {150, 60}, 2},  // a panel laid over the label's end
                   {kShape, {300, 0}, {390, 40}, 2},  // clear of all: joins the latest shapes
                   {kText, {310, 10}, {380, 30}, 3}},
                  4);
}

TEST(UiBatches, EdgesThatOnlyTouchDoNotOverlap) {
    expectBatches({{kText, {0, 0}, {50, 20}, 0}, {kShape, {50, 0}, {90, 20}, 1}, {kText, {0, 20}, {50, 40}, 0}}, 2);
}

TEST(UiBatches, EachPictureHasItsOwnDraw) {
    const UiBatchKey a{UiQuadKind::Picture, 1}, b{UiQuadKind::Picture, 2};
    expectBatches({{a, {0, 0}, {50, 50}, 0}, {b, {60, 0}, {110, 50}, 1}, {a, {120, 0}, {170, 50}, 0}}, 2);
}

}  // namespace
