/*
 * Converts a by-name call's argument to the type the target method takes. A kind that cannot be
 * converted gives zero, an empty text or null instead of an error.
 */
#include "platform/method.h"

#include <climits>
#include <string>

#include "platform/math.h"

namespace pf {

int argInt(const Arg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    // Truncates toward zero, so 2.7 gives 2; values beyond the int range are held at its ends.
    if (auto* f = std::get_if<float>(&a)) return boundedInt(*f, INT_MIN, INT_MAX);
    if (auto* s = std::get_if<std::string>(&a)) {
        // stoi accepts a leading number, so "12abc" gives 12, while "abc" throws and gives 0.
        try { return std::stoi(*s); } catch (...) { return 0; }
    }
    return 0;
}

float argFloat(const Arg& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return float(*i);
    if (auto* s = std::get_if<std::string>(&a)) {
        try { return std::stof(*s); } catch (...) { return 0.0f; }
    }
    return 0.0f;
}

std::string argText(const Arg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&a)) return std::to_string(*f);
    return {};
}

GameObject* argObject(const Arg& a) {
    if (auto* o = std::get_if<GameObject*>(&a)) return *o;
    return nullptr;
}

}  // namespace pf
