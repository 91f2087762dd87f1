// The menu's link row as the scene binds it: tapping Website opens the scene's address through
// the free link operation, and Rate us (BTNvote, then the store review) opens the store's rating
// page, both through the runner's opener.
#include <gtest/gtest.h>

#include "trace_reader.h"
#include "ui/build_settings.h"

namespace {

TEST(MenuLinks, WebsiteAndReviewButtonsOpenTheirAddresses) {
    Options o;
    o.headless = true;
    o.traceFile = tempPath("menu_links.jsonl");
    {
        MatchRunner r(o);
        std::string error;
        ASSERT_TRUE(r.load(&error)) << error;
        // Before the first frame: a headless run taps Start in it.
        EXPECT_TRUE(r.tap("btn_openURL"));
        EXPECT_TRUE(r.tap("BTNvote"));
        r.frame(1.0 / 60);
    }
    std::vector<std::string> opened;
    for (auto& j : readTrace(o.traceFile)) {
        if (j["type"] != "log") continue;
        const std::string text = j["text"];
        if (text.rfind("openURL ", 0) == 0) opened.push_back(text.substr(8));
    }
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://example.org/football");
    EXPECT_EQ(opened[1].rfind(std::string(build_settings::reviewScheme) + "comment?id=", 0), 0u) << opened[1];
}

}  // namespace
