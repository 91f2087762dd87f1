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

// How the celebration camera frames the scorer: the orbit (`distance`, `disHight` x `distance`
// up, `speed` degrees a second) looking at `aimHeight` above his feet, taken through a lens of
// `fieldOfView` degrees from `stretch` times as far along the same line of sight.
struct ShotGeometry {
    float distance, disHight, aimHeight, speed, fieldOfView, stretch;
};

// Orbits `target` at `distance`, `dis_hight` x `distance` above it, `speed` degrees a second,
// looking at his middle. The shot is taken through a long lens from high and far back on the
// same line of sight: the scorer stays as large as the orbit frames him, while the footballers
// between the camera and him stand below the picture rather than across it. Each time the
// celebration comes on screen the orbit first moves on to the angle whose pictures stay clear
// for the whole celebration.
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
    float lens = 18.0f;  // the field of view the shot is taken with, degrees (0: the camera's own)
    float sceneFieldOfView = 0.0f;  // the camera's own field of view, read once (0: not yet)
    float shotLens = 0.0f;  // the field of view the shot has now
    pf::Vec3 aimOffset{0.0f};  // how far the aim is shifted off the scorer's middle to frame him clear
    bool clearView = true;  // the last picture cut nobody
    bool reframe = true;  // the celebration has just come on screen: choose the angle first

    ShotGeometry geometry() const;
    void onEnable() override;
    void lateUpdate() override;
};

// Where the celebration camera stands for `shot` at `angle` degrees round the point `target`.
pf::Vec3 shotPosition(const ShotGeometry& shot, pf::Vec3 target, float angle);

// The orbit angle, at `from` or up to a turn after it, from which the celebration camera sees
// the footballer `target` best through the celebration, everybody moving as the celebration
// sends them (the scorer off towards the centre spot, his team-mates to his side): him whole
// in the picture on every shape of phone screen, nobody in front of him or much larger, nobody
// in the foreground cut by the picture's edge, and the camera inside the stadium.
float clearestOrbitAngle(const pf::World& world, const Manager& man, const pf::GameObject& target, const ShotGeometry& shot,
                         float from);

// Orbits `target` (the replayed ball) at `distance`, `dis_hight` x `distance` above it, `speed`
// degrees a second, looking at it. Like the celebration's, the shot is taken through a long
// lens from farther back on the same line of sight, so the footballers between the camera and
// the ball stand below the picture rather than across it; each frame the lens widens or closes
// until nobody in the foreground is cut by the picture's edge, and while none does the orbit
// hurries on.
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
    float lens = 30.0f;  // the field of view the shot is taken with, degrees (0: the camera's own)
    float sceneFieldOfView = 0.0f;  // the camera's own field of view, read once (0: not yet)
    float shotLens = 0.0f;  // the field of view the shot has now (0: the replay has just come on)
    bool clearView = true;  // the last picture cut nobody

    void onEnable() override;
    void lateUpdate() override;
};

// The field of view nearest `current`, between `longest` and `widest` degrees, at which the
// picture from `eye` of the ball at `ball` holds the ball and cuts nobody in the foreground or
// at the bottom edge on any phone screen: `current` itself when it does. `clear` says whether
// one does.
float clearReplayLens(const pf::World& world, pf::Vec3 ball, pf::Vec3 eye, float current, float widest, float longest,
                      bool* clear);

// Where an orbit camera stands at `angle` degrees round the point `t`.
pf::Vec3 orbitPosition(pf::Vec3 t, float distance, float disHight, float angle);
// One orbit step shared by both orbit cameras: advance, place, and look `aimHeight` above the target.
void orbitStep(pf::Transform& cam, const pf::Transform& target, float distance, float disHight,
               float speed, float& currentAngle, float dt, float aimHeight = 0.0f);
