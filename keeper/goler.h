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
    // the ball: tracked along the goal line, measured for the catch and thrown
    pf::Transform* target = nullptr;
    float minX = -0.79f;  // lowest x the keeper may take
    float maxX = 0.84f;  // highest x the keeper may take
    float followSpeed = 20.0f;  // tracking rate per second towards the ball's x
    float allowedError = 0.1f;  // dead zone on x; reset once a second from the difficulty level
    pf::Animator* anim = nullptr;  // own animation controller, taken at creation
    std::string idleAnim = "g_Idle";  // state while tracking
    std::string jlAnim = "g_jumpL";  // dive to the left
    std::string jrAnim = "g_jumpR";  // dive to the right
    std::string takeAnim = "g_take";  // catching the ball
    std::string shootUpAnim = "g_shootU";  // the throw or kick that returns the ball to play
    std::string shootDnAnim = "g_shootD";  // a further state of the keeper's set; nothing plays it
    float distanceBall = 0.0f;  // distance to the ball, refreshed every frame
    float minFarGet = 1.0f;  // catch radius
    bool haveBall = false;  // holds the ball, after a catch or through a goal kick, until the hand-back
    pf::GameObject* FakeBall_hand = nullptr;  // fake ball in the hands, shown at a catch
    // fake ball at the feet, shown through a goal kick; every throw leaves from it
    pf::GameObject* FakeBall_gn = nullptr;
    pf::GameObject* FakeBallPossObj = nullptr;  // the fake ball in use now; nothing reads it
    pf::Transform* rightPoint = nullptr;  // point on the keeper's right, for the choice of dive
    pf::Transform* leftPoint = nullptr;  // point on the keeper's left, for the choice of dive
    pf::GameObject* camGate = nullptr;  // goal camera, on through the middle stage of a goal kick
    std::string Name;  // name shown on the score board while the keeper holds the ball
    std::string Number;  // shirt number shown beside the name
    bool iam_RG = false;  // defends the R end, the right group's goal
    bool iam_LG = false;  // defends the L end, the left group's goal
    Manager* _man = nullptr;  // the match manager
    seda* _sed = nullptr;  // commentary
    pf::Vec3 targetPoint{0.0f};  // aim point of every throw
    float errorRadius = 1.0f;  // half-width of the random spread added to the aim point on each axis
    float throwPower = 40.0f;  // launch speed of a throw
    float gravity = -9.81f;  // kept for the scene; the ball falls under the physics engine's gravity
    // The parry: a shot coming at the keeper's goal this near him and at least this fast is one he
    // reaches but may not hold; with the chance below he pushes it away wide at the given speed.
    float parryReach = 0.0f;  // 0: the keeper never parries
    float parrySpeed = 8.0f;
    float parryChance = 0.0f;
    float parryPower = 6.0f;
    bool parryJudged = false;  // the ball now within reach has had its parry chance
    bool parried = false;  // and was parried: no catch until it has left his reach

    float lineZ = 0.0f;  // where his goal line is: his place along the pitch at creation
    pf::RoutineId goalKick = 0;  // the goal-kick routine under way, 0 when none
    void awake() override;
    void update() override;
    pf::Routine low_update();
    void getBall();
    bool parryShot();
    void Throw();
    pf::Vec3 CalculateVelocity(pf::Vec3 target, pf::Vec3 origin) const;
    void lostBall();
    void JumpForGetBall();
    void choiseRorLforJump();
    pf::Routine outSideShoot();
    void giveUpBall();
};
