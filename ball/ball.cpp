// The ball's trigger contacts: touch-line and goal-line exits pick the restart spot, goals count.
#include "ball/ball.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "match/manager.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "players/player.h"

namespace {

constexpr float kCornerCamerasOffDelay = 1.0f;

// The world's box beyond the out-of-play volumes: below the parking tray, or higher than any
// kick reaches, the ball is lost. Across and along the pitch the volumes' own outer edges bound it.
constexpr float kWorldFloor = -10.0f;
constexpr float kWorldCeiling = 200.0f;
constexpr const char* kTouchLineTag = "OutBox";
constexpr const char* kGoalLineTag = "KornerBox";

// Which corner spot, facing point and camera a goal-line volume stands for, and its end.
struct CornerChoice {
    std::string_view name;
    int spot;
    int facing;
    int camera;
    int end;  // 1 the R end, 0 the L end
};

constexpr std::array<CornerChoice, 4> kCorners{{
    {"KN_Ru", 1, 4, 1, 1},
    {"KN_Rd", 0, 4, 0, 1},
    {"KN_Lu", 3, 5, 3, 0},
    {"KN_Ld", 2, 5, 2, 0},
}};

template <class T> T* entry(const std::vector<T*>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[size_t(index)] : nullptr;
}

// A dead ball has no carrier and nobody chasing it: a carrier left flagged would pin the ball
// back to his feet in the late step and undo the parking, the throw-in or the corner.
void endAllRoles(Manager* man) {
    for (const auto* group : {&man->agentsRG, &man->agentsLG})
        for (pf::NavAgent* a : *group)
            if (player* p = playerOf(a)) p->isPlayer = p->isFPlayer = p->isAiplayer = p->isAiFollower = false;
    man->isFollowingBallWithAI = false;
}

// The common stop of play: hold the match, whistle, cut the screen, and the ball is dead.
void stopPlay(Manager* man) {
    endAllRoles(man);
    man->waiting = true;
    man->soot();
    man->cut_ui();
}

// Scores the goal behind `goalName` and starts the goal sequence; an unknown mouth scores nothing.
void countGoal(Manager* man, const std::string& goalName) {
    if (goalName == "colider_Gate_R") {
        man->Count_GoolL += 1;
        man->ui_set_gol();
        man->newGoolRewardSilde = 0;
    }
    if (goalName == "colider_Gate_L") {
        man->Count_GoolR += 1;
        man->ui_set_gol();
        man->newGoolRewardSilde = 1;
    }
    man->isGool = true;
    stopPlay(man);
    // A new goal ends the sequence of an earlier one (still running after a skip).
    if (man->goalSequence) man->stopRoutine(man->goalSequence);
    man->goalSequence = man->startRoutine(man->afterGool());
}

bool finite(pf::Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Calls `f(centre, half)` for each trigger box of `volume` (axis-aligned, as the scene places them).
template <class F> void eachTriggerBox(const pf::GameObject& volume, F&& f) {
    for (const auto& c : volume.components) {
        const auto* box = dynamic_cast<const pf::BoxCollider*>(c.get());
        if (!box || !box->isTrigger) continue;
        f(volume.transform.position() + volume.transform.rotation() * box->center, glm::abs(box->size) * 0.5f);
    }
}

// Distance on the ground from `p` to the nearest trigger box of `volume`: the line a ball crossed
// does not depend on how high it flew.
float distanceToVolume(const pf::GameObject& volume, pf::Vec3 p) {
    float best = std::numeric_limits<float>::max();
    eachTriggerBox(volume, [&](pf::Vec3 centre, pf::Vec3 half) {
        pf::Vec3 outside = glm::max(glm::abs(p - centre) - half, pf::Vec3(0.0f));
        outside.y = 0.0f;
        best = std::min(best, glm::length(outside));
    });
    return best;
}

// The ball is somewhere play cannot reach: not a number, under the world, above any kick, or
// beyond the outer edge of every out-of-play volume across or along the pitch.
bool outsideWorld(pf::Vec3 p, pf::Vec3 reach) {
    if (!finite(p) || p.y < kWorldFloor || p.y > kWorldCeiling) return true;
    return std::abs(p.x) > reach.x || std::abs(p.z) > reach.z;
}

}  // namespace

// The safety net under the volumes: a live ball that has left the world goes out of play at the
// volume nearest to where it last was in play, as if it had entered it.
void ball::update() {
    if (!_man || _man->waiting || _man->isGool || once_ob || once_kb) return;
    if (exitVolumes.empty()) {
        exitVolumes = gameObject->world->findAllWithTag(kTouchLineTag);
        for (pf::GameObject* v : gameObject->world->findAllWithTag(kGoalLineTag)) exitVolumes.push_back(v);
        if (exitVolumes.empty()) return;
        for (const pf::GameObject* v : exitVolumes)
            eachTriggerBox(*v, [&](pf::Vec3 centre, pf::Vec3 half) {
                exitReach = glm::max(exitReach, glm::abs(centre) + half);
            });
    }
    const pf::Vec3 p = transform().position();
    if (!outsideWorld(p, exitReach)) {
        lastInPlay = p;
        return;
    }
    pf::GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (pf::GameObject* v : exitVolumes)
        if (float d = distanceToVolume(*v, lastInPlay); d < best) best = d, nearest = v;
    if (!nearest) return;
    onTriggerEnter(*nearest);
    if (auto& hook = gameObject->world->hooks.triggerEntered) hook(*gameObject, *nearest);
}

void ball::onTriggerEnter(pf::GameObject& volume) {
    if (!_man) return;
    // One exit, one restart: a ball that crosses at the corner of the pitch enters a touch-line
    // and a goal-line volume in the same frame; the first one entered is the exit, and the
    // other latch keeps the second from raising a second restart.
    if (volume.tag == "OutBox" && !once_ob && !once_kb) {
        once_ob = true;
        pointName = volume.name;
        takepoint_OB();
        _man->isOut = true;
        stopPlay(_man);
        _man->ball_haved_side_now = possession::DeadBall;
    }
    if (volume.tag == "KornerBox" && !once_kb && !once_ob) {
        once_kb = true;
        kpointName = volume.name;
        takepoint_KB();
        _man->isKorner = true;
        _man->isKornerFix = true;
        stopPlay(_man);
        _man->ball_haved_side_now = possession::DeadBall;
    }
    if (volume.tag == "gollColider") {
        if (!_man->isGool) countGoal(_man, volume.name);
        _man->ball_haved_side_now = possession::DeadBall;
    }
}

void ball::takepoint_OB() {
    // "OB_1" ... "OB_12" name the throw-in point of the same number.
    for (int n = 1; n <= 12; ++n) {
        if (pointName == "OB_" + std::to_string(n)) {
            outPoint = entry(allOutPoints, n);
            return;
        }
    }
}

void ball::takepoint_KB() {
    for (const CornerChoice& c : kCorners) {
        if (kpointName != c.name) continue;
        kornerPoint = entry(allKornerPoints, c.spot);
        KornerRotePoint = entry(allKornerPoints, c.facing);
        KornerCamera = entry(allKornercamera, c.camera);
        if (_man) _man->kornerSideDoo = c.end;
        return;
    }
}

void ball::offAllKNcamerasDely() { invoke("offAllKNcameras", kCornerCamerasOffDelay); }

void ball::offAllKNcameras() {
    for (pf::GameObject* camera : allKornercamera) pf::setActive(camera, false);
}
