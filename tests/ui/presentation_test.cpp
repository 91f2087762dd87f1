// The slideshow, the introduction's skip control, the links and the self-hiding helper.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/log.h"
#include "ui/build_settings.h"
#include "ui/presentation.h"
#include "ui_fixture.h"

namespace {

struct SlideshowScene : ::testing::Test, MenuScene {
    std::vector<std::pair<double, std::string>> changes;  // game time and picture shown then
    int doo = 0;

    void SetUp() override {
        show->makeImage = {"p0", "p1", "p2"};
        img->picture = "start";
        // The sink adds one for each log message that is exactly "DOO", which the slideshow writes
        // once per step even when the picture stays the same. It captures this fixture, so
        // TearDown has to replace it before the fixture is destroyed.
        pf::log::setSink([this](pf::log::Level, std::string_view t) { doo += t == "DOO"; });
    }
    void TearDown() override { pf::log::setSink({}); }
    void watch(double seconds) {
        double end = w.time.time + seconds;
        // The small tolerance stops rounding in the summed time from adding a step: 7.0 s is
        // exactly 28 steps of 0.25 s.
        while (w.time.time < end - 1e-9) {
            std::string before = img->picture;
            w.step(0.25);
            // Only a real difference is recorded, stamped with the time after the step that caused
            // it.
            if (img->picture != before) changes.emplace_back(w.time.time, img->picture);
        }
    }
    using Changes = std::vector<std::pair<double, std::string>>;
};

TEST_F(SlideshowScene, StepsThroughThePicturesEveryThreeSecondsAndWraps) {
    show->btn_play_make();
    EXPECT_FALSE(man->aud[audSlot::MenuMusic]->isPlaying());
    EXPECT_TRUE(man->aud[audSlot::Slideshow]->isPlaying());
    EXPECT_TRUE(man->aud[audSlot::SlideshowAmbience]->isPlaying());
    watch(1.5);
    // The second press comes at 1.5 s, halfway through an interval, so a second routine would
    // betray itself with extra changes at 4.5 s, 7.5 s and so on, and with a higher `doo`.
    uint64_t sound4 = man->aud[audSlot::Slideshow]->generation;
    show->btn_play_make();  // already running: no second routine, no restarted sound
    EXPECT_EQ(man->aud[audSlot::Slideshow]->generation, sound4);
    watch(11.0);
    // The two watches cover 12.5 s, enough for four steps; the third wraps from p2 to p0.
    EXPECT_EQ(changes, (Changes{{3.0, "p1"}, {6.0, "p2"}, {9.0, "p0"}, {12.0, "p1"}}));
    EXPECT_EQ(doo, 4);
}

TEST_F(SlideshowScene, StopThenStartKeepsOneChangeEveryThreeSeconds) {
    show->btn_play_make();
    watch(7.0);  // p1 at 3 s, p2 at 6 s
    show->btn_Stop_make();
    EXPECT_EQ(img->picture, "p2");  // the last picture stays
    EXPECT_TRUE(man->aud[audSlot::MenuMusic]->isPlaying());
    EXPECT_FALSE(man->aud[audSlot::Slideshow]->isPlaying());
    EXPECT_FALSE(man->aud[audSlot::SlideshowAmbience]->isPlaying());
    show->btn_play_make();
    // Runs from 7 s to 14 s, past the changes at 10 s and 13 s and short of the one due at 16 s.
    watch(7.0);
    // The stopped step (due at 9 s) never runs; the new one counts from position 0 again.
    EXPECT_EQ(changes, (Changes{{3.0, "p1"}, {6.0, "p2"}, {10.0, "p1"}, {13.0, "p2"}}));
}

TEST_F(SlideshowScene, StoppedShowChangesNothing) {
    show->btn_play_make();
    watch(1.0);
    show->btn_Stop_make();
    // Runs to 11 s, well beyond the 3 s mark where the stopped routine would have made its first
    // change.
    watch(10.0);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(img->picture, "start");
}

TEST_F(SlideshowScene, StartingTheMatchEndsTheSlideshowAndItsMusic) {
    show->btn_play_make();
    watch(4.0);
    const Changes before = changes;
    menu->btn_start_game();
    // The sounds are checked before the world steps again, so all three must be silent by the time
    // btn_start_game returns.
    EXPECT_FALSE(man->aud[4]->isPlaying());
    EXPECT_FALSE(man->aud[5]->isPlaying());
    EXPECT_FALSE(man->aud[2]->isPlaying());  // nor the menu music it would hand back to
    // The next picture was due at 6 s; running to 14 s would reveal a routine that outlived the
    // menu.
    watch(10.0);
    EXPECT_EQ(changes, before);
    EXPECT_FALSE(show->isPlayIm);
}

TEST_F(SlideshowScene, EmptyPictureListLeavesTheImage) {
    show->makeImage.clear();
    show->btn_play_make();
    watch(7.0);
    EXPECT_EQ(img->picture, "start");
    // Steps fall at 3 s and 6 s within the 7 s watched, so the routine must survive having no
    // picture to pick.
    EXPECT_EQ(doo, 2);  // still stepping
}

struct Presentation : ::testing::Test, MenuScene {};

// The first call stores "btnintro" and delays the control; a later call finds the stored value and
// shows it at once. The scene starts each test with empty preferences, so the first call here
// really is the first.
TEST_F(Presentation, FirstIntroductionShowsTheSkipControlAfterNineteenSeconds) {
    man->obj[objSlot::SkipIntroButton]->setActive(false);
    man->when_show_introBtn();
    EXPECT_EQ(pf::prefs().getInt("btnintro"), 1);
    // 18.9 s and then 19.1 s bracket the 19 s delay, leaving a margin of one 0.1 s step on either
    // side.
    run(18.9);
    EXPECT_FALSE(shown(objSlot::SkipIntroButton));
    run(0.2);
    EXPECT_TRUE(shown(objSlot::SkipIntroButton));

    man->obj[objSlot::SkipIntroButton]->setActive(false);  // the next match
    man->when_show_introBtn();
    EXPECT_TRUE(shown(objSlot::SkipIntroButton));
    // The second call must not also queue a delayed showing.
    EXPECT_EQ(w.pendingInvokeCount(), 0u);
}

// Gives 0 to 15 for a digit or an upper-case letter, so 'D' is 13. The caller reports -1 as a
// failure.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // lower case or not a digit: not the form we send
}

// Decodes a percent-encoded component, failing on any character that should have been escaped.
std::string decodeComponent(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // isalnum is undefined for negative values, which UTF-8 bytes above 0x7F become where char
        // is signed.
        unsigned char c = s[i];
        if (c == '%') {
            // Both digits must lie inside the string: "%41" passes with 2 < 3, while "%4" stops
            // here with 2 >= 2.
            if (i + 2 >= s.size()) {
                ADD_FAILURE() << "truncated escape in " << s;
                break;
            }
            int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
            EXPECT_GE(hi, 0);
            EXPECT_GE(lo, 0);
            // For "D8" this is 13 * 16 + 8 = 216, one byte of a UTF-8 character; the bytes join up
            // again in `out`.
            out += char(hi * 16 + lo);
            // Skips the two digits; the loop's own increment passes the percent sign.
            i += 2;
        } else {
            EXPECT_TRUE(std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
                << "unescaped '" << char(c) << "'";
            out += char(c);
        }
    }
    return out;
}

TEST_F(Presentation, ContactMailCarriesTheEncodedSubjectAndBody) {
    links->btn_SendEmail();
    // Fatal on purpose, because the next line indexes the first entry.
    ASSERT_EQ(opened.size(), 1u);
    const std::string& url = opened[0];
    const std::string head = std::string("mailto:") + build_settings::contactEmail + "?subject=";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    ASSERT_EQ(url.rfind(head, 0), 0u) << url;
    // The first match is the real separator, since an ampersand within the subject would appear as
    // %26.
    size_t body = url.find("&body=");
    ASSERT_NE(body, std::string::npos);
    std::string subject = url.substr(head.size(), body - head.size());
    std::string text = url.substr(body + 6);

    EXPECT_EQ(subject.rfind("%D8%A7%DB%8C%D9%85%DB%8C%D9%84%20", 0), 0u) << subject;  // "ایمیل "
    EXPECT_NE(text.find("%D8%8C%20"), std::string::npos);  // the Arabic comma and the space
    EXPECT_EQ(text.substr(text.size() - 3), "%3A");
    EXPECT_EQ(decodeComponent(subject), "ایمیل از طرف بازی فوتبال ماهورک");
    EXPECT_EQ(decodeComponent(text), "سلام، لطفاً پیام خود را اینجا بنویسید:");
}

TEST_F(Presentation, LinksOpenTheirAddresses) {
    links->BTNother();
    links->btn_openURL("https://example.net/page?x=1");
    links->BTNvote();
    // Two entries from three presses: BTNvote opens nothing, and the free address arrives with its
    // query characters untouched.
    EXPECT_EQ(opened, (std::vector<std::string>{build_settings::developerPage,
                                                "https://example.net/page?x=1"}));
}

TEST_F(Presentation, ReviewOpensTheStorePageThroughAViewIntent) {
    std::vector<std::string> warnings;
    pf::log::setSink([&](pf::log::Level, std::string_view t) { warnings.emplace_back(t); });
    MyketReview* review = w.create("review")->add<MyketReview>();
    review->OpenReview();
    // The sink refers to the local vector, so it is removed before that goes out of scope.
    pf::log::setSink({});
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    // OpenReview does not call openURL itself; the address gets here through the intent it starts,
    // with the identifier the fixture supplied.
    EXPECT_EQ(opened, std::vector<std::string>{std::string(build_settings::reviewScheme) +
                                               "comment?id=ir.test.football"});
}

TEST_F(Presentation, AnimationEventsHideTheirObject) {
    pf::GameObject* flash = w.create("flash");
    animEvent* ev = flash->add<animEvent>();
    ev->DisableObj();
    EXPECT_FALSE(flash->activeSelf());

    flash->setActive(true);
    ev->DisableObj_withTime(2.0f);
    // 1.9 s and then 2.1 s bracket the 2 s delay.
    run(1.9);
    EXPECT_TRUE(flash->activeSelf());
    run(0.2);
    EXPECT_FALSE(flash->activeSelf());
}

}  // namespace
