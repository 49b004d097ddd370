/*
 * Carries the client's drawing and compute calls to whichever side executes them. When forwarding,
 * client records are swapped for the real objects first; when streaming, the client addresses are
 * written and the payload is copied as far as the caller might reuse it. Compute programs and
 * constant buffers are holders created on the calling thread, so a handle exists before the real
 * object does, and later commands in the same stream can name it. Calls that return data submit
 * their command and then wait for the worker. Several others skip the submit and are published by
 * a later command, which makes the order of calls matter more than the moment of each.
 */
#include <cstring>
#include <vector>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/DynamicBatching.h"
#include "Runtime/GfxDevice/Core/GeometryJobs.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Core/Foundation/Jobs/VersionedIndexAllocator.h"
#include "Runtime/GfxDevice/threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/ThreadedDynamicVBO.h"

// Draws, dynamic batching, geometry jobs, immediate mode, read-back and compute.

void GfxDeviceClient::BeforeDrawCall()
{
    // The marking happens when the call is made and not when the worker plays the draw, so it
    // applies to the surfaces that are active on the client at this point. Without statistics a
    // draw pays for a single test.
    if (m_GatheringFrameStats)
        MarkActiveSurfaces(ClientDeviceRenderSurface::kUsageDrawn, true, true);
}

// In the stream a draw is the code, one fixed record, the vertex streams and then the ranges. The
// counts in the record tell how many entries follow, so they must equal the counts given to the
// array writes: 2 streams and 3 ranges give the record, two stream entries and three ranges.
void GfxDeviceClient::DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int streamCount, const DrawBuffersRange* ranges,
                                  int rangeCount, VertexDeclaration* vertexDeclaration, const ChannelBindingMap* channels)
{
    BeforeDrawCall();
    if (!m_Threaded)
    {
        // Translated bindings go into eight local slots, which avoids a heap allocation on each
        // draw, and count is capped to them: 3 streams forward 3 and 10 forward 8.
        VertexStreamSource realStreams[8];
        const int count = streamCount < 8 ? streamCount : 8;
        for (int i = 0; i < count; ++i)
            realStreams[i] = {RealOf(vertexStreams[i].buffer), vertexStreams[i].stride};
        m_RealDevice->DrawBuffers(RealOf(indexBuffer), realStreams, count, ranges, rangeCount, RealOf(vertexDeclaration), channels);
        return;
    }
    ThreadedRingStream& stream = *m_CommandStream;
    WriteBareCommand(kGfxCmdDrawBuffers);
    // The reference points into the stream's own memory, which saves a copy. All fields are set
    // before the next write, so the record is complete by the time the stream moves on to the
    // arrays.
    GfxCmdDrawBuffersRecord& record = gfxstream::WriteRecordInPlace<GfxCmdDrawBuffersRecord>(stream);
    record.indexBuffer = indexBuffer;
    record.streamCount = streamCount;
    record.rangeCount = rangeCount;
    record.declaration = vertexDeclaration;
    // Copied by value, since the caller's map may be gone when the worker gets here. Null turns
    // into a default map, so the reader cannot tell the two apart, unlike in ImmediateBegin, which
    // sends a flag.
    record.channels = channels != nullptr ? *channels : ChannelBindingMap();
    GfxCmdVertexStreamRecord* streams = gfxstream::WriteArrayInPlace<GfxCmdVertexStreamRecord>(stream, streamCount);
    for (int i = 0; i < streamCount; ++i)
        streams[i] = {vertexStreams[i].buffer, vertexStreams[i].stride, 0};
    gfxstream::WriteArray(stream, ranges, rangeCount);
    // Submitting with each draw lets the worker start while the main thread prepares the next one.
    // It also publishes the small commands written since the last submit.
    SubmitCommands();
}

// ---- geometry jobs ----

void GfxDeviceClient::ScheduleGeometryJobs(GeometryJobFunction jobFunction, const GeometryJobInstruction* instructions, int count, bool useRealBuffer)
{
    if (!m_Threaded)
    {
        // The real device maps and fills the buffers it made, never the client's records of them.
        const std::vector<GeometryJobInstruction> real = RealGeometryJobInstructions(instructions, count);
        m_RealDevice->ScheduleGeometryJobs(jobFunction, real.data(), count, useRealBuffer);
        return;
    }
    // The payload is the function, the count, the instructions and the flag. The count stands
    // before the array because it says how many entries to take before the flag begins.
    WriteBareCommand(kGfxCmdScheduleGeometryJobs);
    gfxstream::WriteField(*m_CommandStream, jobFunction);
    gfxstream::WriteField<int32_t>(*m_CommandStream, count);
    gfxstream::WriteArray(*m_CommandStream, instructions, count);
    gfxstream::WriteField(*m_CommandStream, useRealBuffer);
    SubmitCommands();
}

void GfxDeviceClient::ScheduleDynamicVBOGeometryJobs(GeometryJobFunction jobFunction, const GeometryJobInstruction* instructions, int count, int primitiveType,
                                                     DynamicVBOChunkHandle* chunk)
{
    if (!m_Threaded)
    {
        const std::vector<GeometryJobInstruction> real = RealGeometryJobInstructions(instructions, count);
        // The chunk is passed on as it is, since no client record stands in for it; the
        // instructions are what need translating.
        m_RealDevice->ScheduleDynamicVBOGeometryJobs(jobFunction, real.data(), count, primitiveType, chunk);
        return;
    }
    // The chunk's state comes from the real dynamic buffer, which the worker fills.
    if (chunk != nullptr)
        chunk->state = m_RealDevice->GetDynamicVBO().NewChunkState();
    WriteBareCommand(kGfxCmdScheduleDynamicVBOGeometryJobs);
    gfxstream::WriteField(*m_CommandStream, jobFunction);
    gfxstream::WriteField<int32_t>(*m_CommandStream, count);
    gfxstream::WriteArray(*m_CommandStream, instructions, count);
    gfxstream::WriteField<int32_t>(*m_CommandStream, primitiveType);
    // The address is written and not a copy, so caller and worker share the handle, and it has to
    // stay alive until the command has been played. Its state is set before the command is
    // written, so it is in place whenever the worker gets to see the address.
    gfxstream::WriteField(*m_CommandStream, chunk);
    SubmitCommands();
}

// Validates the fence, gives it back and then passes on the place of the job. A fence that is not
// valid is ignored, so no command is written for it.
void GfxDeviceClient::WaitGeometryJob(GeometryJobFence fence)
{
    // Callers take their fences from this client's allocator, forwarding or not: the real device's
    // own never gave them out, so it is told only the job's place.
    if (!GetGeometryJobFences().IsValid(fence))
        return;
    // After this the place can be given to a new job, even before the worker has waited. The
    // stream keeps that in order: the wait is written before anything a later job can write.
    GetGeometryJobFences().Free(fence);
    if (!m_Threaded)
    {
        // The mask strips the version from the fence. Two fences of different versions with the
        // same index thus name the same place, which is why validity had to be checked while the
        // version was still there.
        m_RealDevice->FinishGeometryJobAt(fence & VersionedIndexAllocator::kIndexMask);
        return;
    }
    // The main thread does not block here. The wait happens where the worker reaches the command,
    // and as there is no submit, a later one publishes it.
    WriteCommand<&GfxDevice::WaitGeometryJob>(kGfxCmdWaitGeometryJob, fence & VersionedIndexAllocator::kIndexMask);
}

void GfxDeviceClient::WaitAllGeometryJobs()
{
    // Gives back every fence that is still out, so callers must not keep fences across this call.
    // The real wait follows, on the worker or on the real device.
    GetGeometryJobFences().FreeAll();
    if (!m_Threaded)
    {
        m_RealDevice->WaitAllGeometryJobs();
        return;
    }
    WriteBareCommand(kGfxCmdWaitAllGeometryJobs);
    SubmitCommands();
}

// ---- batching and statistics ----

void GfxDeviceClient::AddBatchStats(int primitives, int vertices, int objects)
{
    // The numbers travel in the stream to stay in step with the draws they describe. There is no
    // submit, because a count alone is no work worth waking the worker for; the next submitting
    // command takes it along.
    if (m_Threaded)
        WriteCommand<&GfxDevice::AddBatchStats>(kGfxCmdAddBatchStats, primitives, vertices, objects);
    else
        m_RealDevice->AddBatchStats(primitives, vertices, objects);
}

void GfxDeviceClient::AddDynamicBatchStats(int primitives, int vertices, int objects)
{
    if (m_Threaded)
        WriteCommand<&GfxDevice::AddDynamicBatchStats>(kGfxCmdAddDynamicBatchStats, primitives, vertices, objects);
    else
        m_RealDevice->AddDynamicBatchStats(primitives, vertices, objects);
}

void GfxDeviceClient::AddSetPassStat()
{
    if (m_Threaded)
        WriteBareCommand(kGfxCmdAddSetPassStat);
    else
        m_RealDevice->AddSetPassStat();
}

// The begin command is left unsubmitted. DynamicBatchMesh or DynamicBatchRawGeometry publishes it
// together with the first geometry, and EndDynamicBatching does so at the latest.
void GfxDeviceClient::BeginDynamicBatching(const ChannelBindingMap* channels, uint32_t channelMask, uint32_t stride, VertexDeclaration* vertexDeclaration,
                                           size_t vertexCapacity, size_t indexCapacity, int primitiveType)
{
    if (!m_Threaded)
    {
        m_RealDevice->BeginDynamicBatching(channels, channelMask, stride, RealOf(vertexDeclaration), vertexCapacity, indexCapacity, primitiveType);
        return;
    }
    WriteBareCommand(kGfxCmdBeginDynamicBatching);
    GfxCmdDynamicBatchingRecord& record = gfxstream::WriteRecordInPlace<GfxCmdDynamicBatchingRecord>(*m_CommandStream);
    record.channels = channels != nullptr ? *channels : ChannelBindingMap();
    record.channelMask = channelMask;
    record.stride = stride;
    record.declaration = vertexDeclaration;
    record.vertexCapacity = vertexCapacity;
    record.indexCapacity = indexCapacity;
    record.primitiveType = primitiveType;
    // The record is built directly in the stream, so an unset field would carry whatever bytes
    // were there before.
    record.pad = 0;
}

void GfxDeviceClient::DynamicBatchMesh(const Matrix4x4f& matrix, const void* vertexData, uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices,
                                       uint32_t indexCount, uint32_t transformFlags)
{
    if (!m_Threaded)
    {
        m_RealDevice->DynamicBatchMesh(matrix, vertexData, firstVertex, vertexCount, indices, indexCount, transformFlags);
        return;
    }
    // The source record is copied; the mesh data it points to stays with the mesh.
    WriteBareCommand(kGfxCmdDynamicBatchMesh);
    gfxstream::WriteRecord(*m_CommandStream, matrix);
    // The untyped pointer must lead to a BatchVertexSource, as the cast takes it for one. For null
    // an empty record is sent with a false flag after it, so the payload has the same size in both
    // cases and the reader can still tell them apart.
    gfxstream::WriteRecord(*m_CommandStream, vertexData != nullptr ? *static_cast<const BatchVertexSource*>(vertexData) : BatchVertexSource{});
    gfxstream::WriteField(*m_CommandStream, vertexData != nullptr);
    gfxstream::WriteField(*m_CommandStream, firstVertex);
    gfxstream::WriteField(*m_CommandStream, vertexCount);
    // Just the address of the indices is sent, so the array has to stay in place and unchanged
    // until the worker has batched the mesh.
    gfxstream::WriteField(*m_CommandStream, indices);
    gfxstream::WriteField(*m_CommandStream, indexCount);
    gfxstream::WriteField(*m_CommandStream, transformFlags);
    SubmitCommands();
}

void GfxDeviceClient::DynamicBatchMeshList(const Matrix4x4f& matrix, const void* vertexData, const DrawBuffersRange* subMeshes, int count,
                                           uint32_t vertexCount, uint32_t indexCount)
{
    if (!m_Threaded)
    {
        m_RealDevice->DynamicBatchMeshList(matrix, vertexData, subMeshes, count, vertexCount, indexCount);
        return;
    }
    WriteBareCommand(kGfxCmdDynamicBatchMeshList);
    gfxstream::WriteRecord(*m_CommandStream, matrix);
    gfxstream::WriteRecord(*m_CommandStream, vertexData != nullptr ? *static_cast<const BatchVertexSource*>(vertexData) : BatchVertexSource{});
    gfxstream::WriteField(*m_CommandStream, vertexData != nullptr);
    gfxstream::WriteField<int32_t>(*m_CommandStream, count);
    // The ranges are copied, so the caller may build them in a temporary array. This call does not
    // submit: a run of mesh lists gathers in the stream until another command publishes it.
    gfxstream::WriteArray(*m_CommandStream, subMeshes, count);
    gfxstream::WriteField(*m_CommandStream, vertexCount);
    gfxstream::WriteField(*m_CommandStream, indexCount);
}

void GfxDeviceClient::DynamicBatchRawGeometry(const Matrix4x4f& matrix, const void* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                              uint32_t color)
{
    if (!m_Threaded)
    {
        m_RealDevice->DynamicBatchRawGeometry(matrix, vertices, vertexCount, indices, indexCount, color);
        return;
    }
    // Sprite geometry is often built for this one call: it travels with the command.
    WriteBareCommand(kGfxCmdDynamicBatchRawGeometry);
    gfxstream::WriteRecord(*m_CommandStream, matrix);
    // A null array forces its count to 0, so the counts always agree with the bytes that follow.
    // With null vertices and a vertexCount of 4, both the count and the byte size written are 0.
    gfxstream::WriteField(*m_CommandStream, vertices != nullptr ? vertexCount : 0u);
    gfxstream::WriteField(*m_CommandStream, indices != nullptr ? indexCount : 0u);
    gfxstream::WriteField(*m_CommandStream, color);
    gfxstream::WriteInlineBytes(*m_CommandStream, vertices, vertices != nullptr ? static_cast<int>(vertexCount * kBatchRawVertexSize) : 0);
    // The size is in bytes: the 6 indices of a quad take 6 * 2 = 12. Both byte sizes are passed as
    // int, so the geometry of one call has to stay below 2 GB.
    gfxstream::WriteInlineBytes(*m_CommandStream, indices, indices != nullptr ? static_cast<int>(indexCount * sizeof(uint16_t)) : 0);
    SubmitCommands();
}

void GfxDeviceClient::EndDynamicBatching(uint32_t transformType)
{
    if (!m_Threaded)
    {
        m_RealDevice->EndDynamicBatching(transformType);
        return;
    }
    WriteCommand<&GfxDevice::EndDynamicBatching>(kGfxCmdEndDynamicBatching, transformType);
    // Publishes the end together with any mesh lists still unsubmitted, so the worker can finish
    // the batch without waiting for a later command.
    SubmitCommands();
}

void GfxDeviceClient::DynamicVBOFrameEnd()
{
    if (m_Threaded)
    {
        WriteBareCommand(kGfxCmdDynamicVBOFrameEnd);
        SubmitCommands();
    }
    else
        m_RealDevice->DynamicVBOFrameEnd();
}

// The new buffer gets a reference to this client and must not outlive it. As it is allocated under
// kMemGfxDevice, it has to be deleted with the same label.
DynamicVBO* GfxDeviceClient::CreateDynamicVBO() { return ORLEN_NEW(ThreadedDynamicVBO, kMemGfxDevice)(*this); }

// ---- immediate mode ----

void GfxDeviceClient::ImmediateVertex(float x, float y, float z)
{
    if (!m_Serialize)
    {
        m_RealDevice->ImmediateVertex(x, y, z);
        return;
    }
    WriteCommand<&GfxDevice::ImmediateVertex>(kGfxCmdImmediateVertex, x, y, z);
    // A vertex submits, while the normal, colour and texture coordinate calls do not. Those apply
    // to the vertices that come after them, so they are published with the next vertex, already in
    // the right order.
    SubmitCommands();
}

void GfxDeviceClient::ImmediateNormal(float x, float y, float z)
{
    if (m_Serialize)
        WriteCommand<&GfxDevice::ImmediateNormal>(kGfxCmdImmediateNormal, x, y, z);
    else
        m_RealDevice->ImmediateNormal(x, y, z);
}

void GfxDeviceClient::ImmediateColor(float r, float g, float b, float a)
{
    if (m_Serialize)
        WriteCommand<&GfxDevice::ImmediateColor>(kGfxCmdImmediateColor, r, g, b, a);
    else
        m_RealDevice->ImmediateColor(r, g, b, a);
}

void GfxDeviceClient::ImmediateTexCoordAll(float x, float y, float z)
{
    if (m_Serialize)
        WriteCommand<&GfxDevice::ImmediateTexCoordAll>(kGfxCmdImmediateTexCoordAll, x, y, z);
    else
        m_RealDevice->ImmediateTexCoordAll(x, y, z);
}

void GfxDeviceClient::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (m_Serialize)
        WriteCommand<&GfxDevice::ImmediateTexCoord>(kGfxCmdImmediateTexCoord, unit, x, y, z);
    else
        m_RealDevice->ImmediateTexCoord(unit, x, y, z);
}

void GfxDeviceClient::ImmediateBegin(int primitiveType, const ChannelBindingMap* channels)
{
    if (!m_Serialize)
    {
        m_RealDevice->ImmediateBegin(primitiveType, channels);
        return;
    }
    WriteBareCommand(kGfxCmdImmediateBegin);
    // The second field is 1 when a channel map follows and 0 when none does. The payload differs
    // in length between the two cases, so the reader has to test it before it takes the map, or it
    // would read the next command as channels.
    gfxstream::WriteRecord(*m_CommandStream, GfxCmdImmediateBeginRecord{static_cast<uint32_t>(primitiveType), channels != nullptr ? 1u : 0u});
    if (channels != nullptr)
        gfxstream::WriteRecord(*m_CommandStream, *channels);
    SubmitCommands();
}

void GfxDeviceClient::ImmediateEnd()
{
    // Marked once here, when the primitives are complete, and not at each vertex. It runs before
    // the way is chosen, so both ways count.
    BeforeDrawCall();
    if (!m_Serialize)
    {
        m_RealDevice->ImmediateEnd();
        return;
    }
    WriteBareCommand(kGfxCmdImmediateEnd);
    SubmitCommands();
}

// ---- read-back ----

bool GfxDeviceClient::ReadPixelsRGBA32(int x, int y, int width, int height, uint8_t* destination)
{
    if (!m_Serialize)
        return m_RealDevice->ReadPixelsRGBA32(x, y, width, height, destination);
    bool result = false;
    WriteBareCommand(kGfxCmdReadPixelsRGBA32);
    // The record carries the address of a local variable and of the caller's buffer, and the
    // worker writes to both. Returning before the wait is over would let it write into a dead
    // stack frame, so submit, wait and return must keep this order.
    gfxstream::WriteRecord(*m_CommandStream, GfxCmdReadPixelsRecord{x, y, width, height, destination, &result});
    SubmitCommands();
    WaitForWorker();
    return result;
}

bool GfxDeviceClient::ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destinationX, int destinationY)
{
    if (!m_Serialize)
        return m_RealDevice->ReadbackImage(image, x, y, width, height, destinationX, destinationY);
    bool result = false;
    WriteBareCommand(kGfxCmdReadbackImage);
    // The image object is passed by address as well. The worker fills it while this thread sits in
    // WaitForWorker, so the caller must keep other threads away from it during the call.
    gfxstream::WriteRecord(*m_CommandStream, GfxCmdReadbackImageRecord{&image, x, y, width, height, destinationX, destinationY, &result});
    SubmitCommands();
    WaitForWorker();
    return result;
}

// ---- compute and random-write targets ----

void GfxDeviceClient::SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size)
{
    if (!m_Serialize)
    {
        m_RealDevice->SetComputeBufferData(buffer, data, size);
        return;
    }
    // Applies to the stream way alone; a forwarded call hands any size to the real device. Leaving
    // before the code is written keeps the stream intact, whereas a code without its payload would
    // make the reader misread all that follows.
    if (!FitsCommandStream(size))
        return;
    InvalidateRecording();
    WriteBareCommand(kGfxCmdSetComputeBufferData);
    gfxstream::WriteField(*m_CommandStream, buffer);
    // Sizes are widened to 64 bits, so the field has a fixed width that does not depend on size_t.
    gfxstream::WriteField<uint64_t>(*m_CommandStream, size);
    gfxstream::WriteStreamed(*m_CommandStream, data, size);
}

void GfxDeviceClient::GetComputeBufferData(ComputeBufferID buffer, void* destination, size_t size)
{
    if (!m_Serialize)
    {
        m_RealDevice->GetComputeBufferData(buffer, destination, size);
        return;
    }
    WriteBareCommand(kGfxCmdGetComputeBufferData);
    gfxstream::WriteField(*m_CommandStream, buffer);
    gfxstream::WriteField<uint64_t>(*m_CommandStream, size);
    // Writes the destination's address, which stays valid because this thread does not leave the
    // function until the worker has finished.
    gfxstream::WriteField(*m_CommandStream, destination);
    SubmitCommands();
    WaitForWorker();
}

void GfxDeviceClient::CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset)
{
    if (m_Serialize)
        WriteCommand<&GfxDevice::CopyComputeBufferCount>(kGfxCmdCopyComputeBufferCount, source, destination, destinationOffset);
    else
        m_RealDevice->CopyComputeBufferCount(source, destination, destinationOffset);
}

void GfxDeviceClient::SetRandomWriteTargetTexture(int index, TextureID texture)
{
    // Noted before the way is chosen, so HasRandomWriteTargets is already right for the caller
    // while the command is still waiting in the stream.
    m_RandomWriteTargetsSet = true;
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetRandomWriteTargetTexture>(kGfxCmdSetRandomWriteTargetTexture, index, texture);
    else
        m_RealDevice->SetRandomWriteTargetTexture(index, texture);
}

void GfxDeviceClient::SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer)
{
    m_RandomWriteTargetsSet = true;
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetRandomWriteTargetBuffer>(kGfxCmdSetRandomWriteTargetBuffer, index, buffer);
    else
        m_RealDevice->SetRandomWriteTargetBuffer(index, buffer);
}

void GfxDeviceClient::ClearRandomWriteTargets()
{
    m_RandomWriteTargetsSet = false;
    if (m_Serialize)
        WriteBareCommand(kGfxCmdClearRandomWriteTargets);
    else
        m_RealDevice->ClearRandomWriteTargets();
}

// Answered from the client's flag without asking the worker. Without compute support the result is
// false even after a target has been set.
bool GfxDeviceClient::HasRandomWriteTargets() { return gGraphicsCaps.hasComputeShaders && m_RandomWriteTargetsSet; }

// Returns a holder at once. When streaming, realProgram is filled in later, as the worker plays
// the command, so a non-null handle does not prove that the source compiled. Commands that use the
// program stand behind this one in the stream and so meet the holder after the compilation.
ComputeProgramHandle GfxDeviceClient::CompileComputeShader(const char* source, size_t sourceLength)
{
    ClientComputeProgram* program = ORLEN_NEW(ClientComputeProgram, kMemGfxDevice)();
    if (!m_Serialize)
    {
        program->realProgram = m_RealDevice->CompileComputeShader(source, sourceLength);
        return program;
    }
    // A source too large for the stream still yields a holder, one that never gets a real program
    // from here. The caller has to destroy it like any other.
    if (!FitsCommandStream(sourceLength))
        return program;
    InvalidateRecording();
    WriteBareCommand(kGfxCmdCompileComputeShader);
    gfxstream::WriteField(*m_CommandStream, program);
    gfxstream::WriteField<uint64_t>(*m_CommandStream, sourceLength);
    gfxstream::WriteStreamed(*m_CommandStream, source, sourceLength);
    return program;
}

void GfxDeviceClient::DestroyComputeProgram(ComputeProgramHandle& program)
{
    if (program == nullptr)
        return;
    auto* holder = static_cast<ClientComputeProgram*>(program);
    // The holder is not deleted on this way, because commands written earlier may still name it.
    // Its address goes into the stream behind them, and from then on the client must leave it
    // alone.
    if (m_Serialize)
        WriteObjectCommand(kGfxCmdDestroyComputeProgram, holder);
    else
    {
        // A compilation that produced nothing leaves realProgram null; then just the holder is
        // freed.
        if (holder->realProgram != nullptr)
            m_RealDevice->DestroyComputeProgram(holder->realProgram);
        ORLEN_DELETE(holder, kMemGfxDevice);
    }
    // Clears the caller's handle in both ways, so a second call with the same variable ends at the
    // null test above.
    program = nullptr;
}

void GfxDeviceClient::ResolveComputeProgramResources(ComputeProgramHandle program, ComputeProgramResources* resources, ComputeConstantBufferList* constantBuffers,
                                                     ComputeUniformList* uniforms, bool update)
{
    if (program == nullptr)
        return;
    if (!m_Serialize)
    {
        m_RealDevice->ResolveComputeProgramResources(RealComputeProgram(program), resources, constantBuffers, uniforms, update);
        return;
    }
    WriteBareCommand(kGfxCmdResolveComputeProgramResources);
    // The three result pointers belong to the caller and are filled by the worker, which is why
    // the function waits although it returns nothing.
    gfxstream::WriteRecord(*m_CommandStream, GfxCmdComputeResolveRecord{program, resources, constantBuffers, uniforms, uint8_t(update ? 1 : 0), {}});
    SubmitCommands();
    WaitForWorker();
}

void GfxDeviceClient::CreateComputeConstantBuffers(int count, const uint32_t* sizes, ConstantBufferHandle* handles)
{
    // A negative count would become a huge number when converted to size_t, so it is taken as 0: a
    // count of -1 gives an empty vector, and the loops do not run.
    std::vector<ConstantBufferHandle> realHandles(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
    {
        // Holders are made before the way is chosen, so the caller has usable handles on return
        // even when the real buffers do not exist yet.
        ClientConstantBuffer* holder = ORLEN_NEW(ClientConstantBuffer, kMemGfxDevice)();
        holder->size = static_cast<int32_t>(sizes[i]);
        handles[i] = holder;
    }
    if (m_Serialize)
    {
        WriteBareCommand(kGfxCmdCreateComputeConstantBuffers);
        gfxstream::WriteField<int32_t>(*m_CommandStream, count);
        // Sends the holder addresses and not the sizes, as each holder already carries its own in
        // the size field set above.
        gfxstream::WriteArray(*m_CommandStream, handles, count);
        return;
    }
    m_RealDevice->CreateComputeConstantBuffers(count, sizes, realHandles.data());
    // The real device returned its handles in the same order, so entry i belongs to holder i.
    for (int i = 0; i < count; ++i)
        static_cast<ClientConstantBuffer*>(handles[i])->realBuffer = realHandles[static_cast<size_t>(i)];
}

void GfxDeviceClient::DestroyComputeConstantBuffers(int count, ConstantBufferHandle* handles)
{
    if (m_Serialize)
    {
        WriteBareCommand(kGfxCmdDestroyComputeConstantBuffers);
        gfxstream::WriteField<int32_t>(*m_CommandStream, count);
        // The addresses are copied into the stream here, before the loop at the end clears the
        // caller's array. In the other order the worker would receive nulls.
        gfxstream::WriteArray(*m_CommandStream, handles, count);
    }
    else
    {
        // The real handles have to be read out while the holders still exist; the holders are
        // deleted after the real device has let go of its buffers.
        std::vector<ConstantBufferHandle> realHandles = RealConstantBuffers(count, handles);
        m_RealDevice->DestroyComputeConstantBuffers(count, realHandles.data());
        for (int i = 0; i < count; ++i)
            ORLEN_DELETE(static_cast<ClientConstantBuffer*>(handles[i]), kMemGfxDevice);
    }
    for (int i = 0; i < count; ++i)
        handles[i] = nullptr;
}

void GfxDeviceClient::CreateComputeBuffer(ComputeBufferID buffer, size_t count, size_t stride, uint32_t flags)
{
    if (m_Serialize)
        WriteCommand<&GfxDevice::CreateComputeBuffer>(kGfxCmdCreateComputeBuffer, buffer, count, stride, flags);
    else
        m_RealDevice->CreateComputeBuffer(buffer, count, stride, flags);
}

void GfxDeviceClient::DestroyComputeBuffer(ComputeBufferID buffer)
{
    // Id 0 stands for no buffer, so destroying one that was never created costs no command.
    if (buffer == 0)
        return;
    if (m_Serialize)
        WriteCommand<&GfxDevice::DestroyComputeBuffer>(kGfxCmdDestroyComputeBuffer, buffer);
    else
        m_RealDevice->DestroyComputeBuffer(buffer);
}

void GfxDeviceClient::UpdateComputeConstantBuffers(int count, ConstantBufferHandle* handles, uint32_t dirtyMask, size_t dataSize, const uint8_t* data,
                                                   const uint32_t* sizes, const uint32_t* offsets, const int32_t* bindings)
{
    if (!m_Serialize)
    {
        // The real device works on a temporary array of its own handles. It may change entries
        // during the update, so they are stored back into the holders afterwards; without that
        // step a holder could keep an outdated handle.
        std::vector<ConstantBufferHandle> realHandles = RealConstantBuffers(count, handles);
        m_RealDevice->UpdateComputeConstantBuffers(count, realHandles.data(), dirtyMask, dataSize, data, sizes, offsets, bindings);
        StoreRealConstantBuffers(count, handles, realHandles);
        return;
    }
    if (!FitsCommandStream(dataSize))
        return;
    WriteBareCommand(kGfxCmdUpdateComputeConstantBuffers);
    gfxstream::WriteField<int32_t>(*m_CommandStream, count);
    gfxstream::WriteField(*m_CommandStream, dirtyMask);
    // Gathers four parallel arrays into one entry per buffer. Sizes {64, 32}, offsets {0, 64} and
    // bindings {0, 1} become {handle0, 64, 0, 0, 0} and {handle1, 32, 64, 1, 0}. The offsets refer
    // to the data block written after the entries.
    GfxCmdComputeConstantBufferEntry* entries = gfxstream::WriteArrayInPlace<GfxCmdComputeConstantBufferEntry>(*m_CommandStream, count);
    for (int i = 0; i < count; ++i)
        entries[i] = {handles[i], int32_t(sizes[i]), int32_t(offsets[i]), bindings[i], 0};
    gfxstream::WriteField<uint64_t>(*m_CommandStream, dataSize);
    gfxstream::WriteStreamed(*m_CommandStream, data, dataSize);
}

void GfxDeviceClient::UpdateComputeResources(int textureCount, const ComputeTextureBinding* textures, int readBufferCount, const ComputeBufferBinding* readBuffers,
                                             int targetCount, const ComputeBufferBinding* targets)
{
    if (!m_Serialize)
    {
        m_RealDevice->UpdateComputeResources(textureCount, textures, readBufferCount, readBuffers, targetCount, targets);
        return;
    }
    // Three lists follow one another, each led by its count, so an empty list is a bare 0 and the
    // next one still starts at the right spot. The bindings are sent and forwarded unchanged, with
    // no RealOf step in either way.
    WriteBareCommand(kGfxCmdUpdateComputeResources);
    gfxstream::WriteField<int32_t>(*m_CommandStream, textureCount);
    gfxstream::WriteArray(*m_CommandStream, textures, textureCount);
    gfxstream::WriteField<int32_t>(*m_CommandStream, readBufferCount);
    gfxstream::WriteArray(*m_CommandStream, readBuffers, readBufferCount);
    gfxstream::WriteField<int32_t>(*m_CommandStream, targetCount);
    gfxstream::WriteArray(*m_CommandStream, targets, targetCount);
}

void GfxDeviceClient::ReservedComputeCall(void** handle)
{
    if (m_Serialize)
        WriteCommand<&GfxDevice::ReservedComputeCall>(kGfxCmdReservedComputeCall, handle);
    else
    {
        // The real device gets the address of a local copy holding the real program, so the
        // caller's handle keeps pointing to its holder whatever the device writes there. When
        // streaming, the caller's own address is sent and has to stay valid until the command is
        // played.
        void* real = handle != nullptr ? RealComputeProgram(*handle) : nullptr;
        m_RealDevice->ReservedComputeCall(handle != nullptr ? &real : nullptr);
    }
}

void GfxDeviceClient::DispatchComputeProgram(ComputeProgramHandle program, int groupsX, int groupsY, int groupsZ)
{
    if (program == nullptr)
        return;
    // The holder is sent and not its real program, which may not exist yet if the compilation is
    // still waiting in the stream. When forwarding, it exists already and is looked up on the
    // spot.
    if (m_Serialize)
        WriteCommand<&GfxDevice::DispatchComputeProgram>(kGfxCmdDispatchComputeProgram, program, groupsX, groupsY, groupsZ);
    else
        m_RealDevice->DispatchComputeProgram(RealComputeProgram(program), groupsX, groupsY, groupsZ);
}

void GfxDeviceClient::DrawNullGeometry(int primitiveType, int vertexCount, int instanceCount)
{
    BeforeDrawCall();
    if (m_Serialize)
        WriteCommand<&GfxDevice::DrawNullGeometry>(kGfxCmdDrawNullGeometry, primitiveType, vertexCount, instanceCount);
    else
        m_RealDevice->DrawNullGeometry(primitiveType, vertexCount, instanceCount);
}

void GfxDeviceClient::DrawNullGeometryIndirect(int primitiveType, ComputeBufferID argumentBuffer, uint32_t argumentOffset)
{
    // Surfaces are marked even though the vertex count sits in argumentBuffer, where the client
    // cannot see it; a draw that turns out to have 0 vertices counts as well.
    BeforeDrawCall();
    if (m_Serialize)
        WriteCommand<&GfxDevice::DrawNullGeometryIndirect>(kGfxCmdDrawNullGeometryIndirect, primitiveType, argumentBuffer, argumentOffset);
    else
        m_RealDevice->DrawNullGeometryIndirect(primitiveType, argumentBuffer, argumentOffset);
}
