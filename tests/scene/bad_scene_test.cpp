// Scene files that players may write by hand, however wrong: each one is refused by the game
// with one message naming the file, the field and the value, and exit status 1. None may crash,
// hang or start a match. So is the shipped scene made to mean something the match cannot play.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/register_components.h"
#include "platform/scene.h"

namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Objects nested `levels` deep through their "children" lists.
std::string nestedChildren(int levels) {
    // Built from the inside out: the leaf comes first and each turn wraps it once more, so N0 sits
    // right above the leaf and the highest number is outermost. With 45 levels the objects N44
    // down to N4 are 41 deep around N3, which is why the error for that case names N3.
    std::string s = R"({"name": "Leaf"})";
    for (int i = 0; i < levels; ++i) s = R"({"name": "N)" + std::to_string(i) + R"(", "children": [)" + s + "]}";
    return R"({"objects": [)" + s + "]}";
}

// A chain of objects each naming the one before as its parent.
std::string parentChain(int length) {
    // The JSON itself stays flat here, so the limit on nested lists cannot catch the chain and the
    // limit on parents has to. O0 has no parent, O40 has 40 objects above it and is still allowed,
    // and O41 is the first one too deep.
    std::string s = R"({"objects": [{"name": "O0"})";
    for (int i = 1; i < length; ++i)
        s += R"(, {"name": "O)" + std::to_string(i) + R"(", "parent": "O)" + std::to_string(i - 1) + R"("})";
    return s + "]}";
}

// size is JSON text, not numbers, so that a value such as 1e-6 reaches the parser exactly as a
// player would have typed it.
std::string withSurface(const std::string& size) {
    return R"({"objects": [{"name": "Pitch", "components": [{"type": "NavSurface", "size": )" + size + "}]}]}";
}

// The object A is there because a scene without objects is refused for that alone, which would mix
// a second fault into the clip cases.
std::string withClip(const std::string& duration) {
    return R"({"clips": {"c": {"duration": )" + duration + R"(}}, "objects": [{"name": "A"}]})";
}

// err holds only the first line of standard error, with the file name in front already cut off,
// ready to compare with a case's message.
struct GameRun {
    int status = -1;
    std::string err;
};

// Writes the text as a scene file, starts the real game on it in a process of its own, and returns
// the status and the first message. The separate process matters: a crash or a hang on a bad file
// then fails one case and does not take the test program down with it.
GameRun runGame(const std::string& sceneText, const std::string& name) {
    const std::string dir = std::string(FOOTBALL_BINARY_DIR) + "/bad_scenes";
    std::system(("mkdir -p " + dir).c_str());
    const std::string scene = dir + "/" + name + ".json", err = dir + "/" + name + ".err";
    // Binary mode keeps the bytes as given, among them the broken UTF-8 of one case, and the
    // temporary stream closes at the end of the statement, before the game opens the file.
    std::ofstream(scene, std::ios::binary) << sceneText;
    // A scene accepted by mistake plays for 5 s and exits with some status other than the expected
    // 1, and a hang is ended after 60 s with timeout's own 124.
    const std::string cmd = "timeout 60 " + std::string(FOOTBALL_BINARY_DIR) + "/bin/football --headless --scene " +
                            scene + " --seconds 5 >/dev/null 2>" + err;
    GameRun r;
    int raw = std::system(cmd.c_str());
    // A crash gives 128 plus its signal, for example 139 for a segmentation fault (128 + 11), so
    // it cannot be taken for the orderly refusal with 1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    std::stringstream ss;
    ss << std::ifstream(err).rdbuf();
    r.err = ss.str();
    // Later lines are dropped, so a case states only the first fault. Without a line break find
    // returns npos and substr keeps the whole text.
    r.err = r.err.substr(0, r.err.find('\n'));
    r.err.erase(0, r.err.find(".json: ") + 7);  // "football: DIR/NAME.json: " before the fault
    return r;
}

// The numbers are chosen to fail at different stages. 1e400 is too big for a double and stops the
// JSON parser, which reports a line and column. 1e39 fits a double but not a float, whose largest
// value is about 3.4e38, so it is refused later under its field's path. The cases 100000 levels
// deep must end in a message too, where a reader that recursed without a limit would run out of
// stack.
TEST(BadScene, EveryBadFileIsRefusedWithItsMessageAndStatusOne) {
    struct Case {
        // Also the base name of the scene and error files, so two cases must not share one.
        const char* name;
        std::string text;
        std::string message;  // the first line after "football: FILE: "
    } cases[] = {
        {"overflow", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
         R"(line 1 column 41: "sition": [1e400, 0, ": JSON number overflow parsing '1e400')"},
        {"overflow_negative", R"({"objects": [{"name": "A", "position": [-1e400, 0, 0]}]})",
         R"(line 1 column 41: "sition": [-1e400, 0,": JSON number overflow parsing '-1e400')"},
        {"beyond_float", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
         "objects[A].position: [1e+39,0,0]: number out of range"},
        {"beyond_float_arg",
         R"({"objects": [{"name": "A", "components": [{"type": "OnEnableCall", "method": "x", "arg": 1e39}]}]})",
         "objects[A].OnEnableCall.arg: 1e+39: number out of range"},
        {"deep_arrays", R"({"objects": )" + repeat("[", 100000) + repeat("]", 100000) + "}",
         "objects[0][0][0][0][0][0][0][0...[0][0][0][0][0][0][0][0][0][0]: (nested 101 levels deep): "
         "lists and objects nest at most 100 levels deep"},
        {"deep_objects", repeat(R"({"a": )", 100000) + "1" + repeat("}", 100000),
         "a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.....a.a.a.a.a.a.a.a.a.a.a.a.a.a.a: (nested 101 levels deep): "
         "lists and objects nest at most 100 levels deep"},
        {"deep_children", nestedChildren(3000),
         "objects[0].children[0].childre...ren[0].children[0].children[0]: (nested 101 levels deep): "
         "lists and objects nest at most 100 levels deep"},
        {"children_past_object_limit", nestedChildren(45),
         "objects[N3]: (inside 41 or more objects): objects nest at most 40 levels deep"},
        {"parent_chain", parentChain(3000), R"(objects[O41].parent: "O40": objects nest at most 40 levels deep)"},
        {"tiny_surface", withSurface("[1e-6, 0, 1e-6]"),
         "objects[Pitch].NavSurface.size: [1e-06,0,1e-06]: a walkable surface spans 1 to 100000 on x and on z"},
        {"thin_surface", withSurface("[22, 0, 0.5]"),
         "objects[Pitch].NavSurface.size: [22,0,0.5]: a walkable surface spans 1 to 100000 on x and on z"},
        {"huge_surface", withSurface("[1e30, 0, 1e30]"),
         "objects[Pitch].NavSurface.size: [1e+30,0,1e+30]: a walkable surface spans 1 to 100000 on x and on z"},
        {"tiny_clip", withClip("1e-10"), "clips[c].duration: 1e-10: must be at least 0.001 seconds"},
        {"vanishing_clip", withClip("1e-300"), "clips[c].duration: 1e-300: must be at least 0.001 seconds"},
        {"no_objects", R"({"objects": []})", "objects: []: a scene needs at least one object"},
        {"twice_at_top", R"({"objects": [{"name": "A"}], "objects": [{"name": "B"}]})",
         R"(objects: "objects": this key is given twice in the same object)"},
        {"twice_in_object", R"({"objects": [{"name": "A", "tag": "x", "tag": "y"}]})",
         R"(objects[0].tag: "tag": this key is given twice in the same object)"},
        {"twice_in_component",
         R"({"objects": [{"name": "A", "components": [{"type": "NavSurface", "size": [9, 0, 9], "size": [1, 0, 1]}]}]})",
         R"(objects[0].components[0].size: "size": this key is given twice in the same object)"},
        {"empty_file", "", R"(line 1 column 1: "": JSON syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal)"},
        {"cut_short", R"({"objects": [{"name": "A")", R"(line 1 column 26: "name": "A"": JSON syntax error while parsing object - unexpected end of input; expected '}')"},
        {"bad_utf8", "{\"objects\": [{\"name\": \"\xff\"}]}",
         "line 1 column 24: \"{\"name\": \"\xff\"}]}\": JSON syntax error while parsing value - invalid string: "
         "ill-formed UTF-8 byte; last read: '\"\xff'"},
    };
    for (auto& c : cases) {
        GameRun r = runGame(c.text, c.name);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, c.message) << c.name;
    }
}

using Json = nlohmann::ordered_json;

// The object named `name` anywhere in the scene's object tree, or null.
Json* findObject(Json& list, const std::string& name) {
    // Searches depth first, an object before its children, and returns the first match as a
    // pointer into the tree, so writing through it changes the scene. Each object needs a name: on
    // a mutable object nlohmann's [] adds a null entry for a key that is not there.
    for (Json& o : list) {
        if (o["name"] == name) return &o;
        if (o.contains("children"))
            if (Json* c = findObject(o["children"], name)) return c;
    }
    return nullptr;
}

// Returns the first component of that type as a reference into the scene, so a case can assign to
// one of its fields in place.
Json& component(Json& scene, const std::string& object, const std::string& type) {
    Json* o = findObject(scene["objects"], object);
    if (o)
        for (Json& c : (*o)["components"])
            if (c["type"] == type) return c;
    // Throwing makes a renamed or removed object in the shipped scene fail the test by name, where
    // a quiet return would leave the case with nothing broken.
    throw std::runtime_error("the shipped scene has no " + object + "." + type);
}

// Removes the matching objects at any depth. A removed object takes its children with it, and only
// the children of those that stay are searched.
void removeObjects(Json& list, const std::function<bool(const Json&)>& doomed) {
    // Goes from the back so that an erase moves only entries already visited: with three entries
    // and the middle one doomed, the order is 2, 1 (erased), 0, and none is skipped. The test
    // before the decrement ends the loop at 0 without using a wrapped index.
    for (size_t i = list.size(); i-- > 0;) {
        if (doomed(list[i])) list.erase(i);
        else if (list[i].contains("children")) removeObjects(list[i]["children"], doomed);
    }
}

// The faults named, one a line, without the file name before each.
std::string faultsOf(const std::string& error, const std::string& file) {
    // The 2 in the cut is for the colon and space after the file name. A line without that prefix
    // is kept whole, so an unexpected message still shows up in the compare, and each line gets a
    // line break even if the last had none.
    std::string out, line;
    std::istringstream in(error);
    while (std::getline(in, line)) out += (line.rfind(file + ": ", 0) == 0 ? line.substr(file.size() + 2) : line) + "\n";
    return out;
}

// The shipped scene with its meaning broken one way at a time, as a hand editor might: each is
// refused with the messages that name the object, field and value.
TEST(BadScene, TheShippedSceneWithItsMeaningBrokenIsRefused) {
    // The scenes below are loaded inside this test program, not by the game, so the component
    // types have to be registered here before the first load.
    registerGameComponents();
    const std::string shipped = std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json";
    std::ifstream in(shipped);
    // Kept const and copied for each case, so one case's damage cannot reach the next. If the file
    // cannot be read, parse throws and the test fails here.
    const Json original = Json::parse(in);
    // 19 x 30 around the centre allows x from -9.5 to 9.5 and z from -15 to 15, so the case with
    // the ball at x = 12 is off the side, and the one at height 50 is far above the limit of 2.
    const std::string ballStart = "the ball starts on the pitch (19 x 30 around its centre), at most 2 above it";
    // With all corner volumes gone this text is expected four times, once for each pairing of +x
    // or -x with +z or -z.
    const std::string corners = "the scene needs four corner volumes (trigger BoxColliders tagged KornerBox), "
                                "beyond each end line on each side of its goal";
    const std::string touch = "the scene needs touch-line volumes (trigger BoxColliders tagged OutBox) beyond both touch lines";
    struct Case {
        const char* name;
        // Breaks the copy of the scene it is given. It should cause just the faults listed, as the
        // whole list is compared.
        std::function<void(Json&)> mutate;
        // The complete output expected, one fault a line and each with its line break, in the
        // order the loader reports them. An extra fault fails the case as surely as a missing one.
        std::string faults;
    } cases[] = {
        {"ball_off_pitch", [](Json& s) { (*findObject(s["objects"], "Ball"))["position"] = {12, 0.06, 0}; },
         "objects[Ball].position: [12,0.06,0]: " + ballStart + "\n"},
        {"ball_high_above", [](Json& s) { (*findObject(s["objects"], "Ball"))["position"] = {0, 50, 0}; },
         "objects[Ball].position: [0,50,0]: " + ballStart + "\n"},
        {"ground_size_zero", [](Json& s) { component(s, "Pitch", "BoxCollider")["size"] = {0, 0, 0}; },
         "objects[Pitch].BoxCollider.size: [0,0,0]: must be 0.001 to 100 m on each axis\n"},
        {"huge_static_collider",
         [](Json& s) { (*findObject(s["objects"], "Board_East"))["components"].push_back({{"type", "BoxCollider"}, {"size", {1e6, 1e6, 1e6}}}); },
         "objects[Board_East].BoxCollider[2].size: [1e+06,1e+06,1e+06]: must be 0.001 to 100 m on each axis\n"},
        {"ground_removed",
         [](Json& s) {
             // The list itself is needed here, not one component, because entries are to be erased
             // from it.
             auto& cs = (*findObject(s["objects"], "Pitch"))["components"];
             // Takes out each BoxCollider of the pitch, going backwards so that an erase does not
             // shift one past the loop.
             for (size_t i = cs.size(); i-- > 0;) if (cs[i]["type"] == "BoxCollider") cs.erase(i);
         },
         "BoxCollider: (no ground): the scene needs a ground, a solid BoxCollider whose top is level with the pitch "
         "and that spans all of it (19 x 30)\n"},
        {"corner_volumes_removed",
         [](Json& s) { removeObjects(s["objects"], [](const Json& o) { return o.value("tag", "") == "KornerBox"; }); },
         "KornerBox volumes: (none at +x +z): " + corners + "\nKornerBox volumes: (none at -x +z): " + corners +
             "\nKornerBox volumes: (none at +x -z): " + corners + "\nKornerBox volumes: (none at -x -z): " + corners + "\n"},
        {"touch_line_volumes_removed",
         [](Json& s) { removeObjects(s["objects"], [](const Json& o) { return o.value("tag", "") == "OutBox"; }); },
         "OutBox volumes: (none beyond the +x touch line): " + touch + "\nOutBox volumes: (none beyond the -x touch line): " +
             touch + "\n"},
        {"goal_volumes_removed",
         [](Json& s) { removeObjects(s["objects"], [](const Json& o) { return o.value("tag", "") == "gollColider"; }); },
         "gollColider volumes: (none at the +z end): the scene needs a goal volume (a trigger BoxCollider tagged gollColider) in each goal\n"
         "gollColider volumes: (none at the -z end): the scene needs a goal volume (a trigger BoxCollider tagged gollColider) in each goal\n"},
        {"keeper_fake_ball_in_the_ui", [](Json& s) { component(s, "KeeperR", "goler")["FakeBall_hand"] = "StartButton"; },
         "objects[KeeperR].goler.FakeBall_hand: \"StartButton\": a UI object, where an object of the pitch is needed\n"},
        {"surface_short_of_the_pitch", [](Json& s) { component(s, "Pitch", "NavSurface")["size"] = {22, 0, 10}; },
         "objects[Pitch].NavSurface.size: [22,0,10]: the walkable surface must cover the pitch (19 x 30 around its centre)\n"},
        {"giant_agent", [](Json& s) { component(s, "R3", "NavAgent")["radius"] = 1e6; },
         "objects[R3].NavAgent.radius: 1e+06: must be 0.01 to 2 m\n"},
        {"no_start_control",
         [](Json& s) {
             // The StartButton object stays and only its UIButton components go, so the loader has
             // to notice that no button calls the start operation, not that an object is absent.
             auto& cs = (*findObject(s["objects"], "StartButton"))["components"];
             for (size_t i = cs.size(); i-- > 0;) if (cs[i]["type"] == "UIButton") cs.erase(i);
         },
         "UIButton.method: (no \"btn_start_game\"): the scene needs a start control, a button calling btn_start_game\n"},
        {"tiny_ball", [](Json& s) { component(s, "Ball", "Rigidbody")["radius"] = 1e-30; },
         "objects[Ball].Rigidbody.radius: 1e-30: must be 0.01 to 2 m\n"},
        {"huge_ball", [](Json& s) { component(s, "Ball", "Rigidbody")["radius"] = 1e30; },
         "objects[Ball].Rigidbody.radius: 1e+30: must be 0.01 to 2 m\n"},
        {"bouncing_ball", [](Json& s) { component(s, "Ball", "Rigidbody")["restitution"] = 1e38; },
         "objects[Ball].Rigidbody.restitution: 1e+38: must be 0 to 1\n"},
        {"weightless_ball", [](Json& s) { component(s, "Ball", "Rigidbody")["mass"] = 0; },
         "objects[Ball].Rigidbody.mass: 0: must be 0.01 to 1000 kg\n"},
        {"unknown_mesh", [](Json& s) { component(s, "Goal_R", "MeshRenderer")["mesh"] = "goalpost"; },
         "objects[Goal_R].MeshRenderer.mesh: \"goalpost\": no such mesh (there are pitch, goal, figure, keeper, ball, "
         "marker, stand, board, box, cone)\n"},
        {"replay_rate_overflow", [](Json& s) { component(s, "ReplayRecorder", "Replay")["framesPerSecond"] = 2147483647; },
         "objects[ReplayRecorder].Replay.framesPerSecond: 2.14748e+09: must be 1 to 60 samples a second\n"},
        {"replay_for_ever", [](Json& s) { component(s, "ReplayRecorder", "Replay")["recordDuration"] = 1e30; },
         "objects[ReplayRecorder].Replay.recordDuration: 1e+30: must be 1 to 600 seconds\n"},
    };
    for (auto& c : cases) {
        Json scene = original;
        c.mutate(scene);
        std::string error;
        // The changed scene is turned back into text and loaded as text, so a case passes through
        // the parser and the checks just as a file's contents would.
        auto world = pf::loadSceneText(scene.dump(), "scene.json", &error);
        EXPECT_FALSE(world) << c.name;
        EXPECT_EQ(faultsOf(error, "scene.json"), c.faults) << c.name;
    }
    // The unbroken scene must load, or the refusals above would prove nothing. It goes through
    // dump as well, which shows that writing the JSON out again adds no fault of its own.
    std::string error;
    EXPECT_TRUE(pf::loadSceneText(original.dump(), "scene.json", &error)) << error;
}

}  // namespace
