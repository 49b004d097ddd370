/*
 * Skins small generated meshes on the CPU and compares the results with a plain scalar loop or
 * with values worked out by hand. Helpers build the vertices, influences and bone matrices and put
 * them in a SkinMeshInfo, which SkinMesh or one of its kernels reads before the test frees it; the
 * job entry points free the record themselves. Further tests cover blend shapes, the memory layout
 * of the record, and input that must be refused with a log message. The record holds bare pointers
 * to the test's buffers, so these have to outlive the skinning call or the wait for the job.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Platform/Shell/ProcessorCount.h"
#include "Runtime/Core/Foundation/Containers/ThreadSharedObject.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Meshes/BlendShapeData.h"
#include "Runtime/Graphics/Meshes/Skinning/SkinMeshInfo.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"

namespace
{
// A vertex layout: stride, normal and tangent offsets (-1 absent).
struct SkinLayout
{
    const char* name;
    int stride;
    int normalOffset;
    int tangentOffset;
};

// Gives repeatable values between -3 and 3, so a failing vertex and field fail the same way on
// each run.
float SkinTestValue(int vertex, int field)
{
    return std::sin(float(vertex * 7 + field) * 0.37f) * 3.0f;
}

Matrix4x4f SkinTestBone(int bone)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m.m_Data[i] = std::cos(float(bone * 16 + i) * 0.91f);
    // Matrices are stored by columns, so elements 3, 7, 11 and 15 are the bottom row. Setting it
    // to 0, 0, 0, 1 keeps the bone affine, and the translation sits in elements 12 to 14. The
    // upper part is not a pure rotation, so a kernel that assumed one would differ from the
    // reference.
    m.m_Data[3] = m.m_Data[7] = m.m_Data[11] = 0.0f;
    m.m_Data[15] = 1.0f;
    return m;
}

std::vector<uint8_t> MakeSkinSource(int vertexCount, int stride)
{
    std::vector<uint8_t> bytes(size_t(vertexCount) * size_t(stride));
    for (int v = 0; v < vertexCount; ++v)
        for (int f = 0; f < stride / 4; ++f)
        {
            const float value = SkinTestValue(v, f);
            std::memcpy(bytes.data() + size_t(v) * stride + size_t(f) * 4, &value, 4);
        }
    return bytes;
}

// Influences for bonesPerVertex of 1, 2 or 4, as the record layouts have them.
std::vector<uint8_t> MakeSkinInfluences(int vertexCount, int bonesPerVertex, int boneCount)
{
    // A single influence is just a 4-byte index. Otherwise the record holds its weights first and
    // then as many indices, 4 bytes each: two bones take 16 bytes and four take 32.
    const int recordSize = bonesPerVertex == 1 ? 4 : bonesPerVertex * 8;
    std::vector<uint8_t> bytes(size_t(vertexCount) * size_t(recordSize));
    for (int v = 0; v < vertexCount; ++v)
    {
        uint8_t* record = bytes.data() + size_t(v) * recordSize;
        if (bonesPerVertex == 1)
        {
            const int32_t index = (v * 5) % boneCount;
            std::memcpy(record, &index, 4);
            continue;
        }
        for (int k = 0; k < bonesPerVertex; ++k)
        {
            // Weights cycle through 0.1, 0.3, 0.5 and 0.7 and need not add up to 1: vertex 0 with
            // two bones has 0.1 + 0.3 = 0.4. A kernel that normalised them would therefore
            // disagree with the reference.
            const float weight = 0.1f + 0.2f * float((v + k) % 4);
            // The remainder keeps each index inside the matrices. With few bones one vertex can
            // name the same bone twice, for example 0, 1, 0, 1 with four influences over two
            // bones, and both weights then count.
            const int32_t index = (v * 3 + k * 7) % boneCount;
            std::memcpy(record + k * 4, &weight, 4);
            std::memcpy(record + bonesPerVertex * 4 + k * 4, &index, 4);
        }
    }
    return bytes;
}

// The arithmetic written out plainly, one float at a time: the blended matrix, then position,
// normal and tangent; the tangent's w copied; every other byte of the destination untouched.
void ReferenceSkin(const SkinMeshInfo& info, const uint8_t* source, uint8_t* destination)
{
    const int recordSize = info.bonesPerVertex == 1 ? 4 : info.bonesPerVertex * 8;
    for (int v = 0; v < info.vertexCount; ++v)
    {
        const uint8_t* record = static_cast<const uint8_t*>(info.influences) + size_t(v) * recordSize;
        float m[16] = {};
        for (int k = 0; k < info.bonesPerVertex; ++k)
        {
            // The single-bone record stores no weight, so its matrix counts in full.
            float weight = 1.0f;
            int32_t index = 0;
            if (info.bonesPerVertex == 1)
                std::memcpy(&index, record, 4);
            else
            {
                std::memcpy(&weight, record + k * 4, 4);
                std::memcpy(&index, record + info.bonesPerVertex * 4 + k * 4, 4);
            }
            for (int i = 0; i < 16; ++i)
                m[i] += weight * info.boneMatrices[index].m_Data[i];
        }
        const uint8_t* in = source + size_t(v) * info.sourceStride;
        uint8_t* out = destination + size_t(v) * info.destinationStride;
        // Offsets apply to source and destination alike, while the strides are taken separately.
        // The translation is added for points only, since normals and tangents are directions, and
        // the result is not normalised afterwards.
        auto transform = [&](int offset, bool point, int components) {
            float x[4];
            std::memcpy(x, in + offset, 4 * size_t(components));
            float r[3];
            for (int row = 0; row < 3; ++row)
                r[row] = m[row] * x[0] + m[4 + row] * x[1] + m[8 + row] * x[2] + (point ? m[12 + row] : 0.0f);
            std::memcpy(out + offset, r, sizeof(r));
            if (components == 4)
                std::memcpy(out + offset + 12, &x[3], 4);
        };
        transform(0, true, 3);
        // Tangents are handled only together with normals. A layout with tangents alone has just
        // its positions skinned, and its tangent bytes keep what the destination held before.
        if (info.hasNormals)
        {
            transform(info.normalOffset, false, 3);
            if (info.hasTangents)
                transform(info.tangentOffset, false, 4);
        }
    }
}

// A record over caller-owned arrays; freed by the test or by the job.
SkinMeshInfo* MakeSkinInfo(int bonesPerVertex, int boneCount, const SkinLayout& layout, int vertexCount, const void* source,
                           const void* influences, void* destination)
{
    // The matrices and the record share one allocation, while source, influences and destination
    // are only pointed to and must stay alive until skinning is done. No blend weights are
    // reserved. An offset of -1 in the layout switches the matching field off.
    SkinMeshInfo* info = AllocateSkinMeshInfo(boneCount, 0);
    info->bonesPerVertex = bonesPerVertex;
    info->boneCount = boneCount;
    info->influences = influences;
    info->source = source;
    info->destination = destination;
    info->sourceStride = layout.stride;
    info->destinationStride = layout.stride;
    info->hasNormals = layout.normalOffset >= 0;
    info->hasTangents = layout.tangentOffset >= 0;
    info->normalOffset = layout.normalOffset;
    info->tangentOffset = layout.tangentOffset;
    info->vertexCount = vertexCount;
    for (int b = 0; b < boneCount; ++b)
        info->boneMatrices[b] = SkinTestBone(b);
    return info;
}

void ExpectSkinBytesNear(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected, const std::string& where)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i + 4 <= actual.size(); i += 4)
    {
        float a, e;
        std::memcpy(&a, actual.data() + i, 4);
        std::memcpy(&e, expected.data() + i, 4);
        // The tolerance grows with the expected value, from 0.0001 near zero to 0.001 at 9,
        // because kernels may add the products in a different order. A failed ASSERT leaves this
        // helper but not the test that called it.
        ASSERT_NEAR(a, e, 1e-4f * (1.0f + std::fabs(e))) << where << " float " << i / 4;
    }
}

// The order matters: some tests pick the first three entries by index, and the kernel selection
// test keeps a list of results in the same order. In those three the fields follow each other
// without gaps; a tangent takes 16 bytes, so 12 + 12 + 16 = 40. The others have extra bytes or
// lack normals.
constexpr SkinLayout kSkinLayouts[] = {
    {"packed positions", 12, -1, -1},
    {"packed normals", 24, 12, -1},
    {"packed normals and tangents", 40, 12, 24},
    {"positions with a colour", 16, -1, -1},
    {"normals after a colour", 32, 16, -1},
    {"tangents far behind", 56, 12, 36},
    {"tangents without normals", 28, -1, 12},
};
} // namespace

TEST(CPUSkinning, EveryKernelEqualsThePlainReferenceLoop)
{
    // 37 is not a multiple of two, four or eight, so a kernel that works in groups also has to
    // deal with a remainder.
    constexpr int kVertexCount = 37;
    constexpr int kBoneCount = 9;
    for (const SkinLayout& layout : kSkinLayouts)
        for (int bones : {1, 2, 4})
        {
            const std::vector<uint8_t> source = MakeSkinSource(kVertexCount, layout.stride);
            const std::vector<uint8_t> influences = MakeSkinInfluences(kVertexCount, bones, kBoneCount);
            std::vector<uint8_t> skinned(source.size(), 0xAB);
            std::vector<uint8_t> expected(source.size(), 0xAB);
            SkinMeshInfo* info = MakeSkinInfo(bones, kBoneCount, layout, kVertexCount, source.data(), influences.data(), skinned.data());
            // The generic kernels leave the fourth float of each block from the source; the reference
            // starts from the source so those bytes agree, and so does every byte no block covers.
            std::memcpy(expected.data(), source.data(), source.size());
            ReferenceSkin(*info, source.data(), expected.data());
            const std::string where = std::string(layout.name) + ", " + std::to_string(bones) + " bones";

            std::memcpy(skinned.data(), source.data(), source.size());
            SkinVerticesGeneric(*info, source.data());
            ExpectSkinBytesNear(skinned, expected, "generic " + where);

            // The destination is reset to the source so that results left by the generic kernel
            // cannot make this second comparison pass.
            std::memcpy(skinned.data(), source.data(), source.size());
            SkinMesh(*info);
            ExpectSkinBytesNear(skinned, expected, "SkinMesh " + where);
            FreeSkinMeshInfo(info);
        }
}

TEST(CPUSkinning, TheVectorUnitKernelsTakeOnlyThePackedLayouts)
{
    // The buffers use the widest stride, 56 bytes, so the same four vertices' worth of memory
    // serves each layout in the loop.
    const std::vector<uint8_t> source = MakeSkinSource(4, 56);
    const std::vector<uint8_t> influences = MakeSkinInfluences(4, 2, 3);
    std::vector<uint8_t> destination(source.size());
    // One entry for each row of kSkinLayouts, in the same order. The return value tells whether
    // the vector kernel took the layout; a caller that gets false has to skin in another way.
    const bool expected[] = {true, true, true, false, false, false, false};
    for (size_t i = 0; i < std::size(kSkinLayouts); ++i)
    {
        SkinMeshInfo* info = MakeSkinInfo(2, 3, kSkinLayouts[i], 4, source.data(), influences.data(), destination.data());
        EXPECT_EQ(SkinVerticesVectorised(*info, source.data()), expected[i]) << kSkinLayouts[i].name;
        FreeSkinMeshInfo(info);
    }
}

TEST(CPUSkinning, TheLastVertexNeverReadsOrWritesPastEitherBuffer)
{
    // Exactly one 12-byte vertex on each side, with guard bytes behind the destination: the 16-byte
    // blocks of the kernel may only touch them through the local copies.
    for (int bones : {1, 2, 4})
    {
        std::vector<uint8_t> source = MakeSkinSource(1, 12);
        const std::vector<uint8_t> influences = MakeSkinInfluences(1, bones, 2);
        // The first 12 bytes receive the vertex and the 16 behind them are the guard. Storing a
        // whole 16-byte block at the vertex would change guard bytes 12 to 15.
        std::vector<uint8_t> destination(12 + 16, 0x5A);
        SkinMeshInfo* info = MakeSkinInfo(bones, 2, kSkinLayouts[0], 1, source.data(), influences.data(), destination.data());
        std::vector<uint8_t> expected(12);
        ReferenceSkin(*info, source.data(), expected.data());
        SkinMesh(*info);
        FreeSkinMeshInfo(info);
        // The guard bytes are cut off first, because the comparison requires equal sizes and the
        // reference fills just the 12-byte vertex.
        ExpectSkinBytesNear(std::vector<uint8_t>(destination.begin(), destination.begin() + 12), expected, std::to_string(bones));
        for (size_t i = 12; i < destination.size(); ++i)
            EXPECT_EQ(destination[i], 0x5A) << "guard byte " << i << " with " << bones << " bones";
    }
}

TEST(CPUSkinning, TheFloatAfterThePositionKeepsTheSourceBytes)
{
    const SkinLayout layout = {"position and a word", 16, -1, -1};
    std::vector<uint8_t> source = MakeSkinSource(3, 16);
    // Distinct patterns for each vertex show that the word comes from its own vertex. The
    // destination starts at zero, so a match means that the word was copied and not merely left
    // alone.
    const uint32_t marks[3] = {0x11223344u, 0x55667788u, 0x99AABBCCu};
    for (int v = 0; v < 3; ++v)
        std::memcpy(source.data() + v * 16 + 12, &marks[v], 4);
    const std::vector<uint8_t> influences = MakeSkinInfluences(3, 4, 5);
    std::vector<uint8_t> destination(source.size(), 0);
    SkinMeshInfo* info = MakeSkinInfo(4, 5, layout, 3, source.data(), influences.data(), destination.data());
    SkinMesh(*info);
    FreeSkinMeshInfo(info);
    for (int v = 0; v < 3; ++v)
    {
        // Compared as an integer, since the word must survive bit for bit; a float comparison
        // would accept small changes.
        uint32_t word;
        std::memcpy(&word, destination.data() + v * 16 + 12, 4);
        EXPECT_EQ(word, marks[v]) << "vertex " << v;
    }
}

TEST(CPUSkinning, TwoTranslatingBonesMoveByTheWeightedTranslationAndKeepTheNormal)
{
    const float vertex[6] = {1, 2, 3, 0, 0, 1};
    // Laid out as the two-bone record: both weights, then both indices, 16 bytes together.
    struct
    {
        float weight[2];
        int32_t index[2];
    } influence = {{0.25f, 0.75f}, {0, 1}};
    float out[6] = {};
    SkinMeshInfo* info = MakeSkinInfo(2, 2, kSkinLayouts[1], 1, vertex, &influence, out);
    // These replace the test bones that MakeSkinInfo filled in. The weighted translation is 0.25 *
    // 4 = 1 in x and 0.75 * 8 = 6 in y, which takes (1, 2, 3) to (2, 8, 3). The weights add up to
    // 1, so the blended rotation part stays the identity and the normal does not change.
    info->boneMatrices[0].SetTranslate(Vector3f(4, 0, 0));
    info->boneMatrices[1].SetTranslate(Vector3f(0, 8, 0));
    SkinMesh(*info);
    FreeSkinMeshInfo(info);
    EXPECT_FLOAT_EQ(out[0], 2.0f);
    EXPECT_FLOAT_EQ(out[1], 8.0f);
    EXPECT_FLOAT_EQ(out[2], 3.0f);
    EXPECT_FLOAT_EQ(out[3], 0.0f);
    EXPECT_FLOAT_EQ(out[4], 0.0f);
    EXPECT_FLOAT_EQ(out[5], 1.0f);
}

TEST(CPUSkinning, WithoutBonesOrShapesTheVerticesAreCopiedAndTurnedByTheFirstMatrix)
{
    const float vertices[2][4] = {{1, 0, 0, 7}, {0, 2, 0, 9}};
    float out[2][4] = {};
    // Even with no bones and no shapes the record has room for one matrix, which this path uses to
    // turn the vertices.
    SkinMeshInfo* info = AllocateSkinMeshInfo(0, 0);
    ASSERT_NE(info->boneMatrices, nullptr);
    EXPECT_EQ(info->blendWeights, nullptr);
    info->source = vertices;
    info->destination = out;
    info->sourceStride = info->destinationStride = 16;
    info->vertexCount = 2;
    // A quarter turn about z with a translation that must not be applied.
    Matrix4x4f turn;
    turn.SetIdentity();
    // Elements 0 and 1 start the first column and 4 and 5 the second, so x turns into y and y into
    // -x: (1, 0, 0) becomes (0, 1, 0) and (0, 2, 0) becomes (-2, 0, 0). The fourth float of each
    // vertex is carried over as it is.
    turn.m_Data[0] = 0;
    turn.m_Data[1] = 1;
    turn.m_Data[4] = -1;
    turn.m_Data[5] = 0;
    turn.m_Data[12] = 100;
    info->boneMatrices[0] = turn;
    SkinMesh(*info);
    FreeSkinMeshInfo(info);
    EXPECT_FLOAT_EQ(out[0][0], 0.0f);
    EXPECT_FLOAT_EQ(out[0][1], 1.0f);
    EXPECT_FLOAT_EQ(out[0][3], 7.0f);
    EXPECT_FLOAT_EQ(out[1][0], -2.0f);
    EXPECT_FLOAT_EQ(out[1][1], 0.0f);
    EXPECT_FLOAT_EQ(out[1][3], 9.0f);
}

TEST(CPUSkinning, TheRecordIsOneAlignedBlockWithTheMatricesBeforeTheWeights)
{
    SkinMeshInfo* info = AllocateSkinMeshInfo(3, 2);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(info) % 64, 0u);
    const uint8_t* base = reinterpret_cast<const uint8_t*>(info);
    // The matrices follow the header at the next suitable multiple of 64 bytes, and the weights
    // begin directly behind the third matrix. Code that changes the header's size must keep this
    // rounding, or the matrices lose their alignment.
    const size_t header = reinterpret_cast<const uint8_t*>(info->boneMatrices) - base;
    EXPECT_EQ(header % 64, 0u);
    EXPECT_GE(header, sizeof(SkinMeshInfo));
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(info->blendWeights), reinterpret_cast<const uint8_t*>(info->boneMatrices + 3));
    EXPECT_EQ(info->vertexCount, 0);
    EXPECT_TRUE(info->dependency.IsEmpty());
    FreeSkinMeshInfo(info);

    // With shapes but no bones there is no matrix at all, unlike the record for zero bones and
    // zero shapes, so code on this path must not read boneMatrices.
    SkinMeshInfo* shapesOnly = AllocateSkinMeshInfo(0, 4);
    EXPECT_EQ(shapesOnly->boneMatrices, nullptr);
    EXPECT_NE(shapesOnly->blendWeights, nullptr);
    FreeSkinMeshInfo(shapesOnly);
    // Freeing null is allowed and does nothing that the test has to prepare for.
    FreeSkinMeshInfo(nullptr);
}

namespace
{
// Two vertices (position only) and one blend-shape channel whose frames move vertex 1 by
// (1, 0, 0) and (0, 1, 0) at the given full weights.
struct BlendShapeFixture
{
    // Each record made by Run points to this data and to the arrays below, so the fixture has to
    // live through the call.
    BlendShapeData data;
    float vertices[2][3] = {{0, 0, 0}, {0, 0, 0}};
    float out[2][3] = {};

    explicit BlendShapeFixture(std::vector<float> fullWeights)
    {
        const Vector3f moves[2] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
        for (size_t f = 0; f < fullWeights.size(); ++f)
        {
            BlendShapeVertex delta;
            // Moves alternate by frame, so a third frame moves along x again. Since neighbouring
            // frames use different axes, the result shows how much each of them contributed.
            delta.vertex = moves[f % 2];
            delta.index = 1;
            data.vertices.push_back(delta);
            MeshBlendShape shape;
            // Each frame owns one delta, so frame f starts at delta f. The shapes and the full
            // weights are parallel arrays and must grow together.
            shape.firstVertex = uint32_t(f);
            shape.vertexCount = 1;
            data.shapes.push_back(shape);
            data.fullWeights.push_back(fullWeights[f]);
        }
        MeshBlendShapeChannel channel;
        channel.frameIndex = 0;
        channel.frameCount = int32_t(fullWeights.size());
        data.channels.push_back(channel);
    }

    // Skins with one channel at the given weight and returns where vertex 1 ends up. It rests at
    // the origin, so its position is the sum of the weighted moves. Each call allocates and frees
    // its own record.
    Vector3f Run(float weight)
    {
        SkinMeshInfo* info = AllocateSkinMeshInfo(0, 1);
        info->source = vertices;
        info->destination = out;
        info->sourceStride = info->destinationStride = 12;
        info->vertexCount = 2;
        info->blendShapeCount = 1;
        info->blendShapes = &data;
        info->blendWeights[0] = weight;
        SkinMesh(*info);
        FreeSkinMeshInfo(info);
        return Vector3f(out[1][0], out[1][1], out[1][2]);
    }
};
} // namespace

TEST(CPUSkinning, BlendShapeFramesInterpolateByTheirFullWeights)
{
    struct Row
    {
        std::vector<float> frames;
        float weight;
        Vector3f expected;
    };
    // Between two frames the share runs linearly: weight 75 lies (75 - 50) / (100 - 50) = 0.5 of
    // the way, so both frames count half. Below the first frame the share is weight / full weight,
    // 25 / 50 = 0.5. In the last row weight 50 lies between the second and third frames, which
    // move along y and x, and the first adds nothing.
    const Row rows[] = {
        {{100}, 50, Vector3f(0.5f, 0, 0)},        // one frame: half of it
        {{50, 100}, 75, Vector3f(0.5f, 0.5f, 0)}, // between frames: half of each
        {{50, 100}, 120, Vector3f(0, 1, 0)},      // past the last: the last at full strength only
        {{50, 100}, 25, Vector3f(0.5f, 0, 0)},    // below the first: part of the first
        {{50, 100}, 0.00005f, Vector3f(0, 0, 0)}, // below the threshold: nothing
        {{20, 40, 60}, 50, Vector3f(0.5f, 0.5f, 0)},
    };
    for (const Row& row : rows)
    {
        BlendShapeFixture fixture(row.frames);
        const Vector3f moved = fixture.Run(row.weight);
        EXPECT_NEAR(moved.x, row.expected.x, 1e-5f) << "weight " << row.weight;
        EXPECT_NEAR(moved.y, row.expected.y, 1e-5f) << "weight " << row.weight;
        // No delta names vertex 0, so it must stay at rest.
        EXPECT_FLOAT_EQ(fixture.out[0][0], 0.0f);
    }
}

TEST(CPUSkinning, BlendShapesAddNormalsAndTangentsOnlyWhereBothSidesHaveThem)
{
    // Vertex: position, normal, tangent (40 bytes); the shape moves all three by one unit in x.
    float vertex[10] = {0, 0, 0, 0, 0, 1, 1, 0, 0, 1};
    BlendShapeData data;
    BlendShapeVertex delta;
    delta.vertex = delta.normal = delta.tangent = Vector3f(1, 0, 0);
    data.vertices.push_back(delta);
    // The fields are first delta, delta count, has normals and has tangents. The delta does carry
    // a tangent, but the last flag says that it must not be used.
    data.shapes.push_back(MeshBlendShape{0, 1, true, false});
    data.fullWeights.push_back(100);
    MeshBlendShapeChannel channel;
    channel.frameCount = 1;
    data.channels.push_back(channel);
    float out[10] = {};
    SkinMeshInfo* info = AllocateSkinMeshInfo(0, 1);
    info->source = vertex;
    info->destination = out;
    info->sourceStride = info->destinationStride = 40;
    info->normalOffset = 12;
    info->tangentOffset = 24;
    info->hasNormals = info->hasTangents = true;
    info->vertexCount = 1;
    info->blendShapeCount = 1;
    info->blendShapes = &data;
    info->blendWeights[0] = 100;
    // The normal's x goes from 0 to exactly 1, so the sum is not normalised. The tangent's x would
    // become 2 if its delta were added, and its w stays 1.
    SkinMesh(*info);
    FreeSkinMeshInfo(info);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[3], 1.0f); // the shape has normals
    EXPECT_FLOAT_EQ(out[6], 1.0f); // but no tangents: the tangent stays
    EXPECT_FLOAT_EQ(out[9], 1.0f);
}

TEST(CPUSkinning, IndicesOutsideTheArraysAreRefusedBeforeTheKernelsRun)
{
    // Three vertices at rest, one bone that would move them; each row breaks one index.
    const float rest[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    struct Row
    {
        const char* what;
        int32_t boneIndex;
        uint32_t shapeVertex;
        int32_t frameCount;
        const char* message;
    };
    // Bone indices are signed, so both ends of the range need a check. Three vertices make index 3
    // the first one outside, and a channel of two frames runs past the single shape.
    const Row rows[] = {
        {"bone past the matrices", 5, 0, 1, "Skinning: bone index 5 of vertex 2 is outside the 1 bone matrices"},
        {"negative bone", -1, 0, 1, "Skinning: bone index -1 of vertex 2 is outside the 1 bone matrices"},
        {"shape vertex past the mesh", 0, 3, 1, "Skinning: blend-shape frame 0 moves vertex 3 of 3"},
        {"frames past the shapes", 0, 0, 2, "Skinning: blend-shape channel 0 names frames 0 (2 of them) outside its frames"},
    };
    for (const Row& row : rows)
    {
        // The bad index sits on the last vertex, behind two valid ones, so the whole array has to
        // be checked before the first vertex is moved.
        const int32_t bones[3] = {0, 0, row.boneIndex};
        BlendShapeData data;
        BlendShapeVertex delta;
        delta.vertex = Vector3f(5, 5, 5);
        delta.index = row.shapeVertex;
        data.vertices.push_back(delta);
        data.shapes.push_back(MeshBlendShape{0, 1, false, false});
        data.fullWeights.push_back(100);
        MeshBlendShapeChannel channel;
        channel.frameCount = row.frameCount;
        data.channels.push_back(channel);

        float out[3][3] = {};
        SkinMeshInfo* info = AllocateSkinMeshInfo(1, 1);
        info->bonesPerVertex = 1;
        info->boneCount = 1;
        info->influences = bones;
        info->source = rest;
        info->destination = out;
        info->sourceStride = info->destinationStride = 12;
        info->vertexCount = 3;
        // In the rows with a bad shape the bone indices are valid and this bone would move the
        // mesh by 10. The output must still be the rest pose, so one bad index stops bones and
        // shapes together.
        info->boneMatrices[0].SetTranslate(Vector3f(10, 0, 0));
        info->blendShapeCount = 1;
        info->blendShapes = &data;
        info->blendWeights[0] = 100;

        // The capture has to exist before SkinMesh runs, or the message would not be counted.
        LogCapture log;
        SkinMesh(*info);
        FreeSkinMeshInfo(info);
        EXPECT_EQ(log.Count(row.message), 1) << row.what;
        // The output began as zeros, so equality with the rest pose means that the vertices were
        // copied unmoved and not just skipped.
        EXPECT_EQ(std::memcmp(out, rest, sizeof(rest)), 0) << row.what << ": the rest pose stands";
    }
}

TEST(CPUSkinning, StridesThatDoNotHoldTheFieldsAreRefused)
{
    const float rest[2][6] = {};
    float out[2][6] = {};
    const int32_t bones[2] = {0, 0};
    // The normal would take bytes 12 to 23, four more than the 20-byte stride holds. The bone
    // indices are valid, so the layout is the one reason to refuse.
    const SkinLayout layout = {"normal past the end", 20, 12, -1};
    SkinMeshInfo* info = MakeSkinInfo(1, 1, layout, 2, rest, bones, out);
    LogCapture log;
    SkinMesh(*info);
    FreeSkinMeshInfo(info);
    EXPECT_EQ(log.Count("Skinning: the normal at byte 12 does not fit a 20-byte vertex"), 1);
}

namespace
{
class CountedSkinData : public ThreadSharedObject
{
public:
    // Counts destructor calls, so a test can see when the last reference to the object is gone. It
    // is shared by all instances and must be reset before use.
    static int s_Destroyed;
    ~CountedSkinData() override { ++s_Destroyed; }
};
int CountedSkinData::s_Destroyed = 0;
} // namespace

TEST(CPUSkinning, AJobOnTheWorkerPoolSkinsIntoItsOutputAndFreesItsRecord)
{
    WorkerPoolScope pool(3);
    constexpr int kVertexCount = 65;
    const std::vector<uint8_t> source = MakeSkinSource(kVertexCount, 40);
    const std::vector<uint8_t> influences = MakeSkinInfluences(kVertexCount, 4, 6);
    std::vector<uint8_t> expected(source.size());
    std::vector<uint8_t> output(source.size());
    JobGroupHandle handle;
    CountedSkinData::s_Destroyed = 0;
    {
        // The destination is null here because the job writes to info->output instead, whose size
        // is given in bytes: 65 * 40 = 2600.
        SkinMeshInfo* info = MakeSkinInfo(4, 6, kSkinLayouts[2], kVertexCount, source.data(), influences.data(), nullptr);
        // The reference has to run before scheduling, since the record belongs to the job
        // afterwards and may already be freed.
        ReferenceSkin(*info, source.data(), expected.data());
        info->output.vertices = output.data();
        info->output.vertexSizeOrCount = uint32_t(output.size());
        // The record takes over this reference and the job releases it, which the count of one
        // destruction checks.
        info->sharedMeshData = ORLEN_NEW(CountedSkinData, kMemVertexData)();
        ScheduleSkinMeshJob(handle, info);
    }
    // Until this returns, the worker may still read the source and influences and write the
    // output; the comparison and the counter are valid only after it.
    WaitForJobGroup(handle);
    ExpectSkinBytesNear(output, expected, "job");
    EXPECT_EQ(CountedSkinData::s_Destroyed, 1);
}

TEST(CPUSkinning, AMappedOutputSmallerThanTheVerticesIsLeftUntouched)
{
    constexpr int kVertexCount = 8;
    const std::vector<uint8_t> source = MakeSkinSource(kVertexCount, 40);
    const std::vector<uint8_t> influences = MakeSkinInfluences(kVertexCount, 4, 6);
    std::vector<uint8_t> output(source.size(), 0xAB);
    SkinMeshInfo* info = MakeSkinInfo(4, 6, kSkinLayouts[2], kVertexCount, source.data(), influences.data(), nullptr);
    info->output.vertices = output.data();
    // Eight vertices of 40 bytes need 320 bytes, so 319 is one short. The size is checked as a
    // whole, and the vertices that would fit are not written either.
    info->output.vertexSizeOrCount = uint32_t(output.size() - 1);
    LogCapture log;
    // Called directly, without the worker pool. The job function frees the record, so the test
    // must not free it again.
    SkinMeshJob(info);
    EXPECT_EQ(log.Count("Skinning: 8 vertices of 40 bytes do not fit the 319 bytes mapped for them"), 1);
    EXPECT_TRUE(std::all_of(output.begin(), output.end(), [](uint8_t byte) { return byte == 0xAB; }));
}
