// The crowd's nearest-point answer on a flat one-polygon pitch is worked out without asking the
// library's search; it must be the library's answer to the bit, inside, along the edges and
// off the mesh alike.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/nav_crowd.h"
#include "platform/nav_mesh.h"

namespace {

struct MeshDel { void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); } };
struct QueryDel { void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); } };

bool sameBits(pf::Vec3 a, pf::Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Asks both the crowd and the library directly for points over the whole mesh and past its
// edges (the eroded edge of a 19 by 30 pitch is at 9.35 and 14.85), at several heights.
void expectLibraryAnswers(const std::vector<pf::NavRect>& rects) {
    std::string error;
    std::unique_ptr<dtNavMesh, MeshDel> mesh(pf::buildNavMesh(rects, pf::NavMeshSettings{}, &error));
    ASSERT_TRUE(mesh) << error;
    std::unique_ptr<dtNavMeshQuery, QueryDel> query(dtAllocNavMeshQuery());
    ASSERT_TRUE(dtStatusSucceed(query->init(mesh.get(), 512)));
    auto crowd = pf::makeCrowd();
    ASSERT_TRUE(crowd->build(rects, &error)) << error;
    const dtQueryFilter filter;

    std::vector<float> xs, zs;
    for (float x = -11.0f; x <= 11.0f; x += 0.37f) xs.push_back(x);
    for (float z = -17.0f; z <= 17.0f; z += 0.41f) zs.push_back(z);
    for (float edge : {9.35f, 9.34f, 9.36f, 9.345f}) xs.insert(xs.end(), {edge, -edge});
    for (float edge : {14.85f, 14.84f, 14.86f, 14.845f}) zs.insert(zs.end(), {edge, -edge});
    int found = 0;
    for (float half : {0.05f, 0.6f, 3.0f, 4.0f})
        for (float y : {0.0f, -0.3f, 0.45f, 2.4f, 2.9f, -3.5f})
            for (float x : xs)
                for (float z : zs) {
                    const float ext[3] = {half, half, half};
                    const float p[3] = {x, y, z};
                    dtPolyRef ref = 0;
                    float at[3] = {0.0f, 0.0f, 0.0f};
                    const bool libraryFinds = dtStatusSucceed(query->findNearestPoly(p, ext, &filter, &ref, at)) && ref;
                    pf::Vec3 got{-99.0f};
                    const bool crowdFinds = crowd->nearest({x, y, z}, ext, &got);
                    ASSERT_EQ(crowdFinds, libraryFinds) << x << " " << y << " " << z << " within " << half;
                    if (!libraryFinds) continue;
                    ++found;
                    ASSERT_TRUE(sameBits(got, {at[0], at[1], at[2]}))
                        << x << " " << y << " " << z << " within " << half << ": " << got.x << " " << got.y
                        << " " << got.z << " against " << at[0] << " " << at[1] << " " << at[2];
                }
    EXPECT_GT(found, 1000);
}

TEST(NavigationNearest, FlatPitchGivesTheLibrarysPointToTheBit) {
    expectLibraryAnswers({{pf::Vec3(0.0f), 19.0f, 30.0f}});
}

TEST(NavigationNearest, RaisedPitchGivesTheLibrarysPointToTheBit) {
    expectLibraryAnswers({{pf::Vec3(0.3f, 0.45f, -0.2f), 19.0f, 30.0f}});
}

// Two surfaces at different heights make a mesh of several polygons: every answer is the
// library's own.
TEST(NavigationNearest, SeveralSurfacesGiveTheLibrarysPoint) {
    expectLibraryAnswers({{pf::Vec3(0.0f, 0.0f, -7.5f), 19.0f, 15.0f}, {pf::Vec3(0.0f, 0.3f, 7.5f), 19.0f, 15.0f}});
}

}  // namespace
