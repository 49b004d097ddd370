/*
 * Stands in for the real device's dynamic vertex buffer. While the client records, GetChunk hands
 * out scratch memory, ReleaseChunk writes its contents to the command stream and DrawChunk writes
 * a draw that refers to the same chunk state; otherwise the three calls go straight to the real
 * buffer. They work in that order, since the release leaves the counts and the pending flag that
 * the draw reads.
 */
#include "Runtime/GfxDevice/threaded/ThreadedDynamicVBO.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"

DynamicVBO& ThreadedDynamicVBO::RealDynamicVBO() { return m_Client.GetRealDevice()->GetDynamicVBO(); }

bool ThreadedDynamicVBO::GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology, DynamicVBOChunkHandle& handle)
{
    if (!m_Client.IsSerializing())
        return RealDynamicVBO().GetChunk(stride, vertexCount, indexCount, topology, handle);
    m_VertexStride = stride;
    m_PrimitiveType = topology;
    handle = DynamicVBOChunkHandle();
    if (vertexCount != 0)
    {
        // Sized in bytes, so a stride of 24 and 4 vertices give 96. A count of zero skips the
        // resize and leaves the handle's pointer as the fresh handle has it.
        m_VertexScratch.resize(static_cast<size_t>(stride) * vertexCount);
        handle.vertices = m_VertexScratch.data();
    }
    if (indexCount != 0)
    {
        m_IndexScratch.resize(indexCount);
        handle.indices = m_IndexScratch.data();
    }
    // The state of a chunk that drew nothing never reached the worker, so it is still this one's.
    handle.state = m_SpareState != nullptr ? m_SpareState : RealDynamicVBO().NewChunkState();
    // The spare is handed out once; keeping it here would give two chunks the same state.
    m_SpareState = nullptr;
    m_ChunkValid = (vertexCount == 0 || handle.vertices != nullptr) && (indexCount == 0 || handle.indices != nullptr) && handle.state != nullptr;
    m_InChunk = true;
    return m_ChunkValid;
}

void ThreadedDynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount)
{
    if (!m_Client.IsSerializing())
    {
        RealDynamicVBO().ReleaseChunk(handle, vertexCount, indexCount);
        return;
    }
    m_InChunk = false;
    m_CommittedVertexCount = vertexCount;
    m_CommittedIndexCount = indexCount;
    m_ChunkValid = false;
    const bool indexed = handle.indices != nullptr;
    // An indexed chunk needs both counts, so 4 vertices with 0 indices draw nothing; one without
    // index memory needs vertices only.
    if (vertexCount == 0 || (indexed && indexCount == 0))
    {
        // Only the worker's frame end returns states to the real buffer's pool, and it sees none
        // of this chunk: the next chunk takes the state over.
        m_DrawPending = false;
        m_SpareState = handle.state;
    }
    else
    {
        m_DrawPending = true;
        ThreadedRingStream& stream = m_Client.GetCommandStream();
        gfxstream::WriteCommand(stream, kGfxCmdDynamicVBOFillChunk);
        gfxstream::WriteRecord(stream, GfxCmdDynamicChunkRecord{m_VertexStride, vertexCount, indexed ? indexCount : 0u,
                                                                static_cast<uint32_t>(m_PrimitiveType), handle.state});
        // The bytes follow the record in a fixed order, vertices then indices, and the record's
        // counts tell how many there are. Index bytes follow only when the recorded indexCount is
        // not zero.
        gfxstream::WriteStreamed(stream, m_VertexScratch.data(), static_cast<size_t>(vertexCount) * m_VertexStride);
        if (indexed && indexCount != 0)
            gfxstream::WriteStreamed(stream, m_IndexScratch.data(), static_cast<size_t>(indexCount) * sizeof(uint16_t));
        stream.SubmitWriteData();
    }
    // This runs for an empty chunk too. Clearing alone would keep the capacity, so shrink_to_fit
    // asks for the memory to be given back.
    m_VertexScratch.clear();
    m_VertexScratch.shrink_to_fit();
    m_IndexScratch.clear();
    m_IndexScratch.shrink_to_fit();
}

void ThreadedDynamicVBO::DrawChunk(DynamicVBOChunkHandle& handle, const ChannelBindingMap* channels, VertexDeclaration* declaration, uint32_t stride,
                                   uint32_t firstVertex, uint32_t vertexCount, uint32_t firstIndexByte, uint32_t indexCount)
{
    if (!m_Client.IsSerializing())
    {
        RealDynamicVBO().DrawChunk(handle, channels, RealOf(declaration), stride, firstVertex, vertexCount, firstIndexByte, indexCount);
        return;
    }
    // After an empty release the worker has no filled chunk, so no draw is written. The flag is
    // not reset here, so one chunk can be drawn several times.
    if (!m_DrawPending)
        return;
    m_Client.BeforeDrawCall();
    ThreadedRingStream& stream = m_Client.GetCommandStream();
    gfxstream::WriteCommand(stream, kGfxCmdDynamicVBODrawChunk);
    GfxCmdDynamicDrawRecord& record = gfxstream::WriteRecordInPlace<GfxCmdDynamicDrawRecord>(stream);
    record.channels = channels != nullptr ? *channels : ChannelBindingMap();
    // The client's own declaration is recorded, not RealOf of it as above: the worker may create
    // the real one only later.
    record.declaration = declaration;
    record.chunk = handle;
    record.stride = stride;
    record.firstVertex = firstVertex;
    // Zero stands for the whole chunk: after a release with 4 vertices and 6 indices, a draw with
    // default arguments records 4 and 6.
    record.vertexCount = vertexCount != 0 ? vertexCount : m_CommittedVertexCount;
    record.firstIndexByte = firstIndexByte;
    record.indexCount = indexCount != 0 ? indexCount : m_CommittedIndexCount;
    record.pad = 0;
    stream.SubmitWriteData();
}
