// The advertising boards and the stands behind them, as the shipped scene places them and the
// renderer builds them: on every side the stand's lowest edge starts at the back of the boards
// in front of it and runs their whole length, so no strip of bare ground shows in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/scene_meshes.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace {

constexpr float kSeam = 0.03f;  // the widest gap allowed, in scene units

struct Piece {
    std::string name;
    glm::vec3 pos, size;
};

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

TEST(StandSeam, EachStandStartsRightBehindTheBoardsInFrontOfIt) {
    std::string error;
    auto scene = pf::loadScene(std::string(FOOTBALL_SOURCE_DIR) + "/assets/scene.json", &error, {});
    ASSERT_TRUE(scene) << error;
    std::vector<Piece> boards, stands;
    for (auto& o : scene->objects) {
        const auto* mr = o->get<pf::MeshRenderer>();
        if (!mr) continue;
        const Piece p{o->name, o->transform.position(), mr->size};
        if (startsWith(o->name, "Board_") || startsWith(o->name, "FollowBoards_")) boards.push_back(p);
        if (startsWith(o->name, "Stand_")) stands.push_back(p);
    }
    ASSERT_EQ(stands.size(), 4u);
    for (const Piece& stand : stands) {
        // The stand faces the pitch across its shorter side.
        const int out = stand.size.x < stand.size.z ? 0 : 2, along = 2 - out;
        const float side = stand.pos[out] > 0.0f ? 1.0f : -1.0f;
        std::vector<client::StaticVertex> mesh;
        std::vector<client::StaticVertex> crowd;
        client::buildStand(mesh, crowd, stand.pos, stand.size, glm::vec3(0.4f), glm::vec3(0.7f, 0.2f, 0.2f), 1);
        // Its lowest edge: the ground-level corners nearest the pitch.
        const float floor = stand.pos.y - stand.size.y * 0.5f;
        float front = 1e9f, from = 1e9f, to = -1e9f;
        for (const auto& v : mesh)
            if (v.pos.y < floor + 0.01f) {
                front = std::min(front, v.pos[out] * side);
                from = std::min(from, v.pos[along]);
                to = std::max(to, v.pos[along]);
            }
        // The boards on its side, and the back of the outermost.
        float back = -1e9f;
        int onSide = 0;
        for (const Piece& b : boards) {
            if (!(b.size[out] < b.size[along]) || b.pos[out] * side <= 0.0f) continue;
            ++onSide;
            back = std::max(back, b.pos[out] * side + b.size[out] * 0.5f);
            if (startsWith(b.name, "Board_")) {
                EXPECT_LE(from, b.pos[along] - b.size[along] * 0.5f + kSeam) << stand.name << " behind " << b.name;
                EXPECT_GE(to, b.pos[along] + b.size[along] * 0.5f - kSeam) << stand.name << " behind " << b.name;
            }
        }
        ASSERT_GT(onSide, 0) << stand.name;
        EXPECT_NEAR(front, back, kSeam) << stand.name << " starts " << front - back << " behind the boards";
    }
}

}  // namespace
