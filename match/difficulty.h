#pragma once
// The three difficulty levels in one table: the computer side's timers and running-speed cut
// (the match holds the chosen level's record and every reader reads it there), how its defenders
// work together against the user's carrier, the goalkeepers' dead zone along the goal line and how
// far they come out, and how far off target the computer shoots.
#include <array>

struct DifficultyLevel {
    int take;            // base wait before the computer's chaser goes for the user's carrier
    int breackTake;      // how long that chase lasts
    int pass;            // pass stage of the computer's attack cycle
    int shoot;           // shot timer
    int gohead;          // go-ahead stage of the attack cycle (plus one second)
    int drible;          // dribble stage of the attack cycle
    float speedLower;    // taken off the computer footballers' running speed
    float keeperError;   // a goalkeeper this close to the ball's line stands still
    float chaseSpeed;    // running speed of the computer's chaser and of its closing defender
    float closeDown;     // a computer defender this near the user's carrier closes him down (0: none)
    float tackleReach;   // a computer footballer this near the user's ball wins it
    float shotError;     // added to the error of the computer's shots on each axis
    float carryGrace;    // seconds a ball just won cannot be taken back
    int pressers;        // how many of the nearest defenders close a carrier down together
    float defendFrom;    // the nearest two hold goal-side of a ball this near their goal (else formation)
    float containGap;    // the nearest defender holds this far goal-side of the ball
    float coverGap;      // the second defender covers this far goal-side of the ball
    float recoverSpeed;  // a defender the carrier has gone past sprints back at this speed
    float lineShift;     // the rest of the side steps across by this share of the ball's x
    float sprintReach;   // added to the tackle reach while the carrier sprints: the ball runs ahead
    float carrySprint;   // the user's sprint with the ball, as a share of his running speed
    float keeperOut;     // how far the computer's keeper comes off his line at a carrier through on goal
    float standReach;    // the tackle reach against a carrier who stands with the ball (a defender
                         // coming from behind is held off short of the ball by the carrier's body)
};

inline constexpr std::array<DifficultyLevel, 3> kDifficultyLevels{{
    // take breackTake pass shoot gohead drible | speedLower keeperError chaseSpeed closeDown
    // tackleReach shotError carryGrace | pressers defendFrom containGap coverGap recoverSpeed lineShift
    // sprintReach carrySprint keeperOut standReach
    {6, 2, 1, 1, 1, 1, 0.4f, 0.25f, 2.0f, 0.0f, 0.1f, 0.15f, 0.5f, 1, 9.0f, 2.0f, 4.0f, 2.6f, 0.1f, 0.05f, 1.0f, 0.0f, 1.0f},
    {4, 4, 3, 1, 3, 1, 0.3f, 0.1f, 2.8f, 1.0f, 0.15f, 0.1f, 0.5f, 1, 10.0f, 2.0f, 4.0f, 3.0f, 0.2f, 0.25f, 0.95f, 0.1f, 1.0f},
    {2, 5, 4, 1, 5, 2, 0.2f, 0.0f, 2.8f, 1.0f, 0.2f, 0.08f, 0.5f, 2, 13.0f, 1.5f, 3.0f, 3.9f, 0.6f, 0.3f, 0.9f, 1.4f, 1.0f},
}};

// How a goalkeeper plays: the dead zone along the goal line in which he stands still, and how far
// he comes off his line at a carrier through on goal.
struct KeeperPlay {
    float deadZone;
    float out;
};

// The user's own keeper plays the same at every level (the computer's keeper takes his level's
// keeperError and keeperOut).
inline constexpr KeeperPlay kUsersKeeper{0.05f, 0.4f};

// The level `n`, or none for a number outside the table.
inline const DifficultyLevel* difficultyLevel(int n) {
    return n >= 0 && n < int(kDifficultyLevels.size()) ? &kDifficultyLevels[n] : nullptr;
}

// The level's number in the table (0 the easiest), as the menu and the trace name it.
inline int difficultyNumber(const DifficultyLevel& level) { return int(&level - kDifficultyLevels.data()); }

// The level a match starts with until the menu chooses another.
inline constexpr int kDefaultDifficulty = 1;
