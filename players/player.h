#pragma once
// The outfield footballer: steering, movement and animation, carrying the ball, the kicks, the
// set pieces, the name call-outs and the goal reactions.
#include <string>

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/nav.h"
#include "platform/object.h"

struct Manager;
struct seda;

// Key codes of the on-screen buttons.
namespace keys {
inline constexpr int Pass = 32;
inline constexpr int Shoot = 110;
inline constexpr int Cross = 109;
inline constexpr int Run = 108;
}  // namespace keys

struct player : pf::Component {
    static constexpr const char* kTypeName = "player";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;
    const pf::MethodTable* methods() const override;

    // --- Fields, in declaration order ---
    float walkSpeed = 2.0f;
    float runSpeed = 5.0f;
    std::string idleAnim = "Idle";
    std::string walkAnim = "Walk";
    std::string runAnim = "Run";
    std::string passAnim = "Pass";
    std::string shootAnim = "Shoot";
    std::string OutAnim = "out";
    std::string KornerAnim = "korner";
    std::string takeAnim = "take";
    std::string happy1Anim = "Happy1";
    std::string happy2Anim = "Happy2";
    std::string happy3Anim = "Happy3";
    std::string happy4Anim = "Happy4";
    std::string sad1Anim = "Sad1";
    std::string sad2Anim = "Sad2";
    std::string happyAnim;
    std::string sadAnim;
    std::string Name;
    std::string Number;
    pf::Animator* anim = nullptr;
    pf::NavAgent* agent = nullptr;
    pf::Vec3 inputDirection{0.0f};
    bool isPlayer = false;
    bool isFPlayer = false;
    bool isCpu = false;
    bool isRG = false;
    bool isLG = false;
    bool kornerMan = false;
    float rotateSpeed = 10.0f;
    pf::Transform* format_position = nullptr;
    pf::GameObject* BallFake = nullptr;
    pf::GameObject* BallFakeOut = nullptr;
    float nowSpeed = 0.0f;
    float initialDistance = 0.0f;
    bool isAi = false;
    bool isAiplayer = false;
    bool isAiFollower = false;
    bool isAiShoot = false;
    bool isAiSant = false;
    pf::AudioSource* auNameNormal = nullptr;
    pf::AudioSource* auNameHight = nullptr;
    Manager* _man = nullptr;
    seda* _sed = nullptr;
    float passForce = 5.0f;
    float shootForce = 20.0f;
    float errorAmount = 0.1f;
    float santForce = 7.0f;
    float airPassAngle = 30.0f;
    bool isOuting = false;
    bool isKornering = false;
    pf::Transform* kornerBallPoss = nullptr;
    float distanceFP = 0.0f;
    bool isTakingBallDelay = false;
    pf::NavAgent* passMate = nullptr;  // the team-mate the pass action last headed for

    // --- Footballer: creation, per-frame step, late step ---
    void awake() override;
    void update() override;
    void lateUpdate() override;
    void start_play_game();
    void ordtoResetChase();
    void returnToIdleAnim();
    void defultPoss();
    void free_defultPoss();
    void Follow();
    void players_look();
    void nameBoard();          // the name-board update
    void takeBallFromAI();
    void steer();              // joystick steering
    void animateBySpeed();     // speed ratio and animation
    void carrierAction();      // the computer carrier's attack action
    void playAnim(const std::string& state);

    // --- Passes, shots and crosses ---
    void Pass();
    void shoot();
    void sant();
    void ai_Pass();
    void ai_shoot();
    void ai_sant();
    void delyPassAi();
    pf::Routine aiShoot();
    pf::Routine aiSant();
    pf::Vec3 loftedDirection() const;  // the facing direction raised by airPassAngle

    // --- Throw-ins and corners ---
    void setPieceTriggers();
    pf::Routine Out();
    pf::Routine Korner();
    void sant_void();
    void korner_void();

    // --- Names, call-outs and celebrations ---
    void gz_name();
    void measureGoalDistance();
    void gz_namehAndShoot();
    void choiseHappySadAnim();
    void celebrate();          // the celebration step
    pf::Routine check_say_goz_loop();
    void playName(pf::AudioSource* holder);  // a name through the commentary source
};
