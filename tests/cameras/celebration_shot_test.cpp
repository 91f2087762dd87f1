// The celebration shot in seeded matches, as a phone of each shape would draw it: at moments
// through each goal's celebration the scorer is in the picture whole, clear of the "GOAL!"
// banner, and plainly its subject (nearest the middle, nobody in front of him, nobody much
// larger), and no footballer in the foreground is cut by the picture's edge.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "match/manager.h"
#include "picture.h"
#include "players/player.h"
#include "client/canvas.h"
#include "client/ui_scene.h"

namespace celebration_shot_test {

// Every celebration of these whole matches is looked at: enough pictures that the share spoilt
// stays well inside its allowance when play changes.
constexpr uint64_t kSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr size_t kGoalsWanted = 24;
// Phone screens from the narrowest to the widest.
constexpr picture::Shape kShapes[] = {{800, 480}, {1280, 720}, {2340, 1080}, {1600, 720}};
// Seconds into the celebration at which the picture is looked at.
constexpr double kMoments[] = {0.2, 1.2, 2.2, 3.2, 4.2, 4.9};
// Share of the pictures in which somebody else may spoil the shot.
constexpr double kMaySpoil = 0.03;
// The scorer stands at least this share of the picture's height.
constexpr float kLeastHeight = 0.1f;
// A team-mate hugging the scorer on the camera's side may stand this much taller than him.
constexpr float kHugTaller = 1.15f;
// Footballers up to this far behind the scorer count as the foreground: cut there, they show.
constexpr float kForegroundBehind = 1.0f;
// Another footballer nearer the camera may cover this share of the scorer at most; a team-mate
// hugging him (this close) up to half of him.
constexpr float kMayCover = 0.2f, kHugMayCover = 0.5f;
constexpr float kHugReach = 0.6f;

// Somebody else spoiling the picture: what he does to it, and the whole of it in words.
struct Fault {
    std::string kind, text;
};
struct Faults {
    std::vector<std::string> scorer;  // the scorer himself not whole, or too small
    std::vector<Fault> crowd;         // somebody else cut, in front of him or larger
    float height = 0.0f;              // the scorer's height, as a share of the picture's
};

// Every fault of one picture, in words; none when the shot is right.
Faults faults(const MatchView& view, const pf::GameObject* scorer, const picture::View& pic, const glm::vec2& bannerLo,
              const glm::vec2& bannerHi) {
    Faults out;
    const FigureView* him = nullptr;
    for (const FigureView& f : view.figures)
        if (f.object == scorer) him = &f;
    if (!him) return {{"the scorer is not drawn"}, {}};
    const player* scorerPlayer = scorer->get<player>();
    const picture::Box s = pic.figure(*him);
    out.height = s.height() / float(pic.shape().h);
    if (!pic.whollyInside(s)) out.scorer.push_back("the scorer is not whole in the picture: " + picture::boxText(s));
    if (s.height() < pic.shape().h * kLeastHeight) out.scorer.push_back("the scorer is too small to pick out: " + picture::boxText(s));
    if (s.hi.x > bannerLo.x && s.lo.x < bannerHi.x && s.lo.y < bannerHi.y && s.hi.y > bannerLo.y)
        out.scorer.push_back("the scorer is under the banner: " + picture::boxText(s));
    const glm::vec2 middle{pic.shape().w * 0.5f, pic.shape().h * 0.5f};
    for (const FigureView& f : view.figures) {
        if (&f == him) continue;
        const picture::Box b = pic.figure(f);
        const float apart = glm::length(glm::vec2(f.position.x - him->position.x, f.position.z - him->position.z));
        const player* p = f.object->get<player>();
        const char* side = f.keeper ? "keeper" : p && scorerPlayer && p->isRG == scorerPlayer->isRG ? "team-mate" : "opponent";
        const std::string who = f.object->name + " (" + picture::boxText(b) + ", " + std::to_string(apart) + " from the scorer)";
        auto fault = [&](const char* what) { out.crowd.push_back({std::string(what) + " (" + side + ")", who + " " + what}); };
        if (pic.whollyOutside(b)) continue;
        const bool inside = pic.whollyInside(b);
        if (!inside && b.hi.y > pic.shape().h && b.lo.y < pic.shape().h) fault("is cut by the bottom edge");
        else if (!inside && b.depth < s.depth + kForegroundBehind) fault("is cut by the edge in the foreground");
        if (b.depth < s.depth && picture::covered(s, b) > (apart < kHugReach ? kHugMayCover : kMayCover))
            fault("stands in front of the scorer");
        if (b.height() > s.height() * kHugTaller) fault("is larger than the scorer");
        if (inside && glm::length(b.centre() - middle) < glm::length(s.centre() - middle) - 1.0f &&
            picture::covered(s, b) < 0.5f)
            fault("is nearer the middle than the scorer");
    }
    return out;
}

// The window rectangle of the "GOAL!" banner at `shape`, as the scene lays it out.
bool bannerRect(const pf::World& world, picture::Shape shape, glm::vec2* lo, glm::vec2* hi) {
    const pf::GameObject* o = world.find("GoalBanner");
    if (!o || !o->get<pf::UIRect>()) return false;
    const client::Canvas canvas = client::fitCanvas(shape.w, shape.h);
    const client::PlacedRect r = client::placeUiRect(*o, *o->get<pf::UIRect>(), canvas);
    *lo = canvas.toWindow(r.pos);
    *hi = canvas.toWindow(r.pos + r.size);
    return true;
}

TEST(CelebrationShot, TheScorerIsTheWholeSubjectAndNobodyInFrontIsCut) {
    size_t goals = 0, pictures = 0, spoilt = 0;
    double heights = 0.0;  // the scorer's height in every picture, summed
    std::map<std::string, size_t> kinds;  // spoilt pictures by what spoils them
    double celebrating = -1.0;  // seconds into the celebration on screen (-1: none)
    size_t next = 0;
    auto frame = [&](MatchRunner& r, uint64_t seed, double dt) {
        const Manager& man = *r.manager();
        if (!man.isHappy || next >= std::size(kMoments)) {
            if (!man.isHappy && celebrating >= 0) celebrating = -1.0, next = 0, ++goals;
            return false;
        }
        celebrating = celebrating < 0 ? 0.0 : celebrating + dt;
        if (celebrating + 1e-9 < kMoments[next]) return false;
        ++next;
        const pf::Camera* cam = picture::activeCamera(*r.world());
        if (!cam || cam->gameObject->name != "HappyCamera") {
            ADD_FAILURE() << "seed " << seed << ": the celebration is not on screen";
            return true;
        }
        for (picture::Shape shape : kShapes) {
            ++pictures;
            const picture::View pic(*cam, shape);
            std::ostringstream where;
            where << "seed " << seed << ", " << kMoments[next - 1] << " s into the celebration, " << shape.w << "x"
                  << shape.h << ": ";
            glm::vec2 bannerLo, bannerHi;
            if (!bannerRect(*r.world(), shape, &bannerLo, &bannerHi)) {
                ADD_FAILURE() << "the scene has no GOAL! banner";
                return true;
            }
            const Faults f = faults(r.view(), man.objLastMan, pic, bannerLo, bannerHi);
            heights += f.height;
            for (const std::string& s : f.scorer) ADD_FAILURE() << where.str() << s;
            if (f.crowd.empty()) continue;
            ++spoilt;
            std::set<std::string> seen;
            for (const Fault& c : f.crowd) {
                std::printf("%s%s\n", where.str().c_str(), c.text.c_str());
                if (seen.insert(c.kind).second) ++kinds[c.kind];
            }
        }
        return false;
    };
    picture::playSeeds(picture::seedsToPlay({std::begin(kSeeds), std::end(kSeeds)}),
                       [&](MatchRunner& r, uint64_t seed, double) { return frame(r, seed, 1.0 / r.options().fps); },
                       [] { return false; });
    std::printf("%zu goals, %zu pictures, %zu spoilt; the scorer %.0f%% of the picture's height on average\n", goals,
                pictures, spoilt, pictures ? 100.0 * heights / double(pictures) : 0.0);
    for (const auto& [kind, n] : kinds) std::printf("  %zu pictures: somebody %s\n", n, kind.c_str());
    EXPECT_GE(goals, kGoalsWanted) << "too few goals in the seeds to judge the shot";
    EXPECT_GE(pictures, goals * std::size(kMoments) * std::size(kShapes));
    // Footballers running in can leave the camera no clean picture for a moment: a few such
    // moments, printed above, are allowed.
    EXPECT_LE(double(spoilt), double(pictures) * kMaySpoil) << spoilt << " of " << pictures << " pictures spoilt";
}

}  // namespace
