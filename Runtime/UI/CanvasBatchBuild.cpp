/*
 * Turns a canvas's render entries into draw batches and baked geometry, mostly on worker threads.
 * ScheduleCanvasBatchBuild sizes the buffers on the calling thread and starts a chain: entries
 * become instructions in parallel blocks, the blocks are packed together, depths are assigned and
 * sorted, batches and draw items are built, and the items' vertices and indices are written into
 * mapped buffers. One heap-allocated build passes down the chain and is freed by its last job.
 * Mesh data stays alive through reference counts, held first by the instructions and then by the
 * draw items.
 */
#include "Runtime/UI/CanvasBatchBuild.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Jobs/VersionedIndexAllocator.h"
#include "Runtime/Core/Foundation/Jobs/WorkSplitting.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/Core/GeometryJobs.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Shaders/Core/Pipeform/ColorSpaceConversion.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"

namespace UI
{
namespace
{
constexpr int kMinimumEntriesPerBlock = 1024;
// Sizes both the block array inside the build and the ranges on the scheduler's stack, so the
// number of blocks asked for has to be clamped to it.
constexpr int kMaxBlocks = 16;
// Indices are 16 bits wide and count from a record's base vertex, so a draw record is closed
// before an added submesh would take it past this many vertices.
constexpr int32_t kMaxRecordVertices = 65535;
constexpr float kClipRectTolerance = 1e-6f;

struct CanvasPropertyNames
{
    int32_t mainTex = FastPropertyName::Init("_MainTex");
    int32_t textureSampleAdd = FastPropertyName::Init("_TextureSampleAdd");
    int32_t useClipRect = FastPropertyName::Init("_UseClipRect");
    int32_t clipRect = FastPropertyName::Init("_ClipRect");
};

// The names are looked up on the first call and kept. Batch jobs call this from workers, and the
// language runs the initialisation of a local static once even when several threads arrive
// together.
const CanvasPropertyNames& PropertyNames()
{
    static const CanvasPropertyNames s_Names;
    return s_Names;
}

// Compares each component on its own: 0.5 and 0.5000005 count as equal. Around 1000, where
// neighbouring floats lie about 0.00006 apart, the tolerance asks for identical values. A NaN
// component makes the rectangles differ.
bool SameClipRect(const Rectf& a, const Rectf& b)
{
    return std::fabs(a.x - b.x) <= kClipRectTolerance && std::fabs(a.y - b.y) <= kClipRectTolerance &&
           std::fabs(a.width - b.width) <= kClipRectTolerance && std::fabs(a.height - b.height) <= kClipRectTolerance;
}

// Whether `next` may join a draw record that `first` started.
bool MatchesRecord(const RenderInstruction& first, const RenderInstruction& next)
{
    if (next.nestedCanvas || next.material != first.material || next.clipping != first.clipping || next.texture != first.texture ||
        next.alphaTexture != first.alphaTexture)
        return false;
    // Both have the same clipping flag by now. Without clipping the stored rectangles have no
    // effect on the match, so leftover differences in them do not split a record.
    return !first.clipping || SameClipRect(first.clipRect, next.clipRect);
}

// All four comparisons must hold, so one component of the first vector below its partner is enough
// to keep the instruction.
bool RectangleIsEmpty(const CanvasOverlapVectors& v)
{
    return v.a.x >= v.b.x && v.a.y >= v.b.y && v.a.z >= v.b.z && v.a.w >= v.b.w;
}

// A flat rectangle the grid can place: finite and covering a bounded number of cells.
bool FitsDepthGrid(const RenderInstruction& instruction)
{
    const float minX = instruction.overlap.a.x, minY = instruction.overlap.a.y;
    const float maxX = instruction.overlap.b.x, maxY = instruction.overlap.b.y;
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY))
        return false;
    // Counted in doubles because the cell count of a huge rectangle need not fit an integer. This
    // test has to come before ComputeInstructionDepth, which converts the same bounds to int32 and
    // visits every covered cell.
    const double columns = std::ceil(maxX / DepthGrid::kCellSize) - std::floor(minX / DepthGrid::kCellSize);
    const double rows = std::ceil(maxY / DepthGrid::kCellSize) - std::floor(minY / DepthGrid::kCellSize);
    return std::max(columns, 0.0) * std::max(rows, 0.0) <= double(DepthGrid::kMaxCellsPerInstruction);
}

// Gives back the references BuildRenderInstruction took. A nested canvas is valid but has no mesh,
// hence the second test.
void ReleaseInstructions(RenderInstruction* instructions, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (instructions[i].valid && instructions[i].meshData != nullptr)
            instructions[i].meshData->Release();
    }
}

// Gives back the references AppendDrawItem took. The list ends up empty, so a second call would
// find nothing to release.
void ReleaseItems(std::vector<CanvasDrawItem>& items)
{
    for (CanvasDrawItem& item : items)
    {
        if (item.valid && item.meshData != nullptr)
            item.meshData->Release();
    }
    items.clear();
}

// Byte colours are scaled to 0..1, so 255 reads as 1. Float colours copy only the components the
// channel has; the rest stay 1, so a three-component colour is opaque.
ColorRGBAf ReadColor(const ChannelInfo& channel, const uint8_t* data)
{
    if (channel.format == kChannelFormatColor)
        return ColorRGBAf(data[0] / 255.0f, data[1] / 255.0f, data[2] / 255.0f, data[3] / 255.0f);
    float values[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::memcpy(values, data, sizeof(float) * std::min<size_t>(channel.dimension, 4));
    return ColorRGBAf(values[0], values[1], values[2], values[3]);
}

// One float channel of a mesh from a first vertex on; a missing or non-float channel reads zeros.
struct ChannelReader
{
    const uint8_t* pointer = nullptr;
    uint32_t stride = 0;
    uint32_t dimension = 0;

    // The iterator already starts at the first vertex, so Read takes vertex numbers relative to
    // the submesh. On an unusable channel the pointer stays null, which Valid reports; callers
    // test it before calling Read.
    static ChannelReader Float(const VertexData& vertices, int channel, uint32_t firstVertex)
    {
        ChannelReader reader;
        const ChannelInfo& info = vertices.GetChannel(channel);
        if (!info.IsValid() || info.format != kChannelFormatFloat)
            return reader;
        const StrideIterator at = vertices.MakeStrideIterator(channel, firstVertex);
        reader.pointer = at.pointer;
        reader.stride = at.stride;
        reader.dimension = info.dimension;
        return reader;
    }
    bool Valid() const { return pointer != nullptr; }
    // Vertex v's first Count components, missing ones 0.
    template<uint32_t Count>
    void Read(uint32_t v, float* out) const
    {
        const uint8_t* source = pointer + size_t(v) * stride;
        // The common case copies all components at once. memcpy is used rather than a float
        // pointer, so the source needs no particular alignment.
        if (dimension >= Count)
        {
            std::memcpy(out, source, sizeof(float) * Count);
            return;
        }
        for (uint32_t c = 0; c < Count; ++c)
        {
            out[c] = 0.0f;
            if (c < dimension)
                std::memcpy(&out[c], source + c * sizeof(float), sizeof(float));
        }
    }
};

// The affine part of the matrix: the entries' matrices are made by 3 x 4 products.
Vector3f TransformPoint(const Matrix4x4f& m, const float* p)
{
    return Vector3f(m.Get(0, 0) * p[0] + m.Get(0, 1) * p[1] + m.Get(0, 2) * p[2] + m.Get(0, 3),
                    m.Get(1, 0) * p[0] + m.Get(1, 1) * p[1] + m.Get(1, 2) * p[2] + m.Get(1, 3),
                    m.Get(2, 0) * p[0] + m.Get(2, 1) * p[1] + m.Get(2, 2) * p[2] + m.Get(2, 3));
}

// Leaves out the translation column: normals and tangents turn and scale with the matrix but do
// not move.
Vector3f TransformDirection(const Matrix4x4f& m, const float* d)
{
    return Vector3f(m.Get(0, 0) * d[0] + m.Get(0, 1) * d[1] + m.Get(0, 2) * d[2], m.Get(1, 0) * d[0] + m.Get(1, 1) * d[1] + m.Get(1, 2) * d[2],
                    m.Get(2, 0) * d[0] + m.Get(2, 1) * d[1] + m.Get(2, 2) * d[2]);
}

uint8_t ToByte(float value) { return ColorChannelToByte(value); }
} // namespace

// ---------------------------------------------------------------------------------------------
// Instructions.

bool BuildRenderInstruction(const CanvasRenderEntry& entry, int submesh, RenderInstruction& out)
{
    // The slot may still hold an instruction that was rejected, since the caller reuses it, so
    // every field starts again from its default.
    out = RenderInstruction();
    if (submesh < entry.submeshCount)
    {
        out.material = entry.materials[submesh];
        out.submesh = entry.submeshes[submesh];
    }
    out.texture = static_cast<uint32_t>(entry.texture);
    out.meshData = entry.meshData;
    out.alphaTexture = entry.alphaTexture;
    out.matrix = entry.matrix;
    out.overlap = entry.overlap;
    out.rootBounds = entry.rootBounds;
    out.color = entry.color;
    out.groupAlpha = entry.groupAlpha;
    out.clipping = entry.clipping;
    out.clipRect = entry.clipRect;
    out.nestedCanvas = entry.nestedCanvas;
    out.flat = entry.flat;
    out.cull = entry.cull;
    // Provisional: CombineRenderInstructionsJob replaces it with the position in the packed array,
    // which the depth pass relies on.
    out.index = entry.entryIndex;
    if (out.nestedCanvas)
    {
        // A nested canvas draws nothing itself here but must keep its place in the order, so it is
        // valid whatever its bounds, alpha or material, and it holds no mesh reference.
        out.meshData = nullptr;
        out.valid = true;
        return true;
    }
    // Everything that cannot show up is dropped here, before it can take a depth and push others
    // deeper: empty bounds, no geometry, culled, zero alpha, or a material that no longer
    // resolves.
    out.valid = !RectangleIsEmpty(out.overlap) && out.meshData != nullptr && out.submesh.vertexCount != 0 &&
                out.submesh.indexCount != 0 && !out.cull && out.groupAlpha > 0.0f && out.color.a > 0.0f &&
                ResolveInstanceIDToObject(out.material) != nullptr;
    // Only a valid instruction holds a reference. A rejected one is overwritten without a release,
    // so taking a reference earlier would leak it.
    if (out.valid)
        out.meshData->Retain();
    return out.valid;
}

// ---------------------------------------------------------------------------------------------
// Depths.

bool CanBatchTogether(const RenderInstruction& p, const RenderInstruction& q)
{
    if (&p == &q)
        return true;
    // Only the second instruction is tested for being flat and not nested. In the depth pass the
    // first comes out of the grid, where only flat, non-nested instructions are placed.
    if (!q.flat || q.nestedCanvas)
        return false;
    if (p.material != q.material || p.clipping != q.clipping || p.texture != q.texture || p.alphaTexture != q.alphaTexture)
        return false;
    return !p.clipping || SameClipRect(p.clipRect, q.clipRect);
}

void DepthGrid::Reset(int32_t baseDepth)
{
    // Depths inside the grid restart at 0 and the base is added only to the returned value, so
    // records kept in cells are relative to the current base. The cells must be cleared whenever
    // the base changes.
    m_Cells.clear();
    m_BaseDepth = baseDepth;
}

namespace
{
// Whether every rectangle overlapping `inner` overlaps `outer` (the overlap test compares only the
// placed rectangle's first vector), compared as the overlap test compares.
bool Encloses(const CanvasOverlapVectors& outer, const CanvasOverlapVectors& inner)
{
    return outer.a.x <= inner.a.x && outer.a.y <= inner.a.y && outer.a.z <= inner.a.z && outer.a.w <= inner.a.w;
}
} // namespace

int32_t DepthGrid::ComputeCellDepth(Covered& covered, const RenderInstruction& instruction, const RenderInstruction* instructions)
{
    // Deepest level first, each in the order placed: the first overlap is the deepest rectangle
    // overlapped, and the first placed among those as deep.
    const Cell& cell = *covered.cell;
    // What the search finds is kept in the covered entry, so Record can unlink from that spot
    // without searching again. Minus one means nothing in the cell overlaps.
    covered.found = -1;
    for (size_t level = cell.levels.size(); level-- > 0;)
    {
        // The lists are singly linked, so the walk carries the predecessor along for a later
        // unlink; minus one stands for the head of the level.
        int32_t previous = -1;
        for (int32_t i = cell.levels[level].first; i >= 0; previous = i, i = cell.placed[size_t(i)].next)
        {
            const Placed& placed = cell.placed[size_t(i)];
            ++m_RectangleTests;
            if (!placed.rectangle.OverlappedBy(instruction.overlap))
                continue;
            covered.level = static_cast<int32_t>(level);
            covered.previous = previous;
            covered.found = i;
            const CanvasSortRecord& record = placed.record;
            // Sharing a batch lets the rectangle stay at the same depth, otherwise it goes one
            // above. Over a rectangle at depth 3 the result is 3 or 4. Lower levels need no look,
            // as one at depth 2 could ask for 3 at most.
            return CanBatchTogether(instructions[record.instruction], instruction) ? record.depth : record.depth + 1;
        }
    }
    return 0;
}

void DepthGrid::Record(const Covered& covered, const CanvasOverlapVectors& rectangle, const CanvasSortRecord& record)
{
    Cell& cell = *covered.cell;
    // Prunes the cell before adding, to keep later searches short without changing their answers.
    // Rectangles ahead of the one found were tested and do not overlap the new one, so they cannot
    // lie within it and are left alone.
    if (covered.found >= 0)
    {
        // Within the one found, as deep and placed before it, the new rectangle is never the one found.
        const Placed& found = cell.placed[size_t(covered.found)];
        if (found.record.depth == record.depth && Encloses(found.rectangle, rectangle))
            return;
        // From the one found on, in look-up order, the rectangles within the new one and less deep
        // are never found again: each is left out once, and the walk stops at the first kept.
        int32_t level = covered.level;
        int32_t previous = covered.previous;
        int32_t i = covered.found;
        while (level >= 0)
        {
            Level& current = cell.levels[size_t(level)];
            for (; i >= 0; i = cell.placed[size_t(i)].next)
            {
                ++m_RectangleTests;
                const Placed& placed = cell.placed[size_t(i)];
                // Equal depth also ends the walk: a rectangle placed earlier at the same depth is
                // still found before the new one and so still decides the result.
                if (placed.record.depth >= record.depth || !Encloses(rectangle, placed.rectangle))
                    break;
                // Unlinking changes only the links. The element stays in the placed array, so the
                // indices held by other links remain right and its own next link can still be
                // followed by the loop.
                if (previous < 0)
                    current.first = placed.next;
                else
                    cell.placed[size_t(previous)].next = placed.next;
                // The tail has to follow, because the next rectangle of this depth is appended
                // behind it. When the whole level is emptied both ends become -1.
                if (current.last == i)
                    current.last = previous;
            }
            if (i >= 0)
                break;
            // The level was walked to its end, so the search order continues at the head of the
            // next shallower one, where there is no predecessor.
            --level;
            previous = -1;
            if (level >= 0)
                i = cell.levels[size_t(level)].first;
        }
        // Only levels from the one where the walk stopped up to the one it began in can have been
        // emptied. They must go, since appending to a level indexes its last element, which would
        // be -1. The clamp covers a walk that ran past level 0.
        const auto emptied = cell.levels.begin() + std::max(level, 0);
        const auto end = cell.levels.begin() + covered.level + 1;
        cell.levels.erase(std::remove_if(emptied, end, [](const Level& l) { return l.first < 0; }), end);
    }
    const int32_t index = static_cast<int32_t>(cell.placed.size());
    cell.placed.push_back({rectangle, record, -1});
    // Mostly at the deepest level or above it; below it only beside the deeper ones it misses.
    auto level = cell.levels.end();
    // Levels stay in strictly ascending depth with one level per depth. Gaps are normal, because
    // the depth is the maximum over all covered cells: with levels 0 and 2 present, depth 1 gets a
    // new level between them.
    if (!cell.levels.empty() && cell.levels.back().depth == record.depth)
        level = cell.levels.end() - 1;
    else if (!cell.levels.empty() && cell.levels.back().depth > record.depth)
        level = std::lower_bound(cell.levels.begin(), cell.levels.end(), record.depth,
                                 [](const Level& l, int32_t depth) { return l.depth < depth; });
    if (level != cell.levels.end() && level->depth == record.depth)
    {
        // Appending at the tail keeps the order of placement within a depth, which decides which
        // rectangle a search meets first.
        cell.placed[size_t(level->last)].next = index;
        level->last = index;
    }
    else
        cell.levels.insert(level, Level{record.depth, index, index});
}

int32_t DepthGrid::ComputeInstructionDepth(const RenderInstruction& instruction, const RenderInstruction* instructions)
{
    // The end cell is exclusive. A rectangle reaching from 0 to exactly two cell sizes covers
    // cells 0 and 1 and leaves cell 2 alone.
    const int32_t firstX = static_cast<int32_t>(std::floor(instruction.overlap.a.x / kCellSize));
    const int32_t endX = static_cast<int32_t>(std::ceil(instruction.overlap.b.x / kCellSize));
    const int32_t firstY = static_cast<int32_t>(std::floor(instruction.overlap.a.y / kCellSize));
    const int32_t endY = static_cast<int32_t>(std::ceil(instruction.overlap.b.y / kCellSize));
    m_Covered.clear();
    // Cells are created on first touch. The pointers are gathered while further cells are being
    // inserted, so the container must keep its elements in place as it grows.
    for (int32_t x = firstX; x < endX; ++x)
        for (int32_t y = firstY; y < endY; ++y)
            m_Covered.push_back({&m_Cells[{x, y}], -1, -1, -1});
    int32_t depth = 0;
    // Depth first, recording second: the final depth is the maximum over all covered cells, and
    // every cell must store that value. If two cells answer 1 and 4, both record 4.
    for (Covered& covered : m_Covered)
        depth = std::max(depth, ComputeCellDepth(covered, instruction, instructions));
    const CanvasSortRecord record{instruction.index, depth, instruction.material, instruction.texture};
    for (const Covered& covered : m_Covered)
        Record(covered, instruction.overlap, record);
    return m_BaseDepth + depth;
}

// Fills one record per instruction and orders them so that equal materials and textures at a depth
// become neighbours. Each instruction's index must equal its position in the array, as the grid
// uses it to look up instructions placed earlier.
void AssignDepthsAndSort(const RenderInstruction* instructions, int count, std::vector<CanvasSortRecord>& records)
{
    records.clear();
    records.reserve(size_t(count));
    DepthGrid grid;
    grid.Reset(0);
    int32_t highest = 0;
    bool inRun = false;
    for (int i = 0; i < count; ++i)
    {
        const RenderInstruction& instruction = instructions[i];
        // Rectangles the grid cannot place (unbounded or NaN) keep their hierarchy order instead.
        const bool placedByGrid = instruction.flat && !instruction.nestedCanvas && FitsDepthGrid(instruction);
        if (placedByGrid)
        {
            // The first grid rectangle after a run starts a fresh grid above everything so far, so
            // it cannot sink below the run. If the highest depth is 1 after a nested canvas, the
            // next flat rectangle gets 2.
            if (inRun)
            {
                grid.Reset(highest + 1);
                inRun = false;
            }
            const int32_t depth = grid.ComputeInstructionDepth(instruction, instructions);
            highest = std::max(highest, depth);
            records.push_back({instruction.index, depth, instruction.material, instruction.texture});
        }
        else
        {
            // Each instruction outside the grid takes a depth of its own, which nothing placed
            // before it or after it shares. After flat ones at depths 0 and 1, two in a row get 2
            // and 3.
            inRun = true;
            ++highest;
            records.push_back({instruction.index, highest, instruction.material, instruction.texture});
        }
    }
    // Depth comes first because it carries the overlap order. Material and texture then group what
    // can merge, and the instruction number makes the order total, so equal input sorts the same
    // way each time and keeps hierarchy order within a group.
    std::sort(records.begin(), records.end(), [](const CanvasSortRecord& a, const CanvasSortRecord& b) {
        if (a.depth != b.depth)
            return a.depth < b.depth;
        if (a.material != b.material)
            return a.material < b.material;
        if (a.texture != b.texture)
            return a.texture < b.texture;
        return a.instruction < b.instruction;
    });
}

// ---------------------------------------------------------------------------------------------
// Batches.

namespace
{
// Runs through the whole canvas rather than one batch: all batches share one vertex and one index
// buffer, so each record's offsets are the totals reached before it.
struct BatchAccumulator
{
    int32_t vertexTotal = 0;
    int32_t indexTotal = 0;
    MinMaxAABB bounds;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

void ExtendBounds(MinMaxAABB& bounds, const MinMaxAABB& other)
{
    bounds.m_Min = Vector3f(std::min(bounds.m_Min.x, other.m_Min.x), std::min(bounds.m_Min.y, other.m_Min.y),
                            std::min(bounds.m_Min.z, other.m_Min.z));
    bounds.m_Max = Vector3f(std::max(bounds.m_Max.x, other.m_Max.x), std::max(bounds.m_Max.y, other.m_Max.y),
                            std::max(bounds.m_Max.z, other.m_Max.z));
}

void AppendDrawItem(const RenderInstruction& instruction, int32_t baseVertex, BatchAccumulator& accumulator,
                    std::vector<CanvasDrawItem>& items)
{
    CanvasDrawItem item;
    item.meshData = instruction.meshData;
    // The item takes its own reference, because the instructions release theirs as soon as the
    // batches are built, while the geometry job still reads the mesh.
    if (item.meshData != nullptr)
        item.meshData->Retain();
    item.firstVertex = static_cast<int32_t>(instruction.submesh.firstVertex);
    item.vertexCount = static_cast<int32_t>(instruction.submesh.vertexCount);
    item.firstIndexByte = static_cast<int32_t>(instruction.submesh.firstByte);
    item.indexCount = static_cast<int32_t>(instruction.submesh.indexCount);
    item.matrix = instruction.matrix;
    item.color[0] = accumulator.color[0] * instruction.color.r;
    item.color[1] = accumulator.color[1] * instruction.color.g;
    item.color[2] = accumulator.color[2] * instruction.color.b;
    // Canvas, renderer and group alpha multiply into one factor: a canvas byte of 128 (about
    // 0.502) with a renderer alpha of 0.5 and a group alpha of 1 gives about 0.251.
    item.color[3] = accumulator.color[3] * instruction.color.a * instruction.groupAlpha;
    item.baseVertex = baseVertex;
    item.valid = true;
    accumulator.vertexTotal += item.vertexCount;
    accumulator.indexTotal += item.indexCount;
    items.push_back(item);
}

int BuildDrawRecord(CanvasBatchData& data, const RenderInstruction* instructions, int first, int count, BatchAccumulator& accumulator,
                    std::vector<CanvasDrawItem>& items)
{
    // Records and their property blocks outlast a build and are reused from the front. New ones
    // are made only when this build needs more than the list already holds.
    if (size_t(data.drawRecordsInUse) == data.drawRecords.size())
    {
        CanvasDrawRecord record;
        record.properties = new CanvasDrawProperties();
        data.drawRecords.push_back(record);
    }
    CanvasDrawRecord& record = data.drawRecords[size_t(data.drawRecordsInUse++)];
    const RenderInstruction& head = instructions[first];
    const CanvasPropertyNames& names = PropertyNames();
    ShaderPropertyBlock& block = record.properties->block;
    // All four properties are written each time, even those that look idle, because a reused block
    // still carries the values of an earlier build.
    block.SetTexture(names.mainTex, 2, head.texture);
    const float sampleAdd[4] = {head.alphaTexture ? 1.0f : 0.0f, head.alphaTexture ? 1.0f : 0.0f, head.alphaTexture ? 1.0f : 0.0f, 0.0f};
    block.SetVector(names.textureSampleAdd, sampleAdd);
    block.SetFloat(names.useClipRect, head.clipping ? 1.0f : 0.0f);
    // Passed as two corners rather than a size: x 10, y 20, width 100, height 50 becomes (10, 20,
    // 110, 70).
    const float clip[4] = {head.clipRect.x, head.clipRect.y, head.clipRect.x + head.clipRect.width, head.clipRect.y + head.clipRect.height};
    block.SetVector(names.clipRect, clip);

    DrawBuffersRange& range = record.range;
    range = DrawBuffersRange();
    range.topology = 0;
    // A byte offset, two bytes to an index, whereas the base vertex is a vertex number. The index
    // count further down divides by two again for that reason.
    range.firstIndex = accumulator.indexTotal * 2;
    range.baseVertex = accumulator.vertexTotal;
    range.firstVertex = 0;
    int next = first;
    while (next < count)
    {
        const RenderInstruction& instruction = instructions[next];
        // The first instruction joins without a test, so each call consumes at least one and the
        // callers' loops always advance.
        if (next != first && !MatchesRecord(head, instruction))
            break;
        const int32_t inRecord = accumulator.vertexTotal - range.baseVertex;
        // With 40000 vertices in the record, a submesh of 30000 would make 70000 and is left to a
        // new record, whose base vertex is then 40000.
        if (next != first && inRecord + static_cast<int32_t>(instruction.submesh.vertexCount) > kMaxRecordVertices)
            break;
        AppendDrawItem(instruction, range.baseVertex, accumulator, items);
        ExtendBounds(accumulator.bounds, instruction.rootBounds);
        ++next;
    }
    range.vertexCount = accumulator.vertexTotal - range.baseVertex;
    range.indexCount = accumulator.indexTotal - range.firstIndex / 2;
    return next;
}

int BuildBatch(CanvasBatchData& data, const RenderInstruction* instructions, int first, int count, BatchAccumulator& accumulator,
               std::vector<CanvasDrawItem>& items)
{
    const RenderInstruction& head = instructions[first];
    if (head.nestedCanvas)
    {
        // A nested canvas becomes a batch of its own without draw records, splitting the batches
        // around it. The default item keeps the list at one item per instruction; neither totals
        // nor bounds change.
        data.batches.push_back(CanvasBatch{1, 0, 0, 0});
        items.push_back(CanvasDrawItem());
        return first + 1;
    }
    CanvasBatch batch{0, head.material, data.drawRecordsInUse, 0};
    int next = first;
    // A batch is a run of one material, and its records differ in texture, clipping or size.
    // Material 5 with texture 1, material 5 with texture 2, then material 7 gives two batches, the
    // first with two records.
    while (next < count && (next == first || (!instructions[next].nestedCanvas && instructions[next].material == head.material)))
    {
        next = BuildDrawRecord(data, instructions, next, count, accumulator, items);
        ++batch.drawRecordCount;
    }
    data.batches.push_back(batch);
    return next;
}
} // namespace

void BuildCanvasBatches(CanvasBatchData& data, const RenderInstruction* instructions, int count, ColorRGBA32 canvasColor,
                        std::vector<CanvasDrawItem>& items)
{
    // Starts at zero for each build, since every build writes its geometry from the front of the
    // buffers.
    BatchAccumulator accumulator;
    accumulator.color[0] = canvasColor.r / 255.0f;
    accumulator.color[1] = canvasColor.g / 255.0f;
    accumulator.color[2] = canvasColor.b / 255.0f;
    accumulator.color[3] = canvasColor.a / 255.0f;
    items.reserve(size_t(count));
    for (int next = 0; next < count;)
        next = BuildBatch(data, instructions, next, count, accumulator, items);
    data.bounds = accumulator.bounds;
}

// ---------------------------------------------------------------------------------------------
// Geometry.

void WriteCanvasGeometry(const CanvasDrawItem* items, int count, bool linearColorSpace, UIVertex* vertices, uint32_t vertexCapacity,
                         uint16_t* indices, uint32_t indexCapacity)
{
    // Write positions in the shared buffers, advanced by each item written. Items must therefore
    // come in the order BuildCanvasBatches listed them, which is the order the records' offsets
    // were computed in.
    uint32_t vertex = 0, index = 0;
    for (int i = 0; i < count; ++i)
    {
        const CanvasDrawItem& item = items[i];
        if (!item.valid || item.meshData == nullptr)
            continue;
        const SharedMeshData& mesh = *item.meshData;
        const VertexData& data = mesh.m_VertexData;
        const uint32_t available = data.GetVertexCount();
        const uint32_t vertexCount = static_cast<uint32_t>(item.vertexCount);
        const uint32_t indexCount = static_cast<uint32_t>(item.indexCount);
        // Geometry that does not match what the sync saw (or the buffers) is skipped, not read past.
        if (uint64_t(item.firstVertex) + vertexCount > available || vertex + vertexCount > vertexCapacity ||
            uint64_t(item.firstIndexByte) / 2 + indexCount > mesh.GetIndexCount() || index + indexCount > indexCapacity)
            continue;
        // The normal matrix: the upper 3 x 3 divided by the length of its first column.
        // A local copy: the vertex stores below could otherwise alias the item's floats.
        const Matrix4x4f m = item.matrix;
        const float columnLength = Magnitude(Vector3f(m.Get(0, 0), m.Get(1, 0), m.Get(2, 0)));
        // With a uniform scale of 2 the first column has length 2 and the factor is 0.5, so unit
        // normals stay unit length. A column of nearly no length uses 1, which avoids dividing by
        // zero.
        const float normalScale = columnLength > 1e-6f ? 1.0f / columnLength : 1.0f;
        const ChannelReader positions = ChannelReader::Float(data, kShaderChannelVertex, uint32_t(item.firstVertex));
        const ChannelReader normals = ChannelReader::Float(data, kShaderChannelNormal, uint32_t(item.firstVertex));
        const ChannelReader uv0 = ChannelReader::Float(data, kShaderChannelTexCoord0, uint32_t(item.firstVertex));
        const ChannelReader uv1 = ChannelReader::Float(data, kShaderChannelTexCoord1, uint32_t(item.firstVertex));
        const ChannelReader tangents = ChannelReader::Float(data, kShaderChannelTangent, uint32_t(item.firstVertex));
        const ChannelInfo& colorChannel = data.GetChannel(kShaderChannelColor);
        const StrideIterator colors = data.MakeStrideIterator(kShaderChannelColor, uint32_t(item.firstVertex));
        const bool hasColor = colorChannel.IsValid() && colors.pointer != nullptr;
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            // Filled in a local and copied out whole, so mapped memory is written but not read
            // back. Channels the mesh lacks keep the defaults of the vertex type.
            UIVertex out;
            float p[3] = {0.0f, 0.0f, 0.0f};
            if (positions.Valid())
                positions.Read<3>(v, p);
            out.position = TransformPoint(m, p);
            if (normals.Valid())
            {
                float n[3];
                normals.Read<3>(v, n);
                out.normal = TransformDirection(m, n) * normalScale;
            }
            ColorRGBAf color(1.0f, 1.0f, 1.0f, 1.0f);
            if (hasColor)
                color = ReadColor(colorChannel, colors.pointer + v * colors.stride);
            // Only the mesh's red, green and blue are converted, and before the item colour is
            // multiplied in; alpha is not gamma encoded. Converting after the product would give a
            // different colour.
            if (linearColorSpace)
            {
                color.r = GammaToLinearComponent(color.r);
                color.g = GammaToLinearComponent(color.g);
                color.b = GammaToLinearComponent(color.b);
            }
            out.color = ColorRGBA32(ToByte(color.r * item.color[0]), ToByte(color.g * item.color[1]), ToByte(color.b * item.color[2]),
                                    ToByte(color.a * item.color[3]));
            // Writes two floats from the address of x, so y must directly follow it in the vertex
            // layout.
            if (uv0.Valid())
                uv0.Read<2>(v, &out.uv0.x);
            if (uv1.Valid())
                uv1.Read<2>(v, &out.uv1.x);
            if (tangents.Valid())
            {
                float t[4];
                tangents.Read<4>(v, t);
                const Vector3f turned = TransformDirection(m, t) * normalScale;
                out.tangent[0] = turned.x;
                out.tangent[1] = turned.y;
                out.tangent[2] = turned.z;
                // The fourth component carries the side the bitangent lies on, not a direction, so
                // it is copied without the matrix.
                out.tangent[3] = t[3];
            }
            std::memcpy(&vertices[vertex + v], &out, sizeof(UIVertex));
        }
        const uint16_t* source = mesh.GetIndices() + item.firstIndexByte / 2;
        // Source indices count from the mesh's first vertex, while the draw adds the record's base
        // vertex. With first vertex 8, write position 104 and base 100 the shift is -4: source
        // index 10 becomes 6, which lands on vertex 106, the submesh's third. Signed, as it is
        // often negative.
        const int32_t shift = static_cast<int32_t>(vertex) - item.baseVertex - item.firstVertex;
        for (uint32_t k = 0; k < indexCount; ++k)
            indices[index + k] = static_cast<uint16_t>(int32_t(source[k]) + shift);
        vertex += vertexCount;
        index += indexCount;
    }
}

// ---------------------------------------------------------------------------------------------
// The job chain.

namespace
{
// A slice of the entries for one worker. The valid count is the slice's only result besides its
// instructions and is read when the blocks are packed.
struct InstructionBlock
{
    int firstEntry = 0;
    int entryCount = 0;
    int validCount = 0;
};

// Everything one build's jobs share; the last job of the chain frees it.
struct CanvasBuildJob
{
    // The batch data and the entries are borrowed, not copied: both have to stay put and unchanged
    // by others until the jobs that use them are done.
    CanvasBatchData* data = nullptr;
    const CanvasRenderEntry* entries = nullptr;
    int entryCount = 0;
    ColorRGBA32 canvasColor;
    std::vector<RenderInstruction> instructions;
    int instructionCount = 0;
    InstructionBlock blocks[kMaxBlocks];
    int blockCount = 0;
    std::vector<CanvasDrawItem> items;
    bool linearColorSpace = false;
    // Decides who frees the build: the geometry job when true, else the batch job. It must be set
    // before anything is scheduled.
    bool hasGeometryJob = false;
    // What the device maps for the geometry job, with the way back to the build.
    struct Output : GeometryJobOutput
    {
        CanvasBuildJob* owner = nullptr;
    } output;
};

void BuildRenderInstructionsJob(void* userData, unsigned blockIndex)
{
    CanvasBuildJob& job = *static_cast<CanvasBuildJob*>(userData);
    InstructionBlock& block = job.blocks[blockIndex];
    // Each block writes to its own region, sized for the most submeshes its entries can have, so
    // the workers share no element and need no lock. An entry with more submeshes than that
    // maximum would run out of its region.
    RenderInstruction* region = job.instructions.data() + size_t(block.firstEntry) * kMaxCanvasSubmeshes;
    int written = 0;
    for (int e = block.firstEntry; e < block.firstEntry + block.entryCount; ++e)
    {
        const CanvasRenderEntry& entry = job.entries[e];
        // A nested canvas may have no submesh yet needs its instruction, so every entry is tried
        // at least once.
        const int submeshes = std::max(entry.submeshCount, 1);
        for (int k = 0; k < submeshes; ++k)
        {
            // An instruction that is not valid is overwritten by the next one.
            if (BuildRenderInstruction(entry, k, region[written]))
                ++written;
        }
    }
    // The slot after the last valid instruction may hold a rejected one with a mesh pointer but no
    // reference, so it is reset.
    if (written < block.entryCount * kMaxCanvasSubmeshes)
        region[written] = RenderInstruction();
    block.validCount = written;
}

// Closes the gaps between the regions, so it may run only after every block is done. Blocks are
// taken in ascending order, which keeps the hierarchy order of the entries.
void CombineRenderInstructionsJob(void* userData)
{
    CanvasBuildJob& job = *static_cast<CanvasBuildJob*>(userData);
    int total = 0;
    for (int b = 0; b < job.blockCount; ++b)
    {
        const InstructionBlock& block = job.blocks[b];
        RenderInstruction* region = job.instructions.data() + size_t(block.firstEntry) * kMaxCanvasSubmeshes;
        // Source and target can overlap, hence memmove. References travel with the bytes and no
        // count changes. If block 0 kept 3 instructions, block 1's start at position 3. Old copies
        // beyond the total are not owners, so later steps stop at the instruction count.
        if (region != job.instructions.data() + total)
            std::memmove(static_cast<void*>(job.instructions.data() + total), region, sizeof(RenderInstruction) * size_t(block.validCount));
        total += block.validCount;
    }
    // From here on the index is the position in this array, as AssignDepthsAndSort and the
    // reordering after it require.
    for (int i = 0; i < total; ++i)
        job.instructions[size_t(i)].index = i;
    job.instructionCount = total;
}

void SortRenderInstructionsJob(void* userData)
{
    CanvasBuildJob& job = *static_cast<CanvasBuildJob*>(userData);
    std::vector<CanvasSortRecord> records;
    AssignDepthsAndSort(job.instructions.data(), job.instructionCount, records);
    std::vector<RenderInstruction> sorted;
    // Copies just the packed instructions in draw order. The copies take over the mesh references
    // and the old array is dropped without releasing them, so each reference is still given back
    // once.
    sorted.reserve(records.size());
    for (const CanvasSortRecord& record : records)
        sorted.push_back(job.instructions[size_t(record.instruction)]);
    job.instructions.swap(sorted);
}

void BuildCanvasBatchesJob(void* userData)
{
    CanvasBuildJob& job = *static_cast<CanvasBuildJob*>(userData);
    BuildCanvasBatches(*job.data, job.instructions.data(), job.instructionCount, job.canvasColor, job.items);
    // Must follow the batch build: by now each draw item has its own reference, so the meshes
    // survive this release.
    ReleaseInstructions(job.instructions.data(), job.instructionCount);
    job.instructions.clear();
    job.instructions.shrink_to_fit();
    // Without a geometry job nothing will read the items, so the chain ends here and the build is
    // freed.
    if (!job.hasGeometryJob)
    {
        ReleaseItems(job.items);
        delete &job;
    }
}

void CanvasGeometryJob(void* outputData)
{
    auto* output = static_cast<CanvasBuildJob::Output*>(static_cast<GeometryJobOutput*>(outputData));
    // The output is the build's own member; the batch job it depends on has finished.
    CanvasBuildJob& job = *output->owner;
    // Null memory skips the writing only; the items' references and the build are given up either
    // way. The sizes are divided into vertex and index counts, which WriteCanvasGeometry uses as
    // its limits.
    if (output->vertices != nullptr && output->indices != nullptr)
        WriteCanvasGeometry(job.items.data(), static_cast<int>(job.items.size()), job.linearColorSpace, static_cast<UIVertex*>(output->vertices),
                            output->vertexSizeOrCount / sizeof(UIVertex), output->indices, output->indexSizeOrCount / 2);
    ReleaseItems(job.items);
    delete &job;
}

// Runs before any job starts, on the scheduling thread. Buffers only grow: one of 4000 bytes is
// kept when 3000 are needed and resized when 5000 are. Without a device nothing is made, and the
// build then has no geometry job.
void EnsureCanvasGeometryBuffers(CanvasBatchData& data, int vertexTotal, int indexTotal)
{
    if (!IsGfxDeviceCreated())
        return;
    GfxDevice& device = GetGfxDevice();
    if (data.vertexDeclaration == nullptr)
    {
        static CachedVertexFormat s_Format(kCanvasVertexChannels);
        data.vertexDeclaration = s_Format.Get()->GetVertexDeclaration(kCanvasVertexChannels, nullptr);
        data.vertexStride = kCanvasVertexStride;
    }
    const size_t vertexBytes = size_t(vertexTotal) * kCanvasVertexStride;
    const size_t indexBytes = size_t(indexTotal) * 2;
    if (data.vertexBuffer == nullptr)
        data.vertexBuffer = device.CreateVertexBuffer();
    if (data.vertexBuffer != nullptr && data.vertexBufferSize < vertexBytes)
    {
        device.UpdateVertexBuffer(data.vertexBuffer, 1, 0, vertexBytes, nullptr, 0);
        data.vertexBufferSize = vertexBytes;
    }
    if (data.indexBuffer == nullptr)
        data.indexBuffer = device.CreateIndexBuffer();
    if (data.indexBuffer != nullptr && data.indexBufferSize < indexBytes)
    {
        device.UpdateIndexBuffer(data.indexBuffer, 1, 0, indexBytes, nullptr, 0);
        data.indexBufferSize = indexBytes;
    }
}
} // namespace

void ScheduleCanvasBatchBuild(CanvasBatchData& data, int entryCount, const CanvasRenderEntry* entries, int vertexTotal,
                              int indexTotal, float alpha)
{
    // Results of the last build are dropped at once, so its jobs must have finished before this
    // call. With no entries the canvas is left with no batches and no job is started.
    data.batches.clear();
    data.drawRecordsInUse = 0;
    data.bounds = MinMaxAABB();
    EnsureCanvasGeometryBuffers(data, vertexTotal, indexTotal);
    // Rounds to the nearest byte and holds the result to 0..255: an alpha of 0.5 gives 127.5 + 0.5
    // = 128, and 1.2 gives 255.
    const uint8_t alphaByte = static_cast<uint8_t>(std::clamp(std::floor(alpha * 255.0f + 0.5f), 0.0f, 255.0f));
    if (entryCount <= 0)
        return;

    auto* job = new CanvasBuildJob();
    job->data = &data;
    job->entries = entries;
    job->entryCount = entryCount;
    job->canvasColor = ColorRGBA32(255, 255, 255, alphaByte);
    // Room for the most submeshes every entry could have, allocated up front so the blocks can
    // write in parallel without the array moving.
    job->instructions.resize(size_t(entryCount) * kMaxCanvasSubmeshes);
    job->linearColorSpace = GetActiveColorSpace() == 1;
    BlockRange ranges[kMaxBlocks];
    const int blocks = SplitIntoBlockRanges(ranges, entryCount, std::clamp(GetJobBlockCount(entryCount, kMinimumEntriesPerBlock), 1, kMaxBlocks));
    job->blockCount = blocks;
    for (int b = 0; b < blocks; ++b)
        job->blocks[b] = InstructionBlock{ranges[b].startIndex, ranges[b].rangeSize, 0};
    const bool geometry = vertexTotal != 0 && indexTotal != 0 && IsGfxDeviceCreated() && data.vertexBuffer != nullptr &&
                          data.indexBuffer != nullptr;
    job->hasGeometryJob = geometry;

    JobGroupHandle instructions;
    // Each later stage depends on the one before: sorting needs the packed array, and batches need
    // the sorted one. The batch job's handle is stored in the canvas data, so waiting on it covers
    // the earlier stages too.
    ScheduleJobForEach(instructions, &BuildRenderInstructionsJob, job, blocks, &CombineRenderInstructionsJob);
    JobGroupHandle sort;
    ScheduleJobDepends(sort, &SortRenderInstructionsJob, job, instructions);
    ScheduleJobDepends(data.batchJob, &BuildCanvasBatchesJob, job, sort);
    // Without a geometry job the batch job frees the build and may already have done so, so the
    // build must not be touched past this return. With one, it lives until the geometry job runs,
    // which is scheduled last.
    if (!geometry)
        return;
    job->output.owner = job;
    GfxDevice& device = GetGfxDevice();
    GeometryJobInstruction instruction;
    instruction.fence = device.GetGeometryJobFences().Allocate();
    instruction.output = &job->output;
    // The geometry job reads the draw items the batch job fills, so it may not start before that
    // job is done.
    instruction.dependency = data.batchJob;
    instruction.vertexBuffer = data.vertexBuffer;
    // Exactly what this build needs, which can be less than the buffer's size, as buffers keep the
    // largest size asked of them.
    instruction.vertexSize = uint32_t(vertexTotal) * kCanvasVertexStride;
    instruction.indexBuffer = data.indexBuffer;
    instruction.indexSize = uint32_t(indexTotal) * 2;
    data.geometryJob = instruction.fence;
    device.ScheduleGeometryJobs(&CanvasGeometryJob, &instruction, 1, false);
}
} // namespace UI
