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

    float framesPerSecond = 4.0f;
    float recordDuration = 10.0f;
    std::vector<pf::Transform*> targetObjects;
    std::unordered_map<pf::Transform*, std::vector<pf::Vec3>> positionsList;
    std::unordered_map<pf::Transform*, std::vector<pf::Quat>> rotationsList;
    std::unordered_map<pf::Transform*, std::vector<int32_t>> animStateHashList;
    std::unordered_map<pf::Transform*, pf::Animator*> animatorMap;
    int maxFrames = 0;
    Manager* _man = nullptr;  // the history holds still through a goal and its replay
    int frameCount = 0;
    pf::RoutineId playback = 0;  // the running playback routine, 0 when none

    void awake() override;
    pf::Routine RecordLoop();
    void PlayRecording();
    pf::Routine PlayLoop();  // the newest 7 s of the history, while the replay is on screen
    void StopPlayback();  // stops the playback from outside; poses stay as last played
};
