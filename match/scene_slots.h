#pragma once
// The match scene's contract with its objects: the fixed slots of `Manager.obj` and
// `Manager.aud`, the values of `Manager.ball_haved_side_now`, and the key codes of the on-screen
// buttons. The scene fills the slots; the code shows, hides, plays and stops them by these names.
#include <array>

// Slots of `Manager.obj`: panels and scene objects. Showing activates, hiding deactivates.
namespace objSlot {
inline constexpr int StopFlash = 0;          // shown at every stop of play and at kick-off; hides itself
inline constexpr int Celebration = 1;        // shown through the celebration after a goal
inline constexpr int ReplayView = 2;         // shown while the replay plays
inline constexpr int ReplayBanner = 3;       // shown while the replay plays, after it starts
inline constexpr int HalfTimePanel = 4;      // the half-time panel; its button resumes play
inline constexpr int FullTimePanel = 5;      // the full-time panel; its button restarts the scene
inline constexpr int IntroStage1 = 6;        // first stage of the introduction
inline constexpr int IntroStage2 = 7;        // second stage of the introduction
inline constexpr int SkipIntroButton = 8;    // the control that skips the introduction
inline constexpr int PausePanel = 9;         // shown while the match is paused
inline constexpr int MatchControls = 10;     // shown during play, hidden while paused
inline constexpr int ReplayLabel = 11;       // shown for the first 4 s of the replay
inline constexpr int MainMenu = 12;          // shown before the match, hidden when the introduction starts
inline constexpr int ScoreBoard = 13;        // shown during play, hidden through a goal sequence
inline constexpr int IntroStage3 = 14;       // third stage of the introduction
inline constexpr int MenuBandTop = 15;       // hidden at kick-off
inline constexpr int MenuBandBottom = 16;    // hidden at kick-off
inline constexpr int KickoffFlash = 20;      // shown as play resumes after a goal
inline constexpr int Count = 21;             // the list reaches the last slot
// Every slot the match shows or hides; slots 17 to 19 are free.
inline constexpr std::array<int, 18> Used{
    StopFlash,   Celebration, ReplayView,    ReplayBanner, HalfTimePanel, FullTimePanel,
    IntroStage1, IntroStage2, SkipIntroButton, PausePanel, MatchControls, ReplayLabel,
    MainMenu,    ScoreBoard,  IntroStage3,   MenuBandTop,  MenuBandBottom, KickoffFlash};
}  // namespace objSlot

// Slots of `Manager.aud`: the manager's own sounds.
namespace audSlot {
inline constexpr int Whistle = 0;            // the referee's whistle at every stop and kick-off
inline constexpr int Unused = 1;             // kept free by the scene; nothing plays it
inline constexpr int MenuMusic = 2;          // the menu music, stopped while the match runs
inline constexpr int Click = 3;              // the button click of every menu control
inline constexpr int Slideshow = 4;          // played with the menu slideshow
inline constexpr int SlideshowAmbience = 5;  // the second slideshow sound
inline constexpr int Count = 6;              // the list reaches the last slot
// Every slot the match plays or stops.
inline constexpr std::array<int, 5> Used{Whistle, MenuMusic, Click, Slideshow, SlideshowAmbience};
}  // namespace audSlot

// Values of `Manager.ball_haved_side_now`: which side holds the ball.
namespace possession {
inline constexpr int ComputerSide = 0;       // a footballer of the computer's side carries
inline constexpr int UserSide = 1;           // a footballer of the user's side carries
inline constexpr int DeadBall = 9;           // out of play, in a goal or in a goalkeeper's hands
}  // namespace possession

// What the computer's carrier does now (the manager's `aiAction`), set by its attack cycle.
namespace aiStage {
inline constexpr int None = 0;       // before the first cycle
inline constexpr int Dribble = 1;    // dribble to one of the two dribble points
inline constexpr int RunAtGoal = 2;  // run at the goal the computer attacks
inline constexpr int Pass = 3;       // line up a pass to a team-mate
}  // namespace aiStage

// Where the dummy ball goes (the manager's `use_ball_Fobj`).
namespace dummyBall {
inline constexpr int Parked = 0;   // off the pitch; the real ball plays
inline constexpr int InPlace = 1;  // in the ball's place, which is parked instead
}  // namespace dummyBall

// Key codes of the on-screen buttons, as the touch-controls layer reports them.
namespace keys {
inline constexpr int Pass = 32;              // pass, on press
inline constexpr int Shoot = 110;            // shot, on release
inline constexpr int Cross = 109;            // cross, on release
inline constexpr int Run = 108;              // run, while held
}  // namespace keys
