// The match scene file loads and starts; broken scene files are rejected with one message that
// names the file, the field and the value.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "keeper/goler.h"
#include "match/manager.h"
#include "app/register_components.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "players/player.h"
#include "ui/presentation.h"

namespace scene_load_test {

using Json = nlohmann::ordered_json;

const std::string kScenePath = std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json";

// A file that cannot be opened gives an empty string, not an error. `SetUp` still notices, because
// parsing empty text throws.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Searches depth first and returns the first match, or null. The pointer leads into the tree
// itself, so writing through it edits the scene; it stays good only until the array that holds the
// object grows or shrinks.
Json* findObject(Json& list, const std::string& name) {
    for (auto& o : list) {
        if (o.value("name", "") == name) return &o;
        if (o.contains("children"))
            if (Json* c = findObject(o["children"], name)) return c;
    }
    return nullptr;
}

// Returns a reference for editing in place, to the first component of that type on the object. A
// wrong name throws, so a case whose target has been renamed in the scene file fails loudly
// instead of testing an unbroken scene.
Json& component(Json& scene, const std::string& object, const std::string& type) {
    Json* o = findObject(scene["objects"], object);
    if (!o) throw std::runtime_error("no object " + object);
    for (auto& c : (*o)["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("no " + type + " on " + object);
}

// GoogleTest builds a new fixture for each test, so `scene` is parsed afresh and edits made in one
// test do not reach another.
class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameComponents();
        scene = Json::parse(readFile(kScenePath));
    }
    Json scene;
};

// Checks the real scene from loading through starting to the first half second of play. The broken
// cases further down rely on this: they change one thing in a scene known to be accepted.
TEST_F(SceneLoad, MatchSceneLoadsAndStarts) {
    std::string error;
    auto world = pf::loadScene(kScenePath, &error);
    ASSERT_TRUE(world) << error;
    ASSERT_TRUE(world->start(&error)) << error;

    auto players = world->findAllWithTag("Player");
    EXPECT_EQ(players.size(), 20u);
    pf::GameObject* managerObj = world->find("GameManager");
    ASSERT_TRUE(managerObj);
    Manager* m = managerObj->get<Manager>();
    ASSERT_TRUE(m);
    // The sizes are asserted and not merely expected, so the loops below cannot pass by running
    // over empty lists.
    ASSERT_EQ(m->agentsRG.size(), 10u);
    ASSERT_EQ(m->agentsLG.size(), 10u);
    // The flag on the footballer and the list he stands in are separate entries in the scene and
    // have to agree. The pointers back to the manager must lead to this very object.
    for (auto* a : m->agentsRG) EXPECT_TRUE(playerOf(a) && playerOf(a)->isRG && playerOf(a)->_man == m);
    for (auto* a : m->agentsLG) EXPECT_TRUE(playerOf(a) && playerOf(a)->isLG && playerOf(a)->_sed == m->_sed);
    EXPECT_EQ(m->Ball_obj, world->find("Ball"));
    // Compares addresses: the reference must resolve to the ball's own transform, so that it
    // follows the ball, and not to a copy of its pose.
    EXPECT_EQ(m->target, &world->find("Ball")->transform);
    ASSERT_EQ(m->obj.size(), 21u);
    EXPECT_EQ(m->obj[12], world->find("MainMenu"));
    // An empty slot stays in the list as null. Dropping it would shift the entries after it, and
    // code that picks objects by index would get the wrong ones.
    EXPECT_EQ(m->obj[17], nullptr);
    ASSERT_EQ(m->aud.size(), 6u);
    EXPECT_EQ(m->aud[0]->traceName, "aud/0");
    EXPECT_TRUE(m->_ball && m->_rep && m->_tc && m->_mainCamera && m->_sed);

    // The flags are added up as 0 or 1, so one keeper at each end gives 1 and 1. Two keepers at
    // the same end would show as 2 and 0.
    int keepersR = 0, keepersL = 0;
    for (auto& o : world->objects)
        if (auto* g = o->get<goler>()) {
            keepersR += g->iam_RG;
            keepersL += g->iam_LG;
            EXPECT_EQ(g->target, &world->find("Ball")->transform);
        }
    EXPECT_EQ(keepersR, 1);
    EXPECT_EQ(keepersL, 1);

    // Animators carry their controller; clips their trace names.
    auto* anim = world->find("R3")->get<pf::Animator>();
    ASSERT_TRUE(anim && anim->controller);
    EXPECT_TRUE(anim->controller->find("Happy4"));
    // The key and the trace name differ, underscore against slash, so this fails if the key is
    // simply copied.
    EXPECT_EQ(world->assets.clips.at("commentary_13")->traceName, "commentary/13");
    // A child keeps its pose relative to its parent.
    pf::GameObject* fake = world->find("R3_BallFake");
    EXPECT_EQ(fake->transform.parent, &world->find("R3")->transform);
    EXPECT_LT(pf::distance(fake->transform.position(), world->find("R3")->transform.position()), 0.5f);

    // The ball camera watches from the +x side, looking along -x and 40 degrees down.
    pf::Vec3 look = world->find("BallCamera")->transform.forward();
    EXPECT_NEAR(look.x, -0.766f, 0.01f);
    EXPECT_NEAR(look.y, -0.643f, 0.01f);

    // Nothing is checked after these steps; the test passes if the started scene runs for half a
    // second without crashing or throwing.
    for (int i = 0; i < 30; ++i) world->step(1.0 / 60.0);
}

// The half-time control ends the break and restarts the clock in one tap: every button on it runs.
TEST_F(SceneLoad, HalfTimeControlCarriesBothOperations) {
    std::string error;
    auto world = pf::loadScene(kScenePath, &error);
    ASSERT_TRUE(world) << error;
    // `get` hands back a single component, so the buttons are gathered by walking the whole list.
    // The comparison also fixes their order: the break ends before the clock restarts.
    std::vector<std::string> methods;
    for (auto& c : world->find("SecondHalfButton")->components)
        if (auto* b = dynamic_cast<pf::UIButton*>(c.get())) methods.push_back(b->method);
    EXPECT_EQ(methods, (std::vector<std::string>{"isHalfTime", "TimeContinue"}));
}

// One way to spoil the scene. `breakIt` edits the copy it is given, and `title` only labels a
// failure.
struct BrokenCase {
    const char* title;
    std::function<void(Json&)> breakIt;
    std::string expected;  // the message after "FILE: "
};

TEST_F(SceneLoad, BrokenScenesAreRejectedWithOneMessage) {
    // The counts in the messages follow from the edits: `erase(12)` takes the thirteenth throw-in
    // point and leaves 12 of the 13 needed, and `erase(66)` leaves 66 of 67 commentary clips.
    // Changing the scene file can therefore break cases here, as with the footballer's name and
    // the component index 3 they quote.
    const std::vector<BrokenCase> cases = {
        {"missing reference", [](Json& s) { component(s, "R3", "player").erase("_man"); },
         "objects[R3].player._man: (none): missing reference"},
        {"dangling reference", [](Json& s) { component(s, "R3", "player")["format_position"] = "R3_Hom"; },
         "objects[R3].player.format_position: \"R3_Hom\": no object has this name"},
        {"wrong JSON type", [](Json& s) { component(s, "R3", "player")["walkSpeed"] = "fast"; },
         "objects[R3].player.walkSpeed: \"fast\": expected a number"},
        {"wrong component behind a reference", [](Json& s) { component(s, "GameManager", "Manager")["_tc"] = "Ball"; },
         "objects[GameManager].Manager._tc: \"Ball\": object has no TimerController component"},
        {"group without kornerMan", [](Json& s) { component(s, "R8", "player")["kornerMan"] = false; },
         "player.kornerMan: isRG group: the right group needs exactly one kornerMan, it has 0"},
        {"short throw-in list", [](Json& s) { component(s, "Ball", "ball")["allOutPoints"].erase(12); },
         "objects[Ball].ball.allOutPoints: [12 entries]: list needs at least 13 entries"},
        {"duplicate footballer name",
         [](Json& s) { component(s, "R3", "player")["Name"] = component(s, "R2", "player")["Name"]; },
         "objects[R3].player.Name: \"Bram Okafor\": name used twice in the right group (also R2)"},
        {"unknown operation on a button",
         [](Json& s) { component(s, "StartButton", "UIButton")["method"] = "btn_start_gme"; },
         "objects[StartButton].UIButton.method: \"btn_start_gme\": no component of GameManager has this operation"},
        {"unknown field", [](Json& s) { component(s, "R3", "player")["walkSped"] = 2; },
         "objects[R3].player.walkSped: 2: unknown field"},
        {"unknown component type", [](Json& s) { component(s, "R3", "player")["type"] = "Player"; },
         "objects[R3].components[3].type: \"Player\": unknown component type"},
        {"duplicate object name", [](Json& s) { (*findObject(s["objects"], "R3_Home"))["name"] = "R2_Home"; },
         "objects[R2_Home].name: \"R2_Home\": two objects have this name"},
        {"second Manager",
         [](Json& s) {
             // Copied by value first, because `push_back` may move the array that `findObject`
             // points into. The copy gets a new name, or the duplicate name would be a second
             // fault beside the second Manager.
             Json copy = *findObject(s["objects"], "GameManager");
             copy["name"] = "GameManager2";
             s["objects"].push_back(copy);
         },
         "Manager: GameManager, GameManager2: the scene needs exactly one Manager, it has 2"},
        {"keeper with both ends", [](Json& s) { component(s, "KeeperR", "goler")["iam_LG"] = true; },
         "objects[KeeperR].goler.iam_RG: true: a goalkeeper defends exactly one end (iam_RG or iam_LG)"},
        {"footballer in no group", [](Json& s) { component(s, "L4", "player").erase("isLG"); },
         "objects[L4].player.isRG: false: a footballer belongs to exactly one group (isRG or isLG)"},
        {"footballer flagged for the other group",
         [](Json& s) {
             // Moves the flag but leaves L4 in the manager's `agentsLG`. He still belongs to
             // exactly one group, so it is the mismatch with the list that gets reported.
             auto& p = component(s, "L4", "player");
             p.erase("isLG");
             p["isRG"] = true;
         },
         "objects[L4].player.isRG: \"L4\": footballer is listed in agentsLG but flagged for the other group"},
        {"short commentary table", [](Json& s) { component(s, "Commentary", "seda")["clips"].erase(66); },
         "objects[Commentary].seda.clips: [66 entries]: list needs at least 67 entries"},
        {"clip that does not exist", [](Json& s) { component(s, "Commentary", "seda")["clips"][13] = "line13"; },
         "objects[Commentary].seda.clips[13]: \"line13\": no clip has this name"},
        {"unknown animator controller", [](Json& s) { component(s, "R3", "Animator")["controller"] = "runner"; },
         "objects[R3].Animator.controller: \"runner\": no animator controller has this name"},
    };
    for (const auto& c : cases) {
        // Starts each case from the untouched scene, so faults do not pile up and the one message
        // expected is the one this edit causes.
        Json broken = scene;
        c.breakIt(broken);
        std::string error;
        // Goes back through text, so the loader parses the spoilt scene just as it would a file.
        auto world = pf::loadSceneText(broken.dump(2), "broken.json", &error);
        EXPECT_FALSE(world) << c.title;
        EXPECT_EQ(error, "broken.json: " + c.expected) << c.title << "\n got: " << error;
    }
}

TEST_F(SceneLoad, SyntaxErrorNamesTheLine) {
    // The comma after "A" is missing, on the third line of the text.
    const std::string text = "{\n  \"objects\": [\n    {\"name\": \"A\" \"tag\": \"x\"}\n  ]\n}\n";
    std::string error;
    EXPECT_FALSE(pf::loadSceneText(text, "broken.json", &error));
    // `rfind` with position 0 tests for a prefix. The line number is fixed by it, while the column
    // is left open.
    EXPECT_EQ(error.rfind("broken.json: line 3 column", 0), 0u) << error;
    EXPECT_NE(error.find("syntax error"), std::string::npos) << error;
}

TEST_F(SceneLoad, MissingFileIsNamed) {
    std::string error;
    // A file that cannot be opened is reported like any other fault, by a null world and a message
    // with the path, and not by an exception.
    EXPECT_FALSE(pf::loadScene("/nonexistent/scene.json", &error));
    EXPECT_NE(error.find("/nonexistent/scene.json"), std::string::npos);
}

}  // namespace
