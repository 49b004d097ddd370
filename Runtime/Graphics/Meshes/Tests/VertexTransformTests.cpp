#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Graphics/Meshes/VertexTransforms.h"

namespace
{
std::vector<float> FloatsOf(const std::vector<uint8_t>& bytes, size_t count)
{
    std::vector<float> floats(count);
    std::memcpy(floats.data(), bytes.data(), count * 4);
    return floats;
}

// Scale x by 2, translate by (1, 2, 3).
Matrix4x4f ScaleAndMove()
{
    Matrix4x4f matrix;
    matrix.Get(0, 0) = 2.0f;
    matrix.Get(0, 3) = 1.0f;
    matrix.Get(1, 3) = 2.0f;
    matrix.Get(2, 3) = 3.0f;
    return matrix;
}
} // namespace

TEST(VertexTransforms, MeshVerticesPackPositionNormalCopiedWordsAndTangent)
{
    // Position, normal, tangent: 40 bytes a vertex; two extra bytes copied per vertex.
    const float vertex[10] = {1, 1, 1, 1, 1, 0, 1, 0, 0, -1};
    const uint8_t extra[2] = {0xAB, 0xCD};
    std::vector<uint8_t> out(64, 0xEE);
    uint8_t* end = TransformMeshVertices(out.data(), ScaleAndMove(), 1, reinterpret_cast<const uint8_t*>(vertex), 12, 24, 40, extra, 2, 2, 0);
    EXPECT_EQ(end - out.data(), 12 + 12 + 4 + 16);
    EXPECT_EQ(FloatsOf(out, 6), (std::vector<float>{3, 3, 4, 2, 1, 0}));
    EXPECT_EQ(out[24], 0xAB);
    EXPECT_EQ(out[25], 0xCD);
    EXPECT_EQ(out[26], 0);
    std::vector<uint8_t> tail(out.begin() + 28, out.begin() + 44);
    EXPECT_EQ(FloatsOf(tail, 4), (std::vector<float>{2, 0, 0, -1}));

    std::vector<uint8_t> inverse(24);
    TransformMeshVertices(inverse.data(), ScaleAndMove(), 1, reinterpret_cast<const uint8_t*>(vertex), 12, -1, 40, nullptr, 0, 0,
                          kTransformNormalsInverseTranspose);
    EXPECT_EQ(FloatsOf(inverse, 6), (std::vector<float>{3, 3, 4, 0.5f, 1, 0}));
}

TEST(VertexTransforms, SpriteVerticesGetTheMatrixAxesAsNormalAndTangent)
{
    const float sprite[10] = {1, 0, 0, 0.25f, 0.75f, 0, 1, 0, 1, 1};
    const uint32_t color = 0x11223344u;
    // Position, normal, colour, texture coordinate, tangent: 52 bytes a vertex.
    std::vector<uint8_t> out(2 * 52);
    const Matrix4x4f matrix = ScaleAndMove();
    uint8_t* end = TransformVerticesStrided(reinterpret_cast<const uint8_t*>(sprite), reinterpret_cast<const uint8_t*>(sprite + 10), matrix,
                                            out.data(), color, true, true);
    EXPECT_EQ(end - out.data(), 2 * 52);
    EXPECT_EQ(FloatsOf(out, 6), (std::vector<float>{3, 2, 3, 0, 0, -1}));
    uint32_t written;
    std::memcpy(&written, out.data() + 24, 4);
    EXPECT_EQ(written, color);
    std::vector<uint8_t> rest(out.begin() + 28, out.begin() + 52);
    EXPECT_EQ(FloatsOf(rest, 6), (std::vector<float>{0.25f, 0.75f, 2, 0, 0, -1}));
    std::vector<uint8_t> plain(2 * 24);
    EXPECT_EQ(TransformVerticesStrided(reinterpret_cast<const uint8_t*>(sprite), reinterpret_cast<const uint8_t*>(sprite + 10), matrix,
                                       plain.data(), color, false, true) - plain.data(), 2 * 24) << "a tangent needs a normal";
}
