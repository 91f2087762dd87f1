// Scene files that players may write by hand, however wrong: each one is refused by the game
// with one message naming the file, the field and the value, and exit status 1. None may crash,
// hang or start a match.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Objects nested `levels` deep through their "children" lists.
std::string nestedChildren(int levels) {
    std::string s = R"({"name": "Leaf"})";
    for (int i = 0; i < levels; ++i) s = R"({"name": "N)" + std::to_string(i) + R"(", "children": [)" + s + "]}";
    return R"({"objects": [)" + s + "]}";
}

// A chain of objects each naming the one before as its parent.
std::string parentChain(int length) {
    std::string s = R"({"objects": [{"name": "O0"})";
    for (int i = 1; i < length; ++i)
        s += R"(, {"name": "O)" + std::to_string(i) + R"(", "parent": "O)" + std::to_string(i - 1) + R"("})";
    return s + "]}";
}

std::string withSurface(const std::string& size) {
    return R"({"objects": [{"name": "Pitch", "components": [{"type": "NavSurface", "size": )" + size + "}]}]}";
}

std::string withClip(const std::string& duration) {
    return R"({"clips": {"c": {"duration": )" + duration + R"(}}, "objects": [{"name": "A"}]})";
}

struct GameRun {
    int status = -1;
    std::string err;
};

GameRun runGame(const std::string& sceneText, const std::string& name) {
    const std::string dir = std::string(FOOTBALL_BINARY_DIR) + "/bad_scenes";
    std::system(("mkdir -p " + dir).c_str());
    const std::string scene = dir + "/" + name + ".json", err = dir + "/" + name + ".err";
    std::ofstream(scene, std::ios::binary) << sceneText;
    const std::string cmd = "timeout 60 " + std::string(FOOTBALL_BINARY_DIR) + "/bin/football --headless --scene " +
                            scene + " --seconds 5 >/dev/null 2>" + err;
    GameRun r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    std::stringstream ss;
    ss << std::ifstream(err).rdbuf();
    r.err = ss.str();
    r.err = r.err.substr(0, r.err.find('\n'));
    r.err.erase(0, r.err.find(".json: ") + 7);  // "football: DIR/NAME.json: " before the fault
    return r;
}

TEST(BadScene, EveryBadFileIsRefusedWithItsMessageAndStatusOne) {
    struct Case {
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

}  // namespace
