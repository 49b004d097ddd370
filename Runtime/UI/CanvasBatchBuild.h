#pragma once
// Building a canvas's batches from its entries, as a chain of worker jobs: render instructions per
// submesh (in parallel blocks), a depth per instruction so that only overlapping graphics keep
// their hierarchy order, a sort by (depth, material, texture), batches and draw records cut where
// material, texture, clipping or the 16-bit index range force it, and one geometry job that writes
// every drawn vertex and index into the canvas's buffers.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Graphics/Meshes/SharedMeshData.h"
#include "Runtime/TextRendering/TextGeneratorTypes.h"
#include "Runtime/UI/CanvasBatchData.h"
#include "Runtime/UI/CanvasRenderData.h"

namespace UI
{
// One submesh of an entry, as the sort and the batching see it.
struct RenderInstruction
{
    int32_t material = 0;
    uint32_t texture = 0;
    SharedMeshData* meshData = nullptr; // counted while the instruction is valid
    SubMesh submesh;
    int32_t index = 0; // the entry's index, then the instruction's own position
    Matrix4x4f matrix = Matrix4x4f::identity;
    CanvasOverlapVectors overlap;
    MinMaxAABB rootBounds;
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
    float groupAlpha = 1.0f;
    Rectf clipRect{0.0f, 0.0f, 0.0f, 0.0f};
    bool alphaTexture = false;
    bool clipping = false;
    bool nestedCanvas = false;
    bool flat = true;
    bool cull = false;
    bool valid = false;
};

struct CanvasSortRecord
{
    int32_t instruction = 0;
    int32_t depth = 0;
    int32_t material = 0;
    uint32_t texture = 0;
};
static_assert(sizeof(CanvasSortRecord) == 16);

// One drawn instruction for the geometry job.
struct CanvasDrawItem
{
    SharedMeshData* meshData = nullptr; // counted while valid
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    int32_t firstIndexByte = 0;
    int32_t indexCount = 0;
    Matrix4x4f matrix = Matrix4x4f::identity;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t baseVertex = 0;
    bool valid = false;
};

// The flat instructions placed so far, by 120 x 120 cell of root-canvas space. An instruction
// goes over the deepest rectangle it overlaps in the cells it covers (the first placed of those
// as deep), so each cell keeps its rectangles by depth, deepest first, and a look-up stops at the
// first overlap; a rectangle that can no longer be that one (within one as deep placed before it,
// or within a deeper one) is left out of the cell. A stack of graphics on one spot then costs a
// few tests per graphic, not one per graphic beneath it.
class DepthGrid
{
public:
    static constexpr float kCellSize = 120.0f;
    // Cells one instruction may cover before it is treated as covering none: a rectangle of
    // unbounded size (or NaN) must not make the grid unbounded.
    static constexpr int64_t kMaxCellsPerInstruction = 4096;

    void Reset(int32_t baseDepth);
    int32_t GetBaseDepth() const { return m_BaseDepth; }
    // The depth of a flat instruction over what the cells it covers hold, recorded in them;
    // base + the depth within the grid.
    int32_t ComputeInstructionDepth(const RenderInstruction& instruction, const RenderInstruction* instructions);
    // Rectangles tested against the instructions placed since the grid was made (tests hold the
    // look-ups to it).
    uint64_t GetRectangleTestCount() const { return m_RectangleTests; }

private:
    struct Placed
    {
        CanvasOverlapVectors rectangle;
        CanvasSortRecord record;
        // The next rectangle of the cell at the same depth, in the order they were placed; -1 ends.
        int32_t next;
    };
    // The rectangles of one depth in a cell: the first and the last placed.
    struct Level
    {
        int32_t depth;
        int32_t first;
        int32_t last;
    };
    struct Cell
    {
        std::vector<Placed> placed; // in the order they were placed, those left out unlinked
        std::vector<Level> levels; // by depth, rising
    };
    // A covered cell and where its look-up found the first overlap: the level, the rectangle and
    // the one before it in the level (-1 for none).
    struct Covered
    {
        Cell* cell;
        int32_t level;
        int32_t previous;
        int32_t found;
    };
    int32_t ComputeCellDepth(Covered& covered, const RenderInstruction& instruction, const RenderInstruction* instructions);
    void Record(const Covered& covered, const CanvasOverlapVectors& rectangle, const CanvasSortRecord& record);

    struct CellKeyHash
    {
        size_t operator()(const std::pair<int32_t, int32_t>& key) const
        {
            return std::hash<uint64_t>()((uint64_t(uint32_t(key.first)) << 32) | uint32_t(key.second));
        }
    };
    std::unordered_map<std::pair<int32_t, int32_t>, Cell, CellKeyHash> m_Cells;
    // The cells of the instruction being placed, found once for both passes.
    std::vector<Covered> m_Covered;
    int32_t m_BaseDepth = 0;
    uint64_t m_RectangleTests = 0;
};

// Whether the two instructions may share a draw record when they overlap.
bool CanBatchTogether(const RenderInstruction& p, const RenderInstruction& q);
// Instruction k of the entry; whether it is valid (valid ones hold a mesh-data reference).
bool BuildRenderInstruction(const CanvasRenderEntry& entry, int submesh, RenderInstruction& out);
// The depths and the sorted order of the n instructions (by depth, material, texture, index).
void AssignDepthsAndSort(const RenderInstruction* instructions, int count, std::vector<CanvasSortRecord>& records);
// Batches and draw records from sorted instructions, and the draw items of the geometry job.
void BuildCanvasBatches(CanvasBatchData& data, const RenderInstruction* instructions, int count, ColorRGBA32 canvasColor,
                        std::vector<CanvasDrawItem>& items);
// Writes the valid items' vertices and indices (the geometry job's work, without the waiting).
void WriteCanvasGeometry(const CanvasDrawItem* items, int count, bool linearColorSpace, UIVertex* vertices, uint32_t vertexCapacity,
                         uint16_t* indices, uint32_t indexCapacity);
// Resets the batch data and schedules the build of the entries on the workers.
void ScheduleCanvasBatchBuild(CanvasBatchData& data, int entryCount, const CanvasRenderEntry* entries, int vertexTotal,
                              int indexTotal, float alpha);
} // namespace UI
