#pragma once
// Commentary cues over the table of recorded lines, crowd states, and the announcements.
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"

struct Manager;

// The commentary cues, as `commentary` and `seda::Gozaresh` take them.
namespace commentaryCue {
inline constexpr int IntroOpening = 0;   // the introduction's opening
inline constexpr int IntroFollowUp = 1;  // the introduction's follow-up
inline constexpr int KickOff = 2;        // kick-off
inline constexpr int Pass = 3;           // a pass
inline constexpr int CloseShot = 4;      // a shot from close in
inline constexpr int LongShot = 5;       // a long shot
inline constexpr int ComputerPass = 6;   // the computer passes (at most once in 6 s)
inline constexpr int BallWon = 7;        // the ball won back
inline constexpr int Cross = 8;          // a cross
inline constexpr int KeeperGathers = 9;  // a keeper gathers the ball
inline constexpr int KeeperRestart = 10; // a keeper's restart
inline constexpr int Goal = 11;          // a goal
inline constexpr int GoalOffDefence = 12; // a goal off a defender
inline constexpr int GoalReplay = 13;    // the goal's replay
inline constexpr int SecondHalf = 14;    // the second half starts
inline constexpr int ThrowInAward = 15;  // a throw-in awarded
inline constexpr int CornerAward = 16;   // a corner awarded
inline constexpr int GoalLineExit = 17;  // the ball over the goal line
inline constexpr int CornerKicked = 18;  // a corner kicked
inline constexpr int ThrowInTaken = 19;  // a throw-in taken
inline constexpr int AttackFar = 20;     // an attack, far out
inline constexpr int AttackNear = 21;    // an attack, near
inline constexpr int SpareAttack = 22;   // a spare attack line
inline constexpr int AttackMiddle = 23;  // an attack, middle distance
inline constexpr int AttackClose = 24;   // an attack, close in
inline constexpr int Silent = 25;        // says nothing
inline constexpr int Count = 26;
}  // namespace commentaryCue

// The crowd recordings, as `crowd` and `seda::Stadium` take them.
namespace crowdState {
inline constexpr int PreMatch = 0;    // before kick-off
inline constexpr int Match = 1;       // through play
inline constexpr int GoalRoar = 2;    // a goal
inline constexpr int Interval = 3;    // the breaks and the introduction
inline constexpr int Count = 4;
}  // namespace crowdState

struct seda : pf::Component {
    static constexpr const char* kTypeName = "seda";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;

    Manager* _man = nullptr;  // the match manager, for the score in the announcements
    std::vector<const pf::AudioClip*> clips;     // 67 commentary lines
    pf::AudioSource* snd = nullptr;              // commentary source
    std::vector<const pf::AudioClip*> clips_st;  // 4 crowd recordings
    pf::AudioSource* snd_st = nullptr;           // crowd source
    bool can_gool = false;  // goal gate: the celebration cues play only while it is set
    bool can_half = false;  // announcement gate: the half-time and full-time lines play only while it is set
    bool can_back = false;  // lock of the cue that may play at most once in 6 seconds

    void Gozaresh(int state);
    void Stadium(int state);
    pf::Routine helper_1();
    pf::Routine helper_2();
    pf::Routine helper_3();
    pf::Routine helper_6();
    bool silent() const;              // the commentary source is not playing
    void playLine(int position);      // plays commentary table position (ignored past the end)
};

// Commentary cue `cue` through `s`; nothing without a commentary component.
void commentary(seda* s, int cue);
// Crowd state `state` through `s`; nothing without a commentary component.
void crowd(seda* s, int state);
