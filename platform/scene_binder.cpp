// The JSON binder: sets one component's fields from its scene entry and resolves its
// references by object name, reporting each wrong value once.
#include <cmath>
#include <limits>

#include "platform/scene_json.h"

namespace pf::scene_detail {

namespace {
// Sets a component's fields from one JSON entry and collects faults instead of stopping at the
// first. Each reader gets its key through take(), checks the value and then assigns; an absent key
// leaves the field as it was, though for a list with a minimum length it is also a fault.
// References go through resolve(), so the object index and the objects' components must be
// complete before binding. reportUnknown() relies on the names take() has recorded, so it belongs
// after the component has asked for its fields.
std::string atLeast(size_t n) {
    std::string s = "list needs at least ";
    s += std::to_string(n);
    s += " entries";
    return s;
}
// A number that a float holds (a double beyond the float range would become infinite).
bool fitsFloat(const Json& j) {
    // Valid only for a JSON number, since get<double>() throws on other types. 1e39 is finite as a
    // double but above the float limit of about 3.4e38, so it is refused.
    const double d = j.get<double>();
    return std::isfinite(d) && std::abs(d) <= double(std::numeric_limits<float>::max());
}
}  // namespace

std::string show(const Json& v) {
    std::string s = v.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

const Json* JsonBinder::take(const char* name) {
    asked_.insert(name);
    auto it = entry_.find(name);
    return it == entry_.end() ? nullptr : &*it;
}

void JsonBinder::reportUnknown(const std::set<std::string>& alsoKnown) {
    for (auto it = entry_.begin(); it != entry_.end(); ++it) {
        const std::string& key = it.key();
        if (key.empty() || key[0] == '#' || asked_.count(key) || alsoKnown.count(key)) continue;
        faults_.add(where(key), show(it.value()), "unknown field");
    }
}

void JsonBinder::field(const char* name, float& v) {
    const Json* j = take(name);
    if (!j) return;
    if (!j->is_number()) return faults_.add(where(name), show(*j), "expected a number");
    if (!fitsFloat(*j)) return faults_.add(where(name), show(*j), "number out of range");
    v = j->get<float>();
}

void JsonBinder::field(const char* name, int& v) {
    const Json* j = take(name);
    if (!j) return;
    // 3.0 passes as the whole number 3, while 3.5 is refused because floor gives 3.
    bool whole = j->is_number_integer() ||
                 (j->is_number_float() && std::floor(j->get<double>()) == j->get<double>());
    if (!whole) return faults_.add(where(name), show(*j), "expected a whole number");
    double d = j->get<double>();
    // Must come before the cast, because converting a double outside the range of int is
    // undefined. Every int is exact as a double, so the limits themselves pass and 2147483648 does
    // not.
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return faults_.add(where(name), show(*j), "number out of range");
    v = int(d);
}

void JsonBinder::field(const char* name, bool& v) {
    const Json* j = take(name);
    if (!j) return;
    if (!j->is_boolean()) return faults_.add(where(name), show(*j), "expected true or false");
    v = j->get<bool>();
}

void JsonBinder::field(const char* name, std::string& v) {
    const Json* j = take(name);
    if (!j) return;
    if (!j->is_string()) return faults_.add(where(name), show(*j), "expected a text");
    v = j->get<std::string>();
}

void JsonBinder::field(const char* name, Vec3& v) {
    const Json* j = take(name);
    if (!j) return;
    bool ok = j->is_array() && j->size() == 3;
    for (size_t i = 0; ok && i < 3; ++i) ok = (*j)[i].is_number();
    if (!ok) return faults_.add(where(name), show(*j), "expected three numbers [x, y, z]");
    // A second pass gives range errors their own message, and it ends before v is touched, so a
    // bad third number can't leave a half-set vector.
    for (size_t i = 0; i < 3; ++i)
        if (!fitsFloat((*j)[i])) return faults_.add(where(name), show(*j), "number out of range");
    v = Vec3((*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>());
}

// An operation's argument: none (null), a whole number, a number, a text, or {"object": name}.
void JsonBinder::field(const char* name, Arg& v) {
    const Json* j = take(name);
    if (!j) return;
    if (j->is_null()) v = std::monostate{};
    else if (j->is_number_integer()) {
        // The form in the file picks the type kept: 5 is stored as an int and 5.0 as a float,
        // unlike the int field, which takes both.
        const double d = j->get<double>();
        if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return faults_.add(where(name), show(*j), "number out of range");
        v = j->get<int>();
    } else if (j->is_number_float()) {
        if (!fitsFloat(*j)) return faults_.add(where(name), show(*j), "number out of range");
        v = j->get<float>();
    }
    else if (j->is_string()) v = j->get<std::string>();
    else if (j->is_object() && j->size() == 1 && j->contains("object")) {
        GameObject* o = resolve(where(name), (*j)["object"]);
        if (o) v = o;
    } else {
        faults_.add(where(name), show(*j), "expected null, a number, a text or {\"object\": name}");
    }
}

void JsonBinder::field(const char* name, std::vector<std::string>& v) {
    const Json* j = take(name);
    if (!j) return;
    bool ok = j->is_array();
    // All entries are checked before v is cleared, so a list with one wrong entry leaves the old
    // contents in place.
    for (size_t i = 0; ok && i < j->size(); ++i) ok = (*j)[i].is_string();
    if (!ok) return faults_.add(where(name), show(*j), "expected a list of texts");
    v.clear();
    for (auto& s : *j) v.push_back(s.get<std::string>());
}

// Null comes back for an allowed JSON null and also after a fault; only the fault list tells the
// two apart.
GameObject* JsonBinder::resolve(const std::string& field, const Json& j) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) {
        faults_.add(field, show(j), "expected an object name or null");
        return nullptr;
    }
    auto it = objects_.find(j.get<std::string>());
    if (it == objects_.end()) {
        faults_.add(field, show(j), "no object has this name");
        return nullptr;
    }
    return it->second;
}

void JsonBinder::object(const char* name, GameObject*& v) {
    const Json* j = take(name);
    if (!j) return;
    // Unlike the plain fields, a reference that fails to resolve overwrites v with null.
    v = resolve(where(name), *j);
}

void JsonBinder::point(const char* name, Transform*& v) {
    const Json* j = take(name);
    if (!j) return;
    GameObject* o = resolve(where(name), *j);
    v = o ? &o->transform : nullptr;
}

bool JsonBinder::isList(const char* name, const Json& j, size_t minCount) {
    if (!j.is_array()) {
        faults_.add(where(name), show(j), "expected a list");
        return false;
    }
    if (j.size() < minCount) {
        std::string count = std::to_string(j.size());
        // Two entries where four are needed read as "[2 entries]: list needs at least 4 entries";
        // the list itself is not shown.
        faults_.add(where(name), count.insert(0, 1, '[') + " entries]", atLeast(minCount));
        return false;
    }
    return true;
}

const Json* JsonBinder::listOf(const char* name, size_t minCount) {
    const Json* j = take(name);
    if (!j) {
        // An optional list may be missing without a fault, but a JSON null is not a missing key
        // and fails in isList().
        if (minCount) faults_.add(where(name), "(absent)", atLeast(minCount));
        return nullptr;
    }
    return isList(name, *j, minCount) ? j : nullptr;
}

void JsonBinder::objects(const char* name, std::vector<GameObject*>& v, size_t minCount) {
    // A name that fails still adds a null entry, so positions in v match those in the file and
    // each bad entry gets its own fault, such as one at "targets[1]".
    readList(name, v, minCount, [this](const std::string& at, const Json& e) { return resolve(at, e); });
}

void JsonBinder::points(const char* name, std::vector<Transform*>& v, size_t minCount) {
    readList(name, v, minCount, [this](const std::string& at, const Json& e) -> Transform* {
        GameObject* o = resolve(at, e);
        return o ? &o->transform : nullptr;
    });
}

void JsonBinder::clip(const char* name, const AudioClip*& v) {
    const Json* j = take(name);
    if (!j) return;
    if (j->is_null()) { v = nullptr; return; }
    if (!j->is_string()) return faults_.add(where(name), show(*j), "expected a clip name or null");
    auto it = assets_.clips.find(j->get<std::string>());
    if (it == assets_.clips.end()) return faults_.add(where(name), show(*j), "no clip has this name");
    // Borrowed from assets_, which must outlive every use of the pointer.
    v = it->second.get();
}

void JsonBinder::clips(const char* name, std::vector<const AudioClip*>& v, size_t minCount) {
    readList(name, v, minCount, [this](const std::string& at, const Json& e) -> const AudioClip* {
        if (e.is_null()) return nullptr;
        if (!e.is_string()) {
            faults_.add(at, show(e), "expected a clip name or null");
            return nullptr;
        }
        auto it = assets_.clips.find(e.get<std::string>());
        if (it != assets_.clips.end()) return it->second.get();
        faults_.add(at, show(e), "no clip has this name");
        return nullptr;
    });
}

void JsonBinder::animator(const char* name, const AnimatorController*& v) {
    const Json* j = take(name);
    if (!j) return;
    // Null is refused here, unlike for a clip, so a controller is left unset by omitting the key.
    if (!j->is_string()) return faults_.add(where(name), show(*j), "expected an animator controller name");
    auto it = assets_.animators.find(j->get<std::string>());
    if (it == assets_.animators.end())
        return faults_.add(where(name), show(*j), "no animator controller has this name");
    v = it->second.get();
}

Component* JsonBinder::resolveComponent(const std::string& field, const Json& j, TypeCheck check,
                                        const char* type) {
    GameObject* o = resolve(field, j);
    if (!o) return nullptr;
    // The first match in component order wins, even when the object has two of the type. The check
    // Binder::ref() passes is a dynamic_cast, so a component of a derived type also matches.
    for (auto& c : o->components)
        if (check(c.get())) return c.get();
    faults_.add(field, show(j), std::string("object has no ") + type + " component");
    return nullptr;
}

void JsonBinder::componentRef(const char* name, Component*& v, TypeCheck check, const char* type) {
    const Json* j = take(name);
    if (!j) return;
    // Only null or a component that passed check is stored, which is what makes the static_cast in
    // Binder::ref() valid.
    v = resolveComponent(where(name), *j, check, type);
}

void JsonBinder::componentRefs(const char* name, std::vector<Component*>& v, TypeCheck check,
                               const char* type, size_t minCount) {
    readList(name, v, minCount, [&](const std::string& at, const Json& e) {
        return resolveComponent(at, e, check, type);
    });
}

}  // namespace pf::scene_detail
