#pragma once
// Internals of the scene loader shared by its source files: the fault list, the JSON binder that
// fills one component from its entry, and the sound-file reader.
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene.h"

namespace pf::scene_detail {

using Json = nlohmann::ordered_json;

// Faults found while loading; each is "field: value: what is wrong" (the file is added last).
struct Faults {
    std::vector<std::string> list;
    void add(const std::string& field, const std::string& value, const std::string& what) {
        list.push_back(field + ": " + value + ": " + what);
    }
    bool any() const { return !list.empty(); }
};

// Deeper than any scene needs, far shallower than what could exhaust the stack.
constexpr size_t kMaxSceneNesting = 100;
// Objects placed inside one another ("children" lists and "parent" names together).
constexpr size_t kMaxObjectNesting = 40;

// Parses the scene text into `root`; false with one fault (where, what) when the text is not
// JSON, holds a number that does not fit, gives a key twice or nests too deep.
bool parseSceneJson(const std::string& text, Json& root, Faults& faults);

// Short readable form of a JSON value for messages.
std::string show(const Json& v);

// Objects by name, for resolving references.
using ObjectIndex = std::unordered_map<std::string, GameObject*>;

// Fills one component from its JSON entry; `path` is how messages name the entry, for example
// "objects[R3].player". Records each field name it was asked for, so unknown keys can be reported.
class JsonBinder : public Binder {
public:
    JsonBinder(const Json& entry, std::string path, const ObjectIndex& objects, const Assets& assets,
               Faults& faults)
        : entry_(entry), path_(std::move(path)), objects_(objects), assets_(assets), faults_(faults) {}

    void field(const char* name, float& v) override;
    void field(const char* name, int& v) override;
    void field(const char* name, bool& v) override;
    void field(const char* name, std::string& v) override;
    void field(const char* name, Vec3& v) override;
    void field(const char* name, Arg& v) override;
    void field(const char* name, std::vector<std::string>& v) override;
    void object(const char* name, GameObject*& v) override;
    void point(const char* name, Transform*& v) override;
    void objects(const char* name, std::vector<GameObject*>& v, size_t minCount) override;
    void points(const char* name, std::vector<Transform*>& v, size_t minCount) override;
    void clip(const char* name, const AudioClip*& v) override;
    void clips(const char* name, std::vector<const AudioClip*>& v, size_t minCount) override;
    void animator(const char* name, const AnimatorController*& v) override;

    bool asked(const std::string& name) const { return asked_.count(name) > 0; }
    // Reports every key of the entry that no field asked for (keys starting with '#' are notes).
    void reportUnknown(const std::set<std::string>& alsoKnown);

protected:
    void componentRef(const char* name, Component*& v, TypeCheck check, const char* type) override;
    void componentRefs(const char* name, std::vector<Component*>& v, TypeCheck check, const char* type,
                       size_t minCount) override;

private:
    const Json* take(const char* name);  // the entry's value for `name`, or null when absent
    std::string where(const std::string& name) const { return path_ + "." + name; }
    bool isList(const char* name, const Json& j, size_t minCount);
    // The list `name`, or null (with a fault when it is required or malformed).
    const Json* listOf(const char* name, size_t minCount);
    // Reads the list `name` (at least `minCount` long) into `v`, one entry at a time through
    // `one(fieldPath, entry)`; an absent list is a fault only when it has a minimum length.
    template <class T, class One>
    void readList(const char* name, std::vector<T>& v, size_t minCount, One one) {
        const Json* j = listOf(name, minCount);
        if (!j) return;
        v.clear();
        for (size_t i = 0; i < j->size(); ++i)
            v.push_back(one(where(name) + "[" + std::to_string(i) + "]", (*j)[i]));
    }
    GameObject* resolve(const std::string& field, const Json& j);  // null entry: none
    Component* resolveComponent(const std::string& field, const Json& j, TypeCheck check,
                                const char* type);  // null entry: none

    const Json& entry_;
    std::string path_;
    const ObjectIndex& objects_;
    const Assets& assets_;
    Faults& faults_;
    std::set<std::string> asked_;
};

// Adds a fault for each physical value of an engine component (a body, a collider, an agent)
// outside the range the physics and navigation can use, and for a mesh name the client does
// not draw. `path` names the component, as "objects[Ball].Rigidbody".
void checkEngineValues(const Component& c, const std::string& path, Faults& faults);

// Reads a 16-bit PCM WAV file (mono, or stereo mixed down) into the clip. False when the file
// is missing or not in that form; `why` says what was wrong.
bool readWav(const std::string& path, AudioClip& clip, std::string* why);

}  // namespace pf::scene_detail
