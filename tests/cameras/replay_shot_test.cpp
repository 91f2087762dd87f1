// The goal's replay in seeded matches, as a phone of each shape would draw it: through the
// replay the ball is in the picture, and no footballer is cut by the picture's bottom edge, nor
// by its side edges in front of the ball, where a cut figure fills the foreground.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "cameras/cameras.h"
#include "match/manager.h"
#include "picture.h"

namespace replay_shot_test {

constexpr uint64_t kSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr size_t kGoalsWanted = 6;
constexpr double kEvery = 0.5;  // seconds between the pictures looked at
// Footballers up to this far behind the ball count as the foreground.
constexpr float kForegroundBehind = 1.0f;
// Share of the pictures in which a footballer running past the camera may be cut for a moment.
constexpr double kMaySpoil = 0.03;

// Who is cut in one picture of the replay, in words.
std::vector<std::string> cuts(const MatchView& view, const picture::View& pic, const picture::Box& ball) {
    std::vector<std::string> out;
    const float h = float(pic.shape().h);
    for (const FigureView& f : view.figures) {
        const picture::Box b = pic.figure(f);
        if (pic.whollyOutside(b) || pic.whollyInside(b)) continue;
        const std::string who = f.object->name + " (" + picture::boxText(b) + ")";
        if (b.hi.y > h && b.lo.y < h) out.push_back(who + " is cut by the bottom edge");
        else if (b.depth < ball.depth + kForegroundBehind) out.push_back(who + " is cut by the edge in the foreground");
    }
    return out;
}

TEST(ReplayShot, TheBallStaysInThePictureAndNobodyInFrontIsCut) {
    size_t goals = 0, pictures = 0, spoilt = 0;
    bool replayed = false;  // the match's first replay has come on
    double nextLook = 0;
    auto frame = [&](MatchRunner& r, uint64_t seed, double t) {
        const pf::Camera* cam = picture::activeCamera(*r.world());
        if (!r.manager()->isReplay || !cam || cam->gameObject->name != "ReplayCamera") {
            const bool over = replayed;  // done with the match once its first replay is over
            replayed = false;
            return over;
        }
        if (!replayed) replayed = true, nextLook = t, ++goals;
        if (t + 1e-9 < nextLook) return false;
        nextLook += kEvery;
        const replayCam* orbit = cam->gameObject->get<replayCam>();
        if (!orbit || !orbit->target) {
            ADD_FAILURE() << "the replay camera has nothing to look at";
            return true;
        }
        for (picture::Shape shape : picture::kShapes) {
            ++pictures;
            const picture::View pic(*cam, shape);
            std::ostringstream where;
            where << "seed " << seed << ", " << t << " s, " << shape.w << "x" << shape.h << ": ";
            const picture::Box ball = pic.boxOf({orbit->target->position()});
            if (!pic.whollyInside(ball)) ADD_FAILURE() << where.str() << "the ball is out of the picture";
            const std::vector<std::string> c = cuts(r.view(), pic, ball);
            if (c.empty()) continue;
            ++spoilt;
            for (const std::string& s : c) std::printf("%s%s\n", where.str().c_str(), s.c_str());
        }
        return false;
    };
    // A survey over other seeds looks at every goal of the matches it names.
    picture::playSeeds(picture::seedsToPlay({std::begin(kSeeds), std::end(kSeeds)}), frame,
                       [&] { return !picture::surveying() && goals >= kGoalsWanted; });
    EXPECT_GE(goals, kGoalsWanted) << "too few goals in the seeds to judge the replay";
    EXPECT_LE(double(spoilt), double(pictures) * kMaySpoil) << spoilt << " of " << pictures << " pictures spoilt";
}

}  // namespace
