/*
 * Hands out client records for surfaces, buffers, vertex declarations and skin pose buffers, and
 * passes the work on to the real device in one of two ways. When streaming, a command code and its
 * arguments are appended to m_CommandStream, with bulk data following through WriteBufferData;
 * otherwise m_RealDevice is called at once with the objects that RealOf finds. Streamed commands
 * carry client record pointers, so a record must outlive the commands that name it: the streaming
 * delete paths leave it allocated, while the direct paths free it themselves. Most calls choose by
 * m_Serialize, but declarations, shared data and skinning choose by m_Threaded, and the plain
 * texture uploads go direct only when both are off.
 */
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/GfxDevice/threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"

// Render targets and surfaces, buffers and declarations, textures, skin pose buffers and compute
// objects: the client hands out its own records at once and the real objects follow.

VertexDeclaration* ThreadedVertexDeclarationCache::CreateVertexDeclaration(const VertexChannelLayout&)
{
    // The layout plays no part here: the new record is empty, and
    // GfxDeviceClient::GetVertexDeclaration obtains or requests the real declaration the first
    // time the record is used.
    return ORLEN_NEW(ThreadedVertexDeclaration, kMemGfxDevice)();
}

void ThreadedVertexDeclarationCache::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    // Cast back to the type that CreateVertexDeclaration allocated, with the same memory label, so
    // that allocation and deletion match.
    ORLEN_DELETE(static_cast<ThreadedVertexDeclaration*>(declaration), kMemGfxDevice);
}

// Accepts up to 2,147,483,647 bytes; one byte more logs an error and returns false. Callers ask
// before they write the command code, so refused data never leaves a command in the stream without
// its payload. The limit also makes the later casts of a size to uint32_t lossless.
bool GfxDeviceClient::FitsCommandStream(size_t size)
{
    if (size <= static_cast<size_t>(INT32_MAX))
        return true;
    ErrorString(Format("Graphics data of %llu bytes is too large for the device command stream", static_cast<unsigned long long>(size)));
    return false;
}

// ---- render targets ----

void GfxDeviceClient::MarkActiveSurfaces(int usage, bool color, bool depth)
{
    // Both bounds are needed, because m_ActiveColorCount holds the count as the caller gave it and
    // may be larger than the array.
    if (color)
        for (int i = 0; i < m_ActiveColorCount && i < kMaxSupportedRenderTargets; ++i)
            if (m_ActiveColorSurfaces[i] != nullptr)
                m_ActiveColorSurfaces[i]->usageFlags = usage;
    if (depth && m_ActiveDepthSurface != nullptr)
        m_ActiveDepthSurface->usageFlags = usage;
}

namespace
{
// A setup whose client records are replaced by the real surfaces; null entries and records without
// a real surface are the real back buffers.
RenderTargetSetup ToRealSetup(const RenderTargetSetup& setup, GfxDevice& real)
{
    // Starting from a copy carries over the fields that need no translation, such as colorCount
    // and cubeFace.
    RenderTargetSetup realSetup = setup;
    for (int i = 0; i < setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
    {
        RenderSurfaceBase* surface = RealOf(setup.color[i]);
        realSetup.color[i] = surface != nullptr ? surface : real.GetBackBufferColorSurface();
    }
    RenderSurfaceBase* depth = RealOf(setup.depth);
    realSetup.depth = depth != nullptr ? depth : real.GetBackBufferDepthSurface();
    return realSetup;
}
}

// Updates the client's own view of the bound targets first, so the GetActive functions can answer
// at once without asking the worker, and only then streams or forwards the setup.
void GfxDeviceClient::SetRenderTargets(const RenderTargetSetup& setup)
{
    const int count = setup.colorCount < kMaxSupportedRenderTargets ? setup.colorCount : kMaxSupportedRenderTargets;
    if (m_GatheringFrameStats)
    {
        // Has to run before the active arrays are overwritten below, since it compares the old
        // bindings with the new ones.
        for (int i = 0; i < m_ActiveColorCount && i < kMaxSupportedRenderTargets; ++i)
        {
            ClientDeviceRenderSurface* previous = m_ActiveColorSurfaces[i];
            // The comparison is slot by slot. Going from {A, B} to {A}, slot 0 still holds A and
            // is skipped, while slot 1 is past the new count, so B is marked if its usage is not
            // zero. A surface that moves to another slot also counts as left.
            if (previous != nullptr && !(i < count && setup.color[i] == previous) && previous->usageFlags != 0)
                previous->usageFlags = ClientDeviceRenderSurface::kUsageLeftWithContent;
        }
        if (m_ActiveDepthSurface != nullptr && m_ActiveDepthSurface != setup.depth && m_ActiveDepthSurface->usageFlags != 0)
            m_ActiveDepthSurface->usageFlags = ClientDeviceRenderSurface::kUsageLeftWithContent;
    }
    // Slots past the new count are set to null, so no surface from an earlier, larger setup stays
    // visible through GetActiveRenderColorSurface.
    for (int i = 0; i < kMaxSupportedRenderTargets; ++i)
        m_ActiveColorSurfaces[i] = i < count ? static_cast<ClientDeviceRenderSurface*>(setup.color[i]) : nullptr;
    m_ActiveDepthSurface = static_cast<ClientDeviceRenderSurface*>(setup.depth);
    // Stored without clamping, which is why loops over the active surfaces also test
    // kMaxSupportedRenderTargets.
    m_ActiveColorCount = setup.colorCount;
    m_ActiveCubeFace = setup.cubeFace;

    const RenderSurfaceBase* color0 = m_ActiveColorSurfaces[0];
    // A back buffer in slot 0 is exempt from the size comparison. A mismatch is only reported; the
    // setup is still sent on.
    if (color0 != nullptr && !color0->backBuffer && m_ActiveDepthSurface != nullptr &&
        (color0->width != m_ActiveDepthSurface->width || color0->height != m_ActiveDepthSurface->height))
        ErrorString("Dimensions of color surface does not match dimensions of depth surface");

    if (m_Serialize)
    {
        WriteBareCommand(kGfxCmdSetRenderTargets);
        // Goes in with client pointers, not through ToRealSetup: a surface created moments ago may
        // not have its real counterpart yet on this side of the stream.
        gfxstream::WriteRecord(*m_CommandStream, setup);
        SubmitCommands();
    }
    else
        m_RealDevice->SetRenderTargets(ToRealSetup(setup, *m_RealDevice));
}

RenderSurfaceBase* GfxDeviceClient::GetActiveRenderColorSurface(int index)
{
    // Null means either an index outside the array or an empty slot, as SetRenderTargets clears
    // the slots it does not fill.
    return index >= 0 && index < kMaxSupportedRenderTargets ? m_ActiveColorSurfaces[index] : nullptr;
}
RenderSurfaceBase* GfxDeviceClient::GetActiveRenderDepthSurface() { return m_ActiveDepthSurface; }
int GfxDeviceClient::GetActiveRenderTargetCount() { return m_ActiveColorCount; }

int GfxDeviceClient::GetActiveRenderSurfaceWidth()
{
    const ClientDeviceRenderSurface* surface = m_ActiveColorSurfaces[0];
    if (surface == nullptr)
        return 0;
    // Zero means the record does not know its width, as with a fresh one from AllocRenderSurface,
    // so the real surface is asked instead. If that does not exist yet either, the answer is 0.
    if (surface->width != 0)
        return surface->width;
    return surface->realSurface != nullptr ? surface->realSurface->width : 0;
}

int GfxDeviceClient::GetActiveRenderSurfaceHeight()
{
    const ClientDeviceRenderSurface* surface = m_ActiveColorSurfaces[0];
    if (surface == nullptr)
        return 0;
    // Tested apart from the width, so each dimension falls back to the real surface on its own.
    if (surface->height != 0)
        return surface->height;
    return surface->realSurface != nullptr ? surface->realSurface->height : 0;
}

// Reaches only the surfaces bound now; ResetRenderSurfaceFlags does the same for one surface,
// bound or not.
void GfxDeviceClient::ResetActiveRenderTargetFlags() { MarkActiveSurfaces(ClientDeviceRenderSurface::kUsageNone, true, true); }

void GfxDeviceClient::ResetRenderSurfaceFlags(RenderSurfaceBase* surface)
{
    if (surface != nullptr)
        static_cast<ClientDeviceRenderSurface*>(surface)->usageFlags = ClientDeviceRenderSurface::kUsageNone;
}

// ---- render surfaces ----

ClientDeviceRenderSurface* GfxDeviceClient::NewSurfaceRecord(TextureID texture, int width, int height, int samples, int format, bool color)
{
    // realSurface is left for the caller, which must either store the real device's surface in it
    // or write the create command that names this record.
    ClientDeviceRenderSurface* record = ORLEN_NEW(ClientDeviceRenderSurface, kMemGfxDevice)();
    record->textureID = texture;
    record->width = width;
    record->height = height;
    record->samples = samples;
    // The format is kept in the general flags field; for a depth surface it is the depth format.
    record->flags = static_cast<uint32_t>(format);
    record->colorSurface = color ? 1 : 0;
    return record;
}

// Frees the client record alone. The real surface has to be destroyed first, because the record
// holds the pointer to it.
void GfxDeviceClient::FreeSurfaceRecord(RenderSurfaceBase* surface) { ORLEN_DELETE(static_cast<ClientDeviceRenderSurface*>(surface), kMemGfxDevice); }

RenderSurfaceBase* GfxDeviceClient::CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth, int dimension, int format, uint32_t createFlags)
{
    ClientDeviceRenderSurface* record = NewSurfaceRecord(texture, width, height, samples, format, true);
    record->dimension = dimension;
    if (m_Serialize)
    {
        WriteBareCommand(kGfxCmdCreateRenderColorSurface);
        // The record's address goes ahead of the arguments to say which client record the new real
        // surface belongs to. The caller gets the same address back immediately, possibly before
        // realSurface is set.
        gfxstream::WriteField<RenderSurfaceBase*>(*m_CommandStream, record);
        // The order is part of the stream format and follows the parameters of the device call, so
        // whatever reads the command must use the same eight positions.
        const int32_t arguments[8] = {static_cast<int32_t>(texture), width, height, samples, depth, dimension, format, static_cast<int32_t>(createFlags)};
        gfxstream::WriteRecord(*m_CommandStream, arguments);
    }
    else
        record->realSurface = m_RealDevice->CreateRenderColorSurface(texture, width, height, samples, depth, dimension, format, createFlags);
    return record;
}

RenderSurfaceBase* GfxDeviceClient::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension, int depthFormat, uint32_t createFlags)
{
    ClientDeviceRenderSurface* record = NewSurfaceRecord(texture, width, height, samples, depthFormat, false);
    record->dimension = dimension;
    record->creationFlags = static_cast<int32_t>(createFlags);
    if (m_Serialize)
    {
        WriteBareCommand(kGfxCmdCreateRenderDepthSurface);
        gfxstream::WriteField<RenderSurfaceBase*>(*m_CommandStream, record);
        // Seven values against eight for a color surface: there is no depth argument, so dimension
        // sits at index 4 here and at index 5 there.
        const int32_t arguments[7] = {static_cast<int32_t>(texture), width, height, samples, dimension, depthFormat, static_cast<int32_t>(createFlags)};
        gfxstream::WriteRecord(*m_CommandStream, arguments);
    }
    else
        record->realSurface = m_RealDevice->CreateRenderDepthSurface(texture, width, height, samples, dimension, depthFormat, createFlags);
    return record;
}

void GfxDeviceClient::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    // When streaming, the record must stay allocated, because the queued command still points to
    // it.
    if (m_Serialize)
        WriteObjectCommand(kGfxCmdDestroyRenderSurface, surface);
    else
    {
        // Read before the record is freed, since the pointer lives inside it.
        RenderSurfaceBase* real = RealOf(surface);
        if (real != nullptr)
            m_RealDevice->DestroyRenderSurface(real);
        FreeSurfaceRecord(surface);
    }
    // The parameter is a reference, so this clears the caller's own variable, and a second call
    // with it returns at the null test.
    surface = nullptr;
}

RenderSurfaceBase* GfxDeviceClient::AllocRenderSurface(bool colorSurface)
{
    // Size is 0 by 0 with one sample, as nothing is known yet; CopyRenderSurfaceDesc can fill in
    // the description later.
    ClientDeviceRenderSurface* record = NewSurfaceRecord(0, 0, 0, 1, 0, colorSurface);
    if (m_Serialize)
    {
        WriteBareCommand(kGfxCmdAllocRenderSurface);
        gfxstream::WriteField<RenderSurfaceBase*>(*m_CommandStream, record);
        gfxstream::WriteField(*m_CommandStream, colorSurface);
    }
    else
        record->realSurface = m_RealDevice->AllocRenderSurface(colorSurface);
    return record;
}

void GfxDeviceClient::CopyRenderSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source)
{
    ClientDeviceRenderSurface* to = static_cast<ClientDeviceRenderSurface*>(destination);
    const ClientDeviceRenderSurface* from = static_cast<const ClientDeviceRenderSurface*>(source);
    // Assigning the whole record also copies the source's realSurface. Without saving and
    // restoring this pointer, both records would refer to one real surface and the destination's
    // own would be lost. Neither argument may be null, as both are dereferenced.
    RenderSurfaceBase* keptReal = to->realSurface;
    *to = *from;
    to->realSurface = keptReal;
    if (m_Serialize)
        WriteCommand<&GfxDevice::CopyRenderSurfaceDesc>(kGfxCmdCopyRenderSurfaceDesc, destination, source);
    else
        m_RealDevice->CopyRenderSurfaceDesc(to->realSurface, from->realSurface);
}

// Takes the pointer by value, so unlike DestroyRenderSurface it cannot clear the caller's copy,
// which must not be used afterwards.
void GfxDeviceClient::DeallocRenderSurface(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    if (m_Serialize)
        WriteCommand<&GfxDevice::DeallocRenderSurface>(kGfxCmdDeallocRenderSurface, surface);
    else
    {
        if (RealOf(surface) != nullptr)
            m_RealDevice->DeallocRenderSurface(RealOf(surface));
        FreeSurfaceRecord(surface);
    }
}

void GfxDeviceClient::DiscardContents(RenderSurfaceBase* surface)
{
    // The client's flag changes right away in both modes. A null surface skips only this step; the
    // call itself is still passed on.
    if (surface != nullptr)
        static_cast<ClientDeviceRenderSurface*>(surface)->usageFlags = ClientDeviceRenderSurface::kUsageNone;
    if (m_Serialize)
        WriteCommand<&GfxDevice::DiscardContents>(kGfxCmdDiscardContents, surface);
    else
        m_RealDevice->DiscardContents(RealOf(surface));
}

void GfxDeviceClient::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (m_Serialize)
        WriteCommand<&GfxDevice::ResolveColorSurface>(kGfxCmdResolveColorSurface, source, destination);
    else
        m_RealDevice->ResolveColorSurface(RealOf(source), RealOf(destination));
}

void GfxDeviceClient::ResolveDepthIntoTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface)
{
    if (m_Serialize)
    {
        WriteBareCommand(kGfxCmdResolveDepthIntoTexture);
        gfxstream::WriteRecord(*m_CommandStream, GfxCmdSurfacePairRecord{colorSurface, depthSurface});
    }
    else
        m_RealDevice->ResolveDepthIntoTexture(RealOf(colorSurface), RealOf(depthSurface));
}

void GfxDeviceClient::SetRenderSurfaceHint(RenderSurfaceBase* surface, int mode, int value)
{
    if (m_Serialize)
    {
        WriteBareCommand(kGfxCmdSetRenderSurfaceHint);
        gfxstream::WriteRecord(*m_CommandStream, GfxCmdSurfaceHintRecord{surface, mode, value});
    }
    else
        m_RealDevice->SetRenderSurfaceHint(RealOf(surface), mode, value);
}

void GfxDeviceClient::GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface, int x, int y, int width, int height)
{
    if (m_Serialize)
    {
        WriteBareCommand(kGfxCmdGrabIntoRenderTexture);
        gfxstream::WriteRecord(*m_CommandStream, GfxCmdGrabRecord{colorSurface, depthSurface, x, y, width, height});
        // Submitted right away, unlike the resolve commands above, which only append to the
        // stream.
        SubmitCommands();
    }
    else
        m_RealDevice->GrabIntoRenderTexture(RealOf(colorSurface), RealOf(depthSurface), x, y, width, height);
}

// ---- index and vertex buffers ----

IndexBuffer* GfxDeviceClient::CreateIndexBuffer()
{
    ThreadedIndexBuffer* buffer = ORLEN_NEW(ThreadedIndexBuffer, kMemGfxDevice)();
    // Paired with UnlinkIndexBuffer in DeleteIndexBuffer, so a buffer is linked for as long as the
    // caller owns it.
    LinkIndexBuffer(buffer);
    if (m_Serialize)
    {
        WriteObjectCommand(kGfxCmdCreateIndexBuffer, buffer);
        // When streaming, the buffer is returned without waiting, so realBuffer may still be
        // unset; later commands name the client buffer instead.
        SubmitCommands();
    }
    else
        buffer->realBuffer = m_RealDevice->CreateIndexBuffer();
    return buffer;
}

VertexBuffer* GfxDeviceClient::CreateVertexBuffer()
{
    ThreadedVertexBuffer* buffer = ORLEN_NEW(ThreadedVertexBuffer, kMemGfxDevice)();
    // The counterpart is UnlinkVertexBuffer in DeleteVertexBuffer.
    LinkVertexBuffer(buffer);
    if (m_Serialize)
    {
        WriteObjectCommand(kGfxCmdCreateVertexBuffer, buffer);
        SubmitCommands();
    }
    else
        buffer->realBuffer = m_RealDevice->CreateVertexBuffer();
    return buffer;
}

// Index and vertex buffers alike: the update's description stays with the buffer, then it goes to
// the real buffer or into the stream with its data.
template<class Buffer>
void GfxDeviceClient::UpdateBuffer(Buffer* buffer, uint32_t usage, uint32_t updateMode, size_t size, const void* data, uint32_t flags,
                                   GfxCommand command, void (GfxDevice::*forward)(Buffer*, uint32_t, uint32_t, size_t, const void*, uint32_t))
{
    buffer->usage = usage;
    buffer->updateMode = updateMode;
    // BeginBufferWrite reads this size later, when it is asked for the whole buffer.
    buffer->size = size;
    if (!m_Serialize)
    {
        (m_RealDevice->*forward)(RealOf(buffer), usage, updateMode, size, data, flags);
        return;
    }
    if (!FitsCommandStream(size))
        return;
    WriteBareCommand(command);
    // The last field says whether bytes follow. An update may give a size but no data, and without
    // the flag a reader would take the next command for the payload.
    gfxstream::WriteRecord(*m_CommandStream, GfxCmdBufferUpdateRecord{buffer, usage, updateMode, size, flags, data != nullptr ? 1u : 0u});
    // The flag tells WriteBufferData whether the caller keeps the memory valid after this call.
    // With no data that function is not called, so the command is submitted here.
    if (data != nullptr)
        WriteBufferData(data, size, (flags & kGfxBufferDataOutlivesCall) != 0);
    else
        SubmitCommands();
}

void GfxDeviceClient::UpdateIndexBuffer(IndexBuffer* buffer, uint32_t usage, uint32_t updateMode, size_t size, const void* data, uint32_t flags)
{
    // The command and the member function must stand for the same operation: UpdateBuffer uses the
    // first when streaming and the second when calling directly.
    UpdateBuffer(buffer, usage, updateMode, size, data, flags, kGfxCmdUpdateIndexBuffer, &GfxDevice::UpdateIndexBuffer);
}

void GfxDeviceClient::UpdateVertexBuffer(VertexBuffer* buffer, uint32_t usage, uint32_t updateMode, size_t size, const void* data, uint32_t flags)
{
    UpdateBuffer(buffer, usage, updateMode, size, data, flags, kGfxCmdUpdateVertexBuffer, &GfxDevice::UpdateVertexBuffer);
}

// Gives the caller a staging block to fill and notes its place in the buffer for EndBufferWrite.
// The buffer has room for one block only, so each begin needs its end before the next begin on
// that buffer.
template<class Buffer>
void* GfxDeviceClient::BeginBufferWrite(Buffer* buffer, size_t offset, size_t size)
{
    auto* threaded = static_cast<ThreadedBuffer<Buffer>*>(buffer);
    // Offset 0 with size 0 asks for the whole buffer: with a stored size of 4096, 4096 bytes are
    // staged. Offset 256 with size 0 is taken literally and gives 0 bytes.
    const size_t bytes = offset == 0 && size == 0 ? static_cast<size_t>(buffer->size) : size;
    // At least one byte is requested, so an empty write does not ask the allocator for a block of
    // size zero.
    threaded->staging = ORLEN_MALLOC_ALIGNED(kMemGfxDevice, bytes > 0 ? bytes : 1, 32);
    threaded->stagingOffset = static_cast<int64_t>(offset);
    threaded->stagingSize = static_cast<int64_t>(bytes);
    return threaded->staging;
}

// Sends what was written and releases the staging block. bytesWritten must not exceed the size
// staged by BeginBufferWrite, since that many bytes are read from the block.
template<class Buffer>
void GfxDeviceClient::EndBufferWrite(Buffer* buffer, size_t bytesWritten, GfxCommand command)
{
    auto* threaded = static_cast<ThreadedBuffer<Buffer>*>(buffer);
    // When nothing was written or the data is too large, no command goes out, but the staging
    // block is still released below.
    if (bytesWritten != 0 && FitsCommandStream(bytesWritten))
    {
        WriteBareCommand(command);
        // Only the written part travels: 1000 bytes written at offset 512 update bytes 512 to
        // 1511, however large the staging block was.
        gfxstream::WriteRecord(*m_CommandStream, GfxCmdBufferWriteRecord{buffer, static_cast<uint64_t>(threaded->stagingOffset), bytesWritten});
        // Passes false because the staging block is freed a few steps later and does not outlive
        // this call.
        WriteBufferData(threaded->staging, bytesWritten, false);
    }
    ORLEN_FREE(kMemGfxDevice, threaded->staging);
    threaded->staging = nullptr;
    threaded->stagingOffset = 0;
    threaded->stagingSize = 0;
}

void* GfxDeviceClient::BeginIndexBufferWrite(IndexBuffer* buffer, size_t offset, size_t size)
{
    // In direct mode the pointer comes from the real device and no staging block exists.
    if (!m_Serialize)
        return m_RealDevice->BeginIndexBufferWrite(RealOf(buffer), offset, size);
    return BeginBufferWrite(buffer, offset, size);
}

void GfxDeviceClient::EndIndexBufferWrite(IndexBuffer* buffer, size_t bytesWritten)
{
    // m_Serialize must be the same here as at the matching begin, because each mode can finish
    // only the write it started itself.
    if (!m_Serialize)
        m_RealDevice->EndIndexBufferWrite(RealOf(buffer), bytesWritten);
    else
        EndBufferWrite(buffer, bytesWritten, kGfxCmdWriteIndexBuffer);
}

void* GfxDeviceClient::BeginVertexBufferWrite(VertexBuffer* buffer, size_t offset, size_t size)
{
    if (!m_Serialize)
        return m_RealDevice->BeginVertexBufferWrite(RealOf(buffer), offset, size);
    return BeginBufferWrite(buffer, offset, size);
}

void GfxDeviceClient::EndVertexBufferWrite(VertexBuffer* buffer, size_t bytesWritten)
{
    if (!m_Serialize)
        m_RealDevice->EndVertexBufferWrite(RealOf(buffer), bytesWritten);
    else
        EndBufferWrite(buffer, bytesWritten, kGfxCmdWriteVertexBuffer);
}

void GfxDeviceClient::DeleteIndexBuffer(IndexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // Done first in both modes, while the buffer is certain to exist; after the hand-over or the
    // delete it must not be touched here.
    UnlinkIndexBuffer(buffer);
    if (m_Serialize)
    {
        WriteCommand<&GfxDevice::DeleteIndexBuffer>(kGfxCmdDeleteIndexBuffer, buffer);
        SubmitCommands();
        // Returns without deleting the client buffer, which the queued command still names.
        return;
    }
    if (RealOf(buffer) != nullptr)
        m_RealDevice->DeleteIndexBuffer(RealOf(buffer));
    ORLEN_DELETE(static_cast<ThreadedIndexBuffer*>(buffer), kMemGfxDevice);
}

void GfxDeviceClient::DeleteVertexBuffer(VertexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    UnlinkVertexBuffer(buffer);
    if (m_Serialize)
    {
        WriteCommand<&GfxDevice::DeleteVertexBuffer>(kGfxCmdDeleteVertexBuffer, buffer);
        SubmitCommands();
        return;
    }
    // The real buffer goes first, because the client buffer holds the only pointer used here to
    // reach it.
    if (RealOf(buffer) != nullptr)
        m_RealDevice->DeleteVertexBuffer(RealOf(buffer));
    ORLEN_DELETE(static_cast<ThreadedVertexBuffer*>(buffer), kMemGfxDevice);
}

VertexDeclaration* GfxDeviceClient::GetVertexDeclaration(const ChannelInfo* channels)
{
    VertexChannelLayout layout;
    // Copies the full channel array, so channels must point to as many entries as the layout
    // holds, not just to those in use.
    std::memcpy(layout.channels, channels, sizeof(layout.channels));
    // The cast holds because the cache's CreateVertexDeclaration makes this type.
    auto* declaration = static_cast<ThreadedVertexDeclaration*>(m_VertexDeclarations.GetVertexDeclaration(layout));
    if (!declaration->created)
    {
        if (m_Threaded)
        {
            WriteBareCommand(kGfxCmdGetVertexDeclaration);
            gfxstream::WriteField<VertexDeclaration*>(*m_CommandStream, declaration);
            // The layout is written by value, so the caller's channel array need not survive until
            // the command is read.
            gfxstream::WriteRecord(*m_CommandStream, layout);
            SubmitCommands();
        }
        else
            declaration->realDeclaration = m_RealDevice->GetVertexDeclaration(channels);
        // Set even when the command has only been queued. Otherwise a second request for the same
        // record before the real declaration arrives would stream the creation again.
        declaration->created = true;
    }
    return declaration;
}

// ---- textures ----

void GfxDeviceClient::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture)
{
    if (!m_Serialize)
    {
        m_RealDevice->RegisterNativeTexture(texture, nativeTexture);
        return;
    }
    WriteBareCommand(kGfxCmdRegisterNativeTexture);
    // Zeroed first, so any field not assigned below enters the stream as zero instead of an
    // indeterminate value.
    GfxCmdRegisterNativeTextureRecord record = {};
    record.texture = texture;
    record.nativeTexture = static_cast<uint64_t>(nativeTexture);
    gfxstream::WriteRecord(*m_CommandStream, record);
    SubmitCommands();
}

void GfxDeviceClient::UnregisterNativeTexture(TextureID texture)
{
    if (!m_Serialize)
    {
        m_RealDevice->UnregisterNativeTexture(texture);
        return;
    }
    WriteCommand<&GfxDevice::UnregisterNativeTexture>(kGfxCmdUnregisterNativeTexture, texture);
    SubmitCommands();
}

void GfxDeviceClient::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, size_t dataSize, int width, int height, int format, int mipCount,
                                      uint32_t uploadFlags, int usageMode, int colorSpace)
{
    // Counted on this side in both modes; DeleteTexture drops the entry again.
    m_Stats.SetTextureBytes(texture, dataSize);
    if (!m_Threaded && !m_Serialize)
    {
        m_RealDevice->UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount, uploadFlags, usageMode, colorSpace);
        return;
    }
    if (!FitsCommandStream(dataSize))
        return;
    // Comes after the size check, so a refused upload does not touch the recording.
    InvalidateRecording();
    WriteBareCommand(kGfxCmdUploadTexture2D);
    gfxstream::WriteRecord(*m_CommandStream, GfxCmdUploadTexture2DRecord{texture, dimension, static_cast<uint32_t>(dataSize), width, height, format, mipCount, uploadFlags, usageMode, colorSpace});
    // Bit 0 of uploadFlags plays the part that kGfxBufferDataOutlivesCall has for buffers. Flags
    // of 5 (binary 101) pass true, flags of 4 (binary 100) pass false.
    WriteBufferData(data, dataSize, (uploadFlags & 1u) != 0);
}

void GfxDeviceClient::UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y, int width, int height, int format, int colorSpace)
{
    // No byte count is recorded here, unlike in the full uploads: this writes a region of a
    // texture, and dataSize is not the size of the whole.
    if (!m_Threaded && !m_Serialize)
    {
        m_RealDevice->UploadTextureSubData2D(texture, data, dataSize, mipLevel, x, y, width, height, format, colorSpace);
        return;
    }
    if (!FitsCommandStream(dataSize))
        return;
    InvalidateRecording();
    WriteBareCommand(kGfxCmdUploadTextureSubData2D);
    gfxstream::WriteRecord(*m_CommandStream, GfxCmdUploadTextureSubDataRecord{texture, static_cast<uint32_t>(dataSize), mipLevel, x, y, width, height, format, colorSpace});
    // There is no flags parameter through which a caller could promise that the data stays valid,
    // so it is treated as ending with this call.
    WriteBufferData(data, dataSize, false);
}

void GfxDeviceClient::UploadTextureCube(TextureID texture, const uint8_t* data, size_t dataSize, int faceSize, int mipCount, int format, uint32_t uploadFlags, int colorSpace)
{
    m_Stats.SetTextureBytes(texture, dataSize);
    if (!m_Threaded && !m_Serialize)
    {
        m_RealDevice->UploadTextureCube(texture, data, dataSize, faceSize, mipCount, format, uploadFlags, colorSpace);
        return;
    }
    if (!FitsCommandStream(dataSize))
        return;
    InvalidateRecording();
    WriteBareCommand(kGfxCmdUploadTextureCube);
    gfxstream::WriteRecord(*m_CommandStream, GfxCmdUploadTextureCubeRecord{texture, static_cast<uint32_t>(dataSize), faceSize, mipCount, format, uploadFlags, colorSpace});
    WriteBufferData(data, dataSize, (uploadFlags & 1u) != 0);
}

void GfxDeviceClient::UploadTexture3D(TextureID texture, const uint8_t* data, size_t dataSize, int width, int height, int depth, int format, int mipCount, uint32_t uploadFlags)
{
    m_Stats.SetTextureBytes(texture, dataSize);
    if (!m_Threaded && !m_Serialize)
    {
        m_RealDevice->UploadTexture3D(texture, data, dataSize, width, height, depth, format, mipCount, uploadFlags);
        return;
    }
    if (!FitsCommandStream(dataSize))
        return;
    InvalidateRecording();
    WriteBareCommand(kGfxCmdUploadTexture3D);
    // The record must follow its command code directly and the data must follow the record, whose
    // dataSize tells how many bytes come next.
    gfxstream::WriteRecord(*m_CommandStream, GfxCmdUploadTexture3DRecord{texture, static_cast<uint32_t>(dataSize), width, height, depth, format, mipCount, uploadFlags});
    WriteBufferData(data, dataSize, (uploadFlags & 1u) != 0);
}

void GfxDeviceClient::DeleteTexture(TextureID texture)
{
    m_Stats.ForgetTextureBytes(texture);
    if (m_Serialize)
        WriteCommand<&GfxDevice::DeleteTexture>(kGfxCmdDeleteTexture, texture);
    else
        m_RealDevice->DeleteTexture(texture);
}

GfxIntPair GfxDeviceClient::ReservedTextureQuery(int a, int b, int c, int d, int e, int f)
{
    if (!m_Serialize)
        return m_RealDevice->ReservedTextureQuery(a, b, c, d, e, f);
    InvalidateRecording();
    // Stays {1, 1} if nothing writes an answer.
    int32_t results[2] = {1, 1};
    WriteBareCommand(kGfxCmdReservedTextureQuery);
    // The record carries the address of the local results array, which the worker fills in.
    gfxstream::WriteRecord(*m_CommandStream, GfxCmdReservedTextureQueryRecord{static_cast<uint32_t>(a), b, c, d, e, f, results});
    SubmitCommands();
    // Must come after the submit and before the return: the answer is needed now, and results
    // lives on this stack frame, so leaving earlier would let the worker write to dead memory.
    WaitForWorker();
    return {results[0], results[1]};
}

void GfxDeviceClient::ReservedTextureUpload(int a, int b, int c, int d, int e, int f, const void* data, size_t dataSize)
{
    if (!m_Serialize)
    {
        m_RealDevice->ReservedTextureUpload(a, b, c, d, e, f, data, dataSize);
        return;
    }
    if (!FitsCommandStream(dataSize))
        return;
    InvalidateRecording();
    // Needs both a pointer and a size. A null pointer with dataSize 64 still records 64, but with
    // the flag at 0 and no bytes behind it.
    const bool hasData = data != nullptr && dataSize > 0;
    WriteBareCommand(kGfxCmdReservedTextureUpload);
    gfxstream::WriteRecord(*m_CommandStream, GfxCmdReservedTextureUploadRecord{a, b, c, d, e, f, static_cast<uint32_t>(dataSize), hasData ? 1u : 0u});
    if (hasData)
        WriteBufferData(data, dataSize, false);
    else
        SubmitCommands();
}

// ---- shared data and skin pose buffers ----

void GfxDeviceClient::ReleaseSharedMeshData(ThreadSharedObject* data)
{
    // The release takes its place in the stream behind commands already written that may still
    // read the data; calling the device directly from here would overtake them.
    if (m_Threaded)
        WriteCommand<&GfxDevice::ReleaseSharedMeshData>(kGfxCmdReleaseSharedMeshData, data);
    else
        m_RealDevice->ReleaseSharedMeshData(data);
}

void GfxDeviceClient::ReleaseSharedTextureData(ThreadSharedObject* data)
{
    if (m_Threaded)
        WriteCommand<&GfxDevice::ReleaseSharedTextureData>(kGfxCmdReleaseSharedTextureData, data);
    else
        m_RealDevice->ReleaseSharedTextureData(data);
}

void GfxDeviceClient::ReleaseSharedObject(ThreadSharedObject* object)
{
    if (m_Threaded)
        WriteCommand<&GfxDevice::ReleaseSharedObject>(kGfxCmdReleaseSharedObject, object);
    else
        m_RealDevice->ReleaseSharedObject(object);
}

GpuSkinPoseBuffer* GfxDeviceClient::CreateSkinPoseBuffer()
{
    // Unlike index and vertex buffers, pose buffers are not linked into the client, so deletion
    // has nothing to unlink.
    ThreadedGPUSkinPoseBuffer* buffer = ORLEN_NEW(ThreadedGPUSkinPoseBuffer, kMemGfxDevice)();
    if (m_Threaded)
    {
        WriteObjectCommand(kGfxCmdCreateSkinPoseBuffer, buffer);
        SubmitCommands();
    }
    else
        buffer->realBuffer = m_RealDevice->CreateSkinPoseBuffer();
    return buffer;
}

void GfxDeviceClient::DeleteSkinPoseBuffer(GpuSkinPoseBuffer* poseBuffer)
{
    if (poseBuffer == nullptr)
        return;
    if (m_Threaded)
    {
        WriteCommand<&GfxDevice::DeleteSkinPoseBuffer>(kGfxCmdDeleteSkinPoseBuffer, poseBuffer);
        SubmitCommands();
        // The client buffer is not deleted on this path, because the queued command refers to it.
        return;
    }
    if (RealOf(poseBuffer) != nullptr)
        m_RealDevice->DeleteSkinPoseBuffer(RealOf(poseBuffer));
    ORLEN_DELETE(static_cast<ThreadedGPUSkinPoseBuffer*>(poseBuffer), kMemGfxDevice);
}

void GfxDeviceClient::UpdateSkinPoseBuffer(GpuSkinPoseBuffer* poseBuffer, const Matrix4x4f* boneMatrices, int boneCount)
{
    // Noted before the command is sent or the device called. poseBuffer must not be null, as it is
    // dereferenced here.
    static_cast<ThreadedGPUSkinPoseBuffer*>(poseBuffer)->boneCount = boneCount;
    if (!m_Threaded)
    {
        m_RealDevice->UpdateSkinPoseBuffer(RealOf(poseBuffer), boneMatrices, boneCount);
        return;
    }
    // A negative count is treated as 0 before the multiplication; converted directly to size_t, -1
    // would become an enormous size. With 64-byte matrices, 50 bones make 3200 bytes.
    if (!FitsCommandStream(static_cast<size_t>(boneCount > 0 ? boneCount : 0) * sizeof(Matrix4x4f)))
        return;
    WriteBareCommand(kGfxCmdUpdateSkinPoseBuffer);
    gfxstream::WriteField<GpuSkinPoseBuffer*>(*m_CommandStream, poseBuffer);
    gfxstream::WriteField<int32_t>(*m_CommandStream, boneCount);
    WriteBufferData(boneMatrices, static_cast<size_t>(boneCount > 0 ? boneCount : 0) * sizeof(Matrix4x4f), false);
}

void GfxDeviceClient::SkinOnGPU(VertexBuffer* sourceBuffer, const GpuSkinData* skinData, GpuSkinPoseBuffer* poseBuffer, VertexBuffer* destinationBuffer)
{
    if (!m_Threaded)
    {
        // The caller's struct is const, so a local copy receives the real skinWeights buffer. With
        // null skinData the copy is merely a valid placeholder, and the device is still passed
        // null.
        GpuSkinData realData = skinData != nullptr ? *skinData : GpuSkinData{};
        realData.skinWeights = RealOf(realData.skinWeights);
        m_RealDevice->SkinOnGPU(RealOf(sourceBuffer), skinData != nullptr ? &realData : nullptr, RealOf(poseBuffer), RealOf(destinationBuffer));
        return;
    }
    GfxCmdSkinOnGPURecord record = {};
    // Copied by value, so the caller's struct may go away after the call. Null skinData leaves the
    // zeroed fields from the initialisation above.
    if (skinData != nullptr)
        record.skinData = *skinData;
    // These three, like skinWeights inside the copied skinData, remain client pointers; only the
    // direct path above translates them.
    record.sourceBuffer = sourceBuffer;
    record.poseBuffer = poseBuffer;
    record.destinationBuffer = destinationBuffer;
    WriteBareCommand(kGfxCmdSkinOnGPU);
    gfxstream::WriteRecord(*m_CommandStream, record);
    SubmitCommands();
}
