#pragma once
// The goalkeeper: tracks the ball along its goal line, dives, catches, throws and takes goal kicks.
#include <string>

#include "platform/animator.h"
#include "platform/object.h"

struct Manager;
struct seda;

struct goler : pf::Component {
    static constexpr const char* kTypeName = "goler";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;
    const pf::MethodTable* methods() const override;

    // --- Fields, in declaration order ---
    pf::Transform* target = nullptr;
    float minX = -0.79f;
    float maxX = 0.84f;
    float followSpeed = 20.0f;
    float allowedError = 0.1f;
    pf::Animator* anim = nullptr;
    std::string idleAnim = "g_Idle";
    std::string jlAnim = "g_jumpL";
    std::string jrAnim = "g_jumpR";
    std::string takeAnim = "g_take";
    std::string shootUpAnim = "g_shootU";
    std::string shootDnAnim = "g_shootD";
    float distanceBall = 0.0f;
    float minFarGet = 1.0f;
    bool haveBall = false;
    pf::GameObject* FakeBall_hand = nullptr;
    pf::GameObject* FakeBall_gn = nullptr;
    pf::GameObject* FakeBallPossObj = nullptr;
    pf::Transform* rightPoint = nullptr;
    pf::Transform* leftPoint = nullptr;
    pf::GameObject* camGate = nullptr;
    std::string Name;
    std::string Number;
    bool iam_RG = false;
    bool iam_LG = false;
    Manager* _man = nullptr;
    seda* _sed = nullptr;
    pf::Vec3 targetPoint{0.0f};
    float errorRadius = 1.0f;
    float throwPower = 40.0f;
    float gravity = -9.81f;

    void awake() override;
    void update() override;
    pf::Routine low_update();
    void getBall();
    void Throw();
    pf::Vec3 CalculateVelocity(pf::Vec3 target, pf::Vec3 origin) const;
    void lostBall();
    void JumpForGetBall();
    void choiseRorLforJump();
    pf::Routine outSideShoot();
};
