#pragma once
// Groups the UI's quads into as few draws as keep the picture the same. Each kind of quad has a
// shader of its own (a shape needs no texture read, text one from the atlas, a picture one from
// its own texture), so a frame that interleaves buttons and their labels would otherwise switch
// shaders at every label. A quad joins the latest draw of its own kind unless a quad queued after
// that draw overlaps it: what overlaps keeps its order, and the rest is drawn kind by kind.
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

namespace client {

enum class UiQuadKind { Shape, Text, Picture };

struct UiBatchKey {
    UiQuadKind kind = UiQuadKind::Shape;
    unsigned texture = 0;  // the picture's texture (the atlas is the text's one texture)
    bool operator==(const UiBatchKey&) const = default;
};

class UiBatches {
public:
    // The index of the draw a quad of `key` covering [lo, hi] goes into (a new one at the end
    // when no earlier draw of its key can take it).
    size_t place(const UiBatchKey& key, glm::vec2 lo, glm::vec2 hi);
    size_t size() const { return batches_.size(); }
    const UiBatchKey& key(size_t i) const { return batches_[i].key; }
    void clear() { batches_.clear(); }

private:
    struct Box { glm::vec2 lo, hi; };
    struct Batch {
        UiBatchKey key;
        std::vector<Box> boxes;
    };
    std::vector<Batch> batches_;
};

}  // namespace client
