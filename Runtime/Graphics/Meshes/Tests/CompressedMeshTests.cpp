/*
 * Packs small meshes with the codec and checks both the packed integers and the geometry that
 * comes out again. Some tests go the whole way: channels are written into a TestGeometry, Compress
 * fills a CompressedMesh, and Decompress writes a second TestGeometry that is read back vertex by
 * vertex. The others fill the packed vectors by hand to reach a chosen form or a chosen kind of
 * damage directly. Decompress returns its outcome and sets its last argument to whether the
 * colours came out as bytes; tests that check this flag preset it to the opposite value.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Graphics/Meshes/CompressedMesh.h"
#include "Runtime/Graphics/Meshes/SharedMeshData.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// A geometry block the codec reads and writes; released with the owner.
class TestGeometry
{
public:
    TestGeometry() : m_Data(ORLEN_NEW(SharedMeshData, kMemVertexData)()) {}
    ~TestGeometry() { m_Data->Release(); }
    // A copy would hold the same pointer, and the two destructors would then release one block
    // twice.
    TestGeometry(const TestGeometry&) = delete;
    TestGeometry& operator=(const TestGeometry&) = delete;
    SharedMeshData& operator*() const { return *m_Data; }
    SharedMeshData* operator->() const { return m_Data; }

private:
    SharedMeshData* m_Data;
};

// Puts the channels of the mask into one interleaved stream with the default formats. Colour is
// the exception to the floats: its default form takes the four bytes of a ColorRGBA32.
void LayOutFloats(SharedMeshData& mesh, uint32_t count, uint32_t channels)
{
    mesh.m_VertexData.Resize(count, channels, 0, kStreamMasksSingleStream, kDefaultChannelFormats);
}

// T must have exactly the size of the channel's stored value, since sizeof(T) bytes are copied for
// each vertex. The caller passes no more values than the mesh has vertices; nothing here stops at
// the end of the block.
template<class T>
void WriteChannel(SharedMeshData& mesh, int channel, const std::vector<T>& values)
{
    StrideIterator it = mesh.m_VertexData.MakeStrideIterator(channel, 0);
    for (const T& value : values)
    {
        std::memcpy(it.pointer, &value, sizeof(T));
        // The stride is that of the whole interleaved vertex, so this steps to the same channel of
        // the next vertex.
        it.pointer += it.stride;
    }
}

template<class T>
T ReadChannel(const SharedMeshData& mesh, int channel, uint32_t vertex)
{
    T value;
    // The copy avoids reading a T through a byte pointer, which need not be aligned for it.
    std::memcpy(&value, mesh.m_VertexData.MakeStrideIterator(channel, vertex).pointer, sizeof(T));
    return value;
}

std::vector<uint32_t> Unpacked(const PackedIntVector& vector)
{
    // UnpackInts writes m_NumItems values, so the vector has to have its full size before the
    // call.
    std::vector<uint32_t> values(vector.m_NumItems);
    vector.UnpackInts(values.data());
    return values;
}

CompressedMesh CompressWeights(const std::vector<BoneInfluence>& skin)
{
    TestGeometry mesh;
    // Skin entries go one to a vertex, so the vertex count is taken from the skin. Positions are
    // the only channel, and their values play no part in the weight tests.
    LayOutFloats(*mesh, static_cast<uint32_t>(skin.size()), 1u << kShaderChannelVertex);
    mesh->m_Skin.assign(skin.data(), skin.data() + skin.size());
    CompressedMesh compressed;
    compressed.Compress(*mesh, GetMeshCompressionSettings(1));
    return compressed;
}

BoneInfluence Influence(float w0, float w1, float w2, float w3, int b0, int b1, int b2, int b3)
{
    BoneInfluence influence;
    const float weights[4] = {w0, w1, w2, w3};
    const int bones[4] = {b0, b1, b2, b3};
    std::memcpy(influence.weight, weights, sizeof(weights));
    std::memcpy(influence.boneIndex, bones, sizeof(bones));
    return influence;
}
} // namespace

TEST(CompressedMesh, LevelsHaveTheirBitCounts)
{
    // Level 0 gives all bits set, not a width that values could be packed to.
    EXPECT_EQ(GetMeshCompressionSettings(0).vertexBits, 0xFFFFFFFFu);
    EXPECT_EQ(GetMeshCompressionSettings(1).vertexBits, 20u);
    EXPECT_EQ(GetMeshCompressionSettings(2).uvBits, 10u);
    EXPECT_EQ(GetMeshCompressionSettings(3).colorBits, 4u);
    EXPECT_EQ(GetMeshCompressionSettings(3).normalBits, 6u);
}

// Weights are stored as whole parts of 31 with no count per vertex. A vertex ends when its parts
// add up to 31 or when three are stored; in the second case the fourth weight is what remains.
// 0.4, 0.3, 0.2, 0.1 become 12, 9, 6, and the fourth is 31 - 27 = 4, which needs no stored weight
// but still a stored bone index.
TEST(CompressedMesh, BoneWeightsTravelInThirtyFirsts)
{
    struct Case
    {
        BoneInfluence influence;
        // The integers expected for one vertex; the test repeats them because it packs two equal
        // vertices.
        std::vector<uint32_t> weights;
        std::vector<uint32_t> bones;
        float decoded[4];
        int decodedBones[4];
    };
    const Case cases[] = {
        {Influence(1, 0, 0, 0, 4, 0, 0, 0), {31}, {4}, {1, 0, 0, 0}, {4, 0, 0, 0}},
        {Influence(0.5f, 0.5f, 0, 0, 2, 3, 0, 0), {15, 16}, {2, 3}, {15.0f / 31, 16.0f / 31, 0, 0}, {2, 3, 0, 0}},
        {Influence(0.4f, 0.3f, 0.2f, 0.1f, 1, 2, 3, 4), {12, 9, 6}, {1, 2, 3, 4}, {12.0f / 31, 9.0f / 31, 6.0f / 31, 4.0f / 31}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        // Two vertices in a row show that the decoder finds where the first one ends: a wrong stop
        // would shift the weights and bones of the second.
        const CompressedMesh compressed = CompressWeights({c.influence, c.influence});
        std::vector<uint32_t> weights = c.weights;
        weights.insert(weights.end(), c.weights.begin(), c.weights.end());
        std::vector<uint32_t> bones = c.bones;
        bones.insert(bones.end(), c.bones.begin(), c.bones.end());
        EXPECT_EQ(Unpacked(compressed.m_Weights), weights);
        EXPECT_EQ(Unpacked(compressed.m_BoneIndices), bones);
        TestGeometry out;
        bool colorBytes = true;
        ASSERT_EQ(compressed.Decompress(*out, false, colorBytes), kDecompressDone);
        EXPECT_FALSE(colorBytes);
        ASSERT_EQ(out->m_Skin.size(), 2u);
        for (const BoneInfluence& influence : out->m_Skin)
        {
            for (int j = 0; j < 4; ++j)
            {
                EXPECT_FLOAT_EQ(influence.weight[j], c.decoded[j]) << j;
                EXPECT_EQ(influence.boneIndex[j], c.decodedBones[j]) << j;
            }
        }
        // The mask 0x83 covers position, normal and tangent. This mesh has positions alone, so
        // stream 0 is expected to hold just that bit.
        EXPECT_EQ(out->m_VertexData.GetStream(0).channelMask, 0x83u & out->m_VertexData.GetChannelMask()) << "skinned: split streams";
    }
}

TEST(CompressedMesh, PositionsNormalsTangentsAndColoursComeBack)
{
    TestGeometry mesh;
    const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelColor) |
                              (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTangent);
    LayOutFloats(*mesh, 3, channels);
    WriteChannel(*mesh, kShaderChannelVertex, std::vector<Vector3f>{{1, 0, 0}, {2, 5, -1}, {3, 1, 0}});
    WriteChannel(*mesh, kShaderChannelNormal, std::vector<Vector3f>{{0, 0, 1}, {0.6f, 0, -0.8f}, {0, 1, 0}});
    WriteChannel(*mesh, kShaderChannelTangent, std::vector<Vector4f>{{1, 0, 0, 1}, {0, 0.6f, 0.8f, -1}, {0, 0, -1, 1}});
    WriteChannel(*mesh, kShaderChannelColor, std::vector<ColorRGBA32>{{255, 0, 0, 255}, {0, 255, 0, 0}, {51, 102, 153, 204}});
    WriteChannel(*mesh, kShaderChannelTexCoord0, std::vector<Vector2f>{{0, 0}, {0.5f, 1}, {1, 0.25f}});
    // Indices are 16 bits wide, so three of them fill the six bytes copied into the byte buffer.
    const uint16_t indices[3] = {0, 1, 2};
    mesh->m_IndexBuffer.assign(reinterpret_cast<const uint8_t*>(indices), reinterpret_cast<const uint8_t*>(indices) + 6);

    CompressedMesh compressed;
    compressed.Compress(*mesh, GetMeshCompressionSettings(1));
    EXPECT_EQ(compressed.m_Vertices.m_NumItems, 9u);
    EXPECT_EQ(compressed.m_Vertices.m_BitSize, 20);
    // Only x and y of each normal are packed, two items for each of three vertices; z is rebuilt
    // from the unit length and a sign.
    EXPECT_EQ(compressed.m_Normals.m_NumItems, 6u);
    // A sign is 1 when z is above zero, so the z values 1, -0.8 and 0 give 1, 0, 0.
    EXPECT_EQ(Unpacked(compressed.m_NormalSigns), (std::vector<uint32_t>{1, 0, 0}));
    // Tangents store two signs a vertex, first for z and then for w. The second tangent has z 0.8
    // and w -1, which gives the middle pair 1, 0.
    EXPECT_EQ(Unpacked(compressed.m_TangentSigns), (std::vector<uint32_t>{0, 1, 1, 0, 0, 1}));
    // Each texture set takes four bits: bit 2 marks it as present and the low two bits hold its
    // dimension less one. 0x5 is therefore set 0 with two components.
    EXPECT_EQ(compressed.m_UVInfo, 0x5u);
    EXPECT_EQ(compressed.m_FloatColors.m_NumItems, 12u);
    EXPECT_EQ(Unpacked(compressed.m_Triangles), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_TRUE(compressed.IsConsistent());

    TestGeometry out;
    bool colorBytes = false;
    ASSERT_EQ(compressed.Decompress(*out, false, colorBytes), kDecompressDone);
    EXPECT_TRUE(colorBytes);
    EXPECT_EQ(out->m_VertexData.GetChannelMask(), channels);
    EXPECT_EQ(out->GetIndexCount(), 3u);
    const Vector3f position = ReadChannel<Vector3f>(*out, kShaderChannelVertex, 1);
    EXPECT_NEAR(position.y, 5.0f, 1e-4f);
    EXPECT_NEAR(position.z, -1.0f, 1e-4f);
    const Vector3f normal = ReadChannel<Vector3f>(*out, kShaderChannelNormal, 1);
    EXPECT_NEAR(normal.x, 0.6f, 0.01f);
    EXPECT_NEAR(normal.z, -0.8f, 0.01f) << "the sign brings z back negative";
    const Vector4f tangent = ReadChannel<Vector4f>(*out, kShaderChannelTangent, 1);
    EXPECT_NEAR(tangent.z, 0.8f, 0.01f);
    // w comes from its sign bit alone, so it is exact where the packed components need a
    // tolerance.
    EXPECT_EQ(tangent.w, -1.0f);
    const ColorRGBA32 color = ReadChannel<ColorRGBA32>(*out, kShaderChannelColor, 2);
    EXPECT_EQ(color.g, 102);
    EXPECT_EQ(color.a, 204);
    const Vector2f uv = ReadChannel<Vector2f>(*out, kShaderChannelTexCoord0, 2);
    EXPECT_NEAR(uv.y, 0.25f, 1e-4f);
}

// Quantised x and y can lie outside the unit circle, where 1 - x² - y² is negative and has no real
// root. Here 0.81 + 0.81 = 1.62, so both are divided by the root of 1.62, giving about 0.707, and
// z becomes 0.
TEST(CompressedMesh, NormalsOutsideTheUnitCircleAreRescaled)
{
    CompressedMesh compressed;
    const float positions[3] = {0, 0, 0};
    // The arguments after the data are floats per vertex, bytes from one vertex to the next,
    // number of vertices and bits per item.
    compressed.m_Vertices.PackFloats(positions, 3, 12, 1, 16, false);
    const float xy[2] = {0.9f, 0.9f};
    compressed.m_Normals.PackFloats(xy, 2, 8, 1, 8, false);
    const uint32_t sign = 0;
    compressed.m_NormalSigns.PackInts(&sign, 1);
    TestGeometry out;
    bool colorBytes = false;
    ASSERT_EQ(compressed.Decompress(*out, false, colorBytes), kDecompressDone);
    const Vector3f normal = ReadChannel<Vector3f>(*out, kShaderChannelNormal, 0);
    EXPECT_FLOAT_EQ(normal.x, 0.9f / std::sqrt(1.62f));
    EXPECT_EQ(normal.z, 0.0f);
    // Comparing with 0.0f also succeeds for -0, so only the sign bit shows that the stored sign of
    // 0 was applied.
    EXPECT_TRUE(std::signbit(normal.z)) << "negated to -0";
}

TEST(CompressedMesh, ColoursOutsideZeroToOneStayFloat)
{
    CompressedMesh compressed;
    const float positions[6] = {0, 0, 0, 1, 1, 1};
    compressed.m_Vertices.PackFloats(positions, 3, 12, 2, 16, false);
    // One component below zero is enough to keep the whole channel in floats, since a byte colour
    // could not hold -0.1.
    const float colors[8] = {-0.1f, 0.5f, 0.5f, 1, 0.2f, 0.3f, 0.4f, 1};
    compressed.m_FloatColors.PackFloats(colors, 4, 16, 2, 8, false);
    TestGeometry out;
    bool colorBytes = true;
    ASSERT_EQ(compressed.Decompress(*out, false, colorBytes), kDecompressDone);
    EXPECT_FALSE(colorBytes);
    EXPECT_EQ(out->m_VertexData.GetChannel(kShaderChannelColor).format, kChannelFormatFloat);
    EXPECT_FLOAT_EQ(ReadChannel<float>(*out, kShaderChannelColor, 0), -0.1f);
}

// With m_UVInfo left at zero the number of sets follows from the item count. Eight floats over two
// vertices are four a vertex, so two sets of two; four floats are one set.
TEST(CompressedMesh, TextureSetsWithoutADescriptor)
{
    struct Case
    {
        uint32_t items;
        uint32_t channels;
    };
    const Case cases[] = {{8, (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTexCoord1)}, {4, 1u << kShaderChannelTexCoord0}};
    for (const Case& c : cases)
    {
        CompressedMesh compressed;
        const float positions[6] = {0, 0, 0, 1, 1, 1};
        compressed.m_Vertices.PackFloats(positions, 3, 12, 2, 16, false);
        std::vector<float> uvs(c.items);
        for (uint32_t i = 0; i < c.items; ++i)
            uvs[i] = static_cast<float>(i);
        compressed.m_UV.PackFloats(uvs.data(), static_cast<int>(c.items), 0, 1, 16, true);
        TestGeometry out;
        bool colorBytes = false;
        ASSERT_EQ(compressed.Decompress(*out, false, colorBytes), kDecompressDone);
        EXPECT_EQ(out->m_VertexData.GetChannelMask(), (1u << kShaderChannelVertex) | c.channels);
        // Vertex 1 of set 0 starts at item 2, so its y is item 3. Items equal their own position,
        // which makes a wrong offset show as a wrong number.
        EXPECT_NEAR(ReadChannel<Vector2f>(*out, kShaderChannelTexCoord0, 1).y, 3.0f, 1e-3f);
        if (c.items == 8)
        {
            EXPECT_NEAR(ReadChannel<Vector2f>(*out, kShaderChannelTexCoord1, 0).x, 4.0f, 1e-3f) << "set 1 follows set 0";
        }
    }
    // A descriptor: set 0 of dimension 2 and set 1 of dimension 3.
    CompressedMesh described;
    // The low four bits, 5, give set 0 two components and the next four, 6, give set 1 three. Set
    // 1 therefore reads items 3, 4 and 5 for the single vertex.
    described.m_UVInfo = 0x65;
    const float positions[3] = {0, 0, 0};
    described.m_Vertices.PackFloats(positions, 3, 12, 1, 16, false);
    const float uvs[5] = {1, 2, 3, 4, 5};
    described.m_UV.PackFloats(uvs, 5, 0, 1, 16, true);
    TestGeometry out;
    bool colorBytes = false;
    ASSERT_EQ(described.Decompress(*out, false, colorBytes), kDecompressDone);
    EXPECT_EQ(out->m_VertexData.GetChannel(kShaderChannelTexCoord1).dimension, 3);
    EXPECT_NEAR(ReadChannel<Vector3f>(*out, kShaderChannelTexCoord1, 0).z, 5.0f, 1e-3f);
}

// Two kinds of refusal are told apart: a record that contradicts itself logs an error, while one
// that lacks data is turned down silently. Either way the target mesh keeps the position it had.
TEST(CompressedMesh, InconsistentAndIncompleteRecordsChangeNothing)
{
    TestGeometry mesh;
    LayOutFloats(*mesh, 1, 1u << kShaderChannelVertex);
    WriteChannel(*mesh, kShaderChannelVertex, std::vector<Vector3f>{{4, 5, 6}});
    struct Case
    {
        const char* what;
        void (*damage)(CompressedMesh&);
        DecompressResult result;
        int corruptErrors;
    };
    const Case cases[] = {
        {"ten position items", [](CompressedMesh& c) { c.m_Vertices.m_NumItems = 10; }, kDecompressInconsistent, 1},
        {"normals without signs", [](CompressedMesh& c) {
             const float xy[2] = {0, 0};
             c.m_Normals.PackFloats(xy, 2, 8, 1, 8, false);
         }, kDecompressInconsistent, 1},
        {"short position bits", [](CompressedMesh& c) { c.m_Vertices.m_Data.pop_back(); }, kDecompressIncomplete, 0},
        {"weights past the vertices", [](CompressedMesh& c) {
             const uint32_t weights[2] = {31, 31};
             const uint32_t bones[2] = {0, 0};
             c.m_Weights.PackInts(weights, 2);
             c.m_BoneIndices.PackInts(bones, 2);
         }, kDecompressIncomplete, 0},
        {"more vertices than a mesh holds", [](CompressedMesh& c) {
             c.m_Vertices.m_NumItems = 3 * 70000;
             c.m_Vertices.m_BitSize = 0;
         }, kDecompressIncomplete, 0},
        {"more weights than three a vertex", [](CompressedMesh& c) {
             const uint32_t weights[4] = {0, 0, 0, 0};
             c.m_Weights.PackInts(weights, 4);
         }, kDecompressIncomplete, 0},
        {"too few bone indices", [](CompressedMesh& c) {
             const uint32_t weights[1] = {31};
             c.m_Weights.PackInts(weights, 1);
         }, kDecompressIncomplete, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CompressedMesh compressed;
        const float positions[3] = {1, 2, 3};
        compressed.m_Vertices.PackFloats(positions, 3, 12, 1, 16, false);
        // Fixing start, range, width and bytes by hand gives each case the same complete record,
        // so the damage applied next is its only defect.
        compressed.m_Vertices.m_Start = 0.0f;
        compressed.m_Vertices.m_Range = 8.0f;
        compressed.m_Vertices.m_BitSize = 16;
        compressed.m_Vertices.m_Data.resize_initialized(6, 0x11);
        c.damage(compressed);
        LogCapture capture;
        bool colorBytes = false;
        EXPECT_EQ(compressed.Decompress(*mesh, false, colorBytes), c.result);
        EXPECT_EQ(capture.Count("Corrupt compressed mesh"), c.corruptErrors);
        EXPECT_EQ(ReadChannel<Vector3f>(*mesh, kShaderChannelVertex, 0), Vector3f(4, 5, 6));
        EXPECT_TRUE(mesh->m_Skin.empty());
    }
}
