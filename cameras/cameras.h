#pragma once
// The ball camera, the two following groups and the two orbit cameras.
#include "platform/object.h"

struct Manager;

struct ballCam : pf::Component {
    static constexpr const char* kTypeName = "ballCam";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;

    float smoothSpeed = 0.125f;
    pf::Vec3 offset{0.0f};
    pf::Transform* target = nullptr;
    Manager* _man = nullptr;

    void lateUpdate() override;
};

struct FollowOnZ : pf::Component {
    static constexpr const char* kTypeName = "FollowOnZ";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;
    const pf::MethodTable* methods() const override;

    pf::Transform* target = nullptr;
    float followDistance = 3.0f;
    float minZ = -13.5f;
    float maxZ = 2.5f;
    float followSpeed = 5.0f;
    float defultPoss = 0.0f;
    bool isDefult = false;
    double restCallAt = -1.0;  // game time of the last "ispass" asked: one per instant, not per paused frame

    void update() override;
    void defult();
    void ispass();
};

// Orbits `target` at `distance`, `dis_hight` x `distance` above it, `speed` degrees a second.
struct happyCam : pf::Component {
    static constexpr const char* kTypeName = "happyCam";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;

    pf::Transform* target = nullptr;
    float distance = 5.0f;
    float dis_hight = 0.5f;
    float speed = 30.0f;
    Manager* _man = nullptr;
    float currentAngle = 0.0f;

    void update() override;
};

struct replayCam : pf::Component {
    static constexpr const char* kTypeName = "replayCam";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;

    pf::Transform* target = nullptr;
    float distance = 5.0f;
    float dis_hight = 0.5f;
    float speed = 30.0f;
    Manager* _man = nullptr;
    float currentAngle = 0.0f;

    void lateUpdate() override;
};

// One orbit step shared by both orbit cameras.
void orbitStep(pf::Transform& cam, const pf::Transform& target, float distance, float disHight,
               float speed, float& currentAngle, float dt);
