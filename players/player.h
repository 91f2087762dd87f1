#pragma once
// The outfield footballer: steering, movement and animation, carrying the ball, the kicks, the
// set pieces, the name call-outs and the goal reactions.
#include <string>

#include "match/scene_slots.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/nav.h"
#include "platform/object.h"

struct Manager;
struct seda;


struct player : pf::Component {
    static constexpr const char* kTypeName = "player";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;
    const pf::MethodTable* methods() const override;

    // --- Fields, in declaration order ---
    float walkSpeed = 2.0f;  // agent speed when walking: joystick without the run button, celebration walks
    // agent speed when running, before the difficulty level's cut for the computer's side
    float runSpeed = 5.0f;
    // state when standing: no joystick input, game-driven and standing, after a kick
    std::string idleAnim = "Idle";
    std::string walkAnim = "Walk";  // state at walking pace, and when walking back after a goal
    std::string runAnim = "Run";  // state at running pace
    std::string passAnim = "Pass";  // state of passes, crosses and the corner kick
    std::string shootAnim = "Shoot";  // state of shots
    std::string OutAnim = "out";  // state of the throw-in
    // corner state name from the scene; the corner plays passAnim, so nothing reads it
    std::string KornerAnim = "korner";
    std::string takeAnim = "take";  // state of the user's chaser winning the ball
    std::string happy1Anim = "Happy1";  // first of the four celebration choices
    std::string happy2Anim = "Happy2";  // second celebration choice
    std::string happy3Anim = "Happy3";  // third celebration choice
    std::string happy4Anim = "Happy4";  // fourth celebration choice
    std::string sad1Anim = "Sad1";  // first of the two choices after conceding
    std::string sad2Anim = "Sad2";  // second choice after conceding
    std::string happyAnim;  // the celebration chosen for the current goal; empty until the first goal
    std::string sadAnim;  // the reaction chosen after conceding the current goal; empty until the first goal
    std::string Name;  // name shown on the score board while this footballer has the ball
    std::string Number;  // shirt number shown beside the name
    pf::Animator* anim = nullptr;  // own animation controller, taken at creation
    pf::NavAgent* agent = nullptr;  // own navigation agent, taken at creation
    // last joystick direction, normalised (x from the vertical axis, z from the horizontal)
    pf::Vec3 inputDirection{0.0f};
    bool isPlayer = false;  // the user's carrier: the joystick steers it and the buttons kick
    bool isFPlayer = false;  // the user's chaser, sent to win the ball back; the joystick steers it
    bool isCpu = false;  // game-driven: neither the user's carrier nor chaser; recomputed every frame
    bool isRG = false;  // member of the right group (defends GateRG)
    bool isLG = false;  // member of the left group (defends GateLG)
    bool kornerMan = false;  // takes the group's throw-ins and corners
    // turning rate from the scene; the agent turns the footballer, so nothing reads it
    float rotateSpeed = 10.0f;
    // the formation place, read afresh every frame so a moving place is followed
    pf::Transform* format_position = nullptr;
    // fake ball at the feet, shown while this footballer carries; kicks leave from it
    pf::GameObject* BallFake = nullptr;
    pf::GameObject* BallFakeOut = nullptr;  // fake ball in the hands for the throw-in
    float nowSpeed = 0.0f;  // speed ratio: the agent's current velocity over its speed setting
    float initialDistance = 0.0f;  // nothing reads it
    bool isAi = false;  // belongs to the computer's side; set at kick-off, never cleared
    bool isAiplayer = false;  // the computer's carrier
    bool isAiFollower = false;  // the computer's chaser, sent to take the ball from the user
    bool isAiShoot = false;  // a computer's shot is under way
    bool isAiSant = false;  // a computer's cross is being wound up
    pf::AudioSource* auNameNormal = nullptr;  // the footballer's name spoken calmly
    pf::AudioSource* auNameHight = nullptr;  // the footballer's name spoken excitedly, near the goal
    Manager* _man = nullptr;  // the match manager
    seda* _sed = nullptr;  // commentary and crowd sound; the manager's is used when missing
    float passForce = 5.0f;  // impulse of passes, crosses, throw-ins and corners
    float shootForce = 20.0f;  // impulse of shots
    float errorAmount = 0.1f;  // largest error of a shot's direction on each axis
    float santForce = 7.0f;  // cross force from the scene; crosses use passForce, so nothing reads it
    float airPassAngle = 30.0f;  // degrees a cross, throw-in or corner rises above the facing direction
    bool isOuting = false;  // the throw-in routine is under way
    bool isKornering = false;  // the corner routine is under way
    // kept for the scene; the corner spot lives on the ball component
    pf::Transform* kornerBallPoss = nullptr;
    float distanceFP = 0.0f;  // distance to the ball, refreshed every frame
    // a take-over by the user's chaser is being processed; steering leaves the animation alone
    bool isTakingBallDelay = false;
    pf::NavAgent* passMate = nullptr;  // the team-mate the pass action last headed for
    double carryStartedAt = -1e9;  // game time this footballer last won the ball

    // --- Footballer: creation, per-frame step, late step ---
    void awake() override;
    void update() override;
    void lateUpdate() override;
    // runSpeed, less the difficulty level's cut once this footballer plays for the computer
    float runningSpeed() const;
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

    // The states the frame plays or checks every frame (idle, walk, run and the kicks that play
    // to their end), found in the animator's controller once instead of by name each frame,
    // and again when the controller changes. The names are the scene's, bound when it loads:
    // code that wrote one later would have to clear `frameStates_.of` for it to be found.
    struct FrameStates {
        const pf::AnimatorController* of = nullptr;  // the controller they were found in
        int idle = pf::Animator::kNoState;
        int walk = pf::Animator::kNoState;
        int run = pf::Animator::kNoState;
        int pass = pf::Animator::kNoState;
        int shoot = pf::Animator::kNoState;
        int out = pf::Animator::kNoState;
    };
    const FrameStates& frameStates() {
        const pf::AnimatorController* controller = anim ? anim->controller : nullptr;
        if (frameStates_.of != controller) [[unlikely]] findFrameStates(controller);
        return frameStates_;
    }
    void findFrameStates(const pf::AnimatorController* controller);
    void playState(int index) {
        if (anim) anim->playState(index);
    }
    bool playsAKick();  // a pass, shot or throw-in state is playing (its time not checked)
    FrameStates frameStates_;  // kept by frameStates()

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

// The footballer behind a navigation agent (null for none). Inline: the role and carry loops
// ask it for every footballer several times a frame.
inline player* playerOf(pf::NavAgent* agent) {
    return agent && agent->gameObject ? agent->gameObject->get<player>() : nullptr;
}
