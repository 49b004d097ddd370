/*
 * Runs geometry jobs on real worker threads against a NullGfxDevice and checks the bytes they
 * leave behind. An instruction names a fence, an output block and the range to fill; scheduling
 * maps the memory, writes pointers and sizes into the output block and starts the job with it.
 * Waiting on the fence ends the mapping, so results are read after the wait. The first test uses
 * separate vertex and index buffers, the second a single dynamic chunk shared by the jobs.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Core/Foundation/Jobs/VersionedIndexAllocator.h"
#include "Runtime/GfxDevice/Core/GeometryJobs.h"
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"

namespace
{
// Fills its vertices with its vertex count and its indices with 7.
void FillGeometryJob(void* data)
{
    // On this path the output's sizes are in bytes, hence the halving for the 16-bit indices
    // below. A pointer is null when the instruction names no buffer of that kind, as with the
    // first instruction's indices.
    GeometryJobOutput& output = *static_cast<GeometryJobOutput*>(data);
    if (output.vertices != nullptr)
        std::memset(output.vertices, int(output.vertexSizeOrCount), output.vertexSizeOrCount);
    if (output.indices != nullptr)
        for (uint32_t i = 0; i < output.indexSizeOrCount / 2; ++i)
            output.indices[i] = 7;
}

// Counterpart for dynamic chunks, where the output holds counts instead of bytes. The factor 4
// must match the vertexStride the test puts in its instructions, or the job would write outside
// its share.
void FillDynamicGeometryJob(void* data)
{
    GeometryJobOutput& output = *static_cast<GeometryJobOutput*>(data);
    if (output.vertices != nullptr)
        std::memset(output.vertices, int(output.vertexSizeOrCount), output.vertexSizeOrCount * 4);
    if (output.indices != nullptr)
        for (uint32_t i = 0; i < output.indexSizeOrCount; ++i)
            output.indices[i] = uint16_t(i);
}

struct WorkerPoolForGeometryJobs
{
    WorkerPoolForGeometryJobs() { CreateWorkerPool(); }
    ~WorkerPoolForGeometryJobs() { DestroyWorkerPool(); }
};
}

TEST(GeometryJobs, JobsFillMappedBuffersThatTheWaitEnds)
{
    // Declared before the device, so it is destroyed after it and the workers outlive the device
    // that scheduled onto them.
    WorkerPoolForGeometryJobs pool;
    NullGfxDevice device;
    VertexBuffer* vertices = device.CreateVertexBuffer();
    IndexBuffer* indices = device.CreateIndexBuffer();
    device.UpdateVertexBuffer(vertices, 1, 0, 64, nullptr, 0);
    device.UpdateIndexBuffer(indices, 1, 0, 16, nullptr, 0);
    GeometryJobOutput outputs[2];
    GeometryJobInstruction instructions[2];
    for (int i = 0; i < 2; ++i)
    {
        instructions[i].fence = device.GetGeometryJobFences().Allocate();
        instructions[i].output = &outputs[i];
        instructions[i].vertexBuffer = vertices;
        // Job 0 fills bytes 0 to 15 and job 1 bytes 32 to 63. The gap from 16 to 31 shows whether
        // a job strays from its range.
        instructions[i].vertexOffset = uint32_t(32 * i);
        instructions[i].vertexSize = uint32_t(16 + 16 * i);
    }
    instructions[1].indexBuffer = indices;
    instructions[1].indexSize = 8;
    device.ScheduleGeometryJobs(&FillGeometryJob, instructions, 2, false);
    device.WaitGeometryJob(instructions[0].fence);
    device.WaitGeometryJob(instructions[0].fence); // waited already: nothing
    // The wait gives the fence back, so its index no longer validates; this is how the repeated
    // wait above knows there is nothing left to do.
    EXPECT_FALSE(device.GetGeometryJobFences().IsValid(instructions[0].fence));
    device.WaitAllGeometryJobs();
    const std::vector<uint8_t>& bytes = static_cast<NullVertexBuffer*>(vertices)->data;
    EXPECT_EQ(bytes[0], 16);
    EXPECT_EQ(bytes[16], 0);
    EXPECT_EQ(bytes[32], 32);
    EXPECT_EQ(bytes[63], 32);
    uint16_t index = 0;
    // Eight index bytes are four indices, and byte 6 is where the last one starts.
    std::memcpy(&index, static_cast<NullIndexBuffer*>(indices)->data.data() + 6, 2);
    EXPECT_EQ(index, 7);
    EXPECT_FALSE(device.GetGeometryJobFences().IsValid(instructions[1].fence));
}

TEST(GeometryJobs, DynamicBufferJobsShareOneChunkReleasedByTheWait)
{
    WorkerPoolForGeometryJobs pool;
    NullGfxDevice device;
    GeometryJobOutput outputs[3];
    GeometryJobInstruction instructions[3];
    // Unequal counts make a wrong running sum visible: the vertex starts are 0, 2 and 2 + 5 = 7,
    // at four bytes each.
    const uint32_t vertexCounts[3] = {2, 5, 3};
    for (int i = 0; i < 3; ++i)
    {
        instructions[i].fence = device.GetGeometryJobFences().Allocate();
        instructions[i].output = &outputs[i];
        instructions[i].vertexStride = 4;
        instructions[i].vertexCount = vertexCounts[i];
        instructions[i].indexCount = 3;
    }
    DynamicVBOChunkHandle chunk;
    device.ScheduleDynamicVBOGeometryJobs(&FillDynamicGeometryJob, instructions, 3, kPrimitiveTriangles, &chunk);
    ASSERT_NE(chunk.vertices, nullptr);
    // Offsets in the order given: 0, 8 and 28 bytes; indices 0, 3 and 6.
    EXPECT_EQ(static_cast<uint8_t*>(outputs[1].vertices) - static_cast<uint8_t*>(chunk.vertices), 8);
    EXPECT_EQ(static_cast<uint8_t*>(outputs[2].vertices) - static_cast<uint8_t*>(chunk.vertices), 28);
    EXPECT_EQ(outputs[2].indices - chunk.indices, 6);
    // Waiting on one fence of the group is enough to release the shared chunk with the totals, 2 +
    // 5 + 3 = 10 vertices and 3 * 3 = 9 indices. It has to come before DrawChunk.
    device.WaitGeometryJob(instructions[0].fence);
    EXPECT_EQ(chunk.state->vertexCount, 10u);
    EXPECT_EQ(chunk.state->indexCount, 9u);
    device.GetDynamicVBO().DrawChunk(chunk, nullptr, nullptr);
    ASSERT_EQ(device.GetDraws().size(), 1u);
    EXPECT_EQ(device.GetDraws()[0].ranges[0].indexCount, 9);
    // Byte 8 is the first one of the second job, which fills its vertices with its count, 5.
    EXPECT_EQ(device.GetDraws()[0].vertexBytes[8], 5);
    device.WaitAllGeometryJobs();
}
