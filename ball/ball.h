#pragma once
// The real ball's trigger contacts: touch-line and goal-line exits with the restart spot, and goals.
#include <string>
#include <vector>

#include "platform/object.h"

struct Manager;

struct ball : pf::Component {
    static constexpr const char* kTypeName = "ball";
    const char* typeName() const override { return kTypeName; }
    void bind(pf::Binder& b) override;
    const pf::MethodTable* methods() const override;

    // --- Fields, in declaration order ---
    pf::Transform* outPoint = nullptr;  // throw-in spot chosen at the last touch-line exit
    pf::Transform* kornerPoint = nullptr;  // corner spot chosen at the last goal-line exit
    pf::Transform* KornerRotePoint = nullptr;  // the point the corner taker turns to face
    // the corner camera of the chosen corner, switched on by the corner routine
    pf::GameObject* KornerCamera = nullptr;
    // throw-in spots; entry n belongs to touch-line volume "OB_n" (1 to 12), 13 entries
    std::vector<pf::Transform*> allOutPoints;
    // corner spots R-d, R-u, L-d, L-u, then the facing points of the R and L ends
    std::vector<pf::Transform*> allKornerPoints;
    std::vector<pf::GameObject*> allKornercamera;  // corner cameras R-d, R-u, L-d, L-u
    Manager* _man = nullptr;  // the match manager
    std::string pointName;  // name of the last touch-line volume handled
    std::string kpointName;  // name of the last goal-line volume handled
    bool once_ob = false;  // touch-line latch: a throw-in is pending or under way, further exits are ignored
    bool once_kb = false;  // goal-line latch: a corner or goal kick is pending or under way
    // Where the ball last was, in play, inside the world's box: a lost ball goes out there.
    pf::Vec3 lastInPlay{0.0f};
    std::vector<pf::GameObject*> exitVolumes;  // the touch-line and goal-line volumes, found once
    pf::Vec3 exitReach{0.0f};  // the outer edges of those volumes across (x) and along (z) the pitch

    void update() override;
    void onTriggerEnter(pf::GameObject& volume) override;
    void takepoint_OB();
    void takepoint_KB();
    void offAllKNcamerasDely();
    void offAllKNcameras();
};
