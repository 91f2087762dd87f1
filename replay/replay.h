#pragma once
// The goal replay: samples poses and animation states a few times a second and plays them back.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/animator.h"
#include "platform/object.h"

struct Manager;

struct Replay : pf::Component {
    static constexpr const char* kTypeName = "Replay";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;

    float framesPerSecond = 4.0f;  // sampling rate, and the playback rate
    float recordDuration = 10.0f;  // seconds of history kept
    // the objects recorded and played back, in this order; unset entries are skipped
    std::vector<pf::Transform*> targetObjects;
    // recorded positions per object, oldest first
    std::unordered_map<pf::Transform*, std::vector<pf::Vec3>> positionsList;
    // recorded rotations per object, as long as its positions
    std::unordered_map<pf::Transform*, std::vector<pf::Quat>> rotationsList;
    // recorded animation state hashes per animated object, oldest first
    std::unordered_map<pf::Transform*, std::vector<int32_t>> animStateHashList;
    // the animation controller of each recorded object that has one
    std::unordered_map<pf::Transform*, pf::Animator*> animatorMap;
    int maxFrames = 0;  // capacity of each history: recordDuration x framesPerSecond, rounded up
    Manager* _man = nullptr;  // the match manager; the history holds still through a goal and its replay
    int frameCount = 0;  // frames available when the current playback began
    pf::RoutineId playback = 0;  // the running playback routine, 0 when none

    void awake() override;
    pf::Routine RecordLoop();
    void PlayRecording();
    pf::Routine PlayLoop();  // the newest 7 s of the history, while the replay is on screen
    void StopPlayback();  // stops the playback from outside; poses stay as last played
};
