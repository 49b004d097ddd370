/*
 * Fills vertex and index memory through the job system and closes that memory once the jobs are
 * done. Jobs write either into mapped device buffers, recorded by fence, or into one
 * dynamic-buffer chunk shared by a whole call. Scheduling records the work in the table behind
 * m_GeometryJobs, at the index part of the fence; waiting finds the same entry, waits for its job
 * group and then ends the buffer writes or releases the chunk. That wait has to come before
 * anything is drawn from the memory.
 */
#include "Runtime/GfxDevice/Core/GeometryJobs.h"
#include <algorithm>
#include <numeric>
#include "Runtime/Core/Foundation/Jobs/JobBatch.h"
#include "Runtime/Core/Foundation/Jobs/VersionedIndexAllocator.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"

namespace
{
// Grows the table on demand, so the returned reference holds only until a later call enlarges the
// vector past its capacity.
GeometryJobEntry& GeometryEntryOfFence(GeometryJobTable& table, GeometryJobFence fence)
{
    const size_t index = fence & VersionedIndexAllocator::kIndexMask;
    if (table.entries.size() <= index)
        table.entries.resize(index + 1);
    return table.entries[index];
}
}

void GfxDevice::ScheduleGeometryJobs(GeometryJobFunction jobFunction, const GeometryJobInstruction* instructions, int count, bool)
{
    if (jobFunction == nullptr || instructions == nullptr || count <= 0)
        return;
    JobBatch batch(0, 64);
    // With room for 128 entries, growing to an index below 128 does not move the storage, so entry
    // references taken earlier in the loop stay valid.
    m_GeometryJobs->entries.reserve(128);
    for (int i = 0; i < count; ++i)
    {
        const GeometryJobInstruction& instruction = instructions[i];
        GeometryJobEntry& entry = GeometryEntryOfFence(*m_GeometryJobs, instruction.fence);
        GeometryJobOutput& output = *instruction.output;
        // Cleared first because an absent buffer or a failed write leaves the pointer null. The
        // job is scheduled all the same and still receives the size, so it has to test the pointer
        // before writing.
        output.vertices = nullptr;
        output.indices = nullptr;
        if (instruction.vertexBuffer != nullptr)
        {
            output.vertices = BeginVertexBufferWrite(instruction.vertexBuffer, instruction.vertexOffset, instruction.vertexSize);
            // Only a buffer whose write has begun is recorded, because a recorded buffer gets the
            // matching end call when the entry is finished.
            if (output.vertices != nullptr)
            {
                entry.vertexBuffer = instruction.vertexBuffer;
                entry.vertexBytes = instruction.vertexSize;
            }
        }
        output.vertexSizeOrCount = instruction.vertexSize;
        if (instruction.indexBuffer != nullptr)
        {
            output.indices = static_cast<uint16_t*>(BeginIndexBufferWrite(instruction.indexBuffer, instruction.indexOffset, instruction.indexSize));
            if (output.indices != nullptr)
            {
                entry.indexBuffer = instruction.indexBuffer;
                entry.indexBytes = instruction.indexSize;
            }
        }
        output.indexSizeOrCount = instruction.indexSize;
        batch.ScheduleJob(entry.group, jobFunction, &output, instruction.dependency);
    }
    batch.Kick();
}

void GfxDevice::ScheduleDynamicVBOGeometryJobs(GeometryJobFunction jobFunction, const GeometryJobInstruction* instructions, int count, int primitiveType,
                                               DynamicVBOChunkHandle* chunk)
{
    if (jobFunction == nullptr || instructions == nullptr || count <= 0 || chunk == nullptr)
        return;
    GeometryJobTable& table = *m_GeometryJobs;
    table.entries.reserve(128);
    DynamicVBO& dynamicVBO = GetDynamicVBO();
    if (chunk->state == nullptr)
        chunk->state = dynamicVBO.NewChunkState();

    // Each instruction's vertices start at the next multiple of its own stride.
    std::vector<uint32_t> vertexOffsets(static_cast<size_t>(count));
    std::vector<uint32_t> indexOffsets(static_cast<size_t>(count));
    uint32_t vertexEnd = 0;
    uint32_t indexTotal = 0;
    for (int i = 0; i < count; ++i)
    {
        const GeometryJobInstruction& instruction = instructions[i];
        // A stride of 0 becomes 1 here, which keeps the division below defined.
        const uint32_t stride = std::max(instruction.vertexStride, 1u);
        // Rounds up to this instruction's stride so that the start is a whole vertex number. After
        // 3 vertices of stride 32 the end is 96; with stride 20 the next start is (96 + 19) / 20 *
        // 20 = 100.
        vertexOffsets[size_t(i)] = (vertexEnd + stride - 1) / stride * stride;
        vertexEnd = vertexOffsets[size_t(i)] + instruction.vertexCount * instruction.vertexStride;
        indexOffsets[size_t(i)] = indexTotal;
        indexTotal += instruction.indexCount;
    }
    const uint32_t firstStride = std::max(instructions[0].vertexStride, 1u);
    // The chunk is sized in vertices of the first stride, rounded up: an end of 180 bytes at
    // stride 32 gives 5 and a remainder, so 6 vertices.
    const uint32_t vertexTotal = vertexEnd / firstStride + (vertexEnd % firstStride != 0 ? 1 : 0);

    // Sorting indices instead of the instructions keeps each offset computed above matched to its
    // instruction.
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // Larger jobs first, so that they start before the small ones.
    if (count <= 127)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return instructions[a].vertexCount > instructions[b].vertexCount; });

    bool hasChunk = false;
    if (vertexTotal != 0 || indexTotal != 0)
    {
        hasChunk = dynamicVBO.GetChunk(firstStride, vertexTotal, indexTotal, primitiveType, *chunk);
        // The table keeps its own copy of the handle, so the later release does not need the
        // caller's handle to exist still.
        table.chunk = *chunk;
        table.hasChunkState = chunk->state != nullptr;
    }
    // The first instruction's entry stands for the whole call: it holds the counts and the group
    // of all the jobs, so finishing it is what releases the chunk.
    GeometryJobEntry& first = GeometryEntryOfFence(table, instructions[0].fence);
    if (hasChunk)
    {
        first.dynamicVertexCount = vertexTotal;
        first.dynamicIndexCount = indexTotal;
        first.hasDynamicCounts = true;
    }
    std::vector<JobListEntry> jobs;
    jobs.reserve(size_t(count));
    for (int index : order)
    {
        const GeometryJobInstruction& instruction = instructions[index];
        GeometryJobOutput& output = *instruction.output;
        // Vertex offsets are in bytes and index offsets in 16-bit elements, hence the byte cast
        // for the vertices alone.
        output.vertices = hasChunk && instruction.vertexCount != 0 ? static_cast<uint8_t*>(chunk->vertices) + vertexOffsets[size_t(index)] : nullptr;
        output.indices = hasChunk && instruction.indexCount != 0 ? chunk->indices + indexOffsets[size_t(index)] : nullptr;
        output.vertexSizeOrCount = instruction.vertexCount;
        output.indexSizeOrCount = instruction.indexCount;
        jobs.push_back({jobFunction, &output});
    }
    ScheduleJobList(first.group, jobs.data(), static_cast<int>(jobs.size()));
}

// Waits first in each branch, since jobs may still be writing into the memory that is about to be
// closed.
void GfxDevice::FinishGeometryJobEntry(GeometryJobEntry& entry)
{
    if (entry.vertexBuffer != nullptr || entry.indexBuffer != nullptr)
    {
        WaitForJobGroup(entry.group);
        if (entry.vertexBuffer != nullptr)
            EndVertexBufferWrite(entry.vertexBuffer, entry.vertexBytes);
        if (entry.indexBuffer != nullptr)
            EndIndexBufferWrite(entry.indexBuffer, entry.indexBytes);
        // With the pointers cleared, finishing the entry again does not end the same write twice.
        entry.vertexBuffer = nullptr;
        entry.indexBuffer = nullptr;
    }
    else if (entry.hasDynamicCounts)
    {
        WaitForJobGroup(entry.group);
        if (m_GeometryJobs->hasChunkState)
        {
            // The flag dropped after this call limits a chunk to one release.
            GetDynamicVBO().ReleaseChunk(m_GeometryJobs->chunk, entry.dynamicVertexCount, entry.dynamicIndexCount);
            m_GeometryJobs->hasChunkState = false;
        }
    }
    else if (!entry.group.IsEmpty())
        WaitForJobGroup(entry.group);
    entry.dynamicVertexCount = entry.dynamicIndexCount = 0;
    entry.hasDynamicCounts = false;
}

// A fence the allocator does not accept is ignored, which leaves the entry at its index untouched.
void GfxDevice::WaitGeometryJob(GeometryJobFence fence)
{
    if (!m_GeometryJobFences->IsValid(fence))
        return;
    m_GeometryJobFences->Free(fence);
    const size_t index = fence & VersionedIndexAllocator::kIndexMask;
    if (index < m_GeometryJobs->entries.size())
        FinishGeometryJobEntry(m_GeometryJobs->entries[index]);
}

// Finishes an entry by its index alone; no fence is checked or freed here.
void GfxDevice::FinishGeometryJobAt(uint32_t index)
{
    if (m_GeometryJobs != nullptr && index < m_GeometryJobs->entries.size())
        FinishGeometryJobEntry(m_GeometryJobs->entries[index]);
}

// Entries are finished before the fences are freed, and they stay in the table for reuse.
void GfxDevice::WaitAllGeometryJobs()
{
    if (m_GeometryJobs == nullptr)
        return;
    for (GeometryJobEntry& entry : m_GeometryJobs->entries)
        FinishGeometryJobEntry(entry);
    m_GeometryJobFences->FreeAll();
}
