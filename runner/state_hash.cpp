/*
 * Reduces the current state of a world to one number by feeding chosen fields, in a fixed order,
 * into a running hash. stateHash starts a new Hasher on each call, goes through the objects and
 * their components, and ends with the manager's fields. The order of objects, components and
 * fields is part of the result, so hashes compare only between builds that feed the same fields in
 * the same order.
 */
#include "runner/state_hash.h"

#include <cstring>
#include <string_view>

#include "clock/timer_controller.h"
#include "keeper/goler.h"
#include "match/manager.h"
#include "platform/animator.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "players/player.h"

namespace {

// FNV-1a over the bytes fed to it.
struct Hasher {
    uint64_t h = 14695981039346656037ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) { h ^= b[i]; h *= 1099511628211ull; }
    }
    // The length follows the bytes, so "ab" then "c" differs from "a" then "bc". Pass a string or
    // string_view: a bare const char* would convert to bool and pick that overload.
    void add(std::string_view s) { bytes(s.data(), s.size()); add(uint64_t(s.size())); }
    void add(uint64_t v) { bytes(&v, sizeof v); }
    // Widened with its sign, so -1 enters as eight bytes of 0xff and every integer has the same
    // width.
    void add(int v) { add(uint64_t(int64_t(v))); }
    void add(bool v) { add(uint64_t(v)); }
    // Copying the bits keeps differences that == would miss, such as 0.0 against -0.0.
    void add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(uint64_t(bits));
    }
    void add(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    void add(pf::Vec3 v) { add(v.x); add(v.y); add(v.z); }
    void add(pf::Quat q) { add(q.x); add(q.y); add(q.z); add(q.w); }
};

// Adding, removing or moving an entry in these lists changes the hashes, so traces from before and
// after such an edit no longer match. m.difficulty must point to a value.
void addManager(Hasher& h, const Manager& m) {
    for (bool b : {m.waiting, m.updelay, m.activateFollowing, m.isOut, m.isKorner, m.isKornerFix,
                   m.gollerTakeBall, m.stayCamWhenOut, m.isGool, m.isHappy, m.isReplay, m.canChoiseNewHSanim,
                   m.OrdSpashellPlayerGoToFormatPoss, m.isNewShootOnAire, m.isOutsideR, m.isOutsideL})
        h.add(b);
    for (int i : {int(m.ball_haved_side_now), int(m.Count_GoolR), int(m.Count_GoolL), int(m.newGoolRewardSilde),
                  int(m.ballGroup), int(m.kornerSideDoo), int(m.aiAction), difficultyNumber(*m.difficulty), int(m.mySide)})
        h.add(i);
    // Without a clock nothing is added, not even a marker.
    if (const TimerController* tc = m._tc) {
        h.add(tc->currentTime);
        h.add(tc->totalTime);
        h.add(tc->halfTime);
        h.add(tc->isPaused);
    }
}

}  // namespace

uint64_t stateHash(const pf::World& world, const Manager* manager) {
    Hasher h;
    h.add(world.time.time);
    h.add(world.time.timeScale);
    for (const auto& o : world.objects) {
        h.add(o->name);
        h.add(o->activeInHierarchy());
        h.add(o->transform.position());
        h.add(o->transform.rotation());
        for (const auto& c : o->components) {
            // The chain stops at the first type that fits; a component of another type leaves the
            // hash as it was.
            if (const auto* rb = dynamic_cast<const pf::Rigidbody*>(c.get())) h.add(rb->velocity());
            else if (const auto* a = dynamic_cast<const pf::NavAgent*>(c.get())) h.add(a->velocity());
            else if (const auto* an = dynamic_cast<const pf::Animator*>(c.get())) {
                h.add(int(an->currentHash()));
                h.add(an->stateTime);
            } else if (const auto* p = dynamic_cast<const player*>(c.get())) {
                for (bool b : {p->isPlayer, p->isFPlayer, p->isAiplayer, p->isAiFollower, p->isCpu, p->isAi})
                    h.add(b);
            } else if (const auto* g = dynamic_cast<const goler*>(c.get())) {
                h.add(g->haveBall);
            }
        }
    }
    if (manager) addManager(h, *manager);
    return h.h;
}
