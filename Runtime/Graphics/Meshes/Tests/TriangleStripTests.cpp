/*
 * Checks the strip helpers against a table of expected triangles, then the normal kernel on five
 * hand-placed vertices. One table drives three conversions, into 16-bit, 32-bit and appended
 * output, so they must agree on the winding and on which triangles drop out. CountTrianglesInStrip
 * runs first, because its result is what a caller sizes the output from.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Graphics/Meshes/TriangleStrips.h"

TEST(TriangleStrips, DegenerateJointsDropAndOddPositionsSwap)
{
    struct Case
    {
        std::vector<uint16_t> strip;
        std::vector<uint32_t> triangles;
    };
    // Triangle i takes strip entries i to i + 2, is dropped when two of them are equal, and swaps
    // its first two when i is odd. Dropped positions still count towards i: in 0 1 2 2 3 4,
    // positions 1 and 2 drop and position 3 gives 3 2 4.
    const Case cases[] = {
        {{0, 1, 2, 3, 4}, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
        {{0, 1, 2, 2, 3, 4}, {0, 1, 2, 3, 2, 4}},
        {{0, 1, 0, 2}, {0, 1, 2}},
        {{0, 1}, {}},
        {{}, {}},
    };
    for (const Case& c : cases)
    {
        const uint32_t count = static_cast<uint32_t>(c.strip.size());
        // A wrong count has to stop the test here, since the buffers below are sized from the
        // expected triangles.
        ASSERT_EQ(CountTrianglesInStrip(c.strip.data(), count) * 3, c.triangles.size());
        std::vector<uint16_t> narrow(c.triangles.size());
        ConvertStripToTriangles(c.strip.data(), count, narrow.data());
        EXPECT_EQ(std::vector<uint32_t>(narrow.begin(), narrow.end()), c.triangles);
        std::vector<uint32_t> wide(c.triangles.size());
        ConvertStripToTriangles32(c.strip.data(), count, wide.data());
        EXPECT_EQ(wide, c.triangles);
        dynamic_array<uint32_t> appended(kMemTempAlloc);
        appended.push_back(77);
        AppendStripAsTriangles(c.strip.data(), count, appended);
        ASSERT_EQ(appended.size(), c.triangles.size() + 1);
        EXPECT_EQ(appended[0], 77u) << "earlier contents stay";
        EXPECT_EQ(std::vector<uint32_t>(appended.begin() + 1, appended.end()), c.triangles);
    }
}

TEST(VertexNormals, AreaWeightedAndUnusedVerticesStayZero)
{
    // Two triangles in different planes share the edge 0-1; the second has twice the area.
    const Vector3f positions[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}, {9, 9, 9}};
    // The second triangle walks the shared edge the other way; its cross product (-1, 0, 0) x (-1,
    // 0, 2) is (0, 2, 0).
    const uint32_t triangles[6] = {0, 1, 2, 1, 0, 3};
    Vector3f normals[5];
    RecalculateNormalsKernel(reinterpret_cast<const uint8_t*>(positions), sizeof(Vector3f), triangles, 5, 2,
                             reinterpret_cast<uint8_t*>(normals), sizeof(Vector3f));
    // Face normals (0, 0, 1) with weight 1 and (0, 2, 0) with weight 2.
    const float length = std::sqrt(5.0f);
    EXPECT_FLOAT_EQ(normals[0].x, 0.0f);
    EXPECT_FLOAT_EQ(normals[0].y, 2.0f / length);
    EXPECT_FLOAT_EQ(normals[0].z, 1.0f / length);
    EXPECT_FLOAT_EQ(normals[1].y, normals[0].y);
    EXPECT_FLOAT_EQ(normals[2].z, 1.0f);
    EXPECT_FLOAT_EQ(normals[3].y, 1.0f);
    EXPECT_EQ(normals[4], Vector3f(0, 0, 0));
}
