#pragma once
// The three difficulty levels in one table: the computer side's timers and running-speed cut
// (applied by the manager), how hard its defenders press the user's carrier, the goalkeepers'
// dead zone along the goal line, and how far off target the computer shoots.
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
    float tackleReach;   // a computer chaser or closing defender this near the ball wins it
    float shotError;     // added to the error of the computer's shots on each axis
    float carryGrace;    // seconds a ball just won cannot be taken back
};

inline constexpr std::array<DifficultyLevel, 3> kDifficultyLevels{{
    {6, 2, 1, 1, 1, 1, 0.4f, 0.12f, 2.0f, 0.0f, 0.1f, 0.0f, 0.5f},
    {4, 4, 3, 1, 3, 1, 0.3f, 0.05f, 2.8f, 1.5f, 0.35f, 0.1f, 0.5f},
    {1, 6, 4, 1, 5, 2, 0.0f, 0.0f, 3.0f, 2.0f, 0.5f, 0.0f, 0.5f},
}};

// The level `n`, or none for a number outside the table.
inline const DifficultyLevel* difficultyLevel(int n) {
    return n >= 0 && n < int(kDifficultyLevels.size()) ? &kDifficultyLevels[n] : nullptr;
}
