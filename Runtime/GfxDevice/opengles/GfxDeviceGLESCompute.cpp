/*
 * Tracks GPU writes with a running serial so that a later read gets a memory barrier only when one
 * is still owed. Binding a resource compares its last write with the last barrier of the needed
 * kind, adds a pending bit if the write is newer, and then stamps any new write. A dispatch
 * narrows the relevant mask and flushes the pending bits it covers, while CPU-side updates and
 * copies issue their barrier at once. Buffer records are found by ID and outlive a context loss,
 * whereas the GL storage behind them can be swapped at any time.
 */
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/ComputeGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"

// Compute buffers, random-write targets, storage-buffer binds, dispatch and the memory-barrier
// bookkeeping that orders GPU writes before later reads.

namespace
{
// Buffer sizes are 32-bit in the buffer pool: a count and stride whose product does not fit are
// refused rather than wrapped.
bool ComputeBufferByteSize(uint64_t count, uint64_t stride, int& size)
{
    // Dividing the limit avoids overflowing the product. With stride 16 the quotient is 134217727,
    // so that count passes with 2147483632 bytes and 134217728 is refused. A zero stride skips the
    // division and gives size 0. On refusal the output is left untouched.
    if (stride != 0 && count > uint64_t(std::numeric_limits<int32_t>::max()) / stride)
        return false;
    size = static_cast<int>(count * stride);
    return true;
}

// A new compute buffer starts out as zeros.
DataBufferGLES* AcquireZeroedComputeStorage(int size)
{
    DataBufferGLES* buffer = AcquireBufferWithStorageGLES(size, kBufferCompute);
    // GL rejects mapping an empty range, so an empty buffer is returned before the map.
    if (size <= 0)
        return buffer;
    if (void* mapped = buffer->Map(0, size, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT))
    {
        std::memset(mapped, 0, static_cast<size_t>(size));
        buffer->Unmap();
    }
    else
    {
        // Mapping can fail, and the storage has no defined contents at this point, so the zeros
        // are then uploaded from a temporary array.
        const std::vector<uint8_t> zeros(static_cast<size_t>(size), 0);
        buffer->Upload(0, size, zeros.data());
    }
    return buffer;
}
}

// Storage is allocated without initial data, so the contents are undefined until the caller fills
// them, as both callers here do by zeroing or uploading.
DataBufferGLES* AcquireBufferWithStorageGLES(int size, uint32_t usageClass)
{
    DataBufferGLES* buffer = GetBufferManagerGLES().Acquire(size, usageClass);
    buffer->AllocateStorage(size, nullptr);
    return buffer;
}

// Barriers.

void GfxDeviceGLES::MarkBarrierPending(int kind) { m_State.pendingBarriers |= TranslateGLESBarrier(kind); }

// Only a write newer than the last barrier of this kind adds a bit. With lastWrite 6 and
// lastBarrier 5 the bit is set; once a barrier is recorded at 6, further reads of the same data
// add nothing.
void GfxDeviceGLES::MarkBarrierPendingIfWritten(int kind, uint64_t lastWrite)
{
    if (lastWrite > m_State.lastBarrier[kind])
        MarkBarrierPending(kind);
}

void GfxDeviceGLES::IssuePendingBarriers()
{
    if (m_State.pendingBarriers != 0)
    {
        // Bits outside the current operation's mask are not issued and stay pending, so a dispatch
        // cannot lose a barrier that only a later draw needs.
        const uint32_t issued = m_State.pendingBarriers & m_State.relevantBarriers;
        if (issued != 0)
            GLES_CALL(m_Api, glMemoryBarrier)(issued);
        // The loop relies on barrier kinds being contiguous from 0 with kBarrierShaderStorage
        // last. A kind added after it would be issued but neither recorded nor cleared.
        for (int kind = 0; kind <= kBarrierShaderStorage; ++kind)
        {
            const uint32_t bit = TranslateGLESBarrier(kind);
            if ((issued & bit) == 0)
                continue;
            // The barrier is recorded under the serial before it advances. If a bind at serial 5
            // stamped its write as 6, this flush records 5 and moves to 6, so the write made by
            // the coming operation still counts as newer than the barrier issued ahead of it.
            m_State.lastBarrier[kind] = m_State.barrierSerial;
            m_State.pendingBarriers &= ~bit;
        }
        m_State.barrierSerial += 1;
    }
    // Every operation starts from the draw mask, also after one that found nothing pending, so a
    // dispatch's narrower mask never holds back a later draw's barriers.
    m_State.relevantBarriers = kDrawBarriers;
}

// Serves work that happens immediately, such as uploads, mapping and copies, which cannot wait for
// the next draw or dispatch. It ignores the relevant mask and clears its own pending bit, so the
// next flush does not repeat the barrier.
void GfxDeviceGLES::IssueBarrierNow(int kind, uint64_t lastWrite)
{
    if (m_State.lastBarrier[kind] >= lastWrite)
        return;
    const uint32_t bit = TranslateGLESBarrier(kind);
    GLES_CALL(m_Api, glMemoryBarrier)(bit);
    m_State.lastBarrier[kind] = m_State.barrierSerial;
    m_State.barrierSerial += 1;
    m_State.pendingBarriers &= ~bit;
}

// Compute buffers.

ComputeBufferGLES* GfxDeviceGLES::FindComputeBuffer(ComputeBufferID buffer) const
{
    auto found = m_ComputeBuffers.find(buffer);
    return found != m_ComputeBuffers.end() ? found->second : nullptr;
}

// The size is checked before the old buffer is destroyed, so a refused request leaves any buffer
// already registered under this ID intact.
void GfxDeviceGLES::CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags)
{
    if (!gGraphicsCaps.hasComputeShaders)
        return;
    int size = 0;
    if (!ComputeBufferByteSize(count, stride, size))
    {
        ErrorString(Format("Compute buffer of %llu elements of %llu bytes is too large", static_cast<unsigned long long>(count),
                           static_cast<unsigned long long>(stride)));
        return;
    }
    DestroyComputeBuffer(id);
    DataBufferGLES* buffer = AcquireZeroedComputeStorage(size);
    // The record is filled by position, so the values must follow the member order of the struct.
    // It starts with no counter slot and no write, and keeps count and stride so the storage can
    // be rebuilt after a context loss.
    ComputeBufferGLES* record = ORLEN_NEW(ComputeBufferGLES, kMemGfxDevice)();
    *record = {buffer, -1, 0, count, stride, static_cast<int32_t>(flags), 0};
    m_ComputeBuffers[id] = record;
}

// The GL buffer goes back to the pool while the record itself is deleted. An unknown ID is
// ignored, which lets CreateComputeBuffer call this unconditionally.
void GfxDeviceGLES::DestroyComputeBuffer(ComputeBufferID id)
{
    auto found = m_ComputeBuffers.find(id);
    if (found == m_ComputeBuffers.end())
        return;
    if (found->second->buffer != nullptr)
        GetBufferManagerGLES().Release(found->second->buffer);
    ORLEN_DELETE(found->second, kMemGfxDevice);
    m_ComputeBuffers.erase(found);
}

void GfxDeviceGLES::SetComputeBufferData(ComputeBufferID id, const void* data, size_t size)
{
    ComputeBufferGLES* record = FindComputeBuffer(id);
    if (record == nullptr)
        return;
    if (size > size_t(std::numeric_limits<int32_t>::max()))
    {
        ErrorString(Format("Compute buffer data of %llu bytes is too large", static_cast<unsigned long long>(size)));
        return;
    }
    const int bytes = static_cast<int>(size);
    // Storage the GPU may still be using, or that is too small, is exchanged for another buffer
    // instead of being written in place. The record stays the same but its GL name may change, so
    // a name taken earlier must not be kept.
    if (record->buffer == nullptr || record->buffer->IsInFlight() || record->buffer->GetSize() < bytes)
    {
        if (record->buffer != nullptr)
            GetBufferManagerGLES().Release(record->buffer);
        record->buffer = AcquireBufferWithStorageGLES(bytes, kBufferCompute);
    }
    else
        IssueBarrierNow(kBarrierBufferUpdate, record->lastWrite);
    record->buffer->Upload(0, bytes, data);
    record->lastWrite = m_State.barrierSerial;
    MarkBarrierPending(kBarrierBufferUpdate);
}

void GfxDeviceGLES::GetComputeBufferData(ComputeBufferID id, void* destination, size_t size)
{
    ComputeBufferGLES* record = FindComputeBuffer(id);
    if (record == nullptr || record->buffer == nullptr)
        return;
    // Shader writes must be made visible to buffer mapping before the read below, otherwise stale
    // contents could be copied out.
    IssueBarrierNow(kBarrierBufferUpdate, record->lastWrite);
    // Never past the buffer: mapping more would reallocate it and lose its contents.
    const int bytes = static_cast<int>(std::min<size_t>(size, static_cast<size_t>(record->buffer->GetSize())));
    if (bytes <= 0)
        return;
    const void* mapped = record->buffer->Map(0, bytes, GL_MAP_READ_BIT);
    if (mapped != nullptr)
        std::memcpy(destination, mapped, static_cast<size_t>(bytes));
    record->buffer->Unmap();
}

// Copies the 4-byte counter last associated with the source by BindStorageBuffer. A source that
// has never been bound with a counter has slot -1, and the call does nothing.
void GfxDeviceGLES::CopyComputeBufferCount(ComputeBufferID sourceID, ComputeBufferID destinationID, uint32_t destinationOffset)
{
    ComputeBufferGLES* source = FindComputeBuffer(sourceID);
    ComputeBufferGLES* destination = FindComputeBuffer(destinationID);
    if (source == nullptr || destination == nullptr || source->counterSlot < 0 || destination->buffer == nullptr)
        return;
    IssueBarrierNow(kBarrierBufferUpdate, source->lastWrite);
    IssueBarrierNow(kBarrierAtomicCounter, source->lastWrite);
    IssueBarrierNow(kBarrierBufferUpdate, destination->lastWrite);
    DataBufferGLES* counters = GetCounterBuffer(source->counterSlot);
    // The sum is taken in 64 bits because a 32-bit one could wrap: offset 4294967294 plus 4 would
    // become 2 and pass the check.
    if (counters == nullptr || uint64_t(destinationOffset) + 4 > uint64_t(destination->buffer->GetSize()))
        return;
    counters->CopyTo(*destination->buffer, static_cast<int>(source->counterOffset), static_cast<int>(destinationOffset), 4);
}

// Counter buffers are created on first use, zero filled, one per slot. The slot indexes the array
// unchecked, so callers must validate it first, as BindStorageBuffer does.
DataBufferGLES& GfxDeviceGLES::EnsureCounterBuffer(int slot)
{
    DataBufferGLES*& counters = m_CounterBuffers[slot];
    if (counters == nullptr)
    {
        const uint8_t zeros[kCounterBufferSize] = {};
        counters = GetBufferManagerGLES().Acquire(kCounterBufferSize, kBufferCounter);
        counters->AllocateStorage(kCounterBufferSize, zeros);
    }
    return *counters;
}

void GfxDeviceGLES::BindStorageBuffer(ComputeBufferID id, int binding, ComputeBufferCounter counter, bool resetCounter, bool markDrawn, bool markWritten)
{
    ComputeBufferGLES* record = id != 0 ? FindComputeBuffer(id) : nullptr;
    if (record == nullptr || record->buffer == nullptr)
        return;
    m_Api.BindShaderStorageBuffer(binding, record->buffer->GetName());
    if (markDrawn)
        record->buffer->MarkDrawn();
    // The previous write has to be compared before markWritten replaces it below. In the other
    // order the buffer would appear to depend on the write this operation is about to make.
    MarkBarrierPendingIfWritten(kBarrierShaderStorage, record->lastWrite);
    if ((record->flags & kComputeBufferIndirectArguments) != 0)
        MarkBarrierPendingIfWritten(kBarrierCommand, record->lastWrite);
    if (markWritten)
    {
        // The stamp is one ahead of the serial because the write happens after the flush that
        // precedes the operation, and that flush may itself record the current serial.
        record->lastWrite = m_State.barrierSerial + 1;
        record->buffer->MarkWritten();
    }
    if (counter.slot < 0 || counter.offset < 0)
        return;
    // A counter takes 4 bytes, so the last valid offset is kCounterBufferSize - 4. A rejected
    // counter leaves the storage buffer bound and the record's earlier counter location unchanged.
    if (counter.slot >= kRandomWriteSlots || counter.offset > kCounterBufferSize - 4)
    {
        ErrorString(Format("Compute buffer counter at slot %d, offset %d lies outside the counter buffers", counter.slot, counter.offset));
        return;
    }
    // The location is remembered so that CopyComputeBufferCount can find the value after the
    // shader has run.
    record->counterSlot = counter.slot;
    record->counterOffset = static_cast<uint32_t>(counter.offset);
    DataBufferGLES& counters = EnsureCounterBuffer(counter.slot);
    if (resetCounter)
    {
        // Only the counter's own 4 bytes are invalidated, since other counters may share this
        // slot's buffer and must keep their values.
        if (void* mapped = counters.Map(counter.offset, 4, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT))
        {
            std::memset(mapped, 0, 4);
            counters.Unmap();
        }
    }
    m_Api.BindAtomicCounterBuffer(counter.slot, counters.GetName());
}

// Random-write targets.

void GfxDeviceGLES::SetRandomWriteTargetTexture(int index, TextureID texture) { SetRandomWriteSlot(index, texture, 0); }
void GfxDeviceGLES::SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer) { SetRandomWriteSlot(index, 0, buffer); }

// A slot holds a texture or a buffer, never both, because each public setter passes 0 for the
// other.
void GfxDeviceGLES::SetRandomWriteSlot(int index, TextureID texture, ComputeBufferID buffer)
{
    // The unsigned cast rejects negative indices with the same test, as -1 becomes 4294967295.
    if (static_cast<unsigned>(index) >= kRandomWriteSlots)
    {
        WarningString("Random write target index out of bounds");
        return;
    }
    // The mark only rises until ClearRandomWriteTargets resets it to -1. Setting a slot to 0
    // therefore leaves it inside the range, and BindRandomWriteTargets skips it.
    m_State.highestRandomWriteSlot = std::max(m_State.highestRandomWriteSlot, index);
    m_State.randomWriteTextures[index] = texture;
    m_State.randomWriteBuffers[index] = buffer;
}

void GfxDeviceGLES::ClearRandomWriteTargets()
{
    for (int slot = 0; slot <= m_State.highestRandomWriteSlot; ++slot)
        m_State.randomWriteTextures[slot] = m_State.randomWriteBuffers[slot] = 0;
    m_State.highestRandomWriteSlot = -1;
}

void GfxDeviceGLES::BindImageTarget(int unit, TextureID texture)
{
    TextureEntryGLES* entry = FindTextureEntryGLES(texture);
    const int format = entry != nullptr ? entry->renderTextureFormat : -1;
    // An unknown texture yields format -1 and stops here, so entry is non-null below. The range
    // tests must come before the table lookup they guard.
    if (format < 0 || format >= kRenderTextureFormatCount || !gGraphicsCaps.supportsRandomWriteFormat[format])
    {
        WarningString("Bad render texture format for random writes: Not supported as GL image unit format.");
        return;
    }
    MarkBarrierPendingIfWritten(kBarrierImageAccess, entry->lastRandomWrite);
    entry->lastRandomWrite = m_State.barrierSerial + 1;
    GLES_CALL(m_Api, glBindImageTexture)(GLuint(unit), entry->name, 0, GL_TRUE, 0, GL_WRITE_ONLY, m_Api.GetEnumTables().renderTextureFormats[format]);
}

void GfxDeviceGLES::BindRandomWriteTargets()
{
    for (int slot = 0; slot <= m_State.highestRandomWriteSlot; ++slot)
    {
        if (m_State.randomWriteTextures[slot] != 0)
        {
            BindImageTarget(slot, m_State.randomWriteTextures[slot]);
            continue;
        }
        if (m_State.randomWriteBuffers[slot] == 0)
            continue;
        // The counter the drawing program declares for the buffer at this binding.
        ComputeBufferCounter counter;
        if (m_CurrentParameters != nullptr)
            for (const GpuProgramParameters::BufferParameter& parameter : m_CurrentParameters->GetBufferParams())
                if (parameter.nameID != -1 && parameter.bindingIndex == slot)
                    counter = {parameter.deviceValueA, parameter.deviceValueB};
        // The slot number doubles as the storage binding. The counter is reset on each such bind,
        // unlike kernel targets, whose counters carry on from one dispatch to the next.
        BindStorageBuffer(m_State.randomWriteBuffers[slot], slot, counter, true, true, true);
    }
}

// Kernel resources, dispatch and indirect draws.

void GfxDeviceGLES::UpdateComputeResources(int textureCount, const ComputeTextureBinding* textures, int readBufferCount, const ComputeBufferBinding* readBuffers,
                                           int targetCount, const ComputeBufferBinding* targets)
{
    if (!gGraphicsCaps.hasComputeShaders)
        return;
    for (int i = 0; i < textureCount; ++i)
    {
        const ComputeTextureBinding& binding = textures[i];
        if (binding.texture == 0)
            continue;
        TextureEntryGLES* entry = FindTextureEntryGLES(binding.texture);
        if (entry != nullptr)
            MarkBarrierPendingIfWritten(kBarrierTextureFetch, entry->lastRandomWrite);
        // An ID with no entry binds name 0, so the unit does not keep sampling whatever was there
        // before. An ID of 0, by contrast, leaves the unit alone.
        BindTextureOnUnit(entry != nullptr ? entry->name : 0, entry != nullptr ? int(entry->target) : kTexDim2D, binding.unit,
                          static_cast<uint32_t>(std::clamp(binding.samplerMode, 0, 4)));
    }
    for (int i = 0; i < readBufferCount; ++i)
        BindStorageBuffer(readBuffers[i].resource, readBuffers[i].binding, readBuffers[i].counter, false, true, false);
    for (int i = 0; i < targetCount; ++i)
    {
        const ComputeBufferBinding& target = targets[i];
        // The sign bit of the binding marks an image target and the remaining bits are the unit:
        // 0x80000003 is negative and masks to image unit 3. Non-negative bindings are storage
        // buffers.
        if (target.binding < 0)
            BindImageTarget(target.binding & 0x7FFFFFFF, target.resource);
        else
            BindStorageBuffer(target.resource, target.binding, target.counter, false, false, true);
    }
}

void GfxDeviceGLES::DispatchComputeProgram(ComputeProgramHandle program, int groupsX, int groupsY, int groupsZ)
{
    const ComputeProgramGLES* compute = static_cast<const ComputeProgramGLES*>(program);
    // A program whose link failed has no GL program to run.
    if (compute == nullptr || compute->name == 0 || compute->name == kGLESNoObject)
        return;
    BindProgramGLES(compute->name, false, 0);
    // The mask must be set directly before the flush, which returns it to the draw mask. The
    // pending bits come from earlier binds, so UpdateComputeResources has to run before the
    // dispatch that uses its resources.
    m_State.relevantBarriers = kDispatchBarriers;
    IssuePendingBarriers();
    GLES_CALL(m_Api, glDispatchCompute)(GLuint(groupsX), GLuint(groupsY), GLuint(groupsZ));
}

void GfxDeviceGLES::DrawNullGeometryIndirect(int primitiveType, ComputeBufferID argumentBuffer, uint32_t argumentOffset)
{
    ComputeBufferGLES* record = FindComputeBuffer(argumentBuffer);
    if (record == nullptr || record->buffer == nullptr)
        return;
    // The draw reads its counts from the buffer: a GPU write into it needs the command barrier.
    MarkBarrierPendingIfWritten(kBarrierCommand, record->lastWrite);
    m_State.relevantBarriers = kIndirectDrawBarriers;
    BeforeDrawCall();
    m_Api.BindDrawIndirectBuffer(record->buffer->GetName());
    m_Api.DrawArraysIndirect(primitiveType, argumentOffset);
    record->buffer->MarkDrawn();
}

// With deleteNames set this is a full teardown. Without it the GL names are forgotten rather than
// deleted, and the records are kept and refilled so that existing IDs stay valid; this needs a
// usable context, since new storage is acquired here.
void GfxDeviceGLES::ReleaseComputeResources(bool deleteNames)
{
    auto drop = [deleteNames](DataBufferGLES*& buffer) {
        if (buffer == nullptr)
            return;
        if (!deleteNames)
            buffer->ForgetName();
        ORLEN_DELETE(buffer, kMemGfxDevice);
        buffer = nullptr;
    };
    // Dropping nulls each pointer, so EnsureCounterBuffer builds a fresh zeroed buffer when the
    // slot is next used.
    for (DataBufferGLES*& counters : m_CounterBuffers)
        drop(counters);
    for (auto& [id, record] : m_ComputeBuffers)
    {
        drop(record->buffer);
        if (deleteNames)
            ORLEN_DELETE(record, kMemGfxDevice);
        else
        {
            // After a context loss the buffer comes back zeroed, as a new one would; its owner
            // sets its data again.
            int size = 0;
            // The size comes from the count and stride given at creation, not from the buffer just
            // dropped.
            if (ComputeBufferByteSize(record->count, record->stride, size))
                record->buffer = AcquireZeroedComputeStorage(size);
            // The old counter buffers are gone, so the remembered location must not be copied from
            // until a new bind sets it. Clearing lastWrite likewise forgets writes made in the
            // lost context.
            record->counterSlot = -1;
            record->lastWrite = 0;
        }
    }
    // The records were deleted in the loop, so the map is emptied to leave no dangling pointers.
    if (deleteNames)
        m_ComputeBuffers.clear();
}
