#pragma once
// The world: every object of the loaded scene, game time, the routine and delayed-call
// scheduler, physics and navigation. World::step is the one place that advances a frame:
//   1. time (scaled by the time scale) and creation calls of newly active components
//   2. physics in fixed steps, reporting trigger entries
//   3. every per-frame step (update)
//   4. the routines and delayed calls that are due
//   5. navigation agents, audio playback
//   6. every after-update step (lateUpdate)
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace pf {

class Physics;
class Navigation;

struct Time {
    double time = 0.0;            // scaled game seconds since the scene started
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;       // last frame, scaled
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    uint64_t frame = 0;           // frames run in this world
};

// Assets a scene file brings: sound clips and animator controllers, owned by the world.
struct Assets {
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
    std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> animators;
};

struct Hooks {
    std::function<void(GameObject& body, GameObject& volume)> triggerEntered;
    std::function<void(GameObject& obj, bool active)> activeChanged;
};
// The hooks every world starts with (whoever runs the match installs them); returns the ones
// they replace.
Hooks setWorldHooks(Hooks hooks);

struct World {
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    std::vector<std::unique_ptr<GameObject>> objects;
    Time time;
    Assets assets;
    Hooks hooks;
    std::unique_ptr<Physics> physics;
    std::unique_ptr<Navigation> nav;
    std::string sceneFile;  // the file the world was loaded from, if any
    std::vector<AudioSource*> audioSources;  // every source, advanced once a frame

    GameObject* create(std::string name, std::string tag = {});
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;   // first active object with the tag
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Every object with the tag, active or not, in the list's order: the kept index itself, so
    // a search that checks activity on its own builds no list.
    const std::vector<GameObject*>& tagged(std::string_view tag) const;
    // Every object that holds a T, in the list's order, kept between calls: a search for the
    // few objects of one kind does not walk the whole scene. The list is made again after a
    // component was attached anywhere and extended over objects made since; a component taken
    // away leaves its object in the list, so a caller asks each object for its T again.
    template <class T> const std::vector<GameObject*>& holding() const {
        Holding& h = holdingEntry(GameObject::componentTypeId<T>());
        if (h.attachedSeen != attached_ || h.indexed > objects.size()) h = Holding{attached_, 0, {}};
        for (; h.indexed < objects.size(); ++h.indexed)
            if (objects[h.indexed]->get<T>()) h.objects.push_back(objects[h.indexed].get());
        return h.objects;
    }
    // Counts every component attached to one of this world's objects (GameObject::attach).
    void componentAttached() { ++attached_; }

    // Builds navigation and runs the creation call of every active component.
    bool start(std::string* error = nullptr);
    bool started() const { return started_; }
    // Runs one frame of `unscaledDt` seconds.
    void step(double unscaledDt);

    // Scheduler.
    RoutineId startRoutine(Component* owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutines(Component* owner);
    void invoke(Component* owner, std::string_view method, double delaySeconds);
    // Drops the calls of `method` that `owner` asked for and that are not yet due.
    void cancelInvokes(Component* owner, std::string_view method);
    void forget(Component* owner);  // a component is going away
    size_t routineCount() const { return routines_.size(); }
    size_t pendingInvokeCount() const { return invokes_.size(); }

    // Runs pending creation calls (after objects were activated or components added).
    void awakePending();

private:
    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        Routine::Handle handle;
        bool running = false;
        bool cancelled = false;
        // The routine's wait as it stood when it last stopped, copied out of its frame so the
        // frame's check reads the list alone and not every waiting routine's own memory. A wait
        // for the next frame has no time to reach: its wakeAt is minus infinity, so the check
        // that passes over the routines still waiting is one compare of the game time.
        uint64_t wakeFrame = 0;
        double wakeAt = 0.0;
    };
    struct InvokeEntry {
        Component* owner;
        std::string method;
        double due;
        uint64_t seq;
        uint64_t frameAsked;
    };
    void runRoutines();
    void runInvokes();
    void resume(size_t index);
    void sweepRoutines();
    void cancel(RoutineEntry& e) {
        e.cancelled = true;
        sweepDue_ = true;
    }
    bool sweepDue_ = false;  // some entry is cancelled: the sweep has work

    std::vector<RoutineEntry> routines_;
    std::vector<Component*> forgotten_;  // components gone while delayed calls were running
    bool inInvokePhase_ = false;
    std::vector<InvokeEntry> invokes_;  // a heap: the next call due on top
    RoutineId nextRoutine_ = 1;
    uint64_t nextInvokeSeq_ = 0;
    // The objects of each tag asked for, in the list's order: a tag is set when its object is
    // made and objects are never taken out, so each entry only takes in the objects made
    // since it was last asked (`indexed` of them were looked at).
    struct Tagged {
        size_t indexed = 0;
        std::vector<GameObject*> objects;
    };
    mutable std::map<std::string, Tagged, std::less<>> tagIndex_;

    // The objects holding each component type asked for (`holding`), by the type's number.
    struct Holding {
        uint64_t attachedSeen = 0;  // the attach count the list was made at
        size_t indexed = 0;         // objects looked at so far
        std::vector<GameObject*> objects;
    };
    Holding& holdingEntry(int type) const {
        if (size_t(type) >= holdingIndex_.size()) holdingIndex_.resize(size_t(type) + 1, Holding{~uint64_t(0), 0, {}});
        return holdingIndex_[size_t(type)];
    }
    mutable std::vector<Holding> holdingIndex_;
    uint64_t attached_ = 0;

    bool started_ = false;
    bool awakeDirty_ = false;  // objects were created since the last creation pass
    // The components of each pass (per-frame step, after-update step): those with per-frame
    // work, less those found to have no step of their own in that pass.
    std::vector<Component*> updateList_;
    std::vector<Component*> lateList_;
    bool tickDirty_ = true;
    bool inTickPhase_ = false;  // a per-frame or after-update pass is walking a list
    bool tickGaps_ = false;     // a component went away during that pass
    void rebuildTickList();
    template <class Step> void runTickList(std::vector<Component*>& list, Step step);  // used in world.cpp only
public:
    void componentAwoken() { tickDirty_ = true; }
private:
    bool inRoutinePhase_ = false;
};

// The current world: the one most recently created that still lives.
World* currentWorld();
World& world();
const Time& time();
float deltaTime();
void setTimeScale(float scale);

}  // namespace pf
