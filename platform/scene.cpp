// The scene loader: reads the JSON scene file, creates every object and component, then lets each
// component bind its fields, then runs the whole-scene checks. Any fault leaves no world behind.
#include "platform/scene.h"

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/engine_components.h"
#include "platform/log.h"
#include "platform/nav.h"
#include "platform/on_enable.h"
#include "platform/scene_json.h"
#include "platform/ui.h"

namespace pf {
namespace {

using scene_detail::Faults;
using scene_detail::Json;
using scene_detail::JsonBinder;
using scene_detail::kMaxObjectNesting;
using scene_detail::ObjectIndex;
using scene_detail::show;

// Built on first call, so a registration made during static initialisation finds the map ready
// whatever order the source files initialise in. The same holds for the check list below.
std::map<std::string, ComponentFactory>& factories() {
    static std::map<std::string, ComponentFactory> m;
    return m;
}

std::vector<SceneCheck>& sceneChecks() {
    static std::vector<SceneCheck> v;
    return v;
}

// Shorter than any recorded sound; a shorter clip would make looping spin.
constexpr float kMinClipSeconds = 0.001f;

// A walkable surface narrower than this leaves nothing to walk on once the agents' radius is
// kept clear of its edges; the upper bound keeps its area a finite number of grid cells.
constexpr float kMinSurfaceSide = 1.0f;
constexpr float kMaxSurfaceSide = 100000.0f;

// Keys starting with '#' are notes for the person editing the file.
bool isNote(const std::string& key) { return !key.empty() && key[0] == '#'; }

// Turns a misspelt key into a fault instead of ignoring it: "objcts" at the top is reported as
// (top).objcts, while "#objcts" passes as a note. The caller makes sure j is an object first.
void reportUnknownKeys(const Json& j, const std::set<std::string>& known, const std::string& path,
                       Faults& faults) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!isNote(it.key()) && !known.count(it.key()))
            faults.add(path + "." + it.key(), show(it.value()), "unknown field");
}

// Shared by linkParents and checkNesting, so both report the limit in the same words.
std::string nestingLimit() {
    return "objects nest at most " + std::to_string(kMaxObjectNesting) + " levels deep";
}

// One component waiting for its fields.
struct Pending {
    // Neither pointer owns anything. The entry points into the root Json held by load(), which
    // must stay alive and unchanged until checkBindings is done.
    Component* component;
    const Json* entry;
    std::string path;
};

// Serves a single load: the faults, the index and the waiting lists are not cleared between calls,
// so loadSceneText makes a new Loader each time. Objects are created first and fields bound later,
// because a field may name an object that stands further down the file.
class Loader {
public:
    Loader(std::string displayName, const LoadOptions& options) : name_(std::move(displayName)), options_(options) {}

    std::unique_ptr<World> load(const std::string& text, std::string* error);

private:
    bool parse(const std::string& text, Json& root);
    void readClips(const Json& j);
    void readAnimators(const Json& j);
    void readObjects(const Json& list, GameObject* parent, const std::string& listPath);
    void readObject(const Json& o, GameObject* parent, const std::string& at);
    void readComponents(GameObject& obj, const Json& list, const std::string& objPath);
    void linkParents();
    void checkNesting();
    void bindAll();
    void checkBindings();
    void loadSamples();
    std::string message() const;

    std::string name_;
    LoadOptions options_;
    // Faults pile up within a stage, so one run can report several; load() looks at them between
    // stages.
    Faults faults_;
    // Null until the text has parsed. The read functions write into it without a check, so they
    // may run only after load() has made it.
    std::unique_ptr<World> world_;
    // Finds objects by name for linkParents and the binders. It is complete only after readObjects
    // returns.
    ObjectIndex index_;
    std::vector<std::pair<GameObject*, const Json*>> parentRefs_;  // "parent": name
    std::vector<Pending> pending_;
};

bool Loader::parse(const std::string& text, Json& root) { return scene_detail::parseSceneJson(text, root, faults_); }

// A clip with a bad duration is still stored; the fault it leaves makes load() drop the whole
// world before anything binds to it.
void Loader::readClips(const Json& j) {
    if (!j.is_object()) return faults_.add("clips", show(j), "expected {clip name: {...}}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (isNote(it.key())) continue;
        const std::string at = "clips[" + it.key() + "]";
        const Json& c = it.value();
        if (!c.is_object()) { faults_.add(at, show(c), "expected {\"duration\": seconds, ...}"); continue; }
        auto clip = std::make_unique<AudioClip>();
        clip->name = it.key();
        JsonBinder b(c, at, index_, world_->assets, faults_);
        b.field("duration", clip->duration);
        b.field("file", clip->file);
        b.field("trace", clip->traceName);
        b.field("text", clip->text);
        b.reportUnknown({});
        // The test is a negated >= so that NaN is refused as well; a plain < would let it through.
        // A duration of 0.0005 is refused too.
        if (!c.contains("duration")) faults_.add(at + ".duration", "(absent)", "every clip needs a duration");
        else if (!(clip->duration >= kMinClipSeconds))
            faults_.add(at + ".duration", show(c["duration"]), "must be at least 0.001 seconds");
        // The clip pointer is empty after this move, so every use of it has to come earlier.
        world_->assets.clips[it.key()] = std::move(clip);
    }
}

void Loader::readAnimators(const Json& j) {
    if (!j.is_object()) return faults_.add("animators", show(j), "expected {controller name: {...}}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (isNote(it.key())) continue;
        const std::string at = "animators[" + it.key() + "]";
        const Json& a = it.value();
        // The order of the tests matters: "states" is looked up only once a is known to be an
        // object that has that key.
        if (!a.is_object() || !a.contains("states") || !a["states"].is_array()) {
            faults_.add(at, show(a), "expected {\"default\": state, \"states\": [...]}");
            continue;
        }
        auto ctl = std::make_unique<AnimatorController>();
        ctl->name = it.key();
        JsonBinder b(a, at, index_, world_->assets, faults_);
        b.field("default", ctl->defaultState);
        // Collects the state names of this controller, to catch repeats and to check the default
        // after the loop.
        std::set<std::string> names;
        const Json& states = a["states"];
        for (size_t i = 0; i < states.size(); ++i) {
            const std::string sat = at + ".states[" + std::to_string(i) + "]";
            AnimState s;
            JsonBinder sb(states[i], sat, index_, world_->assets, faults_);
            if (!states[i].is_object()) { faults_.add(sat, show(states[i]), "expected {\"name\": ..., \"length\": s}"); continue; }
            sb.field("name", s.name);
            sb.field("length", s.length);
            sb.field("loop", s.loop);
            sb.reportUnknown({});
            // An empty name never enters the set, so two unnamed states each get the missing-name
            // message, not the duplicate one. value() supplies a null Json when the key is absent,
            // so the message can still be built.
            if (s.name.empty()) faults_.add(sat + ".name", show(states[i].value("name", Json())), "every state needs a name");
            else if (!names.insert(s.name).second) faults_.add(sat + ".name", show(states[i]["name"]), "state name used twice");
            if (s.length <= 0.0f) faults_.add(sat + ".length", show(states[i].value("length", Json())), "must be above 0");
            // Must follow the binding of the name, since the hash is taken from it.
            s.hash = fullPathHash(s.name);
            ctl->states.push_back(s);
        }
        b.reportUnknown({"states"});
        // Checked after the loop because the default may name any state in the list. An empty
        // default is accepted; otherwise the spelling must match exactly, so "Run" does not find
        // "run".
        if (!ctl->defaultState.empty() && !names.count(ctl->defaultState))
            faults_.add(at + ".default", show(a["default"]), "no state has this name");
        world_->assets.animators[it.key()] = std::move(ctl);
    }
}

// Calls readObject, which calls back here for "children", so the tree is read depth first and a
// parent exists before its children.
void Loader::readObjects(const Json& list, GameObject* parent, const std::string& listPath) {
    if (!list.is_array()) return faults_.add(listPath, show(list), "expected a list of objects");
    for (size_t i = 0; i < list.size(); ++i) readObject(list[i], parent, listPath + "[" + std::to_string(i) + "]");
}

// An object that is refused here is skipped with everything under it, so faults in its components
// and children show up only once it is put right.
void Loader::readObject(const Json& o, GameObject* parent, const std::string& at) {
    if (!o.is_object()) return faults_.add(at, show(o), "expected an object {\"name\": ...}");
    auto nameIt = o.find("name");
    if (nameIt == o.end() || !nameIt->is_string() || nameIt->get<std::string>().empty())
        return faults_.add(at + ".name", nameIt == o.end() ? "(absent)" : show(*nameIt), "every object needs a name");
    const std::string name = nameIt->get<std::string>();
    // From here on messages use the name, not the position: a third entry called Ball is
    // objects[Ball] rather than objects[2].
    const std::string path = "objects[" + name + "]";
    // Names are unique across the whole scene, nested children included, because references find
    // objects by name alone. The test precedes create(), so a duplicate adds no object.
    if (index_.count(name)) return faults_.add(path + ".name", show(*nameIt), "two objects have this name");

    GameObject* obj = world_->create(name);
    index_[name] = obj;
    JsonBinder b(o, path, index_, world_->assets, faults_);
    std::string dummyName;
    // The name was read above; it is bound again into a throwaway so that the binder has been
    // asked for this key, which the list given to reportUnknown leaves out.
    b.field("name", dummyName);
    b.field("tag", obj->tag);
    Vec3 pos{0.0f}, rot{0.0f};
    b.field("position", pos);
    b.field("rotation", rot);
    // Both are set as local values before any parent is attached, whether below or in linkParents.
    obj->transform.setLocalPosition(pos);
    obj->transform.setLocalRotation(eulerDegrees(rot));
    bool active = true;
    b.field("active", active);
    if (!active) obj->setActive(false);
    b.reportUnknown({"parent", "components", "children"});

    // Nesting already settles the parent, so a "parent" field on a nested child is a fault. A
    // top-level object's parent may be listed later in the file, so that link waits for
    // linkParents.
    if (parent) {
        if (o.contains("parent")) faults_.add(path + ".parent", show(o["parent"]), "a child listed under its parent needs no parent field");
        parent->transform.adoptChild(obj->transform);
    } else if (o.contains("parent")) {
        parentRefs_.push_back({obj, &o["parent"]});
    }
    // Components are queued before the children are read, so an object's components bind ahead of
    // those of its children.
    if (o.contains("components")) readComponents(*obj, o["components"], path);
    if (o.contains("children")) readObjects(o["children"], obj, path + ".children");
}

// Creates and attaches each component with its default values and queues it; bindAll fills in the
// fields later.
void Loader::readComponents(GameObject& obj, const Json& list, const std::string& objPath) {
    if (!list.is_array()) return faults_.add(objPath + ".components", show(list), "expected a list of components");
    std::map<std::string, int> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        const std::string at = objPath + ".components[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            faults_.add(at + ".type", c.is_object() && c.contains("type") ? show(c["type"]) : "(absent)",
                        "every component needs a type");
            continue;
        }
        const std::string type = c["type"].get<std::string>();
        auto f = factories().find(type);
        if (f == factories().end()) { faults_.add(at + ".type", show(c["type"]), "unknown component type"); continue; }
        // Counts components of one type on this object to keep message paths distinct: the first
        // is objects[Ball].MeshRenderer, the second objects[Ball].MeshRenderer[2].
        int n = ++seen[type];
        std::string path = objPath;
        path += '.';
        path += type;
        if (n > 1) path += '[' + std::to_string(n) + ']';
        Component* comp = obj.attach(f->second());
        pending_.push_back({comp, &c, path});
    }
}

void Loader::linkParents() {
    for (auto& [obj, ref] : parentRefs_) {
        const std::string at = "objects[" + obj->name + "].parent";
        if (!ref->is_string()) { faults_.add(at, show(*ref), "expected an object name"); continue; }
        auto it = index_.find(ref->get<std::string>());
        if (it == index_.end()) { faults_.add(at, show(*ref), "no object has this name"); continue; }
        // Walks up from the proposed parent looking for obj. If A names B and B names A, A is
        // linked under B first; then the walk for B starts at A, reaches B and reports the cycle.
        // An object naming itself is caught at the first step.
        bool cycle = false;
        size_t depth = 0;
        for (Transform* t = &it->second->transform; t && !cycle && depth <= kMaxObjectNesting; t = t->parent, ++depth)
            cycle = t == &obj->transform;
        if (cycle) { faults_.add(at, show(*ref), "an object cannot be its own ancestor"); continue; }
        // Depth is the number of ancestors obj would get: exactly kMaxObjectNesting is allowed,
        // one more is refused.
        if (depth > kMaxObjectNesting) { faults_.add(at, show(*ref), nestingLimit()); continue; }
        it->second->transform.adoptChild(obj->transform);
    }
}

// Placing transforms inside one another walks their chains: refuse chains no scene needs.
void Loader::checkNesting() {
    // linkParents measures only upwards from the new parent, so linking an object that already has
    // children can push those too deep. Measuring every finished chain catches that, and deep
    // "children" lists too.
    for (auto& o : world_->objects) {
        size_t depth = 0;
        for (Transform* t = o->transform.parent; t && depth <= kMaxObjectNesting; t = t->parent) ++depth;
        if (depth > kMaxObjectNesting) {
            // The message says "or more" because counting stops one past the limit. One report is
            // enough, since each object further down that chain would repeat it.
            faults_.add("objects[" + o->name + "]", "(inside " + std::to_string(depth) + " or more objects)",
                        nestingLimit());
            return;
        }
    }
}

// Needs every object, clip and controller to exist already, since fields may refer to them by
// name.
void Loader::bindAll() {
    for (auto& p : pending_) {
        JsonBinder b(*p.entry, p.path, index_, world_->assets, faults_);
        // The controller is set here, ahead of the animator's own bind().
        if (auto* a = dynamic_cast<Animator*>(p.component)) b.animator("controller", a->controller);
        p.component->bind(b);
        // MeshRenderer binds "enabled" itself while Camera does not; asking first makes the key
        // work for both without binding it twice.
        if (!b.asked("enabled")) b.field("enabled", p.component->enabled);
        b.reportUnknown({"type"});
    }
}

// Operations named by buttons and enable calls must exist where they will be called.
void Loader::checkBindings() {
    // Runs only after bindAll has left no fault, because it reads bound values such as the
    // button's target.
    for (auto& p : pending_) {
        scene_detail::checkEngineValues(*p.component, p.path, faults_);
        if (auto* btn = dynamic_cast<UIButton*>(p.component)) {
            if (!btn->target) {
                if (!p.entry->contains("target")) faults_.add(p.path + ".target", "(absent)", "a button needs a target object");
            } else if (!findMethodOwner(btn->target, btn->method)) {
                faults_.add(p.path + ".method", "\"" + btn->method + "\"",
                            "no component of " + btn->target->name + " has this operation");
            }
        } else if (auto* surface = dynamic_cast<NavSurface*>(p.component)) {
            // Only the magnitude counts, so -20 by 30 passes while 0.5 by 50 is refused. Both
            // limits are allowed values, and NaN fails the negated test.
            const float x = std::abs(surface->size.x), z = std::abs(surface->size.z);
            if (!(x >= kMinSurfaceSide && z >= kMinSurfaceSide && x <= kMaxSurfaceSide && z <= kMaxSurfaceSide))
                faults_.add(p.path + ".size", show((*p.entry).value("size", Json())),
                            "a walkable surface spans 1 to 100000 on x and on z");
        } else if (auto* call = dynamic_cast<OnEnableCall*>(p.component)) {
            // Unlike a button, this call has no target field: the operation must be on the
            // component's own object.
            if (!findMethodOwner(call->gameObject, call->method))
                faults_.add(p.path + ".method", "\"" + call->method + "\"",
                            "no component of " + call->gameObject->name + " has this operation");
        }
    }
}

// An unreadable sound is no fault: the scene still loads, and one warning gives the count and the
// first reason.
void Loader::loadSamples() {
    std::string dir;
    // Sound paths are relative to the scene's folder: "scenes/match.json" gives "scenes/", so
    // "kick.wav" is read as "scenes/kick.wav". A name without a slash leaves the path as written.
    if (auto slash = name_.find_last_of('/'); slash != std::string::npos) dir = name_.substr(0, slash + 1);
    int missing = 0;
    std::string first;
    for (auto& [clipName, clip] : world_->assets.clips) {
        if (clip->file.empty()) continue;
        std::string why;
        if (!scene_detail::readSoundFile(dir + clip->file, *clip, &why)) {
            if (!missing++) first = clip->file + " (" + why + ")";
        }
    }
    if (missing)
        log::warning(name_ + ": " + std::to_string(missing) + " sound files could not be read, first " + first +
                     "; those clips stay silent");
}

// Gives one line per fault, each starting with the scene's name, with no line end after the last.
std::string Loader::message() const {
    std::string out;
    for (auto& f : faults_.list) out += (out.empty() ? "" : "\n") + name_ + ": " + f;
    return out;
}

// Works in stages and stops after the first one that leaves faults, so later stages can rely on
// the earlier ones. The error text is written only on failure and may be null.
std::unique_ptr<World> Loader::load(const std::string& text, std::string* error) {
    auto fail = [&]() -> std::unique_ptr<World> {
        if (error) *error = message();
        world_.reset();
        return nullptr;
    };
    Json root;
    if (!parse(text, root)) return fail();
    if (!root.is_object()) {
        faults_.add("(top)", show(root), "expected {\"clips\": ..., \"animators\": ..., \"objects\": [...]}");
        return fail();
    }
    world_ = std::make_unique<World>();
    world_->sceneFile = name_;
    reportUnknownKeys(root, {"clips", "animators", "objects"}, "(top)", faults_);
    if (root.contains("clips")) readClips(root["clips"]);
    if (root.contains("animators")) readAnimators(root["animators"]);
    // An absent and an empty list get messages of their own; a value that is no list goes to
    // readObjects, which refuses it.
    if (!root.contains("objects")) faults_.add("objects", "(absent)", "a scene needs a list of objects");
    else if (root["objects"].is_array() && root["objects"].empty())
        faults_.add("objects", "[]", "a scene needs at least one object");
    else readObjects(root["objects"], nullptr, "objects");
    // Runs even after earlier faults, so wrong parent names are reported together with them.
    linkParents();
    if (!faults_.any()) checkNesting();
    // Binding now would add a misleading fault for each reference to an object or asset that was
    // refused above.
    if (faults_.any()) return fail();
    bindAll();
    if (faults_.any()) return fail();
    checkBindings();
    if (faults_.any()) return fail();
    // Whole-scene checks see a fully bound scene only, so one wrong value gives one message.
    for (auto& check : sceneChecks()) check(*world_, faults_.list);
    if (faults_.any()) return fail();
    // Comes last, so a refused scene reads no sound files.
    if (options_.loadSamples) loadSamples();
    // The move is needed because world_ is a member, which a plain return would try to copy.
    return std::move(world_);
}

}  // namespace

// Registering a type again replaces its earlier factory.
void registerComponent(const std::string& type, ComponentFactory factory) {
    factories()[type] = std::move(factory);
}

// Checks run in the order registered, and one registered twice runs twice.
void registerSceneCheck(SceneCheck check) { sceneChecks().push_back(std::move(check)); }

// The display name does more than label messages: its folder part is where loadSamples looks for
// sound files.
std::unique_ptr<World> loadSceneText(const std::string& text, const std::string& displayName,
                                     std::string* error, const LoadOptions& options) {
    // Must come before the load, because readComponents refuses any type that has no factory.
    registerEngineComponents();
    return Loader(displayName, options).load(text, error);
}

// Passes the path on as the display name, so sounds are looked up beside the scene file.
std::unique_ptr<World> loadScene(const std::string& path, std::string* error, const LoadOptions& options) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": (file): " + path + ": cannot be opened";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return loadSceneText(ss.str(), path, error, options);
}

}  // namespace pf
