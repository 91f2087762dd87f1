/*
 * Turns a named animation state and a time into joint angles, and joint angles into the placed,
 * coloured boxes and spheres of one footballer. poseFor() finds the state in a fixed table of
 * small functions, each writing angles into a fresh pose; blendPoses() mixes two poses;
 * appendFigure() builds the parts outwards from the hips, then grounds and scales them. Looping
 * states take the fraction of the time, while one-shot states clamp it and so hold their last pose
 * from 1 on. Angles are in degrees, and lengths are in model units until appendFigure() scales
 * them.
 */
#include "client/figure_pose.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

namespace client {
namespace {

constexpr float kPi = 3.14159265f;
// appendFigure() divides the wanted height by this, so a height of 0.95 halves every length here,
// lifts and shifts included.
constexpr float kModelHeight = 1.9f;  // the model's standing height in its own units

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Flat at both ends, so movements start and stop gently: 0.25 gives 0.0625 * 2.5 = 0.156. The
// clamp lets callers pass times from before or after a phase.
float smooth(float v) { v = clamp01(v); return v * v * (3.0f - 2.0f * v); }
float mix(float a, float b, float t) { return a + (b - a) * t; }
// Fraction of [a, b] covered by p, eased.
float span(float p, float a, float b) { return smooth((p - a) / (b - a)); }
// Rounds down rather than towards zero, so a negative time still runs forwards through the cycle:
// -0.25 gives 0.75.
float fract(float v) { return v - std::floor(v); }

// Gait: swing the legs and arms in opposition. `stride` and `knee` in degrees.
void gait(Pose& q, float phase, float stride, float knee, float armSwing, float elbow) {
    // The sine places the legs and the cosine is their rate of swing, so a knee folds only while
    // its own leg moves forward. At phase 0 of a run the legs pass each other with the right knee
    // at 6 + 80 = 86 degrees and the left at 6.
    float s = std::sin(phase), c = std::cos(phase);
    q.legR.swing = stride * s;
    q.legL.swing = -stride * s;
    q.legR.bend = 6.0f + knee * std::max(0.0f, c);
    q.legL.bend = 6.0f + knee * std::max(0.0f, -c);
    // Each arm goes against the leg on its own side.
    q.armR.swing = -armSwing * s;
    q.armL.swing = armSwing * s;
    q.armR.bend = q.armL.bend = elbow;
    q.armR.spread = q.armL.spread = 8.0f;
    q.twist = -0.2f * stride * s;
}

// A kick with the right leg: wind up to `back`, strike through to `forward`, recover.
void kick(Pose& q, float p, float back, float forward, float strikeAt) {
    // With strikeAt at 0.3 the wind-up fills 0 to 0.3, the strike 0.3 to 0.5 and the recovery 0.65
    // to 1, leaving a short follow-through held in between. strikeAt has to stay below 0.65, where
    // the recovery would have no length and span() would divide by zero.
    float wind = span(p, 0.0f, strikeAt);
    float strike = span(p, strikeAt, strikeAt + 0.2f);
    float recover = span(p, strikeAt + 0.35f, 1.0f);
    // Nested mixes need no test for the current phase: a later one stays at 0 until its time and
    // then takes over from where the earlier one ended. A shot's leg goes from 0 back to -65,
    // through to 85, and the last factor returns it to 0.
    q.legR.swing = mix(mix(0.0f, back, wind), forward, strike) * (1.0f - recover);
    q.legR.bend = mix(mix(10.0f, 70.0f, wind), 5.0f, strike) * (1.0f - recover) + 8.0f * recover;
    q.legL.bend = 18.0f;
    q.armL.spread = mix(10.0f, 55.0f, wind) * (1.0f - 0.6f * recover);
    q.armR.spread = mix(10.0f, 30.0f, wind);
    q.armL.swing = 25.0f * strike * (1.0f - recover);
    q.armR.swing = -20.0f * strike * (1.0f - recover);
    // Leans back to -8 in the wind-up, then the strike adds 18 to bring the trunk to 10 forward.
    q.lean = mix(0.0f, -8.0f, wind) + 18.0f * strike * (1.0f - recover);
    q.twist = mix(0.0f, 15.0f, wind) * (1.0f - strike);
}

// Kneeling upright on both knees.
void kneel(Pose& q) {
    // The thighs hang straight down and the shins fold back. Nothing lowers the body here:
    // appendFigure() brings it down when it puts the lowest part on the ground.
    q.legL.swing = q.legR.swing = 0.0f;
    q.legL.bend = q.legR.bend = 92.0f;
    q.legL.spread = q.legR.spread = 6.0f;
}

using PoseFn = std::function<void(Pose&, float nt, float seed)>;

// Built on the first call and never changed afterwards, so references and views into it stay good.
// The transparent comparison std::less<> lets poseFor() search with a string_view without making a
// string.
const std::map<std::string, PoseFn, std::less<>>& poseTable() {
    static const std::map<std::string, PoseFn, std::less<>> table = {
        {"Idle", [](Pose& q, float nt, float seed) {
             // The seed shifts the phase, so players standing about with different seeds do not
             // sway in step.
             float ph = 2 * kPi * (fract(nt) + seed);
             q.shift.y = 0.0f;
             q.side = 1.5f * std::sin(ph);
             q.armL.spread = q.armR.spread = 9.0f + 2.0f * std::sin(ph);
             q.armL.bend = q.armR.bend = 12.0f;
             q.legL.spread = q.legR.spread = 4.0f;
             q.legL.bend = q.legR.bend = 5.0f;
             q.nod = 4.0f * std::sin(ph * 0.5f);
         }},
        {"Walk", [](Pose& q, float nt, float) { gait(q, 2 * kPi * fract(nt), 24.0f, 38.0f, 18.0f, 15.0f); }},
        {"Run", [](Pose& q, float nt, float) {
             // Two gait cycles for each unit of time, which is why nextPose() passes half its
             // cycle count. A change to the 2 here needs the matching change there.
             float ph = 2 * kPi * fract(nt * 2.0f);
             gait(q, ph, 44.0f, 80.0f, 42.0f, 85.0f);
             q.lean = 14.0f;
             q.lift = 0.05f * std::abs(std::sin(ph));
         }},
        {"Pass", [](Pose& q, float nt, float) { kick(q, clamp01(nt), -35.0f, 40.0f, 0.3f); }},
        {"Shoot", [](Pose& q, float nt, float) {
             float p = clamp01(nt);
             kick(q, p, -65.0f, 85.0f, 0.35f);
             q.armL.spread += 15.0f;
             // A small hop over the strike: the sine of a span that runs from 0 to 1 leaves the
             // ground at 0.35 and is back on it at 0.6.
             q.lift = 0.06f * std::sin(kPi * span(p, 0.35f, 0.6f));
         }},
        {"korner", [](Pose& q, float nt, float) {
             float p = clamp01(nt);
             if (p < 0.35f) {  // a few steps of run-up with the arm raised as a signal
                 // One and a half cycles end at phase 3 pi, where the sine is 0, so both legs are
                 // upright when the kick takes over from a swing of 0.
                 gait(q, 2 * kPi * (p / 0.35f) * 1.5f, 26.0f, 40.0f, 15.0f, 15.0f);
                 q.armL.swing = 160.0f;
                 q.armL.bend = 10.0f;
                 return;
             }
             // Stretches the remaining 0.65 over a whole kick, so the strike begins at 0.35 + 0.3
             // * 0.65 = 0.545 of the state's time.
             kick(q, (p - 0.35f) / 0.65f, -55.0f, 75.0f, 0.3f);
         }},
        {"out", [](Pose& q, float nt, float) {  // throw-in: both hands hold the ball over the head, then throw
             float p = clamp01(nt);
             // The arms keep their starting pose until kThrowHold and swing over until
             // kThrowRelease. The recovery ends at 0.75, so kThrowRelease has to stay below 0.7
             // for its span to have a length.
             float th = span(p, kThrowHold, kThrowRelease), rec = span(p, kThrowRelease + 0.05f, 0.75f);
             q.armL.swing = q.armR.swing = mix(mix(185.0f, 125.0f, th), 35.0f, rec);
             q.armL.bend = q.armR.bend = mix(mix(100.0f, 10.0f, th), 15.0f, rec);
             q.armL.spread = q.armR.spread = 12.0f;
             q.lean = mix(mix(-14.0f, 16.0f, th), 4.0f, rec);
             q.nod = mix(-10.0f, 0.0f, th);
             q.legR.swing = 14.0f;
             q.legL.swing = -12.0f;
             q.legL.bend = 12.0f;
         }},
        {"take", [](Pose& q, float nt, float) {  // lunge in to win the ball
             float p = clamp01(nt);
             // Rises to 1 by 0.3, holds until 0.7 and falls back to 0 at 1; every angle scaled by
             // it goes out and returns together.
             float in = span(p, 0.0f, 0.3f) * (1.0f - span(p, 0.7f, 1.0f));
             q.legR.swing = 65.0f * in;
             q.legR.bend = 8.0f;
             q.legL.swing = -25.0f * in;
             q.legL.bend = 8.0f + 65.0f * in;
             q.lean = 18.0f * in;
             q.armL.spread = 10.0f + 45.0f * in;
             q.armR.spread = 10.0f + 25.0f * in;
             q.armR.swing = -30.0f * in;
         }},
        {"Happy1", [](Pose& q, float nt, float) {  // arms up, jumping
             float ph = 2 * kPi * fract(nt * 2.0f);
             // The absolute value turns both halves of the sine into jumps, so two cycles give
             // four hops per unit of time.
             float hop = std::abs(std::sin(ph));
             q.lift = 0.32f * hop;
             q.armL.swing = q.armR.swing = 165.0f + 12.0f * std::sin(ph * 2.0f);
             q.armL.spread = q.armR.spread = 18.0f;
             q.armL.bend = q.armR.bend = 10.0f;
             // Knees are bent 43 degrees at the ground and 8 at the top of the hop.
             q.legL.bend = q.legR.bend = 8.0f + 35.0f * (1.0f - hop);
             q.legL.swing = q.legR.swing = 12.0f * (1.0f - hop);
             q.nod = -18.0f;
         }},
        {"Happy2", [](Pose& q, float nt, float) {  // airplane, banking from wing to wing
             float ph = 2 * kPi * fract(nt * 2.0f);
             gait(q, ph, 30.0f, 55.0f, 0.0f, 0.0f);
             // These lines come after gait() because it also writes the arms and the twist; set
             // earlier, the wings would be overwritten.
             q.armL.spread = q.armR.spread = 88.0f;
             q.armL.swing = q.armR.swing = 0.0f;
             q.armL.bend = q.armR.bend = 0.0f;
             // Half the rate of time, so one full bank left and right takes two units, or four
             // running cycles.
             q.bodyRoll = 16.0f * std::sin(2 * kPi * fract(nt * 0.5f));
             q.lean = 12.0f;
             q.twist = 0.0f;
         }},
        {"Happy3", [](Pose& q, float nt, float) {  // knee slide, arms flung up and out
             float ph = 2 * kPi * fract(nt);
             kneel(q);
             q.lean = -22.0f;
             q.nod = -22.0f;
             q.armL.swing = q.armR.swing = 115.0f + 10.0f * std::sin(ph * 2.0f);
             q.armL.spread = q.armR.spread = 55.0f;
             q.armL.bend = q.armR.bend = 5.0f;
             // Slides out to 0.25 at a sixth of the cycle and back by a third; the clamp then
             // keeps him in place for the rest.
             q.shift.z = 0.25f * std::sin(kPi * clamp01(fract(nt) * 3.0f));
         }},
        {"Happy4", [](Pose& q, float nt, float) {  // fist pump
             float ph = 2 * kPi * fract(nt * 2.0f);
             // Brings the sine into 0 to 1, so each angle below runs between two plain limits: the
             // right arm's swing between 95 and 150, its bend between 120 and 80.
             float pump = 0.5f + 0.5f * std::sin(ph);
             q.armR.swing = 95.0f + 55.0f * pump;
             q.armR.bend = 120.0f - 40.0f * pump;
             q.armR.spread = 20.0f;
             q.armL.swing = -10.0f;
             q.armL.bend = 70.0f;
             q.armL.spread = 15.0f;
             q.legL.bend = q.legR.bend = 28.0f - 18.0f * pump;
             q.legR.swing = 10.0f;
             q.lean = 14.0f - 16.0f * pump;
             q.nod = -10.0f * pump;
             q.lift = 0.05f * pump;
         }},
        {"Sad1", [](Pose& q, float nt, float) {  // hands on the head
             float ph = 2 * kPi * fract(nt);
             q.armL.swing = q.armR.swing = 150.0f;
             q.armL.spread = q.armR.spread = 48.0f;
             q.armL.bend = q.armR.bend = 138.0f;
             q.nod = 22.0f + 5.0f * std::sin(ph);
             q.lean = -6.0f;
             // Half the phase covers only the positive half of the sine, so he sways to one side
             // and back to the middle once per cycle.
             q.side = 4.0f * std::sin(ph * 0.5f);
             q.legL.spread = q.legR.spread = 5.0f;
         }},
        {"Sad2", [](Pose& q, float nt, float) {  // kneeling, slumped
             float ph = 2 * kPi * fract(nt);
             kneel(q);
             q.lean = 35.0f + 3.0f * std::sin(ph);
             q.nod = 35.0f;
             q.armL.swing = q.armR.swing = 12.0f;
             q.armL.spread = q.armR.spread = 6.0f;
             q.armL.bend = q.armR.bend = 20.0f;
         }},
        {"g_Idle", [](Pose& q, float nt, float seed) {  // ready crouch, weight shifting
             // Seeded as in Idle, so the two keepers need not shift their weight together.
             float ph = 2 * kPi * (fract(nt) + seed);
             q.legL.swing = q.legR.swing = 28.0f;
             q.legL.bend = q.legR.bend = 50.0f;
             q.legL.spread = q.legR.spread = 12.0f;
             q.lean = 22.0f;
             q.armL.swing = q.armR.swing = 40.0f;
             q.armL.spread = q.armR.spread = 32.0f;
             q.armL.bend = q.armR.bend = 45.0f;
             q.shift.x = 0.06f * std::sin(ph);
             q.nod = -12.0f;
         }},
        {"g_jumpL", [](Pose& q, float nt, float) {
             float p = clamp01(nt);
             float go = span(p, 0.0f, 0.45f);
             // buildModel() turns by minus this, so a negative roll tips the head towards -x, the
             // way the shift below carries him. The two signs must agree.
             q.bodyRoll = -82.0f * go;
             q.shift.x = -1.0f * span(p, 0.0f, 0.55f);
             // In the air from 0 to 0.65 and highest at 0.325. The roll is complete at 0.45, so he
             // comes down already stretched out.
             q.lift = 0.55f * std::sin(kPi * clamp01(p / 0.65f));
             q.armL.spread = q.armR.spread = mix(30.0f, 168.0f, go);
             q.armL.swing = q.armR.swing = 12.0f;
             q.legL.spread = q.legR.spread = 8.0f;
             q.legL.bend = 15.0f;
             q.legR.bend = 30.0f;
         }},
        {"g_jumpR", [](Pose& q, float nt, float) {
             // The mirror of g_jumpL: roll and shift change sign and the knees swap, while arms,
             // lift and timing are the same. Alter both together to keep the dives alike.
             float p = clamp01(nt);
             float go = span(p, 0.0f, 0.45f);
             q.bodyRoll = 82.0f * go;
             q.shift.x = 1.0f * span(p, 0.0f, 0.55f);
             q.lift = 0.55f * std::sin(kPi * clamp01(p / 0.65f));
             q.armL.spread = q.armR.spread = mix(30.0f, 168.0f, go);
             q.armL.swing = q.armR.swing = 12.0f;
             q.legL.spread = q.legR.spread = 8.0f;
             q.legR.bend = 15.0f;
             q.legL.bend = 30.0f;
         }},
        {"g_take", [](Pose& q, float nt, float) {  // ball gathered to the chest
             // The ball is in by 0.3 and the pose holds from there. The arms' spread ends below
             // zero, which turns them inwards across the chest.
             float p = span(clamp01(nt), 0.0f, 0.3f);
             q.armL.swing = q.armR.swing = mix(40.0f, 75.0f, p);
             q.armL.spread = q.armR.spread = mix(30.0f, -6.0f, p);
             q.armL.bend = q.armR.bend = mix(45.0f, 95.0f, p);
             q.legL.bend = q.legR.bend = 30.0f;
             q.legL.swing = q.legR.swing = 15.0f;
             q.lean = mix(20.0f, 10.0f, p);
         }},
        {"g_shootU", [](Pose& q, float nt, float) {  // overarm throw
             float p = clamp01(nt);
             // The gap between 0.6 and 0.7 holds the follow-through before the arm comes down.
             float wind = span(p, 0.0f, 0.4f), th = span(p, 0.4f, 0.6f), rec = span(p, 0.7f, 1.0f);
             // Goes from 20 up and back to 205, over to 110 at the release, and down to 0 at the
             // end.
             q.armR.swing = mix(mix(20.0f, 205.0f, wind), 110.0f, th) * (1.0f - rec);
             q.armR.bend = mix(mix(10.0f, 60.0f, wind), 5.0f, th);
             q.armL.swing = mix(10.0f, 70.0f, wind) * (1.0f - th);
             q.armL.spread = 20.0f;
             q.lean = mix(mix(0.0f, -14.0f, wind), 20.0f, th) * (1.0f - rec);
             q.twist = mix(0.0f, -25.0f, wind) * (1.0f - th);
             q.legL.swing = 22.0f;
             q.legR.swing = -18.0f;
             q.legR.bend = 15.0f;
         }},
        {"g_shootD", [](Pose& q, float nt, float) {  // underarm roll along the ground
             float p = clamp01(nt);
             float wind = span(p, 0.0f, 0.4f), roll = span(p, 0.4f, 0.65f), rec = span(p, 0.75f, 1.0f);
             q.armR.swing = mix(mix(0.0f, -55.0f, wind), 65.0f, roll) * (1.0f - rec);
             q.armR.bend = 10.0f;
             q.armL.spread = 35.0f;
             // Wind-up and roll add up here, so the trunk goes down to 20 and on to 45 before it
             // rises again.
             q.lean = (20.0f * wind + 25.0f * roll) * (1.0f - rec);
             q.legL.swing = 40.0f * (wind + roll > 0 ? 1.0f : 0.0f) * (1.0f - rec);
             q.legL.bend = 55.0f * (1.0f - rec);
             q.legR.swing = -15.0f;
             q.legR.bend = 25.0f * (1.0f - rec);
         }},
    };
    return table;
}

// glm::rotate() takes radians, so the degrees of the poses are converted in these three helpers.
glm::mat4 rotX(float deg) { return glm::rotate(glm::mat4(1.0f), glm::radians(deg), glm::vec3(1, 0, 0)); }
glm::mat4 rotY(float deg) { return glm::rotate(glm::mat4(1.0f), glm::radians(deg), glm::vec3(0, 1, 0)); }
glm::mat4 rotZ(float deg) { return glm::rotate(glm::mat4(1.0f), glm::radians(deg), glm::vec3(0, 0, 1)); }
glm::mat4 move(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)); }
glm::mat4 box(const glm::mat4& joint, glm::vec3 centre, glm::vec3 size) {
    // Places a unit cube centred on its origin. The scale is applied to the cube first, so
    // `centre` is measured in the joint's own unscaled frame.
    return glm::scale(glm::translate(joint, centre), size);
}

// A limb hanging from `joint`: upper segment, lower segment, and an end piece.
struct LimbShape {
    // Distances from joint to joint. The boxes are made a little longer so that neighbours overlap
    // when a joint bends: a thigh of 0.44 has a box of 0.5, reaching 0.03 past each end.
    float upper, lower;
    glm::vec3 upperSize, lowerSize, endSize, endOffset;
    glm::vec3 upperColor, lowerColor, endColor;
    bool knee;  // lower segment folds backwards (leg) rather than forwards (arm)
};

void appendLimb(const glm::mat4& base, const Limb& l, float sideSign, const LimbShape& s,
                std::vector<BoxPart>& out) {
    // A limb at rest points along -y and forwards is +z, so the swing is negated: a swing of 90
    // brings it level in front. sideSign mirrors the spread, so a positive one moves either limb
    // away from the body.
    glm::mat4 j = base * rotZ(sideSign * l.spread) * rotX(-l.swing);
    out.push_back({box(j, {0, -s.upper * 0.5f, 0}, s.upperSize), s.upperColor});
    // Moves to the end of the upper segment before bending, so the lower one turns about the knee
    // or elbow and carries the end piece with it.
    glm::mat4 k = j * move(0, -s.upper, 0) * rotX(s.knee ? l.bend : -l.bend);
    out.push_back({box(k, {0, -s.lower * 0.5f, 0}, s.lowerSize), s.lowerColor});
    // The end piece has to be pushed last: buildModel() finds the hands as the last part after
    // each call for an arm.
    out.push_back({box(k * move(0, -s.lower, 0), s.endOffset, s.endSize), s.endColor});
}

// The figure's parts in model space (feet not yet on the ground).
FigureParts buildModel(const Pose& q, const Kit& kit, std::vector<BoxPart>& out) {
    // `out` may already hold other figures. The indices returned in FigureParts count from the
    // start of `out`, not from this figure's first part.
    const size_t first = out.size();
    FigureParts at;
    const float hipHeight = 0.95f;
    // Roll and pitch turn the whole figure about the hips, and the shift is applied after them, so
    // it runs along the model's axes however far he is tipped.
    glm::mat4 root = move(q.shift.x, hipHeight + q.shift.y, q.shift.z) * rotZ(-q.bodyRoll) * rotX(q.bodyPitch);

    // Hips and legs.
    out.push_back({box(root, {0, 0.03f, 0}, {0.38f, 0.26f, 0.25f}), kit.shorts});
    LimbShape leg{0.44f, 0.42f, {0.17f, 0.5f, 0.18f}, {0.13f, 0.47f, 0.14f}, {0.12f, 0.09f, 0.27f},
                  {0, -0.03f, 0.05f}, kit.shorts, kit.socks, kit.boots, true};
    appendLimb(root * move(0.1f, -0.04f, 0), q.legR, 1.0f, leg, out);
    appendLimb(root * move(-0.1f, -0.04f, 0), q.legL, -1.0f, leg, out);
    // Bare thighs below the shorts.
    for (float sideSign : {1.0f, -1.0f}) {
        const Limb& l = sideSign > 0 ? q.legR : q.legL;
        // The same joint as appendLimb() builds for the leg, so this piece turns with the thigh. A
        // change to the hip offset or the order of rotations has to be made in both places.
        glm::mat4 j = root * move(0.1f * sideSign, -0.04f, 0) * rotZ(sideSign * l.spread) * rotX(-l.swing);
        out.push_back({box(j, {0, -0.34f, 0}, {0.14f, 0.22f, 0.15f}), kit.skin});
    }

    // Upper body: a chest wider at the shoulders over a narrower waist, arms and head.
    glm::mat4 spine = root * move(0, 0.12f, 0) * rotX(q.lean) * rotY(q.twist) * rotZ(-q.side);
    out.push_back({box(spine, {0, 0.1f, 0}, {0.36f, 0.26f, 0.22f}), kit.shirt});
    // Taken just before the push, so it is the index of the chest and not of the waist above.
    at.torso = out.size();
    out.push_back({box(spine, {0, 0.33f, 0}, {0.46f, 0.4f, 0.25f}), kit.shirt});
    LimbShape arm{0.29f, 0.27f, {0.13f, 0.32f, 0.13f}, {0.1f, 0.3f, 0.1f}, {0.11f, 0.11f, 0.11f},
                  {0, -0.03f, 0}, kit.shirt, kit.skin, kit.hands, false};
    appendLimb(spine * move(0.28f, 0.49f, 0), q.armR, 1.0f, arm, out);
    at.handR = out.size() - 1;
    appendLimb(spine * move(-0.28f, 0.49f, 0), q.armL, -1.0f, arm, out);
    at.handL = out.size() - 1;
    glm::mat4 neck = spine * move(0, 0.55f, 0) * rotX(q.nod);
    out.push_back({box(neck, {0, 0.03f, 0}, {0.11f, 0.1f, 0.11f}), kit.skin});
    out.push_back({box(neck, {0, 0.17f, 0.01f}, {0.21f, 0.25f, 0.23f}), kit.skin, PartShape::Sphere});
    out.push_back({box(neck, {0, 0.225f, -0.012f}, {0.225f, 0.18f, 0.235f}), kit.hair, PartShape::Sphere});
    // appendLimb() gives its parts no shape, so the hands are picked out by index and made round
    // here.
    for (size_t i = first; i < out.size(); ++i)
        if (i == at.handL || i == at.handR) out[i].shape = PartShape::Sphere;
    return at;
}

// Lowest y over the corners of each part's box from index `from` on. A sphere counts as the box
// round it, so a tilted one may be taken as reaching lower than it does. With no parts the result
// is 1e9.
float lowestPoint(const std::vector<BoxPart>& parts, size_t from) {
    float low = 1e9f;
    for (size_t i = from; i < parts.size(); ++i)
        for (int c = 0; c < 8; ++c) {
            glm::vec4 corner((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f, 1.0f);
            low = std::min(low, (parts[i].model * corner).y);
        }
    return low;
}

}  // namespace

Pose poseFor(std::string_view state, float normalizedTime, float seed) {
    Pose q;
    const auto& table = poseTable();
    auto it = table.find(state);
    // An unknown state is shown as Idle. That entry must stay in the table, since the result of
    // this second search is used without a check.
    if (it == table.end()) it = table.find(std::string_view("Idle"));
    it->second(q, normalizedTime, seed);
    return q;
}

// Straight mixing field by field, giving `a` at 0 and `b` at 1; w is not clamped. Angles do not
// take the shorter way round: an arm halfway from 185 to 35 is at 110, passing in front of the
// body.
Pose blendPoses(const Pose& a, const Pose& b, float w) {
    auto limb = [w](const Limb& x, const Limb& y) {
        return Limb{mix(x.swing, y.swing, w), mix(x.spread, y.spread, w), mix(x.bend, y.bend, w)};
    };
    // Each field is copied by hand, so one added to Pose needs a line here or it is lost during a
    // crossfade.
    Pose q;
    q.shift = a.shift + (b.shift - a.shift) * w;
    q.lift = mix(a.lift, b.lift, w);
    q.bodyPitch = mix(a.bodyPitch, b.bodyPitch, w);
    q.bodyRoll = mix(a.bodyRoll, b.bodyRoll, w);
    q.lean = mix(a.lean, b.lean, w);
    q.twist = mix(a.twist, b.twist, w);
    q.side = mix(a.side, b.side, w);
    q.nod = mix(a.nod, b.nod, w);
    q.armL = limb(a.armL, b.armL);
    q.armR = limb(a.armR, b.armR);
    q.legL = limb(a.legL, b.legL);
    q.legR = limb(a.legR, b.legR);
    return q;
}

FigureParts appendFigure(const Pose& pose, const Kit& kit, const glm::mat4& placement, float height,
                         std::vector<BoxPart>& out) {
    size_t first = out.size();
    // Measured before the move to the world, while heights are still in model units. Grounding
    // cancels a pose's shift.y, so only `lift` can raise a figure off the pitch.
    FigureParts at = buildModel(pose, kit, out);
    // Ground the figure: its lowest point touches the pitch, then the pose's lift is added.
    float raise = -lowestPoint(out, first) + pose.lift;
    // Applied from right to left: raise, scale, then place. The lift therefore grows with the
    // figure, and the ground under him lies at placement's origin.
    glm::mat4 toWorld = glm::scale(placement, glm::vec3(height / kModelHeight)) * move(0, raise, 0);
    for (size_t i = first; i < out.size(); ++i) out[i].model = toWorld * out[i].model;
    return at;
}

// The names in the table's order, capitals before small letters. The views point at the keys of
// the static table, so they stay good for as long as it does.
const std::vector<std::string_view>& knownStates() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v;
        for (auto& [name, fn] : poseTable()) v.push_back(name);
        return v;
    }();
    return names;
}

}  // namespace client
