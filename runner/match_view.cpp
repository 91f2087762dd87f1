#include "runner/match_view.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "cameras/cameras.h"
#include "clock/timer_controller.h"
#include "keeper/goler.h"
#include "runner/match_numbers.h"
#include "match/manager.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "ui/captions_setting.h"
#include "match/scene_slots.h"
#include "players/player.h"
#include "platform/prefs.h"

#include <chrono>

namespace {

constexpr int kPauseSlot = objSlot::PausePanel;
constexpr int kControlsSlot = objSlot::MatchControls;

bool slotShowing(const Manager& m, int slot) {
    auto* o = m.slot(slot);
    return o && o->activeInHierarchy();
}

// Commentary lines and name call-outs carry the words spoken; crowd and music clips describe
// themselves in their text, which is no caption.
bool spoken(const pf::AudioClip& c) {
    return !c.text.empty() && (c.traceName.rfind("commentary/", 0) == 0 || c.traceName.rfind("name/", 0) == 0);
}

// The figure meshes the client draws as people.
constexpr std::string_view kFigureMesh = "figure";
constexpr std::string_view kKeeperMesh = "keeper";
constexpr float kDefaultHeight = 0.6f;
// The scene's floodlight banks hang at its joints of this name.
constexpr std::string_view kFloodlightPrefix = "Floodlight_Joint_";

int numberOf(const std::string& text) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && end == text.data() + text.size() && n > 0 ? n : 0;
}

// A footballer or goalkeeper as drawn: kit and size from his mesh, number and animation
// names from his own component, the state and time from his animator.
FigureView figureOf(const pf::GameObject& o, const pf::MeshRenderer& mr, bool keeper, float t) {
    FigureView f;
    f.object = &o;
    f.keeper = keeper;
    f.shirt = mr.color;
    f.shorts = mr.color2;
    f.height = mr.size.y > 0.05f ? mr.size.y : kDefaultHeight;
    f.size = mr.size;
    f.position = o.transform.position();
    f.rotation = o.transform.rotation();
    f.look = nameHash(o.name);
    const player* p = o.get<player>();
    const goler* k = o.get<goler>();
    f.shirtNumber = numberOf(p ? p->Number : k ? k->Number : std::string());
    f.state = p ? p->idleAnim : k ? k->idleAnim : std::string();
    f.stateTime = t * 0.5f;  // no animator: a slow idle sway
    if (const pf::Animator* anim = o.get<pf::Animator>(); anim && anim->current >= 0) {
        f.state = anim->currentName();
        f.stateTime = anim->normalizedTime();
    }
    if (p) {
        f.gait = f.state == p->runAnim ? Gait::Run : f.state == p->walkAnim ? Gait::Walk : Gait::None;
        f.throwing = f.state == p->OutAnim;
    }
    return f;
}

// The figures and floodlights showing now.
void gatherFigures(const ViewIndex& index, const pf::World& world, std::vector<FigureView>& out,
                   std::vector<const pf::GameObject*>& lights) {
    const float t = float(world.time.time);
    for (const ViewIndex::Figure& f : index.figures)
        if (f.mesh->enabled && f.object->activeInHierarchy()) out.push_back(figureOf(*f.object, *f.mesh, f.keeper, t));
    for (const pf::GameObject* o : index.floodlights)
        if (o->activeInHierarchy()) lights.push_back(o);
}

// How long the notice of a preferences warning stays up, and its words.
constexpr std::chrono::seconds kNoticeShows{8};
const std::string kPrefsNotice = "Settings could not be read or saved";

// The player's notice of the latest preferences warning, while it is fresh.
std::string currentNotice() {
    const pf::PrefsNotice& n = pf::prefsNotice();
    const bool fresh = !n.text.empty() && std::chrono::steady_clock::now() - n.when < kNoticeShows;
    return fresh ? kPrefsNotice : std::string();
}

bool shows(const pf::GameObject* o) {
    const pf::MeshRenderer* mr = o && o->activeInHierarchy() ? o->get<pf::MeshRenderer>() : nullptr;
    return mr && mr->enabled;
}

// The ball shown in the match ball's place while it is parked: the dummy ball where the ball
// went out, or a keeper's ball at his feet or in his hands.
std::optional<pf::Vec3> standInBall(const Manager& m, const std::vector<const goler*>& keepers) {
    if (shows(m.Ball_fobj) && !ballParked(m, m.Ball_fobj->transform.position())) return m.Ball_fobj->transform.position();
    for (const goler* k : keepers)
        for (const pf::GameObject* fake : {k->FakeBall_gn, k->FakeBall_hand})
            if (shows(fake)) return fake->transform.position();
    return std::nullopt;
}

// A group as the score bug shows it: its name from the scene's label, its kit from its first
// footballer's mesh.
TeamView teamOf(const pf::UIText* label, const std::vector<pf::NavAgent*>& group) {
    TeamView team;
    if (label) team.name = label->text;
    for (const pf::NavAgent* a : group)
        if (const pf::MeshRenderer* mr = a && a->gameObject ? a->gameObject->get<pf::MeshRenderer>() : nullptr) {
            team.shirt = mr->color;
            team.shorts = mr->color2;
            break;
        }
    return team;
}

ScoreBug scoreBugOf(const Manager& m) {
    ScoreBug bug;
    bug.left = teamOf(m.teamLabelLeft, m.agentsLG);
    bug.right = teamOf(m.teamLabelRight, m.agentsRG);
    if (m.txt_gol) {
        std::istringstream words(m.txt_gol->text);
        words >> bug.leftGoals >> bug.rightGoals;
    }
    if (m._tc && m._tc->timerText) bug.clock = m._tc->timerText->text;
    return bug;
}

}  // namespace

uint32_t nameHash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

const MatchButtonCodes kMatchButtons{keys::Pass, keys::Shoot, keys::Cross, keys::Run};

ViewIndex indexWorld(const pf::World& world) {
    ViewIndex index;
    index.objectCount = world.objects.size();
    index.sourceCount = world.audioSources.size();
    for (auto& o : world.objects) {
        if (std::string_view(o->name).substr(0, kFloodlightPrefix.size()) == kFloodlightPrefix)
            index.floodlights.push_back(o.get());
        if (const auto* mr = o->get<pf::MeshRenderer>(); mr && (mr->mesh == kFigureMesh || mr->mesh == kKeeperMesh))
            index.figures.push_back({o.get(), mr, mr->mesh == kKeeperMesh});
        if (const auto* cam = o->get<pf::Camera>()) index.cameras.push_back(cam);
        if (const player* p = o->get<player>()) index.footballers.push_back(p);
        if (const goler* k = o->get<goler>()) index.keepers.push_back(k);
        if (const auto* c = o->get<CaptionsSetting>()) index.captions = c;
        for (auto& comp : o->components)
            if (const auto* s = dynamic_cast<const pf::AudioSource*>(comp.get())) index.sources.push_back(s);
    }
    for (const char* panel : kNumbersPanels)
        if (const pf::GameObject* frame = world.find(std::string(panel) + "Picture")) index.pictureFrames.push_back(frame);
    return index;
}

const pf::Camera* drawingCamera(const std::vector<const pf::Camera*>& cameras) {
    const pf::Camera* best = nullptr;
    for (const pf::Camera* cam : cameras)
        if (cam->enabled && cam->gameObject->activeInHierarchy() && (!best || cam->depth >= best->depth)) best = cam;
    return best;
}

bool indexCurrent(const ViewIndex& index, const pf::World& world) {
    return index.objectCount == world.objects.size() && index.sourceCount == world.audioSources.size();
}

MatchView buildMatchView(const pf::World* world, const Manager* manager, const MatchNumbers* numbers, uint64_t momentFrom) {
    if (!world) {
        MatchView v;
        v.numbers = numbers;
        v.notice = currentNotice();
        return v;
    }
    return buildMatchView(indexWorld(*world), *world, manager, numbers, momentFrom);
}

MatchView buildMatchView(const ViewIndex& index, const pf::World& world, const Manager* manager, const MatchNumbers* numbers,
                         uint64_t momentFrom) {
    MatchView v;
    v.world = &world;
    v.camera = drawingCamera(index.cameras);
    v.numbers = numbers;
    gatherFigures(index, world, v.figures, v.floodlights);
    v.notice = currentNotice();
    if (!manager) return v;
    const Manager& m = *manager;
    v.paused = slotShowing(m, kPauseSlot);
    v.canPause = slotShowing(m, kControlsSlot);
    // Hidden through a goal's celebration and replay too: nobody is steered then.
    // The break panels take the screen at half time and full time.
    const bool breakPanel = slotShowing(m, objSlot::HalfTimePanel) || slotShowing(m, objSlot::FullTimePanel);
    v.controlsShowing = v.canPause && !v.paused && world.time.timeScale > 0.0f && !m.isReplay && !m.isGool &&
                        !m.isHappy && !breakPanel;
    v.excitement = m.isHappy ? 1.0f : m.isGool ? 0.6f : 0.12f;
    const player* controlled = nullptr;
    for (const player* p : index.footballers)
        if (!p->isAi && (p->isPlayer || (p->isFPlayer && !controlled))) controlled = p;
    if (controlled) v.controlled = ControlledFootballer{controlled->gameObject->name, controlled->gameObject->transform.position()};
    // Who the game is sending towards the ball for the user: the free-ball chase's runner, or
    // while the computer's side holds the ball, the user's nearest footballer on his way to
    // becoming the chaser. Shown only while he has no control yet.
    const pf::NavAgent* runner = nullptr;
    if (m.updelay && !m.waiting) {
        if (m.activateFollowing) runner = m.currentActiveAgent;
        else if (m.ball_haved_side_now == possession::ComputerSide) runner = m.currentActiveAgentPL;
    }
    if (const pf::GameObject* o = runner ? runner->gameObject : nullptr) {
        const player* p = o->get<player>();
        if (p && !p->isAi && !p->isFPlayer && !p->isPlayer && o->activeInHierarchy())
            v.sent = ControlledFootballer{o->name, o->transform.position()};
    }
    if (m.Ball_obj && m.Ball_obj->activeInHierarchy()) v.ball = m.Ball_obj->transform.position();
    if (v.ball && ballParked(m, *v.ball)) {
        std::vector<const goler*> keepers;
        for (const goler* k : index.keepers)
            if (k->gameObject->activeInHierarchy()) keepers.push_back(k);
        const bool keeperHolds = std::any_of(keepers.begin(), keepers.end(), [](const goler* k) { return k->haveBall; });
        pf::Vec3 spot;
        if (!keeperHolds && restartSpot(m, world, &spot)) v.restartBall = spot;
        v.standInBall = standInBall(m, keepers);
    }
    // The caption: the words of the commentary line or name call-out started last among those
    // playing; the introduction's stages show their own captions in the same band.
    // Nor do captions cover the pause and break panels' controls.
    const bool intro = slotShowing(m, objSlot::IntroStage1) || slotShowing(m, objSlot::IntroStage2) ||
                       slotShowing(m, objSlot::IntroStage3);
    // The replay carries its own tag: no caption over it.
    const bool introCaption = intro || breakPanel || v.paused || m.isReplay;
    if (m.isReplay) v.hiddenControls = m.slot(kControlsSlot);
    const bool matchOn = slotShowing(m, objSlot::ScoreBoard) || m.isGool || m.isHappy || m.isReplay || breakPanel;
    if (matchOn && !intro && !slotShowing(m, objSlot::MainMenu)) v.scoreBug = scoreBugOf(m);
    if (index.captions) {
        v.captionsOn = index.captions->on;
        v.captionBand = index.captions->gameObject;
    }
    uint64_t latest = 0;
    bool any = false;
    for (const pf::AudioSource* s : index.sources) {
        if (introCaption) break;
        if (!s->playing || !s->clip || !spoken(*s->clip) || s->startFrame < momentFrom || (any && s->startFrame < latest))
            continue;
        v.caption = s->clip->text;
        latest = s->startFrame;
        any = true;
    }
    for (const pf::GameObject* frame : index.pictureFrames)
        if (frame->activeInHierarchy()) v.pictureFrames.push_back(frame);
    return v;
}
