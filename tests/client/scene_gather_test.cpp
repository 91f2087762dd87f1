// What the renderer gathers from a world: only what shows, in the colours the scene gives.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/scene_renderer.h"
#include "keeper/goler.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "players/player.h"
#include "runner/match_view.h"

namespace {

struct GatherWorld : ::testing::Test {
    pf::World world;
    client::SceneGatherer gatherer;
    client::FrameLists lists;

    pf::MeshRenderer* mesh(const std::string& name, const std::string& kind, pf::Vec3 pos) {
        pf::GameObject* o = world.create(name);
        o->transform.setPosition(pos);
        auto* mr = o->add<pf::MeshRenderer>();
        mr->mesh = kind;
        return mr;
    }
    void gather() {
        const MatchView v = buildMatchView(&world, nullptr);
        gatherer.gather(world, v.figures, v.floodlights, 1.0f, lists);
    }
    static bool hasColour(const std::vector<client::Instance>& list, pf::Vec3 c) {
        return std::any_of(list.begin(), list.end(), [&](const client::Instance& i) { return i.color == c; });
    }
};

TEST_F(GatherWorld, FiguresAreDrawnInTheirKitWithAContactShadowAndANumber) {
    auto* mr = mesh("R1", "figure", {1, 0, 2});
    mr->color = {0.15f, 0.35f, 0.85f};
    mr->color2 = {0.95f, 0.95f, 0.95f};
    mr->size = {0.3f, 0.6f, 0.3f};
    mr->gameObject->add<player>()->Number = "7";
    gather();
    EXPECT_EQ(lists.figures, 1);
    EXPECT_TRUE(hasColour(lists.rounded, mr->color));
    EXPECT_TRUE(hasColour(lists.rounded, mr->color2));
    EXPECT_FALSE(lists.spheres.empty());  // head, hair and hands
    // His own number, 7, in light ink on the dark blue shirt.
    ASSERT_EQ(lists.numbers.size(), 1u);
    EXPECT_EQ(lists.numbers[0].color, glm::vec3(-1.0f, 7.0f, 0.0f));
    EXPECT_GT(lists.numbers[0].color2.r, 0.9f);
    ASSERT_EQ(lists.decals.size(), 1u);
    EXPECT_FLOAT_EQ(lists.decals[0].posRadius.x, 1.0f);
    EXPECT_FLOAT_EQ(lists.decals[0].posRadius.z, 2.0f);
    // Standing on the pitch at its height.
    float top = -1e9f, bottom = 1e9f;
    for (auto* list : {&lists.rounded, &lists.spheres})
        for (auto& b : *list) {
            top = std::max(top, b.model[3].y);
            bottom = std::min(bottom, b.model[3].y);
        }
    EXPECT_GT(top, 0.45f);
    EXPECT_LT(top, 0.62f);
    EXPECT_GT(bottom, 0.0f);
}

// The view names the floodlight banks; the renderer lights what it names and draws any other
// box as a box.
TEST_F(GatherWorld, FloodlightsAreTheOnesTheViewNames) {
    mesh("Floodlight_Joint_0", "box", {12, 14, 0});
    mesh("Crate", "box", {0, 0.5f, 0});
    gather();
    ASSERT_EQ(lists.lamps.size(), 1u);
    EXPECT_FLOAT_EQ(lists.lamps[0].x, 12.0f);
    EXPECT_EQ(lists.boxes.size(), 2u);  // the lamp's bright panel and the crate
}

TEST_F(GatherWorld, HiddenMeshesInactiveObjectsAndParkedMarkersShowNothing) {
    mesh("Ball", "ball", {0, 0.1f, 0})->enabled = false;  // the real ball while it is carried
    mesh("Hidden", "figure", {0, 0, 0})->gameObject->setActive(false);
    mesh("Parked", "marker", {0, -5, 40});
    gather();
    EXPECT_TRUE(lists.balls.empty());
    EXPECT_TRUE(lists.boxes.empty());
    EXPECT_TRUE(lists.rounded.empty());
    EXPECT_TRUE(lists.cones.empty());
    EXPECT_TRUE(lists.decals.empty());
}

TEST_F(GatherWorld, AShownMarkerHangsOverTheFootballerWithARing) {
    auto* mr = mesh("Arrow", "marker", {3, 0, -1});
    mr->color = {1.0f, 0.85f, 0.1f};
    gather();
    ASSERT_EQ(lists.cones.size(), 1u);
    EXPECT_GT(lists.cones[0].model[3].y, 0.6f);
    ASSERT_EQ(lists.decals.size(), 1u);
    EXPECT_EQ(lists.decals[0].params.x, 1.0f);  // a ring, not a shadow
}

TEST_F(GatherWorld, StaticSceneryIsRebuiltOnlyWhenItChanges) {
    auto* pitch = mesh("Pitch", "pitch", {0, 0, 0});
    gather();
    auto first = lists.staticSignature;
    gather();
    EXPECT_EQ(lists.staticSignature, first);
    mesh("Mover", "box", {1, 1, 1})->gameObject->transform.setPosition({2, 1, 1});  // moving boxes are not scenery
    gather();
    EXPECT_EQ(lists.staticSignature, first);
    pitch->color = {0.1f, 0.4f, 0.1f};
    gather();
    EXPECT_NE(lists.staticSignature, first);
}

TEST_F(GatherWorld, TheHighestActiveCameraIsTheView) {
    pf::GameObject* a = world.create("A");
    a->add<pf::Camera>()->depth = 0;
    pf::GameObject* b = world.create("B");
    b->add<pf::Camera>()->depth = 5;
    EXPECT_EQ(drawingCamera(indexWorld(world).cameras)->gameObject, b);
    b->setActive(false);
    EXPECT_EQ(drawingCamera(indexWorld(world).cameras)->gameObject, a);
}

TEST(ViewMatrix, CameraRightIsScreenRightAndForwardIsIntoTheScreen) {
    pf::World world;
    pf::GameObject* cam = world.create("Cam");
    cam->transform.setPosition({3, 2, 0});
    cam->transform.setRotation(pf::eulerDegrees({30, -90, 0}));
    glm::mat4 v = client::viewMatrix(cam->transform);
    glm::vec4 ahead = v * glm::vec4(cam->transform.position() + cam->transform.forward() * 2.0f, 1.0f);
    glm::vec4 right = v * glm::vec4(cam->transform.position() + cam->transform.right(), 1.0f);
    EXPECT_NEAR(ahead.z, -2.0f, 1e-4);  // GL looks down -z
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4);
    EXPECT_NEAR(right.x, 1.0f, 1e-4);
    // Seen from the +x side, world +z lies to the right of the screen.
    glm::vec4 plusZ = v * glm::vec4(0, 0, 1, 1) - v * glm::vec4(0, 0, 0, 1);
    EXPECT_GT(plusZ.x, 0.9f);
}

// The numbers drawn on the backs of the match scene's footballers and goalkeepers are the ones
// the score board shows: each one's own Number, in the scene's order.
TEST(ShirtNumbers, DrawnNumbersAreTheFootballersOwn) {
    std::string error;
    auto world = pf::loadScene(std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json", &error, {});
    ASSERT_TRUE(world) << error;
    std::vector<std::string> own;
    for (auto& o : world->objects) {
        if (!o->activeInHierarchy()) continue;
        if (auto* p = o->get<player>()) own.push_back(p->Number);
        else if (auto* k = o->get<goler>()) own.push_back(k->Number);
    }
    ASSERT_EQ(own.size(), 22u);
    client::SceneGatherer gatherer;
    client::FrameLists lists;
    const MatchView v = buildMatchView(world.get(), nullptr);
    gatherer.gather(*world, v.figures, v.floodlights, 0.0f, lists);
    std::vector<std::string> drawn;
    for (const client::Instance& n : lists.numbers)
        drawn.push_back((n.color.x >= 0.0f ? std::to_string(int(n.color.x)) : std::string()) + std::to_string(int(n.color.y)));
    EXPECT_EQ(drawn, own);
}

}  // namespace
