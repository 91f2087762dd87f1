#pragma once
// Loading a scene file (JSON): objects with transforms and components, clips and animator
// controllers. Every component describes its scene fields through bind(); the loader sets them
// and resolves references by object name. Any fault gets one message naming the file, the field
// and the value, and nothing is half-loaded: the loader returns no world.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/audio.h"
#include "platform/method.h"
#include "platform/object.h"
#include "platform/world.h"

namespace pf {

class Binder {
public:
    virtual ~Binder() = default;
    virtual void field(const char* name, float& v) = 0;
    virtual void field(const char* name, int& v) = 0;
    virtual void field(const char* name, bool& v) = 0;
    virtual void field(const char* name, std::string& v) = 0;
    virtual void field(const char* name, Vec3& v) = 0;
    virtual void field(const char* name, Arg& v) = 0;
    virtual void field(const char* name, std::vector<std::string>& v) = 0;
    // References by object name. `minCount` is the length a list must reach.
    virtual void object(const char* name, GameObject*& v) = 0;
    virtual void point(const char* name, Transform*& v) = 0;
    virtual void objects(const char* name, std::vector<GameObject*>& v, size_t minCount = 0) = 0;
    virtual void points(const char* name, std::vector<Transform*>& v, size_t minCount = 0) = 0;
    virtual void clip(const char* name, const AudioClip*& v) = 0;
    virtual void clips(const char* name, std::vector<const AudioClip*>& v, size_t minCount = 0) = 0;
    virtual void animator(const char* name, const AnimatorController*& v) = 0;

    // A component of type T on the named object.
    template <class T> void ref(const char* name, T*& v) {
        Component* c = v;
        componentRef(name, c, &isA<T>, T::kTypeName);
        v = static_cast<T*>(c);
    }
    template <class T> void refs(const char* name, std::vector<T*>& v, size_t minCount = 0) {
        std::vector<Component*> cs(v.begin(), v.end());
        componentRefs(name, cs, &isA<T>, T::kTypeName, minCount);
        v.clear();
        for (auto* c : cs) v.push_back(static_cast<T*>(c));
    }

protected:
    using TypeCheck = bool (*)(Component*);
    template <class T> static bool isA(Component* c) { return dynamic_cast<T*>(c) != nullptr; }
    virtual void componentRef(const char* name, Component*& v, TypeCheck check, const char* type) = 0;
    virtual void componentRefs(const char* name, std::vector<Component*>& v, TypeCheck check,
                               const char* type, size_t minCount) = 0;
};

using ComponentFactory = std::function<std::unique_ptr<Component>()>;
void registerComponent(const std::string& type, ComponentFactory factory);
template <class T> void registerComponent() {
    registerComponent(T::kTypeName, [] {
        auto c = std::make_unique<T>();
        c->noStep = noStepOf<T>();
        return c;
    });
}
// Checks that span components (one set-piece taker per group, unique names, ...). Each adds
// messages to `errors` of the form "field: value: what is wrong".
using SceneCheck = std::function<void(World&, std::vector<std::string>& errors)>;
void registerSceneCheck(SceneCheck check);

struct LoadOptions {
    bool loadSamples = false;  // read the sound files' samples (the window client plays them)
};

// Loads and starts nothing: returns the world ready for World::start(), or null with `error`
// holding "FILE: field: value: message".
std::unique_ptr<World> loadScene(const std::string& path, std::string* error,
                                 const LoadOptions& options = {});
std::unique_ptr<World> loadSceneText(const std::string& text, const std::string& displayName,
                                     std::string* error, const LoadOptions& options = {});

}  // namespace pf
