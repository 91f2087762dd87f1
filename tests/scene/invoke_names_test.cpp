// Every delayed call names an operation of the component it is sent to: the game's sources are
// read for each `invoke("name", ...)` and the name is looked up in that component type's method
// table, so a misspelt name fails here rather than going quietly unanswered in a match.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "audio/seda.h"
#include "ball/ball.h"
#include "cameras/camera_zoom.h"
#include "cameras/cameras.h"
#include "clock/timer_controller.h"
#include "keeper/goler.h"
#include "match/manager.h"
#include "platform/method.h"
#include "players/player.h"
#include "replay/replay.h"
#include "ui/captions_setting.h"
#include "ui/match_menu.h"
#include "ui/menu_links.h"
#include "ui/play_on_banner.h"
#include "ui/presentation.h"
#include "ui/slideshow.h"

namespace {

struct InvokeCall {
    std::string where;  // file:line
    std::string type;   // the component type it is sent to; empty when the reader cannot tell
    std::string name;
};

// The delayed calls in one source text. A call is sent to the component whose member function
// it sits in (`invoke("x")`, `world->invoke(this, "x")`), or to a variable declared in the file
// as a reference or pointer to a component type (`kicker.invoke("x")` with `player& kicker`).
std::vector<InvokeCall> invokeCalls(const std::string& text, const std::string& file) {
    static const std::regex definition(R"(^[A-Za-z][^(;]*?\b(\w+)::~?\w+\()");
    static const std::regex freeFunction(R"(^[A-Za-z][^;]*\()");
    static const std::regex call(R"((?:(\w+)\s*(?:\.|->)\s*)?invoke\(\s*(this\s*,\s*)?"(\w+)\")");
    std::vector<InvokeCall> out;
    std::istringstream in(text);
    std::string line, member;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::smatch m;
        if (std::regex_search(line, m, definition)) member = m[1];
        else if (std::regex_search(line, m, freeFunction)) member.clear();
        for (auto it = std::sregex_iterator(line.begin(), line.end(), call); it != std::sregex_iterator(); ++it) {
            const std::smatch& c = *it;
            std::string type = member;
            const std::string receiver = c[1];
            if (!receiver.empty() && !c[2].matched) {
                std::smatch d;
                const std::regex declared("(\\w+)\\s*[&*]\\s*" + receiver + "\\b");
                type.clear();
                for (std::string s = text; std::regex_search(s, d, declared); s = d.suffix()) type = d[1];
            }
            out.push_back({file + ":" + std::to_string(n), type, c[3]});
        }
    }
    return out;
}

// The method table of each game component type, by its name in the sources.
const std::map<std::string, const pf::MethodTable*>& methodTables() {
    static const std::map<std::string, const pf::MethodTable*> tables = {
        {"Manager", Manager().methods()},       {"MatchMenu", MatchMenu().methods()},
        {"Slideshow", Slideshow().methods()},   {"MenuLinks", MenuLinks().methods()},
        {"CameraZoom", CameraZoom().methods()}, {"player", player().methods()},
        {"goler", goler().methods()},           {"ball", ball().methods()},
        {"ballCam", ballCam().methods()},       {"FollowOnZ", FollowOnZ().methods()},
        {"happyCam", happyCam().methods()},     {"replayCam", replayCam().methods()},
        {"Replay", Replay().methods()},         {"seda", seda().methods()},
        {"TimerController", TimerController().methods()}, {"MyketReview", MyketReview().methods()},
        {"animEvent", animEvent().methods()},   {"CaptionsSetting", CaptionsSetting().methods()},
        {"PlayOnBanner", PlayOnBanner().methods()},
    };
    return tables;
}

// One line for each call whose name its receiver's table does not hold.
std::vector<std::string> unanswered(const std::vector<InvokeCall>& calls) {
    std::vector<std::string> out;
    for (const InvokeCall& c : calls) {
        auto it = methodTables().find(c.type);
        if (it == methodTables().end())
            out.push_back(c.where + ": \"" + c.name + "\" is sent to " + (c.type.empty() ? "(unknown)" : c.type) +
                          ", a type this test has no table for");
        else if (!it->second || !it->second->find(c.name))
            out.push_back(c.where + ": \"" + c.name + "\" is not in " + c.type + "'s method table");
    }
    return out;
}

TEST(InvokeNames, ReaderFindsEachCallAndItsReceiver) {
    const std::string text =
        "void goler::catchIt() {\n"
        "    invoke(\"Throw\", 1.0f);\n"
        "}\n"
        "void afterKick(player& kicker, float t) {\n"
        "    kicker.invoke(\"ordtoResetChase\", t);\n"
        "}\n"
        "pf::Routine Manager::chase() {\n"
        "    gameObject->world->invoke(this, \"delyFplayer\", 0.1);\n"
        "    invoke(\"helperDelaySk\", 4.0f); invoke(\"helperDelaySk\", 5.0f);\n"
        "}\n";
    const std::vector<InvokeCall> calls = invokeCalls(text, "f.cpp");
    ASSERT_EQ(calls.size(), 5u);
    const std::pair<const char*, const char*> expected[] = {{"goler", "Throw"},
                                                            {"player", "ordtoResetChase"},
                                                            {"Manager", "delyFplayer"},
                                                            {"Manager", "helperDelaySk"},
                                                            {"Manager", "helperDelaySk"}};
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].type, expected[i].first) << calls[i].where;
        EXPECT_EQ(calls[i].name, expected[i].second) << calls[i].where;
    }
    EXPECT_EQ(calls[1].where, "f.cpp:5");
    EXPECT_TRUE(unanswered(calls).empty());
}

TEST(InvokeNames, AMisspeltNameOrAnUnknownReceiverIsReported) {
    const std::string text =
        "void FollowOnZ::defult() {\n"
        "    invoke(\"isPass\", 5.0f);\n"
        "}\n"
        "void f(Unknown* u) {\n"
        "    u->invoke(\"x\", 1.0f);\n"
        "}\n";
    const std::vector<std::string> faults = unanswered(invokeCalls(text, "g.cpp"));
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "g.cpp:2: \"isPass\" is not in FollowOnZ's method table");
    EXPECT_EQ(faults[1], "g.cpp:5: \"x\" is sent to Unknown, a type this test has no table for");
}

TEST(InvokeNames, EveryDelayedCallInTheGameNamesAnOperationOfItsReceiver) {
    namespace fs = std::filesystem;
    const fs::path root = FOOTBALL_SOURCE_DIR;
    std::vector<InvokeCall> calls;
    for (const char* dir : {"match", "players", "keeper", "ball", "cameras", "replay", "audio", "clock", "ui"})
        for (const auto& entry : fs::directory_iterator(root / dir)) {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
            std::ifstream f(entry.path());
            std::stringstream text;
            text << f.rdbuf();
            const std::vector<InvokeCall> found =
                invokeCalls(text.str(), fs::relative(entry.path(), root).generic_string());
            calls.insert(calls.end(), found.begin(), found.end());
        }
    EXPECT_GE(calls.size(), 10u);  // the reader sees the game's calls at all
    for (const std::string& fault : unanswered(calls)) ADD_FAILURE() << fault;
}

}  // namespace
