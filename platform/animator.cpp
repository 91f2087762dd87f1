/*
 * Finds animation states by name or hash and keeps track of which one an animator is in and for
 * how long. Both forms of play end in switchState, which sets the index and restarts the clock,
 * while update only adds frame time. The current state is an index into the controller's list, so
 * that list must keep its order while animators use it.
 */
#include "platform/animator.h"

#include <cmath>

#include "platform/world.h"

namespace pf {

int32_t fullPathHash(std::string_view stateName) {
    // FNV-1a, 32 bit, over "Base Layer." + name.
    uint32_t h = 2166136261u;
    auto feed = [&h](std::string_view s) {
        // Reading bytes as unsigned makes a non-ASCII byte count as 128 to 255; a signed char
        // would be sign-extended and change the upper bits of the hash.
        for (unsigned char c : s) { h ^= c; h *= 16777619u; }
    };
    feed("Base Layer.");
    feed(stateName);
    return int32_t(h);
}

const AnimState* AnimatorController::find(std::string_view stateName) const {
    for (auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

const AnimState* AnimatorController::find(int32_t hash) const {
    for (auto& s : states)
        if (s.hash == hash) return &s;
    return nullptr;
}

void Animator::awake() {
    // A state chosen before awake has an index of 0 or more and is kept, along with its time.
    if (controller && current < 0) {
        const AnimState* s = controller->find(controller->defaultState);
        if (!s && !controller->states.empty()) s = &controller->states.front();
        // find returns a pointer into the states vector, so subtracting the vector's start gives
        // the index: the third state gives 2.
        if (s) current = int(s - controller->states.data());
        stateTime = 0.0f;
    }
}

void Animator::update() { stateTime += deltaTime(); }

void Animator::play(std::string_view stateName) {
    if (!controller) return;
    // Asking for the state that plays, as the footballers do every frame, changes nothing:
    // answered without searching the states (their names are distinct).
    if (current >= 0 && size_t(current) < controller->states.size() &&
        controller->states[size_t(current)].name == stateName)
        return;
    if (const AnimState* s = controller->find(stateName)) play(s->hash);
}

void Animator::play(int32_t hash) {
    if (!controller) return;
    const AnimState* s = controller->find(hash);
    if (s) playState(int(s - controller->states.data()));
}

int Animator::stateIndex(std::string_view stateName) const {
    // Going through the hash matters if two states share one: both routes then reach the first of
    // them.
    if (!controller) return kNoState;
    // By the name, then by its hash, as play(name) goes.
    const AnimState* named = controller->find(stateName);
    const AnimState* s = named ? controller->find(named->hash) : nullptr;
    return s ? int(s - controller->states.data()) : kNoState;
}

void Animator::switchState(int index) {
    if (!controller || index < 0 || size_t(index) >= controller->states.size()) return;
    current = index;
    stateTime = 0.0f;
}

int32_t Animator::currentHash() const {
    if (!controller || current < 0) return 0;
    return controller->states[size_t(current)].hash;
}

const std::string& Animator::currentName() const {
    // The result is a reference, so the empty name needs an object that outlives the call.
    static const std::string none;
    if (!controller || current < 0) return none;
    return controller->states[size_t(current)].name;
}


}  // namespace pf
