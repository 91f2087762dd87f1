#pragma once
// The match manager: the scene registry and the shared match state that every other component
// reads and writes directly, plus the match-control operations.
#include <string>
#include <vector>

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
    pf::Transform* target = nullptr;       // scene: the ball
    bool activateFollowing = false;
    float stoppingDistance = 0.3f;
    float desiredSpeed = 2.0f;
    pf::NavAgent* currentActiveAgent = nullptr;
    pf::NavAgent* currentActiveAgentPL = nullptr;
    pf::NavAgent* currentActiveAgentAI = nullptr;
    pf::GameObject* Ball_obj = nullptr;
    pf::GameObject* Ball_Rep = nullptr;
    pf::GameObject* Ball_fobj = nullptr;
    pf::Transform* Ball_trans = nullptr;
    pf::Transform* GateRG = nullptr;
    pf::Transform* GateLG = nullptr;
    pf::Transform* GateToShootPlayer = nullptr;
    pf::Transform* GateToShootAI = nullptr;
    pf::GameObject* arrowPlayer = nullptr;
    pf::GameObject* arrowFPlayer = nullptr;
    bool waiting = false;
    int mySide = 0;
    int ballGroup = 0;
    bool updelay = false;
    int ball_haved_side_now = 0;
    bool isOut = false;
    bool isKorner = false;
    bool stayCamWhenOut = false;
    bool isKornerFix = false;
    pf::Transform* outPoint = nullptr;
    pf::Transform* exitBallPoss = nullptr;
    pf::Transform* centerPoss = nullptr;
    int kornerSideDoo = 0;
    bool gollerTakeBall = false;
    pf::GameObject* fozr = nullptr;
    pf::GameObject* fozl = nullptr;
    bool isGool = false;
    bool OrdSpashellPlayerGoToFormatPoss = false;
    int Count_GoolR = 0;
    int Count_GoolL = 0;
    bool isNewShootOnAire = false;
    bool isOutsideR = false;
    bool isOutsideL = false;
    int newGoolRewardSilde = 0;
    pf::GameObject* objLastMan = nullptr;
    bool isHappy = false;
    bool isReplay = false;
    bool canChoiseNewHSanim = false;
    int Difficulty = 1;
    pf::AudioSource* au_kick = nullptr;
    bool ordToFreeAIplayer = false;
    bool ordToBrackPlayer = false;
    bool ordToBreakFplayer = false;
    int aiAction = 0;
    bool isFollowingBallWithAI = false;
    int takeTimer = 0;
    int breackTakeTimer = 0;
    int passTimer = 0;
    int shootTimer = 0;
    int goheadTimer = 0;
    int dribleTimer = 0;
    float DistanceAIF = 0.0f;
    pf::Transform* Drible_pos_point = nullptr;
    pf::Transform* Drible_up_point = nullptr;
    pf::Transform* Drible_dn_point = nullptr;
    float speedLowerForAI = 0.0f;
    std::vector<pf::GameObject*> obj;      // slots 0..20
    std::vector<pf::AudioSource*> aud;     // slots 0..5
    ball* _ball = nullptr;
    Replay* _rep = nullptr;
    TimerController* _tc = nullptr;
    ballCam* _mainCamera = nullptr;
    seda* _sed = nullptr;
    float test_distance = 0.0f;
    bool isSkipGool = false;
    bool isStopIntro = false;
    pf::UIText* txt_gol = nullptr;
    pf::UIText* txt_h1ui = nullptr;
    pf::UIText* txt_h2ui = nullptr;
    std::string str_name_r, str_name_l, str_number_r, str_number_l;
    pf::UIText* txt_name_r = nullptr;
    pf::UIText* txt_name_l = nullptr;
    pf::UIText* txt_number_r = nullptr;
    pf::UIText* txt_number_l = nullptr;
    pf::UISlider* slider_audio_stadium = nullptr;
    pf::Transform* tik = nullptr;
    pf::Transform* tik1 = nullptr;
    pf::Transform* tik2 = nullptr;
    pf::Transform* tik3 = nullptr;
    pf::Transform* tik_team = nullptr;
    pf::Transform* tik_team_0 = nullptr;
    pf::Transform* tik_team_1 = nullptr;
    pf::Transform* tik_diff = nullptr;
    pf::Transform* tik_diff_0 = nullptr;
    pf::Transform* tik_diff_1 = nullptr;
    pf::Transform* tik_diff_2 = nullptr;
    pf::Transform* tik_time = nullptr;
    pf::Transform* tik_time_6 = nullptr;
    pf::Transform* tik_time_10 = nullptr;
    pf::Transform* tik_time_16 = nullptr;
    pf::UIImage* img = nullptr;
    std::vector<std::string> makeImage;
    int imNom = 0;
    bool isPlayIm = false;
    pf::RoutineId slideshowRoutine = 0;  // the running stepping routine, so a stop can cancel it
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
    void endAiFollowerP();
    pf::Routine AI_player_Manage();
    void use_ball_Fobj(int var);
    void groupMoveToDefultPoo();
    void btn_set_Difficulty(int dif);

    // --- Match phases ---
    void soot();
    pf::Routine intro();
    void btn_skip_intro();
    void sedfintro();
    pf::Routine afterGool();
    void btn_skip_gool_replay();
    void helperDelaySk();
    pf::Routine NewShootOnAire();
    void stopForTimeOff();
    void isHalfTime(int var);
    void isEndTime(int var);
    void Restart_scene();

    // --- Cameras ---
    void btn_set_camZoom(int level);

    // --- Menus, match settings and stored preferences ---
    void btn_select_team(int side);
    void btn_start_game();
    void btn_pause(int var);
    void btn_SetPanel_On(pf::GameObject* panel);
    void btn_SetPanel_Off(pf::GameObject* panel);
    void btn_UI_select_team(int var);
    void btn_UI_select_diff(int var);
    void btn_UI_select_time(int var);
    void BTNExitApp();
    void BTNbackToMain();
    void remember_stadium_volume(int var);

    // --- Presentation extras ---
    void btn_play_make();
    void btn_Stop_make();
    pf::Routine ui_show_image();
    void when_show_introBtn();
    void first_show_introBtn();
    void BTNother();
    void BTNvote();
    void btn_openURL(std::string address);
    void btn_SendEmail();

    // --- Helpers ---
    pf::GameObject* slot(int n) const { return n >= 0 && n < int(obj.size()) ? obj[n] : nullptr; }
    void showSlot(int n) { pf::setActive(slot(n), true); }
    void hideSlot(int n) { pf::setActive(slot(n), false); }
    pf::AudioSource* sound(int n) const { return n >= 0 && n < int(aud.size()) ? aud[n] : nullptr; }
    void playSound(int n);
    void stopSound(int n);
};

// The footballer behind a navigation agent (null for none).
player* playerOf(pf::NavAgent* agent);
