#pragma once
// Operations of a component called by name: delayed calls and UI button bindings.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace pf {

struct Component;
struct GameObject;

// Argument of a call by name: none, int, float, text or a scene object.
using Arg = std::variant<std::monostate, int, float, std::string, GameObject*>;

int argInt(const Arg& a);
float argFloat(const Arg& a);
std::string argText(const Arg& a);
GameObject* argObject(const Arg& a);

using Method = std::function<void(Component&, const Arg&)>;

// The table of a component type's callable operations, built once per type.
struct MethodTable {
    std::unordered_map<std::string, Method> methods;
    const Method* find(std::string_view name) const {
        auto it = methods.find(std::string(name));
        return it == methods.end() ? nullptr : &it->second;
    }
};

template <class T> Method method(void (T::*f)()) {
    return [f](Component& c, const Arg&) { (static_cast<T&>(c).*f)(); };
}
template <class T> Method method(void (T::*f)(int)) {
    return [f](Component& c, const Arg& a) { (static_cast<T&>(c).*f)(argInt(a)); };
}
template <class T> Method method(void (T::*f)(float)) {
    return [f](Component& c, const Arg& a) { (static_cast<T&>(c).*f)(argFloat(a)); };
}
template <class T> Method method(void (T::*f)(std::string)) {
    return [f](Component& c, const Arg& a) { (static_cast<T&>(c).*f)(argText(a)); };
}
template <class T> Method method(void (T::*f)(GameObject*)) {
    return [f](Component& c, const Arg& a) { (static_cast<T&>(c).*f)(argObject(a)); };
}

}  // namespace pf
