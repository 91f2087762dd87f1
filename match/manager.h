#pragma once
// The match manager: the scene registry and the shared match state that every other component
// reads and writes directly, plus the match-control operations.
#include <string>
#include <vector>

#include "match/difficulty.h"
#include "match/scene_slots.h"
#include "platform/audio.h"
#include "platform/nav.h"
#include "platform/object.h"
#include "platform/ui.h"

struct player;
struct ball;
struct Replay;
struct TimerController;
struct ballCam;
struct seda;

// How long the goal celebration stays on screen before the replay.
inline constexpr float kCelebrationSeconds = 5.0f;

struct Manager : pf::Component {
    static constexpr const char* kTypeName = "Manager";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;
    const pf::MethodTable* methods() const override;

    // --- Fields, in declaration order ---
    std::vector<pf::NavAgent*> agentsRG;   // scene: the right group
    std::vector<pf::NavAgent*> agentsLG;   // scene: the left group
    std::vector<pf::NavAgent*> agents;     // user side first, then computer side
    std::vector<pf::NavAgent*> agentsPL;   // user side
    std::vector<pf::NavAgent*> agentsAI;   // computer side
    // scene: the ball; every chaser runs to it and possession is measured against it
    pf::Transform* target = nullptr;
    bool activateFollowing = false;  // the free-ball chase is on
    float stoppingDistance = 0.3f;  // a free-ball chaser closer than this to the ball takes possession
    float desiredSpeed = 2.0f;  // navigation speed of every chaser
    // the footballer running in the free-ball chase; none outside a chase
    pf::NavAgent* currentActiveAgent = nullptr;
    // the user's footballer last picked to chase the computer's carrier
    pf::NavAgent* currentActiveAgentPL = nullptr;
    // the computer's footballer last picked to chase the user's carrier
    pf::NavAgent* currentActiveAgentAI = nullptr;
    // scene: the real ball, the body that kicks and throws move; hidden while carried
    pf::GameObject* Ball_obj = nullptr;
    // scene: the replay ball, kept on the ball outside replays and shown through a replay
    pf::GameObject* Ball_Rep = nullptr;
    // scene: the dummy ball, in the ball's place through celebrations and goal kicks
    pf::GameObject* Ball_fobj = nullptr;
    // scene: the ball's position: at the carrier's feet, on the centre spot, or parked
    pf::Transform* Ball_trans = nullptr;
    pf::Transform* GateRG = nullptr;  // scene: aim point of the right goal
    pf::Transform* GateLG = nullptr;  // scene: aim point of the left goal
    pf::Transform* GateToShootPlayer = nullptr;  // the goal the user's side attacks; set at kick-off
    pf::Transform* GateToShootAI = nullptr;  // the goal the computer's side attacks; set at kick-off
    // scene: marker kept on the user's carrier, parked when there is none
    pf::GameObject* arrowPlayer = nullptr;
    // scene: marker kept on the user's chaser, parked when there is none
    pf::GameObject* arrowFPlayer = nullptr;
    bool waiting = false;  // play is stopped: no chase runs and the joystick steers nobody
    int mySide = 0;  // the group the user plays: 1 the right group, 0 the left
    int ballGroup = 0;  // the group of the last carrier: 1 right, 0 left; the other group restarts
    bool updelay = false;  // the chase logic is on; set shortly after kick-off and never cleared
    int ball_haved_side_now = 0;  // which side holds the ball (possession values)
    bool isOut = false;  // the ball crossed a touch line and the throw-in is pending
    bool isKorner = false;  // the ball crossed a goal line and the corner or goal kick is pending
    bool stayCamWhenOut = false;  // the ball camera holds its place instead of following the ball
    // a goal-line restart is pending; the watchdog sends nobody to formation meanwhile
    bool isKornerFix = false;
    pf::Transform* outPoint = nullptr;  // scene: unused; the throw-in spot lives on the ball component
    // scene: parking point off the pitch for balls and markers not in use
    pf::Transform* exitBallPoss = nullptr;
    pf::Transform* centerPoss = nullptr;  // scene: the centre spot
    int kornerSideDoo = 0;  // the end of the last goal-line exit: 1 R, 0 L
    bool gollerTakeBall = false;  // a goalkeeper holds the ball
    pf::GameObject* fozr = nullptr;  // scene: the right following group
    pf::GameObject* fozl = nullptr;  // scene: the left following group
    bool isGool = false;  // a goal was scored and its sequence runs; no further goal counts
    bool OrdSpashellPlayerGoToFormatPoss = false;  // order to every footballer to walk to its formation place
    int Count_GoolR = 0;  // goals of the right group
    int Count_GoolL = 0;  // goals of the left group
    bool isNewShootOnAire = false;  // a shot is in the air (2 s after each shot); goalkeepers may dive
    bool isOutsideR = false;  // order to the right goalkeeper to take a goal kick
    bool isOutsideL = false;  // order to the left goalkeeper to take a goal kick
    int newGoolRewardSilde = 0;  // the group that scored last: 1 right, 0 left
    pf::GameObject* objLastMan = nullptr;  // the last carrier; the celebration centres on it
    bool isHappy = false;  // the goal celebration runs
    bool isReplay = false;  // the goal replay plays; the frame loop, footballers and ball camera stand still
    // footballers pick new celebration and sadness animations (first 0.1 s of a goal)
    bool canChoiseNewHSanim = false;
    // the difficulty level the menu chose; every reader of the level reads this record
    const DifficultyLevel* difficulty = &kDifficultyLevels[kDefaultDifficulty];
    // scene: the kick sound of every pass, shot, cross, throw-in, corner and keeper's throw
    pf::AudioSource* au_kick = nullptr;
    // order to the computer's carrier to drop the ball, after the user's chaser won it
    bool ordToFreeAIplayer = false;
    // order to the user's carrier to drop the ball, after the computer's tackle
    bool ordToBrackPlayer = false;
    bool ordToBreakFplayer = false;  // while set, every footballer drops the user's chaser role
    // what the computer's carrier does (aiStage values)
    int aiAction = aiStage::None;
    bool isFollowingBallWithAI = false;  // the computer's chaser is active
    float DistanceAIF = 0.0f;  // the computer's chaser's last distance to the ball
    pf::Transform* Drible_pos_point = nullptr;  // where the computer's carrier dribbles to now
    pf::Transform* Drible_up_point = nullptr;  // scene: one of the two dribble destinations
    pf::Transform* Drible_dn_point = nullptr;  // scene: the other dribble destination
    // the computer's footballer now closing the user's carrier down besides its chaser; none if nobody
    pf::NavAgent* closingAgentAI = nullptr;
    std::vector<pf::GameObject*> obj;      // scene: panels and objects by slot (objSlot)
    std::vector<pf::AudioSource*> aud;     // scene: the manager's sounds by slot (audSlot)
    ball* _ball = nullptr;  // scene: the out-of-play detector on the ball
    Replay* _rep = nullptr;  // scene: the replay recorder and player
    TimerController* _tc = nullptr;  // scene: the match clock
    ballCam* _mainCamera = nullptr;  // scene: the ball camera
    seda* _sed = nullptr;  // scene: commentary and crowd sound
    float test_distance = 0.0f;  // goal distance: from the ball to the goal the carrier attacks
    bool isSkipGool = false;  // the goal replay was skipped
    bool isStopIntro = false;  // the introduction was skipped or has ended
    pf::UIText* txt_gol = nullptr;  // scene: score display during play
    pf::UIText* txt_h1ui = nullptr;  // scene: score on the half-time panel
    pf::UIText* txt_h2ui = nullptr;  // scene: score on the full-time panel
    // name and number of each group's footballer now carrying or chasing, or of the keeper holding
    std::string str_name_r, str_name_l, str_number_r, str_number_l;
    pf::UIText* txt_name_r = nullptr;  // scene: where the right group's name shows
    pf::UIText* txt_name_l = nullptr;  // scene: where the left group's name shows
    pf::UIText* txt_number_r = nullptr;  // scene: where the right group's number shows
    pf::UIText* txt_number_l = nullptr;  // scene: where the left group's number shows
    pf::UIText* teamLabelRight = nullptr;  // scene: the right group's name on the score board
    pf::UIText* teamLabelLeft = nullptr;  // scene: the left group's name on the score board
    pf::RoutineId goalSequence = 0;      // the running goal sequence, so a new goal can end it

    // --- Match manager: set-up, frame loop, watchdog, side setup, display ---
    void awake() override;   // the set-up
    void update() override;  // the frame loop
    pf::Routine lowUpdate();
    pf::Routine setLatSettingForStartGame();
    pf::NavAgent* GetClosestAgent();
    void ui_set_gol();
    void ui_set_name();
    void cut_ui();

    // --- Possession, controlled player and computer side ---
    pf::NavAgent* GetClosestAgentPL();
    pf::NavAgent* GetClosestAgentAI();
    pf::Routine choiseFPlayer();
    void delyFplayer();
    void choiseAIPlayerToFollow();
    void ordToTakeBallWith_AI_player();
    void closeDownCarrier();
    void endAiFollowerP();
    pf::Routine AI_player_Manage();
    void use_ball_Fobj(int var);
    void groupMoveToDefultPoo();
    void btn_set_Difficulty(int dif);

    // --- Match phases ---
    void soot();
    pf::Routine intro();
    void btn_skip_intro();
    void when_show_introBtn();
    void first_show_introBtn();
    void sedfintro();
    pf::Routine afterGool();
    void btn_skip_gool_replay();
    void helperDelaySk();
    pf::Routine NewShootOnAire();
    void stopForTimeOff();
    void isHalfTime(int var);
    void isEndTime(int var);
    void Restart_scene();

    // --- Helpers ---
    pf::GameObject* slot(int n) const { return n >= 0 && n < int(obj.size()) ? obj[n] : nullptr; }
    void showSlot(int n) { pf::setActive(slot(n), true); }
    void hideSlot(int n) { pf::setActive(slot(n), false); }
    pf::AudioSource* sound(int n) const { return n >= 0 && n < int(aud.size()) ? aud[n] : nullptr; }
    void playSound(int n);
    void stopSound(int n);
};
