#pragma once
// The menu and the match settings: side, difficulty and length choices with their selection
// marks, start, pause, the settings panel, leaving, and the crowd volume with its save. It sits
// on the manager's object and works the match through the manager's panels, sounds and state.
#include "platform/object.h"
#include "platform/ui.h"

struct Manager;

// What `remember_stadium_volume` does (the settings' save control passes Save).
namespace volumeMode {
inline constexpr int Save = 1;     // store the crowd's volume
inline constexpr int Restore = 2;  // put the stored volume back on the crowd and the slider
}  // namespace volumeMode

struct MatchMenu : pf::Component {
    static constexpr const char* kTypeName = "MatchMenu";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;
    const pf::MethodTable* methods() const override;

    pf::UISlider* slider_audio_stadium = nullptr;  // scene: crowd volume control
    pf::Transform* tik_team = nullptr;     // scene: the team selection mark
    pf::Transform* tik_team_0 = nullptr;   // scene: its place for the left group
    pf::Transform* tik_team_1 = nullptr;   // scene: its place for the right group
    pf::Transform* tik_diff = nullptr;     // scene: the difficulty selection mark
    pf::Transform* tik_diff_0 = nullptr;   // scene: its place for level 0
    pf::Transform* tik_diff_1 = nullptr;   // scene: its place for level 1
    pf::Transform* tik_diff_2 = nullptr;   // scene: its place for level 2
    pf::Transform* tik_time = nullptr;     // scene: the match-length selection mark
    pf::Transform* tik_time_6 = nullptr;   // scene: its place for 6 minutes
    pf::Transform* tik_time_10 = nullptr;  // scene: its place for 10 minutes
    pf::Transform* tik_time_16 = nullptr;  // scene: its place for 16 minutes

    void awake() override;   // restores the stored crowd volume
    void update() override;  // the crowd plays at the slider's volume

    void btn_select_team(int side);
    void btn_start_game();
    void btn_pause(int var);
    void btn_SetPanel_On(pf::GameObject* panel);
    void btn_SetPanel_Off(pf::GameObject* panel);
    void btn_UI_select_team(int var);
    void btn_UI_select_diff(int var);
    void btn_UI_select_time(int var);
    void BTNExitApp();
    void BTNbackToMain();
    void remember_stadium_volume(int var);

private:
    Manager* man() const;  // the manager beside this menu
    void click() const;
};
