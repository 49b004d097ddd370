// 4-bone CPU skinning of 65,000 vertices (position, normal, tangent) through SkinMesh, index
// checks included, against a plain loop of the same arithmetic; baking sprite vertices with
// TransformVerticesStrided against memcpy of the same bytes.
#include "Benchmarks/Common/CopyBytesPeer.h"
#include "Benchmarks/Common/RatioReporter.h"
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/SkinningKernels.h"
#include "Runtime/Graphics/Meshes/Skinning/SkinMeshInfo.h"
#include "Runtime/Graphics/Meshes/VertexTransforms.h"

namespace
{
// Measures two separate kernels, each with its own static input. For skinning, one data object
// holds source, influences, bones and destination; SkinMesh and the plain loop both read the same
// inputs and overwrite the same destination, which neither reads back. For sprites, a byte buffer
// of floats is the source, and TransformVerticesStrided writes to a buffer of the benchmark's own.
constexpr int kSkinVertexCount = 65000;
constexpr int kSkinBoneCount = 32;
// 40 bytes are ten floats: position at 0, normal at 12 and a four-component tangent at 24. The
// sizes of 10 per vertex below and the offsets given to SkinMesh depend on this.
constexpr int kSkinStride = 40;

struct SkinBenchmarkData
{
    std::vector<float> source = std::vector<float>(size_t(kSkinVertexCount) * 10);
    std::vector<BoneInfluence4> influences = std::vector<BoneInfluence4>(kSkinVertexCount);
    std::vector<Matrix4x4f> bones = std::vector<Matrix4x4f>(kSkinBoneCount);
    std::vector<float> destination = std::vector<float>(size_t(kSkinVertexCount) * 10);

    SkinBenchmarkData()
    {
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = std::sin(float(i) * 0.01f);
        for (int v = 0; v < kSkinVertexCount; ++v)
            for (int k = 0; k < 4; ++k)
            {
                influences[size_t(v)].weight[k] = 0.25f;
                // Four different bones per vertex, wrapped into 0 to 31 so that each index is
                // valid: vertex 30 uses bones 30, 3, 8 and 13.
                influences[size_t(v)].boneIndex[k] = (v + k * 5) % kSkinBoneCount;
            }
        for (int b = 0; b < kSkinBoneCount; ++b)
            for (int i = 0; i < 12; ++i)
                bones[size_t(b)].m_Data[i] = std::cos(float(b * 16 + i));
    }
};

SkinBenchmarkData& GetSkinBenchmarkData()
{
    static SkinBenchmarkData data;
    return data;
}

void SkinFourBonesOrlen(benchmark::State& state)
{
    SkinBenchmarkData& data = GetSkinBenchmarkData();
    for (auto _ : state)
    {
        // Allocated and freed on each pass, so the cost of setting up a skinning call is in the
        // figure. The bone count given here must cover the matrices copied in below.
        SkinMeshInfo* info = AllocateSkinMeshInfo(kSkinBoneCount, 0);
        info->bonesPerVertex = 4;
        info->boneCount = kSkinBoneCount;
        // The three pointers only borrow the vectors of the static data, which outlive info.
        info->influences = data.influences.data();
        info->source = data.source.data();
        info->destination = data.destination.data();
        // Source and destination share one layout, so the two offsets that follow need giving only
        // once.
        info->sourceStride = info->destinationStride = kSkinStride;
        info->normalOffset = 12;
        info->tangentOffset = 24;
        info->hasNormals = info->hasTangents = true;
        info->vertexCount = kSkinVertexCount;
        // The matrices are copied into the block that info holds, 32 * 64 = 2048 bytes, and must
        // be there before SkinMesh runs.
        std::memcpy(info->boneMatrices, data.bones.data(), sizeof(Matrix4x4f) * kSkinBoneCount);
        SkinMesh(*info);
        FreeSkinMeshInfo(info);
        benchmark::DoNotOptimize(data.destination.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSkinVertexCount);
}

void SkinFourBonesPlainLoop(benchmark::State& state)
{
    SkinBenchmarkData& data = GetSkinBenchmarkData();
    for (auto _ : state)
    {
        for (int v = 0; v < kSkinVertexCount; ++v)
        {
            const BoneInfluence4& influence = data.influences[size_t(v)];
            float m[16] = {};
            // Blends the matrices first and transforms once, so position, normal and tangent share
            // the cost of the blend.
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i < 16; ++i)
                    m[i] += influence.weight[k] * data.bones[size_t(influence.boneIndex[k])].m_Data[i];
            const float* in = data.source.data() + size_t(v) * 10;
            float* out = data.destination.data() + size_t(v) * 10;
            for (int row = 0; row < 3; ++row)
            {
                // Only the position adds the translation in m[12] to m[14]; the normal and the
                // tangent are directions.
                out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row];
                out[3 + row] = m[row] * in[3] + m[4 + row] * in[4] + m[8 + row] * in[5];
                out[6 + row] = m[row] * in[6] + m[4 + row] * in[7] + m[8 + row] * in[8];
            }
            // The tangent's fourth component is a sign for the bitangent, not part of the
            // direction, so it is copied and not transformed.
            out[9] = in[9];
        }
        benchmark::DoNotOptimize(data.destination.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSkinVertexCount);
}

constexpr size_t kSpriteBenchmarkVertices = 65536;

const std::vector<uint8_t>& SpriteBenchmarkSource()
{
    static const std::vector<uint8_t> bytes = [] {
        // 20 bytes per vertex are five floats, 1,310,720 bytes in all.
        std::vector<uint8_t> out(kSpriteBenchmarkVertices * 20);
        for (size_t i = 0; i < out.size() / 4; ++i)
        {
            // Values run from 0 to 48 in steps of 0.5. As 97 is not a multiple of 5, neighbouring
            // vertices differ, and the pattern repeats only after 97 vertices.
            const float value = float(i % 97) * 0.5f;
            std::memcpy(out.data() + i * 4, &value, 4);
        }
        return out;
    }();
    return bytes;
}

void TransformSpriteVerticesOrlen(benchmark::State& state)
{
    const std::vector<uint8_t>& source = SpriteBenchmarkSource();
    // Sized at 24 bytes per vertex, 4 more than the source has, and allocated before the loop so
    // that only the transform is timed.
    std::vector<uint8_t> destination(kSpriteBenchmarkVertices * 24);
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(1, 2, 3));
    for (auto _ : state)
    {
        // The vertices are given as a begin and an end pointer, so their number follows from the
        // length of the source.
        TransformVerticesStrided(source.data(), source.data() + source.size(), matrix, destination.data(), 0xFF8040C0u, false, false);
        benchmark::DoNotOptimize(destination.data());
    }
    // Counts the bytes read, not the larger number written, so that the rate is based on the same
    // source as the memcpy side.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

void TransformSpriteVerticesMemcpy(benchmark::State& state)
{
    CopyBytesPeer(state, SpriteBenchmarkSource());
}
} // namespace

BENCHMARK(SkinFourBonesOrlen)->Name("SkinFourBones65000Vertices/Orlen");
BENCHMARK(SkinFourBonesPlainLoop)->Name("SkinFourBones65000Vertices/Peer:plain loop");
BENCHMARK(TransformSpriteVerticesOrlen)->Name("TransformVerticesStrided65536Sprites/Orlen");
BENCHMARK(TransformSpriteVerticesMemcpy)->Name("TransformVerticesStrided65536Sprites/Floor:memcpy");
ORLEN_BENCHMARK_MAIN()
