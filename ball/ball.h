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
    pf::Transform* outPoint = nullptr;
    pf::Transform* kornerPoint = nullptr;
    pf::Transform* KornerRotePoint = nullptr;
    pf::GameObject* KornerCamera = nullptr;
    std::vector<pf::Transform*> allOutPoints;      // 13 entries
    std::vector<pf::Transform*> allKornerPoints;   // 6 entries
    std::vector<pf::GameObject*> allKornercamera;  // 4 entries
    Manager* _man = nullptr;
    std::string pointName;
    std::string kpointName;
    bool once_ob = false;
    bool once_kb = false;

    void onTriggerEnter(pf::GameObject& volume) override;
    void takepoint_OB();
    void takepoint_KB();
    void offAllKNcamerasDely();
    void offAllKNcameras();
};
