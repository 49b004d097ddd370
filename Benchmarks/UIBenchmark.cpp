// UI batching: the batch and geometry stages of 10,000 image quads of one material (draw records
// cut at the 16-bit vertex range, every vertex moved into root space and tinted), against a memcpy
// of the same output bytes; and the sort stage (depths over the overlap grid, then the sort by
// depth, material, texture and order) against std::sort of the same records with the same order.
#include "Benchmarks/Common/RatioReporter.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshesClasses.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatchBuild.h"

namespace
{
constexpr int kQuads = 10000;
// Larger than the grid step of 20, so each image overlaps its direct neighbours by 10 units and
// the depth stage has overlaps to resolve.
constexpr float kQuadSize = 30.0f;

// The scene shared by the benchmarks here. The instructions stay in hierarchy order, while the
// vertex and index buffers are scratch output that both BatchQuads and CopyQuadBytes overwrite.
struct UIBench
{
    Mesh* quad = nullptr;
    std::vector<UI::RenderInstruction> instructions;
    // Four vertices and six indices a quad: 40,000 vertices, which still fit a 16-bit index, and
    // 60,000 indices.
    std::vector<UIVertex> vertices = std::vector<UIVertex>(size_t(kQuads) * 4);
    std::vector<uint16_t> indices = std::vector<uint16_t>(size_t(kQuads) * 6);

    UIBench()
    {
        RegisterMeshesClasses();
        EnsureObjectModelTestEnvironment();
        quad = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemDefault, kCreateObjectDefault));
        const Vector3f positions[4] = {{0, 0, 0}, {kQuadSize, 0, 0}, {kQuadSize, kQuadSize, 0}, {0, kQuadSize, 0}};
        const ColorRGBA32 colors[4] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
        const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        quad->SetVertices(positions, 4);
        quad->SetColors32(colors, 4);
        quad->SetUVs(0, uvs, 4);
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        quad->SetTriangles(triangles, 6, 0);
        // A grid of overlapping images, two materials and three textures, in hierarchy order.
        instructions.resize(kQuads);
        // Fills 100 columns by 100 rows: i = 205 is column 5, row 2, at (100, 40). Every seventh
        // quad has material 2 and the rest 1, while textures cycle through 0, 1 and 2, so
        // neighbours in hierarchy order rarely share a state.
        for (int i = 0; i < kQuads; ++i)
        {
            UI::RenderInstruction& instruction = instructions[size_t(i)];
            const float x = float(i % 100) * 20.0f, y = float(i / 100) * 20.0f;
            instruction.index = i;
            instruction.material = 1 + (i % 7 == 0 ? 1 : 0);
            instruction.texture = uint32_t(i % 3);
            // All instructions point at the data of the one quad mesh, so that mesh has to live as
            // long as the instructions do.
            instruction.meshData = &quad->GetSharedMeshData();
            instruction.submesh.vertexCount = 4;
            instruction.submesh.indexCount = 6;
            instruction.matrix.SetTranslate(Vector3f(x, y, 0));
            // The bounds must describe the same square the matrix places, and the overlap vectors
            // are derived from them. Change the position or size in one and the others have to
            // follow.
            instruction.rootBounds = MinMaxAABB(Vector3f(x, y, 0), Vector3f(x + kQuadSize, y + kQuadSize, 0));
            instruction.overlap = UI::CanvasOverlapVectors::FromBounds(instruction.rootBounds);
            instruction.valid = true;
        }
    }
};

UIBench& Bench()
{
    static UIBench bench;
    return bench;
}

// Sorted by material and texture, as the batches see them: each run becomes one draw record.
std::vector<UI::RenderInstruction> SortedForBatching()
{
    // A copy, so the shared instructions keep the hierarchy order that the sort benchmarks start
    // from.
    std::vector<UI::RenderInstruction> sorted = Bench().instructions;
    // The stable sort keeps hierarchy order among quads of equal material and texture. Two
    // materials and three textures leave six runs.
    std::stable_sort(sorted.begin(), sorted.end(), [](const UI::RenderInstruction& a, const UI::RenderInstruction& b) {
        return a.material != b.material ? a.material < b.material : a.texture < b.texture;
    });
    return sorted;
}

void BatchQuads(benchmark::State& state)
{
    UIBench& bench = Bench();
    const std::vector<UI::RenderInstruction> sorted = SortedForBatching();
    UI::CanvasBatchData data;
    std::vector<UI::CanvasDrawItem> items;
    for (auto _ : state)
    {
        // The same batch data serves every iteration, so its batches and its count of used records
        // start again from zero; otherwise the final batch count would not describe a single
        // build.
        data.batches.clear();
        data.drawRecordsInUse = 0;
        UI::BuildCanvasBatches(data, sorted.data(), kQuads, ColorRGBA32(255, 255, 255, 255), items);
        UI::WriteCanvasGeometry(items.data(), int(items.size()), false, bench.vertices.data(), uint32_t(bench.vertices.size()),
                                bench.indices.data(), uint32_t(bench.indices.size()));
        // Each item's mesh data is released once a pass, and this has to happen before the clear
        // drops the pointers. The cost is part of the measured time.
        for (UI::CanvasDrawItem& item : items)
            item.meshData->Release();
        items.clear();
        benchmark::DoNotOptimize(bench.vertices.data());
    }
    // Two batches match the two materials. The last quad after sorting is i = 9989 (material 2,
    // texture 2) in column 89, so its x is at least 1780; a zero there means the geometry never
    // reached the end of the buffer.
    if (data.batches.size() != 2 || bench.vertices.back().position.x == 0.0f)
        state.SkipWithError("the quads were not batched");
    state.SetItemsProcessed(int64_t(state.iterations()) * kQuads);
    UI::Canvas::ReleaseBatchData(data);
}

void CopyQuadBytes(benchmark::State& state)
{
    UIBench& bench = Bench();
    // Sized from the shared buffers and filled before timing, so the loop copies exactly as many
    // bytes as BatchQuads has room to write, into the same destination.
    const std::vector<UIVertex> sourceVertices(bench.vertices.size());
    const std::vector<uint16_t> sourceIndices(bench.indices.size());
    for (auto _ : state)
    {
        std::memcpy(bench.vertices.data(), sourceVertices.data(), sourceVertices.size() * sizeof(UIVertex));
        std::memcpy(bench.indices.data(), sourceIndices.data(), sourceIndices.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(bench.vertices.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kQuads);
}

void SortQuads(benchmark::State& state)
{
    UIBench& bench = Bench();
    // Declared outside the loop so that its storage can be reused from one pass to the next.
    std::vector<UI::CanvasSortRecord> records;
    for (auto _ : state)
    {
        UI::AssignDepthsAndSort(bench.instructions.data(), kQuads, records);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kQuads);
}

void StdSortRecords(benchmark::State& state)
{
    UIBench& bench = Bench();
    // The records in hierarchy order with the depths the engine's stage gives them.
    std::vector<UI::CanvasSortRecord> sorted;
    // Run once, untimed, only to obtain the depths. Its output is already sorted, so the sort by
    // instruction below restores hierarchy order; without that, the timed sort would start from
    // finished input.
    UI::AssignDepthsAndSort(bench.instructions.data(), kQuads, sorted);
    std::vector<UI::CanvasSortRecord> unsorted = sorted;
    std::sort(unsorted.begin(), unsorted.end(), [](const UI::CanvasSortRecord& a, const UI::CanvasSortRecord& b) { return a.instruction < b.instruction; });
    std::vector<UI::CanvasSortRecord> records;
    for (auto _ : state)
    {
        // std::sort works in place, so each pass needs a fresh unsorted copy, and that copy is
        // part of the measured time. After the first pass the assignment reuses the vector's
        // storage.
        records = unsorted;
        // Depth outranks the state keys: depth 0 with texture 2 comes before depth 1 with texture
        // 0. The instruction decides the remaining ties, which keeps hierarchy order although
        // std::sort is not stable.
        std::sort(records.begin(), records.end(), [](const UI::CanvasSortRecord& a, const UI::CanvasSortRecord& b) {
            if (a.depth != b.depth)
                return a.depth < b.depth;
            if (a.material != b.material)
                return a.material < b.material;
            if (a.texture != b.texture)
                return a.texture < b.texture;
            return a.instruction < b.instruction;
        });
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kQuads);
}
} // namespace

BENCHMARK(BatchQuads)->Name("UIBatch10000Quads/Orlen")->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyQuadBytes)->Name("UIBatch10000Quads/Peer:memcpy of the output")->Unit(benchmark::kMicrosecond);
BENCHMARK(SortQuads)->Name("UISort10000Quads/Orlen")->Unit(benchmark::kMicrosecond);
BENCHMARK(StdSortRecords)->Name("UISort10000Quads/Floor:std::sort of the records")->Unit(benchmark::kMicrosecond);
ORLEN_BENCHMARK_MAIN()
