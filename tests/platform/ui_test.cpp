// Buttons calling operations by name.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/ui.h"

namespace {

// One click: the operation name and argument given to the button, and the single journal entry the
// recorder must then hold.
struct ClickCase {
    const char* method;
    pf::Arg arg;
    const char* expected;
};

TEST(UIButton, ClickCallsTheBoundOperationWithItsArgument) {
    pf::World w;
    auto* target = w.create("Target");
    target->add<pf::UIText>();  // a component without operations comes first
    auto* rec = target->add<fx::Recorder>();
    std::vector<std::string> journal;
    rec->journal = &journal;
    auto* button = w.create("Button")->add<pf::UIButton>();
    button->target = target;
    ASSERT_TRUE(w.start());

    // The type held by the argument has to suit the operation; std::monostate stands for no
    // argument. "R.a@0" ends in the frame number, still 0 because the world is started but never
    // stepped.
    const ClickCase cases[] = {
        {"takeInt", 3, "R.takeInt(3)"},
        {"takeFloat", 0.5f, "R.takeFloat(0.500000)"},
        {"takeText", std::string("hello"), "R.takeText(hello)"},
        {"takeObject", target, "R.takeObject(Target)"},
        {"a", std::monostate{}, "R.a@0"},
    };
    for (const ClickCase& c : cases) {
        // Emptied for each case, so the comparison below also fails if one click calls the
        // operation twice.
        journal.clear();
        button->method = c.method;
        button->arg = c.arg;
        EXPECT_TRUE(button->click()) << c.method;
        EXPECT_EQ(journal, std::vector<std::string>{c.expected});
    }
}

TEST(UIButton, UnknownOperationOrMissingTargetLogsAnErrorAndCallsNothing) {
    pf::World w;
    auto* target = w.create("Target");
    auto* rec = target->add<fx::Recorder>();
    std::vector<std::string> journal;
    rec->journal = &journal;
    auto* button = w.create("Button")->add<pf::UIButton>();
    ASSERT_TRUE(w.start());

    // The cast gives both list elements one type; a bare nullptr beside target would not let the
    // loop deduce its list. The second pass clicks with no target at all.
    for (pf::GameObject* t : {target, static_cast<pf::GameObject*>(nullptr)}) {
        // A new capture per pass, so the count of one error belongs to this click alone.
        fx::LogCapture log;
        button->target = t;
        button->method = "btn_nosuch";
        EXPECT_FALSE(button->click());
        EXPECT_EQ(log.count(pf::log::Level::Error), 1);
        EXPECT_TRUE(log.has(pf::log::Level::Error, "btn_nosuch"));
    }
    EXPECT_TRUE(journal.empty());
}

}  // namespace
