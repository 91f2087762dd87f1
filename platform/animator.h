#pragma once
// Animation controllers: named states, each known by a 32-bit full-path hash.
// The hash is FNV-1a (32 bit) of the full path "Base Layer.<state name>", read as a signed int.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace pf {

struct AnimState {
    std::string name;
    int32_t hash = 0;
    float length = 1.0f;  // seconds of one pass
    bool loop = true;
};

// A set of states shared by every animator of one kind (footballer, goalkeeper).
struct AnimatorController {
    std::string name;
    std::vector<AnimState> states;
    std::string defaultState;
    const AnimState* find(std::string_view stateName) const;
    const AnimState* find(int32_t hash) const;
};

int32_t fullPathHash(std::string_view stateName);

struct Animator : Component {
    const AnimatorController* controller = nullptr;
    int current = -1;       // index into controller->states
    float stateTime = 0.0f; // seconds in the current state

    static constexpr const char* kTypeName = "Animator";
    const char* typeName() const override { return kTypeName; }
    void awake() override;
    void update() override;

    // Switch to a state; requesting the state that is playing leaves it running.
    // An unknown name or hash is ignored.
    void play(std::string_view stateName);
    void play(int32_t hash);
    // The state a name reaches (what play(name) would switch to), as an index into the
    // controller's states, or kNoState: a caller that plays a few states every frame finds
    // them once and plays them by index, without comparing names.
    static constexpr int kNoState = -1;
    int stateIndex(std::string_view stateName) const;
    // kNoState (or any index out of range) is ignored; the playing state keeps running.
    void playState(int index) {
        if (index != current) switchState(index);
    }
    int currentState() const { return controller ? current : kNoState; }
    int32_t currentHash() const;        // 0 with no state
    const std::string& currentName() const;
    // Passes completed plus the fraction of this one. Inline: the footballers ask it every frame.
    float normalizedTime() const {
        if (!controller || current < 0) return 0.0f;
        const float len = controller->states[size_t(current)].length;
        return len > 0.0f ? stateTime / len : 0.0f;
    }

private:
    void switchState(int index);
};

}  // namespace pf
