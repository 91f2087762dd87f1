#pragma once
// The ball camera, the two following groups and the two orbit cameras.
#include "platform/object.h"

struct Manager;

struct ballCam : pf::Component {
    static constexpr const char* kTypeName = "ballCam";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;

    float smoothSpeed = 0.125f;  // fraction of the remaining way the ball camera covers each frame
    pf::Vec3 offset{0.0f};  // camera position relative to the ball; the zoom buttons replace it
    pf::Transform* target = nullptr;  // the ball, looked up every frame
    Manager* _man = nullptr;  // the match manager
    float lead = 0.0f;  // how far along the pitch (z) the view runs ahead of the ball now
    pf::Vec3 lastBall{0.0f};  // the ball's place one frame ago, for its speed along the pitch
    bool seenBall = false;

    void lateUpdate() override;
};

// Where the next restart is taken while the real ball is parked for it: the holding keeper, the
// throw-in spot, the corner flag or the six-yard box of a goal kick. False in open play.
bool restartSpot(const Manager& man, const pf::World& world, pf::Vec3* spot);
// Whether the match ball lies at the parking point off the pitch (a break or a restart's set-up).
bool ballParked(const Manager& man, pf::Vec3 ball);

struct FollowOnZ : pf::Component {
    static constexpr const char* kTypeName = "FollowOnZ";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;
    const pf::MethodTable* methods() const override;

    pf::Transform* target = nullptr;  // what the group tracks along z
    float followDistance = 3.0f;  // the group aims at the target's z minus this
    float minZ = -13.5f;  // lowest z the group may take
    float maxZ = 2.5f;  // highest z the group may take
    float followSpeed = 5.0f;  // tracking rate per second
    // rest place from the scene; the rest mode always uses z = 0, so nothing reads it
    float defultPoss = 0.0f;
    bool isDefult = false;  // rest mode: the group heads for z = 0 until the next pass
    double restCallAt = -1.0;  // game time of the last "ispass" asked: one per instant, not per paused frame

    void update() override;
    void defult();
    void ispass();
};

// Orbits `target` at `distance`, `dis_hight` x `distance` above it, `speed` degrees a second,
// looking at his middle. Each time the celebration comes on screen the orbit first moves on to
// the angle that keeps the other footballers out of the foreground for the whole celebration.
struct happyCam : pf::Component {
    static constexpr const char* kTypeName = "happyCam";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;

    pf::Transform* target = nullptr;  // centre of the orbit, taken every frame from the last carrier
    float distance = 5.0f;  // orbit radius
    float dis_hight = 0.5f;  // height above the target as a multiple of distance
    float speed = 30.0f;  // orbit speed in degrees a second
    Manager* _man = nullptr;  // the match manager
    float currentAngle = 0.0f;  // orbit angle in degrees; only grows
    float aimHeight = 0.3f;  // the camera looks this far above the footballer's feet: his middle
    bool reframe = true;  // the celebration has just come on screen: choose the angle first

    void onEnable() override;
    void update() override;
};

// The orbit angle, at `from` or up to a turn after it, from which the celebration camera turning
// at `speed` degrees a second sees the footballer at `target` clearest through the celebration,
// everybody running on as they run now (his team-mates up to his side): nobody else between
// the camera and him or large in the foreground, and the camera inside the stadium.
float clearestOrbitAngle(const pf::World& world, const pf::GameObject& target, float distance, float disHight,
                         float aimHeight, float from, float speed);

struct replayCam : pf::Component {
    static constexpr const char* kTypeName = "replayCam";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;

    pf::Transform* target = nullptr;  // centre of the orbit
    float distance = 5.0f;  // orbit radius
    float dis_hight = 0.5f;  // height above the target as a multiple of distance
    float speed = 30.0f;  // orbit speed in degrees a second
    Manager* _man = nullptr;  // the match manager
    float currentAngle = 0.0f;  // orbit angle in degrees; only grows

    void lateUpdate() override;
};

// Where an orbit camera stands at `angle` degrees round the point `t`.
pf::Vec3 orbitPosition(pf::Vec3 t, float distance, float disHight, float angle);
// One orbit step shared by both orbit cameras: advance, place, and look `aimHeight` above the target.
void orbitStep(pf::Transform& cam, const pf::Transform& target, float distance, float disHight,
               float speed, float& currentAngle, float dt, float aimHeight = 0.0f);
