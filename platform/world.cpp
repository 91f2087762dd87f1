#include "platform/world.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/nav.h"
#include "platform/physics.h"

namespace pf {
namespace {
World* g_current = nullptr;
std::vector<World*> g_live;  // every world that still lives, oldest first
Hooks g_worldHooks;          // the hooks a new world starts with
// Float sums of frame steps land a hair short of round numbers, and delays written as floats
// (0.1f) a hair long; a wait of 2 s must end in the frame whose time reaches 2 s. Ten
// microseconds is far below any frame step.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

World* currentWorld() { return g_current; }
World& world() { return *g_current; }
const Time& time() { return g_current->time; }
float deltaTime() { return g_current->time.deltaTime; }
void setTimeScale(float scale) { g_current->time.timeScale = scale < 0.0f ? 0.0f : scale; }

// ---------------------------------------------------------------- routine waits

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitSeconds w) noexcept {
    const Time& t = g_current->time;
    timed = true;
    wakeAt = t.time + w.seconds;
    wakeFrame = t.frame + 1;
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) noexcept {
    timed = false;
    wakeFrame = g_current->time.frame + 1;
    return {};
}

// ---------------------------------------------------------------- world

Hooks setWorldHooks(Hooks hooks) { return std::exchange(g_worldHooks, std::move(hooks)); }

World::World() : hooks(g_worldHooks) {
    g_live.push_back(this);
    g_current = this;
    physics = std::make_unique<Physics>(*this);
    nav = std::make_unique<Navigation>(*this);
}

World::~World() {
    g_current = this;  // components reach the world while they go away
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    invokes_.clear();
    // Children hold pointers to parents: drop components first, then the objects.
    for (auto& o : objects) o->components.clear();
    objects.clear();
    nav.reset();
    physics.reset();
    // Another world may still live (a scene built while the old one was still up).
    std::erase(g_live, this);
    g_current = g_live.empty() ? nullptr : g_live.back();
}

GameObject* World::create(std::string name, std::string tag) {
    auto o = std::make_unique<GameObject>();
    o->world = this;
    o->name = std::move(name);
    o->tag = std::move(tag);
    objects.push_back(std::move(o));
    awakeDirty_ = true;
    return objects.back().get();
}

GameObject* World::find(std::string_view name) const {
    for (auto& o : objects)
        if (o->name == name) return o.get();
    return nullptr;
}

const std::vector<GameObject*>& World::tagged(std::string_view tag) const {
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) it = tagIndex_.emplace(std::string(tag), Tagged{}).first;
    Tagged& t = it->second;
    if (t.indexed > objects.size()) t = Tagged{};  // the list was emptied
    for (; t.indexed < objects.size(); ++t.indexed)
        if (objects[t.indexed]->tag == tag) t.objects.push_back(objects[t.indexed].get());
    return t.objects;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (GameObject* o : tagged(tag))
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* o : tagged(tag))
        if (o->activeInHierarchy()) out.push_back(o);
    return out;
}

bool World::start(std::string* error) {
    g_current = this;
    std::string navError;
    if (!nav->build(&navError)) {
        if (error) *error = navError;
        return false;
    }
    // Parents were linked while loading: work out every object's activity once.
    for (auto& o : objects)
        if (!o->transform.parent) o->refreshHierarchy();
    started_ = true;
    awakePending();
    return true;
}

void World::awakePending() {
    awakeDirty_ = false;
    // Index loops: a creation call may add objects or components.
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* o = objects[i].get();
        if (!o->activeInHierarchy()) continue;
        for (size_t j = 0; j < o->components.size(); ++j) {
            Component* c = o->components[j].get();
            if (c->awoken) continue;
            c->awoken = true;
            tickDirty_ = true;
            c->awake();
        }
    }
}

void World::step(double unscaledDt) {
    g_current = this;
    // 1. Time.
    time.frame += 1;
    time.unscaledDeltaTime = float(unscaledDt);
    double scaled = unscaledDt * time.timeScale;
    time.deltaTime = float(scaled);
    time.time += scaled;
    time.unscaledTime += unscaledDt;
    if (awakeDirty_) awakePending();

    // 2. Physics.
    physics->step(scaled);

    // 3. Per-frame steps, in object order.
    if (tickDirty_) rebuildTickList();
    runTickList(updateList_, [](Component& c) { c.update(); });

    // 4. Routines, then delayed calls.
    runRoutines();
    runInvokes();

    // 5. Navigation and audio.
    nav->update(scaled);
    for (size_t i = 0; i < audioSources.size(); ++i) audioSources[i]->advance(unscaledDt);

    // 6. After-update steps.
    if (tickDirty_) rebuildTickList();
    runTickList(lateList_, [](Component& c) { c.lateUpdate(); });
    sweepRoutines();
    input().endFrame();
}

// The list is walked in place: components added by a step join it only when it is next built,
// and one that goes away meanwhile leaves a gap that is skipped, then closed.
template <class Step> void World::runTickList(std::vector<Component*>& tickList, Step step) {
    tickGaps_ = false;
    inTickPhase_ = true;
    // Nothing resizes the list during the pass (a departing component's entry is only nulled).
    Component* const* const list = tickList.data();
    const size_t n = tickList.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->enabled && c->gameObject->activeInHierarchy()) step(*c);
    }
    inTickPhase_ = false;
    if (tickGaps_) {
        std::erase(updateList_, nullptr);
        std::erase(lateList_, nullptr);
    }
}

void World::rebuildTickList() {
    // Only components that have per-frame work, in object and then component order. One whose
    // type has no step of its own in a pass changes nothing there, so the pass leaves it out;
    // the others keep their order.
    updateList_.clear();
    lateList_.clear();
    for (auto& o : objects)
        for (auto& c : o->components) {
            if (!c->awoken || !c->runsPerFrame()) continue;
            if (!(c->noStep & Component::kNoUpdate)) updateList_.push_back(c.get());
            if (!(c->noStep & Component::kNoLateUpdate)) lateList_.push_back(c.get());
        }
    tickDirty_ = false;
}

// ---------------------------------------------------------------- routines

RoutineId World::startRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    RoutineId id = nextRoutine_++;
    routines_.push_back({id, owner, h});
    // Runs until its first wait, which reads the time of this world even when another one
    // was created since.
    World* previous = std::exchange(g_current, this);
    resume(routines_.size() - 1);
    g_current = previous;
    return id;
}

void World::resume(size_t index) {
    // Entries are only ever removed by sweepRoutines, so the index stays valid while the
    // routine runs and starts or stops others.
    Routine::Handle h = routines_[index].handle;
    routines_[index].running = true;
    h.resume();
    RoutineEntry& e = routines_[index];
    e.running = false;
    if (h.done()) {
        cancel(e);
        return;
    }
    const Routine::promise_type& wait = h.promise();
    e.wakeFrame = wait.wakeFrame;
    e.wakeAt = wait.timed ? wait.wakeAt : -std::numeric_limits<double>::infinity();
}

void World::runRoutines() {
    inRoutinePhase_ = true;
    const size_t n = routines_.size();  // routines started now wait for a later frame
    const double reached = time.time + kTimeEpsilon;  // no routine moves the game time
    for (size_t i = 0; i < n; ++i) {
        // The time first: it is what keeps most routines waiting in a frame.
        if (reached < routines_[i].wakeAt) continue;
        RoutineEntry& e = routines_[i];
        if (time.frame < e.wakeFrame || e.cancelled || !e.handle) continue;
        resume(i);
    }
    inRoutinePhase_ = false;
    sweepRoutines();
}

void World::sweepRoutines() {
    if (!sweepDue_) return;
    auto it = std::remove_if(routines_.begin(), routines_.end(), [](RoutineEntry& e) {
        if (!e.cancelled || e.running) return false;
        if (e.handle) e.handle.destroy();
        return true;
    });
    routines_.erase(it, routines_.end());
    // What is left cancelled is still running: it is swept once it has stopped.
    sweepDue_ = std::any_of(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return e.cancelled; });
}

void World::stopRoutine(RoutineId id) {
    for (auto& e : routines_)
        if (e.id == id) cancel(e);
    if (!inRoutinePhase_) {
        bool anyRunning = std::any_of(routines_.begin(), routines_.end(),
                                      [](const RoutineEntry& e) { return e.running; });
        if (!anyRunning) sweepRoutines();
    }
}

void World::stopRoutines(Component* owner) {
    for (auto& e : routines_)
        if (e.owner == owner) cancel(e);
}

// ---------------------------------------------------------------- delayed calls

namespace {
// The pending calls are a heap with the earliest (due time, then order asked) on top, so a
// frame looks only at the calls that are due: a long pause with many calls waiting costs nothing.
struct LaterFirst {
    template <class E> bool operator()(const E& a, const E& b) const {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
};
}  // namespace

void World::invoke(Component* owner, std::string_view method, double delaySeconds) {
    invokes_.push_back({owner, std::string(method), time.time + delaySeconds, nextInvokeSeq_++,
                        time.frame});
    std::push_heap(invokes_.begin(), invokes_.end(), LaterFirst{});
}

void World::cancelInvokes(Component* owner, std::string_view method) {
    const auto asked = [&](const InvokeEntry& e) { return e.owner == owner && e.method == method; };
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), asked), invokes_.end());
    // (due, seq) orders every call, so the heap rebuilt gives the rest in the same order.
    std::make_heap(invokes_.begin(), invokes_.end(), LaterFirst{});
}

void World::runInvokes() {
    // Due calls come off the heap in (due, seq) order. A call asked in this very frame waits
    // for the next one even with no delay; such calls go back on the heap.
    std::vector<InvokeEntry> due, askedNow;
    while (!invokes_.empty() && time.time + kTimeEpsilon >= invokes_.front().due) {
        std::pop_heap(invokes_.begin(), invokes_.end(), LaterFirst{});
        InvokeEntry& e = invokes_.back();
        (e.frameAsked < time.frame ? due : askedNow).push_back(std::move(e));
        invokes_.pop_back();
    }
    for (auto& e : askedNow) {
        invokes_.push_back(std::move(e));
        std::push_heap(invokes_.begin(), invokes_.end(), LaterFirst{});
    }
    if (due.empty()) return;
    inInvokePhase_ = true;
    forgotten_.clear();
    for (auto& e : due) {
        if (std::find(forgotten_.begin(), forgotten_.end(), e.owner) != forgotten_.end()) continue;
        e.owner->call(e.method);
    }
    inInvokePhase_ = false;
}

void World::forget(Component* owner) {
    for (std::vector<Component*>* list : {&updateList_, &lateList_}) {
        if (inTickPhase_) {
            std::replace(list->begin(), list->end(), owner, static_cast<Component*>(nullptr));
            tickGaps_ = true;
        } else {
            std::erase(*list, owner);
        }
    }
    for (auto& e : routines_) {
        if (e.owner != owner) continue;
        cancel(e);
        if (!e.running && e.handle) { e.handle.destroy(); e.handle = {}; }
    }
    if (std::erase_if(invokes_, [&](const InvokeEntry& e) { return e.owner == owner; }))
        std::make_heap(invokes_.begin(), invokes_.end(), LaterFirst{});
    if (inInvokePhase_) forgotten_.push_back(owner);
}

}  // namespace pf
