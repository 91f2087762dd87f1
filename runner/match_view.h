#pragma once
// The client's read-only view of the match, built by the runner once a frame when asked:
// whether the match controls are up, whether the match is paused, how excited the crowd is, the
// footballer under the player's control and the one about to be, and the scene to draw (the poses of footballers,
// goalkeepers and balls, the panels, pictures and texts as world objects and UI controls), and
// one record per footballer and goalkeeper with what the client needs to draw him.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/world.h"

struct Manager;
class MatchNumbers;
struct CaptionsSetting;
struct player;
struct goler;
namespace pf {
struct AudioSource;
struct Camera;
struct MeshRenderer;
}  // namespace pf

struct ControlledFootballer {
    std::string name;        // the scene object's name
    pf::Vec3 position;       // where it stands
};

// How a figure's legs keep pace with the ground he covers.
enum class Gait { None, Walk, Run };

// One footballer or goalkeeper as the client draws him.
struct FigureView {
    const pf::GameObject* object = nullptr;  // his scene object: what the client remembers him by
    bool keeper = false;
    int shirtNumber = 0;               // the number on his back, as the score board shows it (0: none)
    pf::Vec3 shirt{0.0f}, shorts{0.0f};  // kit colours
    float height = 0.6f;               // standing height
    pf::Vec3 size{0.0f};               // his mesh's extent: the box he stands in, arms included
    pf::Vec3 position{0.0f};           // where his feet are
    pf::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // which way he faces
    std::string state;                 // the animation state he shows now
    float stateTime = 0.0f;            // how far through it he is, 0 to 1 per pass
    Gait gait = Gait::None;            // walking or running: the legs follow the ground covered
    bool throwing = false;             // taking a throw-in: the ball is held over his head
    uint32_t look = 0;                 // the same every frame: skin, hair and idle sway
};

// One group as the score bug shows it: the name the scene gives it and its footballers' kit.
struct TeamView {
    std::string name;
    pf::Vec3 shirt{0.0f}, shorts{0.0f};
};

// The score bug's words as the game writes them: both groups, each side's goals, the clock.
struct ScoreBug {
    TeamView left, right;               // the left and right groups
    std::string leftGoals, rightGoals;  // from the score display ("L      R")
    std::string clock;                  // the match clock's display
};

struct MatchView {
    const pf::World* world = nullptr;   // what to draw; null before the scene loads
    const pf::Camera* camera = nullptr; // the camera it is drawn from, null while none is on
    bool controlsShowing = false;       // joystick and buttons up, and somebody is steered
    bool paused = false;                // the pause panel is showing
    bool canPause = false;              // the match controls are up, so pausing is offered
    float excitement = 0.1f;            // the stands' cheer, 0 to 1
    std::optional<ControlledFootballer> controlled;  // the user's carrier, else the user's chaser
    // The user footballer the game is sending towards the ball (after a free ball, or while the
    // computer's side holds it), until he takes the ball or is handed the user's control.
    std::optional<ControlledFootballer> sent;
    std::optional<pf::Vec3> ball;       // the match ball, while it shows
    // While the match ball is parked off the pitch for a throw-in or a corner, the spot on the
    // ground where it will be put: the client draws the ball there through the set-up.
    std::optional<pf::Vec3> restartBall;
    // While the match ball is parked, the dummy ball standing in for it (a goal kick), if shown.
    std::optional<pf::Vec3> standInBall;
    // From kick-off to the end (through goals, replays and breaks): the score bug to draw.
    std::optional<ScoreBug> scoreBug;
    // While a goal's replay plays, the match controls' panel (zoom and pause): the client
    // neither draws nor taps it, so the replay shows only its skip control and its tag.
    const pf::GameObject* hiddenControls = nullptr;
    bool captionsOn = true;             // the captions setting
    std::string caption;                // the words of the commentary line or name call-out playing now
    const pf::GameObject* captionBand = nullptr;  // where captions show (it carries the setting)
    const MatchNumbers* numbers = nullptr;  // the match in numbers so far
    // Showing frames of the panels' pitch picture (drawn by the client from `numbers`).
    std::vector<const pf::GameObject*> pictureFrames;
    std::vector<FigureView> figures;   // every footballer and goalkeeper showing
    // The floodlight banks' mounting points, drawn as bright panels that light the pitch.
    std::vector<const pf::GameObject*> floodlights;
    // A short notice for the player, shown for a few seconds after the preferences file could
    // not be read or saved (the full warning is on standard error); empty otherwise.
    std::string notice;
};

// A fixed number made from a text (FNV-1a), to vary looks between named things.
uint32_t nameHash(std::string_view s);

// The key codes the match reads for its four buttons, for a client that reports them.
struct MatchButtonCodes {
    int pass, shoot, cross, run;
};
extern const MatchButtonCodes kMatchButtons;

// The things of a scene that the view reports on, found in one pass over its objects: a scene
// keeps its objects while it runs, so each frame reads these instead of searching the world.
struct ViewIndex {
    struct Figure {
        const pf::GameObject* object;
        const pf::MeshRenderer* mesh;
        bool keeper;
    };
    size_t objectCount = 0, sourceCount = 0;  // the world's sizes when indexed: any change means index again
    std::vector<Figure> figures;               // every footballer and goalkeeper mesh, in scene order
    std::vector<const pf::GameObject*> floodlights;
    std::vector<const pf::Camera*> cameras;    // every camera, in scene order
    std::vector<const player*> footballers;
    std::vector<const goler*> keepers;
    std::vector<const pf::AudioSource*> sources;  // in scene order: the later of two lines started together speaks
    const CaptionsSetting* captions = nullptr;
    std::vector<const pf::GameObject*> pictureFrames;  // the break panels' pitch pictures
};
ViewIndex indexWorld(const pf::World& world);
// The camera the window draws from: of the enabled cameras in active objects, the one with the
// highest depth (the later in scene order of two as high).
const pf::Camera* drawingCamera(const std::vector<const pf::Camera*>& cameras);
// Whether `index` was made from `world` as it stands (no object or sound source added since).
bool indexCurrent(const ViewIndex& index, const pf::World& world);

// A caption shows only for a line started at world frame `momentFrom` or later: a line spoken
// before play last stopped speaks of a moment that is over. `index` is `world`'s.
MatchView buildMatchView(const ViewIndex& index, const pf::World& world, const Manager* manager,
                         const MatchNumbers* numbers = nullptr, uint64_t momentFrom = 0);
// The same for a world indexed on the spot (tests and one-off reads).
MatchView buildMatchView(const pf::World* world, const Manager* manager, const MatchNumbers* numbers = nullptr,
                         uint64_t momentFrom = 0);
