// Menu choices and their option ranges, pause, panels, leaving, and the stored crowd volume.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

// Each group of option places lies along its own axis, and each mark starts at the origin, away
// from all of its options. A mark that fails to move, or lands on another option, therefore shows
// up as a wrong position.
struct MenuFixture : ::testing::Test, MenuScene {
    void SetUp() override {
        menu->tik_team = place("tik_team", {0, 0, 0});
        menu->tik_team_0 = place("tik_team_0", {0, 1, 0});
        menu->tik_team_1 = place("tik_team_1", {0, 2, 0});
        menu->tik_diff = place("tik_diff", {0, 0, 0});
        menu->tik_diff_0 = place("tik_diff_0", {1, 0, 0});
        menu->tik_diff_1 = place("tik_diff_1", {2, 0, 0});
        menu->tik_diff_2 = place("tik_diff_2", {3, 0, 0});
        menu->tik_time = place("tik_time", {0, 0, 0});
        menu->tik_time_6 = place("tik_time_6", {0, 0, 6});
        menu->tik_time_10 = place("tik_time_10", {0, 0, 10});
        menu->tik_time_16 = place("tik_time_16", {0, 0, 16});
        // No length option gives 42, so a choice that leaves the time untouched cannot pass for
        // one that set it.
        tc->totalTime = 42;
    }
};

TEST_F(MenuFixture, ChoicesMoveTheirMarksAndSetTheMatch) {
    menu->btn_UI_select_team(1);
    EXPECT_EQ(man->mySide, 1);
    EXPECT_EQ(menu->tik_team->position(), menu->tik_team_1->position());
    menu->btn_UI_select_team(0);
    EXPECT_EQ(man->mySide, 0);
    EXPECT_EQ(menu->tik_team->position(), menu->tik_team_0->position());

    menu->btn_UI_select_diff(2);
    EXPECT_EQ(menu->tik_diff->position(), menu->tik_diff_2->position());

    const int lengths[] = {360, 600, 960};
    pf::Transform* places[] = {menu->tik_time_6, menu->tik_time_10, menu->tik_time_16};
    // Ends on option 1 so that the check after the loop finds 600. With two team choices, one
    // difficulty and these three lengths, the click count comes to six.
    for (int option : {2, 0, 1}) {
        menu->btn_UI_select_time(option);
        EXPECT_EQ(tc->totalTime, lengths[option]);
        EXPECT_EQ(menu->tik_time->position(), places[option]->position());
    }
    EXPECT_EQ(tc->totalTime, 600);  // a 10-minute match
    EXPECT_EQ(clicks(), 6u);
}

// Valid choices are made first, so there is a known state to keep. Each menu is then tried one
// below its first option and one past its last: -1 and 2 for the two teams, -1 and 3 for the three
// difficulties and the three lengths.
TEST_F(MenuFixture, OptionNumbersOutsideTheirRangeOnlyClick) {
    menu->btn_UI_select_team(1);
    menu->btn_UI_select_diff(0);
    menu->btn_UI_select_time(1);
    const pf::Vec3 team = menu->tik_team->position(), diff = menu->tik_diff->position(),
                   time = menu->tik_time->position();
    // Compares the pointer, so even a switch to another level with equal values would be noticed.
    const DifficultyLevel* difficulty = man->difficulty;
    uint64_t before = clicks();
    menu->btn_UI_select_team(-1);
    menu->btn_UI_select_team(2);
    menu->btn_UI_select_diff(-1);
    menu->btn_UI_select_diff(3);
    menu->btn_UI_select_time(-1);
    menu->btn_UI_select_time(3);
    EXPECT_EQ(clicks(), before + 6);
    EXPECT_EQ(man->mySide, 1);
    EXPECT_EQ(man->difficulty, difficulty);
    EXPECT_EQ(tc->totalTime, 600);
    EXPECT_EQ(menu->tik_team->position(), team);
    EXPECT_EQ(menu->tik_diff->position(), diff);
    EXPECT_EQ(menu->tik_time->position(), time);
}

// Unlike btn_UI_select_team, this call changes only the side: no click sounds, and the mark stays
// at the origin where SetUp put it.
TEST_F(MenuFixture, SelectTeamSetsTheSideSilently) {
    menu->btn_select_team(1);
    EXPECT_EQ(man->mySide, 1);
    EXPECT_EQ(clicks(), 0u);
    EXPECT_EQ(menu->tik_team->position(), pf::Vec3(0.0f));
}

TEST_F(MenuFixture, PauseAndResume) {
    // Both 0 and 2 must resume. The second round pauses again from the state the first one left,
    // so resuming has to restore everything the pause changed.
    for (int resume : {0, 2}) {
        SCOPED_TRACE(resume);
        uint64_t before = clicks();
        menu->btn_pause(1);
        EXPECT_EQ(w.time.timeScale, 0.0f);
        EXPECT_TRUE(shown(objSlot::PausePanel));
        EXPECT_FALSE(shown(objSlot::MatchControls));
        double frozen = w.time.time;
        // With the time scale at zero, a half-second step must add nothing to game time, hence the
        // exact comparison.
        w.step(0.5);
        EXPECT_EQ(w.time.time, frozen);
        menu->btn_pause(resume);
        EXPECT_EQ(w.time.timeScale, 1.0f);
        EXPECT_FALSE(shown(objSlot::PausePanel));
        EXPECT_TRUE(shown(objSlot::MatchControls));
        // One click for the pause and one for the resume, counted from the start of this round.
        EXPECT_EQ(clicks(), before + 2);
    }
}

TEST_F(MenuFixture, PanelsOpenAndClose) {
    pf::GameObject* settings = w.create("settings");
    // Starts hidden, so that opening the panel is a visible change.
    settings->setActive(false);
    menu->btn_SetPanel_On(settings);
    EXPECT_TRUE(settings->activeSelf());
    menu->btn_SetPanel_Off(settings);
    EXPECT_FALSE(settings->activeSelf());
    menu->btn_SetPanel_On(nullptr);  // an unbound control only clicks
    EXPECT_EQ(clicks(), 3u);
}

TEST_F(MenuFixture, StartClicksFirst) {
    menu->btn_start_game();
    // Read straight after the call with no step between, so the click has to come from the call
    // itself.
    EXPECT_EQ(clicks(), 1u);
}

TEST_F(MenuFixture, LeavingLoadsSceneZeroOrQuits) {
    std::vector<int> loaded;
    int quits = 0;
    // Recorders replace the real scene load and quit, so the test program keeps running. They hold
    // this test's locals by reference and are valid only while its body runs.
    pf::app::services().loadScene = [&](int i) { loaded.push_back(i); };
    pf::app::services().quit = [&] { ++quits; };
    menu->BTNbackToMain();
    menu->BTNExitApp();
    EXPECT_EQ(loaded, std::vector<int>{0});
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(clicks(), 0u);
}

TEST(StoredVolume, ComesBackAtTheNextSceneStartOnSourceAndSlider) {
    pf::Prefs kept;
    {
        MenuScene first;
        first.sed->snd_st->volume = 0.3f;
        first.menu->remember_stadium_volume(volumeMode::Save);
        // Copied out before the first scene is destroyed, and put back once the second has been
        // built, so the stored volume is the one thing carried from one scene to the other.
        kept = pf::prefs();
    }
    MenuScene next;  // a fresh scene; the preferences outlive it
    pf::setPrefs(kept);
    // Source and slider are both set away from 0.3, so finding 0.3 on them afterwards proves that
    // Restore wrote to each.
    next.sed->snd_st->volume = 1.0f;
    next.slider->value = 1.0f;
    next.menu->remember_stadium_volume(volumeMode::Restore);  // what the scene's start-up calls
    EXPECT_FLOAT_EQ(next.sed->snd_st->volume, 0.3f);
    EXPECT_FLOAT_EQ(next.slider->value, 0.3f);
}

// The source and slider hold different values, 0.8 and 0.5, so copying one to the other would be
// caught too. Restore must also not create the key it failed to find.
TEST(StoredVolume, MissingKeyLeavesTheScenesValues) {
    MenuScene scene;
    scene.sed->snd_st->volume = 0.8f;
    scene.slider->value = 0.5f;
    scene.menu->remember_stadium_volume(volumeMode::Restore);
    EXPECT_FLOAT_EQ(scene.sed->snd_st->volume, 0.8f);
    EXPECT_FLOAT_EQ(scene.slider->value, 0.5f);
    EXPECT_FALSE(pf::prefs().hasKey("stavol"));
}

}  // namespace
