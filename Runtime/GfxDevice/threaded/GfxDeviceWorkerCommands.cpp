/*
 * Carries out the commands that do device work, in one switch each for state, resources and
 * drawing; a number outside a switch returns false so that ExecuteCommand can go on. A case reads
 * its payload in the order it was written, swaps client wrapper objects for the real ones they
 * hold, and calls the device. Create commands fill in the wrapper's real object, so they must be
 * replayed before a command that uses it. Larger data passes through ReadDataBlock or
 * ReadStreamed, often into m_TemporaryData, which the cases share and overwrite. Where a client
 * waits for an answer, the case writes through the client's pointers first and signals
 * m_ReplySemaphore afterwards.
 */
#include <cstring>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/DynamicBatching.h"
#include "Runtime/GfxDevice/Core/GeometryJobs.h"
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDynamicVBO.h"
#include "Runtime/GfxDevice/threaded/ThreadedResources.h"
#include "Runtime/GfxDevice/threaded/WorkerReplay.h"

// The worker's side of the commands that carry out one device operation: read the payload the way
// the client wrote it, put the real objects in place of the client's, call the real device.

namespace
{
// The shader properties a client sent: the values its bound programs look up, by name and kind.
class RecordedPropertySheet : public ShaderPropertySheet
{
public:
    // Keeps the pointers without copying the arrays. They lie in the command stream, so the sheet
    // can be used only while the command that carries them is being carried out.
    RecordedPropertySheet(const GfxCmdShaderPropertyEntry* entries, int entryCount, const uint32_t* words)
        : m_Entries(entries), m_EntryCount(entryCount), m_Words(words) {}

    // The last argument is the number of bytes to copy: 16 for the four floats of a vector, 64 for
    // the sixteen of a matrix, 4 for a single ID. On a miss the caller's value is left as it was
    // and the answer is -1.
    int FindVector(int nameID, Vector4f& value) const override { return Find(nameID, GfxCmdShaderPropertyEntry::kVector, &value, 16); }
    int FindMatrix(int nameID, Matrix4x4f& value) const override { return Find(nameID, GfxCmdShaderPropertyEntry::kMatrix, value.m_Data, 64); }
    int FindTexture(int nameID, TextureID& value) const override { return Find(nameID, GfxCmdShaderPropertyEntry::kTexture, &value, 4); }
    int FindBuffer(int nameID, ComputeBufferID& value) const override { return Find(nameID, GfxCmdShaderPropertyEntry::kBuffer, &value, 4); }

private:
    // The first entry that matches both name and kind wins, so one name may stand for a vector and
    // a texture at the same time. The result is the index the client recorded in the entry, not
    // the entry's position in this array.
    int Find(int nameID, int32_t kind, void* value, size_t bytes) const
    {
        for (int i = 0; i < m_EntryCount; ++i)
            if (m_Entries[i].nameID == nameID && m_Entries[i].kind == kind)
            {
                // firstWord counts 32-bit words, not bytes: a value with firstWord 4 starts 16
                // bytes into the array. Copying with memcpy puts no alignment demand on the values
                // beyond that of a word.
                std::memcpy(value, m_Words + m_Entries[i].firstWord, bytes);
                return m_Entries[i].sheetIndex;
            }
        return -1;
    }

    const GfxCmdShaderPropertyEntry* m_Entries;
    int m_EntryCount;
    const uint32_t* m_Words;
};

// Copies bytes into a range of a real buffer, or logs the refusal and changes nothing. For a
// buffer of 100 bytes, offset 60 with size 50 passes the first two comparisons and fails on the
// sum, 110. An offset near the 64-bit limit already fails the first comparison, so the sum is
// formed only from two values that fit the buffer. An offset of 100 with size 0 is accepted.
template<class Buffer>
void WriteIntoBuffer(GfxDevice& device, Buffer* real, uint64_t offset, uint64_t size, const void* bytes, const char* refusal)
{
    // 64-bit arithmetic: an offset near the top cannot wrap around into range.
    if (real == nullptr || offset > real->size || size > real->size || offset + size > real->size)
    {
        ErrorString(refusal);
        return;
    }
    void* mapped = nullptr;
    // Decided at compile time, because the device has a separate function for each buffer type and
    // the branch for the other type would not compile with this pointer.
    if constexpr (std::is_same_v<Buffer, IndexBuffer>)
        mapped = device.BeginIndexBufferWrite(real, offset, size);
    else
        mapped = device.BeginVertexBufferWrite(real, offset, size);
    // A mapping that failed skips only the copy. The end call below still follows, so each begin
    // is paired with an end whatever it returned.
    if (mapped != nullptr)
        std::memcpy(mapped, bytes, size);
    if constexpr (std::is_same_v<Buffer, IndexBuffer>)
        device.EndIndexBufferWrite(real, size);
    else
        device.EndVertexBufferWrite(real, size);
}

// Takes one client pointer off the stream and gives the real surface behind it. Each call moves
// the stream on, so a case with two surfaces must make its calls in the order they were written.
RenderSurfaceBase* ReadSurface(ThreadedRingStream& stream) { return RealOf(gfxstream::ReadField<RenderSurfaceBase*>(stream)); }
}

// Cases that only pass on their arguments go through ReplayOperation with the device method as
// template argument. Those written out have a record, a variable part, or client objects that must
// be exchanged first.
bool GfxDeviceWorker::ExecuteStateCommand(uint32_t command, ThreadedRingStream& stream)
{
    GfxDevice& device = *m_RealDevice;
    switch (command)
    {
        case kGfxCmdInvalidateState: device.InvalidateState(); return true;
        case kGfxCmdSetDeviceSetting: ReplayOperation<&GfxDevice::SetDeviceSetting>(device, stream); return true;
        case kGfxCmdClear:
        {
            // Held by reference, with no copy: the bytes stay in place until the command is
            // finished, because ExecuteCommand releases them only after the handler returns.
            const GfxCmdClearRecord& record = gfxstream::ReadRecord<GfxCmdClearRecord>(stream);
            const ColorRGBAf color(record.color[0], record.color[1], record.color[2], record.color[3]);
            device.Clear(record.clearFlags, color, record.depth, record.stencil);
            return true;
        }
        case kGfxCmdSetRevertBackfacing: ReplayOperation<&GfxDevice::SetRevertBackfacing>(device, stream); return true;
        case kGfxCmdSetForceCullMode: ReplayOperation<&GfxDevice::SetForceCullMode>(device, stream); return true;
        case kGfxCmdSetInvertProjectionMatrix: ReplayOperation<&GfxDevice::SetInvertProjectionMatrix>(device, stream); return true;
        case kGfxCmdBlendBarrier: device.BlendBarrier(); return true;
        case kGfxCmdCreateBlendState:
        {
            // The client handed out this entry before a real state existed, and the stream carries
            // it as a pointer to const. The const is cast away to fill in realState, which is made
            // from the description kept in the same entry. The depth, stencil and raster cases
            // below work the same way.
            auto* entry = const_cast<ClientDeviceBlendState*>(static_cast<const ClientDeviceBlendState*>(gfxstream::ReadField<const DeviceBlendState*>(stream)));
            entry->realState = device.CreateBlendState(entry->sourceState);
            return true;
        }
        case kGfxCmdCreateDepthState:
        {
            auto* entry = const_cast<ClientDeviceDepthState*>(static_cast<const ClientDeviceDepthState*>(gfxstream::ReadField<const DeviceDepthState*>(stream)));
            entry->realState = device.CreateDepthState(entry->sourceState);
            return true;
        }
        case kGfxCmdCreateStencilState:
        {
            auto* entry = const_cast<ClientDeviceStencilState*>(static_cast<const ClientDeviceStencilState*>(gfxstream::ReadField<const DeviceStencilState*>(stream)));
            entry->realState = device.CreateStencilState(entry->sourceState);
            return true;
        }
        case kGfxCmdCreateRasterState:
        {
            auto* entry = const_cast<ClientDeviceRasterState*>(static_cast<const ClientDeviceRasterState*>(gfxstream::ReadField<const DeviceRasterState*>(stream)));
            entry->realState = device.CreateRasterState(entry->sourceState);
            return true;
        }
        // The real state is looked up at replay time, not when the client recorded the call. A set
        // may therefore be queued right behind the create command that fills the entry.
        case kGfxCmdSetBlendState: device.SetBlendState(RealOf(gfxstream::ReadField<const DeviceBlendState*>(stream))); return true;
        case kGfxCmdSetDepthState: device.SetDepthState(RealOf(gfxstream::ReadField<const DeviceDepthState*>(stream))); return true;
        case kGfxCmdSetStencilState:
        {
            // Read in a statement of its own because C++ does not fix the order in which arguments
            // are evaluated. With both reads inside the call, the integer could be taken from the
            // bytes of the pointer.
            const DeviceStencilState* state = gfxstream::ReadField<const DeviceStencilState*>(stream);
            device.SetStencilState(RealOf(state), gfxstream::ReadField<int>(stream));
            return true;
        }
        case kGfxCmdSetRasterState: device.SetRasterState(RealOf(gfxstream::ReadField<const DeviceRasterState*>(stream))); return true;
        case kGfxCmdSetSRGBWrite: ReplayOperation<&GfxDevice::SetSRGBWrite>(device, stream); return true;
        case kGfxCmdSetWorldMatrix: ReplayOperation<&GfxDevice::SetWorldMatrix>(device, stream); return true;
        case kGfxCmdSetViewMatrix: ReplayOperation<&GfxDevice::SetViewMatrix>(device, stream); return true;
        case kGfxCmdSetProjectionMatrix: ReplayOperation<&GfxDevice::SetProjectionMatrix>(device, stream); return true;
        case kGfxCmdSetLODFade: ReplayOperation<&GfxDevice::SetLODFade>(device, stream); return true;
        case kGfxCmdSetMirroredTransform: ReplayOperation<&GfxDevice::SetMirroredTransform>(device, stream); return true;
        case kGfxCmdSetViewport: ReplayOperation<&GfxDevice::SetViewport>(device, stream); return true;
        case kGfxCmdSetScissorRect: ReplayOperation<&GfxDevice::SetScissorRect>(device, stream); return true;
        case kGfxCmdDisableScissor: device.DisableScissor(); return true;
        case kGfxCmdSetTextures:
        {
            // The header gives the length of the array behind it, so it has to be read first. The
            // bindings are passed on as recorded, directly from the stream.
            const GfxCmdTexturesHeader header = gfxstream::ReadRecord<GfxCmdTexturesHeader>(stream);
            device.SetTextures(header.stage, header.count, gfxstream::ReadArray<GfxTextureBinding>(stream, header.count));
            return true;
        }
        case kGfxCmdSetTextureParams:
        {
            const GfxCmdTextureParamsRecord& r = gfxstream::ReadRecord<GfxCmdTextureParamsRecord>(stream);
            device.SetTextureParams(r.texture, r.dimension, r.filterMode, r.wrapMode, r.anisoLevel, r.hasMipMap != 0, r.colorSpace, r.mipBias);
            return true;
        }
        case kGfxCmdSetShaderProperties:
        {
            // The payload is the header, then the entries, then one block of value words shared by
            // all entries. Each entry's firstWord counts from the start of that block.
            const GfxCmdShaderPropertiesHeader header = gfxstream::ReadRecord<GfxCmdShaderPropertiesHeader>(stream);
            const GfxCmdShaderPropertyEntry* entries = gfxstream::ReadArray<GfxCmdShaderPropertyEntry>(stream, header.entryCount);
            const uint32_t* words = gfxstream::ReadArray<uint32_t>(stream, header.valueWordCount);
            // The sheet is a temporary that lasts until the end of this call, just as long as the
            // stream bytes it points to are certain to be there.
            device.SetShaderProperties(RecordedPropertySheet(entries, header.entryCount, words));
            return true;
        }
        case kGfxCmdSetShaders:
        {
            const GfxCmdSetShadersRecord& record = gfxstream::ReadRecord<GfxCmdSetShadersRecord>(stream);
            ShaderStagePrograms programs;
            // Starts out all null, so that a stage without parameter bytes reaches the device as a
            // null pointer.
            const uint8_t* values[kShaderStageCount] = {};
            for (int stage = 0; stage < kShaderStageCount; ++stage)
            {
                programs.programs[stage] = record.programs[stage];
                programs.parameters[stage] = record.parameters[stage];
                // Only stages with a size above zero have a block in the stream. Sizes of 64, 0
                // and 32 for the first three stages mean two blocks, read in stage order, with the
                // second stage left null.
                if (record.bufferSizes[stage] > 0)
                    values[stage] = static_cast<const uint8_t*>(gfxstream::ReadInlineBytes(stream, record.bufferSizes[stage]));
            }
            // Tested after the blocks were read, so the stream stands at the next command even for
            // a device that is not threadable, where the call is left out. The cast is valid only
            // behind this test.
            if (device.IsThreadable())
                static_cast<GfxThreadableDevice&>(device).SetShadersThreadable(programs, values);
            return true;
        }
        case kGfxCmdDestroySubProgram: ReplayOperation<&GfxDevice::DestroySubProgram>(device, stream); return true;
        case kGfxCmdRegisterConstantBuffer: ReplayOperation<&GfxDevice::RegisterConstantBuffer>(device, stream); return true;
        case kGfxCmdSetGlobalDepthBias: ReplayOperation<&GfxDevice::SetGlobalDepthBias>(device, stream); return true;
        case kGfxCmdSetWireframe: ReplayOperation<&GfxDevice::SetWireframe>(device, stream); return true;
        case kGfxCmdIssuePluginEvent: ReplayOperation<&GfxDevice::IssuePluginEvent>(device, stream); return true;
        case kGfxCmdIssuePluginEventWithCallback: ReplayOperation<&GfxDevice::IssuePluginEventWithCallback>(device, stream); return true;
        case kGfxCmdSetStereoTarget: ReplayOperation<&GfxDevice::SetStereoTarget>(device, stream); return true;
        case kGfxCmdNotifyVRModuleA: ReplayOperation<&GfxDevice::NotifyVRModuleA>(device, stream); return true;
        case kGfxCmdNotifyVRModuleB: ReplayOperation<&GfxDevice::NotifyVRModuleB>(device, stream); return true;
        case kGfxCmdNotifyVRModuleC: ReplayOperation<&GfxDevice::NotifyVRModuleC>(device, stream); return true;
        case kGfxCmdForwardStereoCameraValue: ReplayOperation<&GfxDevice::ForwardStereoCameraValue>(device, stream); return true;
        case kGfxCmdSetTextureName:
        {
            // The name's characters follow the record, and nameLength says how many there are. The
            // texture is an ID and goes to the device unchanged, while the objects in the next
            // cases are pointers.
            const GfxCmdTextureNameRecord record = gfxstream::ReadRecord<GfxCmdTextureNameRecord>(stream);
            device.SetTextureName(record.texture, gfxstream::ReadName(stream, record.nameLength));
            return true;
        }
        case kGfxCmdSetRenderSurfaceName:
        case kGfxCmdSetVertexBufferName:
        case kGfxCmdSetIndexBufferName:
        case kGfxCmdSetGpuProgramName:
        {
            // Four commands share this record, and its object is an untyped pointer. The command
            // number alone tells which type it has, so a new command added to this group needs its
            // own branch below.
            const GfxCmdObjectNameRecord record = gfxstream::ReadRecord<GfxCmdObjectNameRecord>(stream);
            // Read before the branches, so that the name is consumed in the same way whichever
            // kind of object it belongs to.
            const char* name = gfxstream::ReadName(stream, record.nameLength);
            void* object = const_cast<void*>(record.object);
            if (command == kGfxCmdSetRenderSurfaceName)
                device.SetRenderSurfaceName(RealOf(static_cast<RenderSurfaceBase*>(object)), name);
            else if (command == kGfxCmdSetVertexBufferName)
                device.SetVertexBufferName(RealOf(static_cast<VertexBuffer*>(object)), name);
            else if (command == kGfxCmdSetIndexBufferName)
                device.SetIndexBufferName(RealOf(static_cast<IndexBuffer*>(object)), name);
            else
                device.SetGpuProgramName(static_cast<GpuProgram*>(object), name);
            return true;
        }
        default:
            return false;
    }
}

// Wrapper objects come from the client, get their real object here and are deleted here. Deleting
// them in queue order matters, because commands queued before the delete still reach the real
// object through the wrapper.
bool GfxDeviceWorker::ExecuteResourceCommand(uint32_t command, ThreadedRingStream& stream)
{
    GfxDevice& device = *m_RealDevice;
    switch (command)
    {
        case kGfxCmdCreateRenderColorSurface:
        {
            // The stream carries a pointer to the base type, so it is read as exactly that and
            // cast afterwards. Reading it directly as the derived type would rely on both having
            // the same address.
            auto* record = static_cast<ClientDeviceRenderSurface*>(gfxstream::ReadField<RenderSurfaceBase*>(stream));
            // The eight values stand in the order of the device call's parameters: a[0] is the
            // texture and a[7] goes back to unsigned. Adding or moving a parameter means changing
            // the writer and this index list together. The depth case has one value fewer, so its
            // last index is 6.
            const int32_t* a = gfxstream::ReadRecord<int32_t[8]>(stream);
            record->realSurface = device.CreateRenderColorSurface(static_cast<TextureID>(a[0]), a[1], a[2], a[3], a[4], a[5], a[6], static_cast<uint32_t>(a[7]));
            return true;
        }
        case kGfxCmdCreateRenderDepthSurface:
        {
            auto* record = static_cast<ClientDeviceRenderSurface*>(gfxstream::ReadField<RenderSurfaceBase*>(stream));
            const int32_t* a = gfxstream::ReadRecord<int32_t[7]>(stream);
            record->realSurface = device.CreateRenderDepthSurface(static_cast<TextureID>(a[0]), a[1], a[2], a[3], a[4], a[5], static_cast<uint32_t>(a[6]));
            return true;
        }
        case kGfxCmdDestroyRenderSurface:
        case kGfxCmdDeallocRenderSurface:
        {
            auto* record = static_cast<ClientDeviceRenderSurface*>(gfxstream::ReadField<RenderSurfaceBase*>(stream));
            // The real surface can be null if creation failed, and then there is nothing for the
            // device to destroy. The wrapper is deleted in both cases, so no later command may
            // name it.
            if (record->realSurface != nullptr)
            {
                if (command == kGfxCmdDestroyRenderSurface)
                    device.DestroyRenderSurface(record->realSurface);
                else
                    device.DeallocRenderSurface(record->realSurface);
            }
            ORLEN_DELETE(record, kMemGfxDevice);
            return true;
        }
        case kGfxCmdAllocRenderSurface:
        {
            // The wrapper comes first in the stream and the flag second. Reading the wrapper in
            // its own statement keeps that order.
            auto* record = static_cast<ClientDeviceRenderSurface*>(gfxstream::ReadField<RenderSurfaceBase*>(stream));
            record->realSurface = device.AllocRenderSurface(gfxstream::ReadField<bool>(stream));
            return true;
        }
        case kGfxCmdCopyRenderSurfaceDesc:
        {
            // The destination was written first. Two ReadSurface calls in one argument list could
            // be evaluated in either order and swap the two surfaces.
            RenderSurfaceBase* destination = ReadSurface(stream);
            device.CopyRenderSurfaceDesc(destination, ReadSurface(stream));
            return true;
        }
        case kGfxCmdDiscardContents: device.DiscardContents(ReadSurface(stream)); return true;
        case kGfxCmdResolveColorSurface:
        {
            RenderSurfaceBase* source = ReadSurface(stream);
            device.ResolveColorSurface(source, ReadSurface(stream));
            return true;
        }
        case kGfxCmdResolveDepthIntoTexture:
        {
            // Both surfaces arrive in one record, so the order in which they are unwrapped makes
            // no difference here.
            const GfxCmdSurfacePairRecord record = gfxstream::ReadRecord<GfxCmdSurfacePairRecord>(stream);
            device.ResolveDepthIntoTexture(RealOf(record.first), RealOf(record.second));
            return true;
        }
        case kGfxCmdSetRenderSurfaceHint:
        {
            const GfxCmdSurfaceHintRecord record = gfxstream::ReadRecord<GfxCmdSurfaceHintRecord>(stream);
            device.SetRenderSurfaceHint(RealOf(record.surface), record.mode, record.value);
            return true;
        }
        case kGfxCmdSetRenderTargets:
        {
            // Copied because the surfaces are replaced in place. The bytes may belong to a display
            // list that is replayed again, and the next replay must find the client's pointers
            // there, not the real ones.
            RenderTargetSetup setup = gfxstream::ReadRecord<RenderTargetSetup>(stream);
            // Bounded by the count and by the array size, so a count above the maximum cannot run
            // past the end. A target with no real surface becomes the device's back buffer;
            // entries from colorCount on stay as they were recorded.
            for (int i = 0; i < setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
            {
                RenderSurfaceBase* real = RealOf(setup.color[i]);
                setup.color[i] = real != nullptr ? real : device.GetBackBufferColorSurface();
            }
            // Depth follows the same rule on its own: a setup may pair a real color surface with
            // the back buffer's depth surface.
            RenderSurfaceBase* depth = RealOf(setup.depth);
            setup.depth = depth != nullptr ? depth : device.GetBackBufferDepthSurface();
            device.SetRenderTargets(setup);
            return true;
        }
        case kGfxCmdGrabIntoRenderTexture:
        {
            const GfxCmdGrabRecord record = gfxstream::ReadRecord<GfxCmdGrabRecord>(stream);
            device.GrabIntoRenderTexture(RealOf(record.colorSurface), RealOf(record.depthSurface), record.x, record.y, record.width, record.height);
            return true;
        }
        case kGfxCmdRegisterNativeTexture:
        {
            const GfxCmdRegisterNativeTextureRecord record = gfxstream::ReadRecord<GfxCmdRegisterNativeTextureRecord>(stream);
            device.RegisterNativeTexture(record.texture, static_cast<intptr_t>(record.nativeTexture));
            return true;
        }
        case kGfxCmdUnregisterNativeTexture: ReplayOperation<&GfxDevice::UnregisterNativeTexture>(device, stream); return true;
        case kGfxCmdUploadTexture2D:
        {
            // Taken by value, because ReadDataBlock may release the main stream's bytes behind the
            // record before the device call uses its fields.
            const GfxCmdUploadTexture2DRecord r = gfxstream::ReadRecord<GfxCmdUploadTexture2DRecord>(stream);
            // Bit 0 of the upload flags tells whether the pixels may come as a pointer: flags 5
            // (binary 101) allow it and flags 4 do not. The same bit must have been used when the
            // block was written.
            const auto* data = static_cast<const uint8_t*>(ReadDataBlock(stream, r.dataSize, (r.uploadFlags & 1u) != 0));
            device.UploadTexture2D(r.texture, r.dimension, data, r.dataSize, r.width, r.height, r.format, r.mipCount, r.uploadFlags, r.usageMode, r.colorSpace);
            // Only after the device call, since data may point into this buffer. For a block that
            // came inline or by pointer the buffer was not filled, and this call does no harm. The
            // cube and 3D uploads below keep the same order.
            ReleaseTemporaryData();
            return true;
        }
        case kGfxCmdUploadTextureSubData2D:
        {
            const GfxCmdUploadTextureSubDataRecord r = gfxstream::ReadRecord<GfxCmdUploadTextureSubDataRecord>(stream);
            // Partial uploads do not offer the pointer form, so the client need not keep its
            // pixels once it has written the command.
            const auto* data = static_cast<const uint8_t*>(ReadDataBlock(stream, r.dataSize, false));
            device.UploadTextureSubData2D(r.texture, data, r.dataSize, r.mipLevel, r.x, r.y, r.width, r.height, r.format, r.colorSpace);
            ReleaseTemporaryData();
            return true;
        }
        case kGfxCmdUploadTextureCube:
        {
            const GfxCmdUploadTextureCubeRecord r = gfxstream::ReadRecord<GfxCmdUploadTextureCubeRecord>(stream);
            const auto* data = static_cast<const uint8_t*>(ReadDataBlock(stream, r.dataSize, (r.uploadFlags & 1u) != 0));
            device.UploadTextureCube(r.texture, data, r.dataSize, r.faceSize, r.mipCount, r.format, r.uploadFlags, r.colorSpace);
            ReleaseTemporaryData();
            return true;
        }
        case kGfxCmdUploadTexture3D:
        {
            const GfxCmdUploadTexture3DRecord r = gfxstream::ReadRecord<GfxCmdUploadTexture3DRecord>(stream);
            const auto* data = static_cast<const uint8_t*>(ReadDataBlock(stream, r.dataSize, (r.uploadFlags & 1u) != 0));
            device.UploadTexture3D(r.texture, data, r.dataSize, r.width, r.height, r.depth, r.format, r.mipCount, r.uploadFlags);
            ReleaseTemporaryData();
            return true;
        }
        case kGfxCmdDeleteTexture: ReplayOperation<&GfxDevice::DeleteTexture>(device, stream); return true;
        case kGfxCmdReservedTextureQuery:
        {
            const GfxCmdReservedTextureQueryRecord r = gfxstream::ReadRecord<GfxCmdReservedTextureQueryRecord>(stream);
            const GfxIntPair answer = device.ReservedTextureQuery(static_cast<int>(r.a), r.b, r.c, r.d, r.e, r.f);
            // Both answers go into an array of the client's, which must have room for two integers
            // and stay valid until the signal that follows.
            r.results[0] = answer.first;
            r.results[1] = answer.second;
            m_ReplySemaphore.Signal();
            return true;
        }
        case kGfxCmdReservedTextureUpload:
        {
            const GfxCmdReservedTextureUploadRecord r = gfxstream::ReadRecord<GfxCmdReservedTextureUploadRecord>(stream);
            // A block is in the stream only if hasData is set; reading one without it would
            // swallow the next command. Without data the device receives a null pointer together
            // with size 0, so the two agree.
            const void* data = r.hasData != 0 ? ReadDataBlock(stream, r.dataSize, false) : nullptr;
            device.ReservedTextureUpload(r.a, r.b, r.c, r.d, r.e, r.f, data, r.hasData != 0 ? r.dataSize : 0);
            ReleaseTemporaryData();
            return true;
        }
        case kGfxCmdCreateIndexBuffer:
        {
            // The client already holds this wrapper and may have queued updates and draws for it.
            // They find the real buffer because they are replayed after this command.
            auto* buffer = static_cast<ThreadedIndexBuffer*>(gfxstream::ReadField<IndexBuffer*>(stream));
            buffer->realBuffer = device.CreateIndexBuffer();
            return true;
        }
        case kGfxCmdCreateVertexBuffer:
        {
            auto* buffer = static_cast<ThreadedVertexBuffer*>(gfxstream::ReadField<VertexBuffer*>(stream));
            buffer->realBuffer = device.CreateVertexBuffer();
            return true;
        }
        case kGfxCmdUpdateIndexBuffer:
        case kGfxCmdUpdateVertexBuffer:
        {
            const GfxCmdBufferUpdateRecord r = gfxstream::ReadRecord<GfxCmdBufferUpdateRecord>(stream);
            // Without data the device gets a null pointer but still the full dataSize, so a
            // buffer's size can be given without its contents. The flag lets the bytes come as a
            // pointer, in which case the client's memory must still be valid when this command is
            // replayed.
            const void* data = r.hasData != 0 ? ReadDataBlock(stream, r.dataSize, (r.flags & kGfxBufferDataOutlivesCall) != 0) : nullptr;
            if (command == kGfxCmdUpdateIndexBuffer)
                device.UpdateIndexBuffer(RealOf(static_cast<IndexBuffer*>(r.buffer)), r.usage, r.updateMode, r.dataSize, data, r.flags);
            else
                device.UpdateVertexBuffer(RealOf(static_cast<VertexBuffer*>(r.buffer)), r.usage, r.updateMode, r.dataSize, data, r.flags);
            return true;
        }
        case kGfxCmdWriteIndexBuffer:
        {
            const GfxCmdBufferWriteRecord r = gfxstream::ReadRecord<GfxCmdBufferWriteRecord>(stream);
            // The block is read before the range is checked. A refused write has then still
            // consumed its bytes, and the next command number is read from the right place.
            const void* bytes = ReadDataBlock(stream, r.size, false);
            WriteIntoBuffer(device, RealOf(static_cast<IndexBuffer*>(r.buffer)), r.offset, r.size, bytes, "Illegal offset/size in BeginWriteIndices()");
            return true;
        }
        case kGfxCmdWriteVertexBuffer:
        {
            const GfxCmdBufferWriteRecord r = gfxstream::ReadRecord<GfxCmdBufferWriteRecord>(stream);
            const void* bytes = ReadDataBlock(stream, r.size, false);
            WriteIntoBuffer(device, RealOf(static_cast<VertexBuffer*>(r.buffer)), r.offset, r.size, bytes, "Illegal offset/size in BeginWriteVertices()");
            return true;
        }
        case kGfxCmdDeleteIndexBuffer:
        {
            auto* buffer = static_cast<ThreadedIndexBuffer*>(gfxstream::ReadField<IndexBuffer*>(stream));
            // A buffer whose creation gave null has only its wrapper to delete. The vertex, skin
            // pose and compute program deletes follow the same pattern.
            if (buffer->realBuffer != nullptr)
                device.DeleteIndexBuffer(buffer->realBuffer);
            ORLEN_DELETE(buffer, kMemGfxDevice);
            return true;
        }
        case kGfxCmdDeleteVertexBuffer:
        {
            auto* buffer = static_cast<ThreadedVertexBuffer*>(gfxstream::ReadField<VertexBuffer*>(stream));
            if (buffer->realBuffer != nullptr)
                device.DeleteVertexBuffer(buffer->realBuffer);
            ORLEN_DELETE(buffer, kMemGfxDevice);
            return true;
        }
        case kGfxCmdGetVertexDeclaration:
        {
            auto* declaration = static_cast<ThreadedVertexDeclaration*>(gfxstream::ReadField<VertexDeclaration*>(stream));
            // The layout is recorded by value in the stream, so the device builds the declaration
            // from the channels as they were when the client asked.
            const VertexChannelLayout& layout = gfxstream::ReadRecord<VertexChannelLayout>(stream);
            declaration->realDeclaration = device.GetVertexDeclaration(layout.channels);
            return true;
        }
        case kGfxCmdReleaseSharedMeshData: ReplayOperation<&GfxDevice::ReleaseSharedMeshData>(device, stream); return true;
        case kGfxCmdReleaseSharedTextureData: ReplayOperation<&GfxDevice::ReleaseSharedTextureData>(device, stream); return true;
        case kGfxCmdReleaseSharedObject: ReplayOperation<&GfxDevice::ReleaseSharedObject>(device, stream); return true;
        case kGfxCmdCreateSkinPoseBuffer:
        {
            auto* buffer = static_cast<ThreadedGPUSkinPoseBuffer*>(gfxstream::ReadField<GpuSkinPoseBuffer*>(stream));
            buffer->realBuffer = device.CreateSkinPoseBuffer();
            return true;
        }
        case kGfxCmdDeleteSkinPoseBuffer:
        {
            auto* buffer = static_cast<ThreadedGPUSkinPoseBuffer*>(gfxstream::ReadField<GpuSkinPoseBuffer*>(stream));
            if (buffer->realBuffer != nullptr)
                device.DeleteSkinPoseBuffer(buffer->realBuffer);
            ORLEN_DELETE(buffer, kMemGfxDevice);
            return true;
        }
        case kGfxCmdUpdateSkinPoseBuffer:
        {
            GpuSkinPoseBuffer* buffer = gfxstream::ReadField<GpuSkinPoseBuffer*>(stream);
            const int32_t boneCount = gfxstream::ReadField<int32_t>(stream);
            // A negative count is taken as 0 before the conversion to size_t, where -1 would
            // become an enormous size. A count of 3 reads three matrices; the device is still
            // given the count as recorded.
            const size_t bytes = static_cast<size_t>(boneCount > 0 ? boneCount : 0) * sizeof(Matrix4x4f);
            const auto* matrices = static_cast<const Matrix4x4f*>(ReadDataBlock(stream, bytes, false));
            device.UpdateSkinPoseBuffer(RealOf(buffer), matrices, boneCount);
            return true;
        }
        default:
            return false;
    }
}

// Recorded arrays that hold client objects are translated into local copies, not changed in place,
// so a display list can be replayed with its bytes intact. The local arrays end with the case.
bool GfxDeviceWorker::ExecuteDrawCommand(uint32_t command, ThreadedRingStream& stream)
{
    GfxDevice& device = *m_RealDevice;
    switch (command)
    {
        case kGfxCmdDrawBuffers:
        {
            const GfxCmdDrawBuffersRecord& record = gfxstream::ReadRecord<GfxCmdDrawBuffersRecord>(stream);
            // Both arrays are read with their full recorded counts, before the limit of eight is
            // applied. A command with ten streams consumes ten records and draws with the first
            // eight, so the ranges are still found where they begin.
            const GfxCmdVertexStreamRecord* streams = gfxstream::ReadArray<GfxCmdVertexStreamRecord>(stream, record.streamCount);
            const DrawBuffersRange* ranges = gfxstream::ReadArray<DrawBuffersRange>(stream, record.rangeCount);
            VertexStreamSource realStreams[8];
            const int count = record.streamCount < 8 ? record.streamCount : 8;
            for (int i = 0; i < count; ++i)
                realStreams[i] = {RealOf(streams[i].buffer), streams[i].stride};
            device.DrawBuffers(RealOf(record.indexBuffer), realStreams, count, ranges, record.rangeCount, RealOf(record.declaration), &record.channels);
            return true;
        }
        case kGfxCmdScheduleGeometryJobs:
        case kGfxCmdScheduleDynamicVBOGeometryJobs:
        {
            // Both commands begin with the function, the count and the instructions. They differ
            // in the tail: a single flag for the mesh version, a primitive type and a pointer to a
            // chunk handle for the dynamic one.
            const GeometryJobFunction function = gfxstream::ReadField<GeometryJobFunction>(stream);
            const int32_t count = gfxstream::ReadField<int32_t>(stream);
            const GeometryJobInstruction* recorded = gfxstream::ReadArray<GeometryJobInstruction>(stream, count);
            // Builds a separate array with the real objects, because the recorded instructions
            // name the client's and must stay unchanged for another replay.
            std::vector<GeometryJobInstruction> instructions = RealGeometryJobInstructions(recorded, count);
            if (command == kGfxCmdScheduleGeometryJobs)
                device.ScheduleGeometryJobs(function, instructions.data(), count, gfxstream::ReadField<bool>(stream));
            else
            {
                // Comes before the chunk pointer in the stream, so it is read ahead of the call
                // and leaves only one read among the arguments.
                const int32_t primitiveType = gfxstream::ReadField<int32_t>(stream);
                device.ScheduleDynamicVBOGeometryJobs(function, instructions.data(), count, primitiveType, gfxstream::ReadField<DynamicVBOChunkHandle*>(stream));
            }
            return true;
        }
        case kGfxCmdWaitGeometryJob: device.FinishGeometryJobAt(gfxstream::ReadField<uint32_t>(stream)); return true;
        case kGfxCmdWaitAllGeometryJobs: device.WaitAllGeometryJobs(); return true;
        case kGfxCmdAddBatchStats: ReplayOperation<&GfxDevice::AddBatchStats>(device, stream); return true;
        case kGfxCmdAddDynamicBatchStats: ReplayOperation<&GfxDevice::AddDynamicBatchStats>(device, stream); return true;
        case kGfxCmdAddSetPassStat: device.AddSetPassStat(); return true;
        case kGfxCmdBeginDynamicBatching:
        {
            // The channel map is passed as a pointer into this record. It is therefore valid for
            // the length of the call, and the record must stay a reference into the stream or a
            // local that lives as long.
            const GfxCmdDynamicBatchingRecord& r = gfxstream::ReadRecord<GfxCmdDynamicBatchingRecord>(stream);
            device.BeginDynamicBatching(&r.channels, r.channelMask, r.stride, RealOf(r.declaration), r.vertexCapacity, r.indexCapacity, r.primitiveType);
            return true;
        }
        case kGfxCmdDynamicBatchMesh:
        {
            const Matrix4x4f& matrix = gfxstream::ReadRecord<Matrix4x4f>(stream);
            // The source is in the stream even when hasSource is false. It is read in either case
            // to reach the fields behind it, and the device gets null when it does not count.
            const BatchVertexSource& source = gfxstream::ReadRecord<BatchVertexSource>(stream);
            const bool hasSource = gfxstream::ReadField<bool>(stream);
            const uint32_t firstVertex = gfxstream::ReadField<uint32_t>(stream);
            const uint32_t vertexCount = gfxstream::ReadField<uint32_t>(stream);
            // Only the address of the indices was recorded, not the indices themselves. The
            // client's array must stay valid and unchanged until this command has been replayed.
            const uint16_t* indices = gfxstream::ReadField<const uint16_t*>(stream);
            const uint32_t indexCount = gfxstream::ReadField<uint32_t>(stream);
            const uint32_t transformFlags = gfxstream::ReadField<uint32_t>(stream);
            device.DynamicBatchMesh(matrix, hasSource ? &source : nullptr, firstVertex, vertexCount, indices, indexCount, transformFlags);
            return true;
        }
        case kGfxCmdDynamicBatchMeshList:
        {
            const Matrix4x4f& matrix = gfxstream::ReadRecord<Matrix4x4f>(stream);
            const BatchVertexSource& source = gfxstream::ReadRecord<BatchVertexSource>(stream);
            const bool hasSource = gfxstream::ReadField<bool>(stream);
            const int32_t count = gfxstream::ReadField<int32_t>(stream);
            // The sub-mesh ranges sit between their count and the two totals, so the totals can be
            // read only after the whole array has been passed.
            const DrawBuffersRange* subMeshes = gfxstream::ReadArray<DrawBuffersRange>(stream, count);
            const uint32_t vertexCount = gfxstream::ReadField<uint32_t>(stream);
            const uint32_t indexCount = gfxstream::ReadField<uint32_t>(stream);
            device.DynamicBatchMeshList(matrix, hasSource ? &source : nullptr, subMeshes, count, vertexCount, indexCount);
            return true;
        }
        case kGfxCmdDynamicBatchRawGeometry:
        {
            const Matrix4x4f& matrix = gfxstream::ReadRecord<Matrix4x4f>(stream);
            const uint32_t vertexCount = gfxstream::ReadField<uint32_t>(stream);
            const uint32_t indexCount = gfxstream::ReadField<uint32_t>(stream);
            const uint32_t color = gfxstream::ReadField<uint32_t>(stream);
            // Vertices and indices follow the fields as two blocks, vertices first. With 4
            // vertices and 6 indices that is 4 times kBatchRawVertexSize bytes and then 12 bytes.
            // An empty block is still read, with size 0, and the device receives null for it.
            const void* vertices = gfxstream::ReadInlineBytes(stream, static_cast<int>(vertexCount * kBatchRawVertexSize));
            const auto* indices = static_cast<const uint16_t*>(gfxstream::ReadInlineBytes(stream, static_cast<int>(indexCount * sizeof(uint16_t))));
            device.DynamicBatchRawGeometry(matrix, vertexCount != 0 ? vertices : nullptr, vertexCount, indexCount != 0 ? indices : nullptr, indexCount, color);
            return true;
        }
        case kGfxCmdEndDynamicBatching: ReplayOperation<&GfxDevice::EndDynamicBatching>(device, stream); return true;
        case kGfxCmdDynamicVBOFrameEnd: device.DynamicVBOFrameEnd(); return true;
        case kGfxCmdDynamicVBOFillChunk:
        {
            // Copied, because the streamed reads below go on using its counts while the ring moves
            // on under them.
            const GfxCmdDynamicChunkRecord r = gfxstream::ReadRecord<GfxCmdDynamicChunkRecord>(stream);
            DynamicVBO& dynamicVBO = device.GetDynamicVBO();
            DynamicVBOChunkHandle chunk;
            chunk.state = r.chunkState;
            // Asks the real dynamic buffer for memory first, so the vertices can be read from the
            // stream straight into the chunk without a buffer in between.
            const bool ok = dynamicVBO.GetChunk(r.vertexStride, r.vertexCount, r.indexCount, static_cast<int>(r.primitiveType), chunk);
            // A chunk that could not be had still consumes its bytes, so the stream stays in step.
            gfxstream::ReadStreamed(stream, ok ? chunk.vertices : nullptr, static_cast<size_t>(r.vertexCount) * r.vertexStride);
            // The index block is read only when there are indices. 150 of them take 300 bytes, as
            // each is 16 bits wide; the count is widened to size_t before it is multiplied.
            if (r.indexCount != 0)
                gfxstream::ReadStreamed(stream, ok ? chunk.indices : nullptr, static_cast<size_t>(r.indexCount) * sizeof(uint16_t));
            // A chunk is released only if it was obtained, and with the full counts, since both
            // blocks were filled completely.
            if (ok)
                dynamicVBO.ReleaseChunk(chunk, r.vertexCount, r.indexCount);
            // A failed fill leaves an empty handle, so a draw that follows cannot pick up the
            // chunk of an earlier fill.
            m_LastDynamicChunk = ok ? chunk : DynamicVBOChunkHandle();
            return true;
        }
        case kGfxCmdDynamicVBODrawChunk:
        {
            const GfxCmdDynamicDrawRecord& r = gfxstream::ReadRecord<GfxCmdDynamicDrawRecord>(stream);
            // The chunk the client drew is the one its last fill made here.
            device.GetDynamicVBO().DrawChunk(m_LastDynamicChunk, &r.channels, RealOf(r.declaration), r.stride, r.firstVertex, r.vertexCount, r.firstIndexByte, r.indexCount);
            return true;
        }
        case kGfxCmdSkinOnGPU:
        {
            // Copied because skinWeights is replaced in place. The other three buffers are
            // unwrapped in the call itself and leave the record as it is.
            GfxCmdSkinOnGPURecord record = gfxstream::ReadRecord<GfxCmdSkinOnGPURecord>(stream);
            record.skinData.skinWeights = RealOf(record.skinData.skinWeights);
            device.SkinOnGPU(RealOf(record.sourceBuffer), &record.skinData, RealOf(record.poseBuffer), RealOf(record.destinationBuffer));
            return true;
        }
        case kGfxCmdImmediateVertex: ReplayOperation<&GfxDevice::ImmediateVertex>(device, stream); return true;
        case kGfxCmdImmediateNormal: ReplayOperation<&GfxDevice::ImmediateNormal>(device, stream); return true;
        case kGfxCmdImmediateColor: ReplayOperation<&GfxDevice::ImmediateColor>(device, stream); return true;
        case kGfxCmdImmediateTexCoordAll: ReplayOperation<&GfxDevice::ImmediateTexCoordAll>(device, stream); return true;
        case kGfxCmdImmediateTexCoord: ReplayOperation<&GfxDevice::ImmediateTexCoord>(device, stream); return true;
        case kGfxCmdImmediateBegin:
        {
            const GfxCmdImmediateBeginRecord record = gfxstream::ReadRecord<GfxCmdImmediateBeginRecord>(stream);
            // The channel map follows the record only if it was flagged, and is null otherwise.
            // Taking the address works because ReadRecord returns a reference into the stream, not
            // a temporary.
            const ChannelBindingMap* channels = record.hasParameters != 0 ? &gfxstream::ReadRecord<ChannelBindingMap>(stream) : nullptr;
            device.ImmediateBegin(static_cast<int>(record.primitiveType), channels);
            return true;
        }
        case kGfxCmdImmediateEnd: device.ImmediateEnd(); return true;
        case kGfxCmdSetComputeBufferData:
        {
            const ComputeBufferID buffer = gfxstream::ReadField<ComputeBufferID>(stream);
            const uint64_t size = gfxstream::ReadField<uint64_t>(stream);
            // The data is always streamed here, whatever its size, so this case has no form to
            // choose and does not use ReadDataBlock. The vector must have its full size before the
            // read, which writes through a plain pointer.
            m_TemporaryData.resize(size);
            gfxstream::ReadStreamed(stream, m_TemporaryData.data(), size);
            device.SetComputeBufferData(buffer, m_TemporaryData.data(), size);
            return true;
        }
        case kGfxCmdGetComputeBufferData:
        {
            const ComputeBufferID buffer = gfxstream::ReadField<ComputeBufferID>(stream);
            const uint64_t size = gfxstream::ReadField<uint64_t>(stream);
            // The device writes directly into the client's memory. The client has to wait for the
            // signal before it looks at the contents or frees them.
            device.GetComputeBufferData(buffer, gfxstream::ReadField<void*>(stream), size);
            m_ReplySemaphore.Signal();
            return true;
        }
        case kGfxCmdCopyComputeBufferCount: ReplayOperation<&GfxDevice::CopyComputeBufferCount>(device, stream); return true;
        case kGfxCmdSetRandomWriteTargetTexture: ReplayOperation<&GfxDevice::SetRandomWriteTargetTexture>(device, stream); return true;
        case kGfxCmdSetRandomWriteTargetBuffer: ReplayOperation<&GfxDevice::SetRandomWriteTargetBuffer>(device, stream); return true;
        case kGfxCmdClearRandomWriteTargets: device.ClearRandomWriteTargets(); return true;
        case kGfxCmdCompileComputeShader:
        {
            // The client holds this wrapper from the moment it queued the command. The real
            // program appears in it only now, so commands that use it must come later in the
            // queue.
            auto* program = gfxstream::ReadField<ClientComputeProgram*>(stream);
            const uint64_t size = gfxstream::ReadField<uint64_t>(stream);
            m_TemporaryData.resize(size);
            gfxstream::ReadStreamed(stream, m_TemporaryData.data(), size);
            // The length is passed along with the text, because the buffer is exactly that long
            // and no terminating zero is added here.
            program->realProgram = device.CompileComputeShader(reinterpret_cast<const char*>(m_TemporaryData.data()), size);
            return true;
        }
        case kGfxCmdDestroyComputeProgram:
        {
            auto* program = gfxstream::ReadField<ClientComputeProgram*>(stream);
            if (program->realProgram != nullptr)
                device.DestroyComputeProgram(program->realProgram);
            ORLEN_DELETE(program, kMemGfxDevice);
            return true;
        }
        case kGfxCmdResolveComputeProgramResources:
        {
            // The client waits for this answer, so the objects behind the record's pointers must
            // stay alive until the signal. The program is a wrapper and is exchanged for the real
            // one.
            const GfxCmdComputeResolveRecord r = gfxstream::ReadRecord<GfxCmdComputeResolveRecord>(stream);
            device.ResolveComputeProgramResources(RealComputeProgram(r.program), r.resources, r.constantBuffers, r.uniforms, r.update != 0);
            m_ReplySemaphore.Signal();
            return true;
        }
        case kGfxCmdCreateComputeConstantBuffers:
        case kGfxCmdDestroyComputeConstantBuffers:
        {
            const int32_t count = gfxstream::ReadField<int32_t>(stream);
            const ConstantBufferHandle* holders = gfxstream::ReadArray<ConstantBufferHandle>(stream, count);
            // Takes the real handles out of the wrappers into a parallel array, where index i
            // belongs to holders[i]. Destruction depends on this copy, since the wrappers
            // themselves are deleted.
            std::vector<ConstantBufferHandle> real = RealConstantBuffers(count, holders);
            std::vector<uint32_t> sizes;
            for (int i = 0; i < count; ++i)
                sizes.push_back(static_cast<uint32_t>(static_cast<ClientConstantBuffer*>(holders[i])->size));
            if (command == kGfxCmdCreateComputeConstantBuffers)
            {
                // The device works on the real array, and the loop then carries each handle back
                // to the wrapper with the same index. Later updates find the buffers through these
                // wrappers.
                device.CreateComputeConstantBuffers(count, sizes.data(), real.data());
                for (int i = 0; i < count; ++i)
                    static_cast<ClientConstantBuffer*>(holders[i])->realBuffer = real[static_cast<size_t>(i)];
            }
            else
            {
                // The real buffers go first, through the copied handles, and the wrappers after
                // them. No later command may name one of these wrappers.
                device.DestroyComputeConstantBuffers(count, real.data());
                for (int i = 0; i < count; ++i)
                    ORLEN_DELETE(static_cast<ClientConstantBuffer*>(holders[i]), kMemGfxDevice);
            }
            return true;
        }
        case kGfxCmdCreateComputeBuffer: ReplayOperation<&GfxDevice::CreateComputeBuffer>(device, stream); return true;
        case kGfxCmdDestroyComputeBuffer: ReplayOperation<&GfxDevice::DestroyComputeBuffer>(device, stream); return true;
        case kGfxCmdUpdateComputeConstantBuffers:
        {
            const int32_t count = gfxstream::ReadField<int32_t>(stream);
            const uint32_t dirtyMask = gfxstream::ReadField<uint32_t>(stream);
            const GfxCmdComputeConstantBufferEntry* entries = gfxstream::ReadArray<GfxCmdComputeConstantBufferEntry>(stream, count);
            // Copied out: the streamed data that follows may reuse the ring bytes behind entries.
            std::vector<ConstantBufferHandle> holders;
            // These run parallel to holders: entry i of each describes the same buffer. The loop
            // below must therefore add exactly one element to each of them per entry.
            std::vector<uint32_t> sizes, offsets;
            std::vector<int32_t> bindings;
            for (int i = 0; i < count; ++i)
            {
                holders.push_back(entries[i].buffer);
                sizes.push_back(uint32_t(entries[i].size));
                offsets.push_back(uint32_t(entries[i].offset));
                bindings.push_back(entries[i].binding);
            }
            std::vector<ConstantBufferHandle> real = RealConstantBuffers(count, holders.data());
            // The size and the data stand behind the entries, so they can be read only once the
            // entries are passed. This is one block for all buffers, handed over with a size and
            // an offset for each.
            const uint64_t size = gfxstream::ReadField<uint64_t>(stream);
            m_TemporaryData.resize(size);
            gfxstream::ReadStreamed(stream, m_TemporaryData.data(), size);
            device.UpdateComputeConstantBuffers(count, real.data(), dirtyMask, size, m_TemporaryData.data(), sizes.data(), offsets.data(), bindings.data());
            // Runs after the device call with the same array the device was given, so the wrappers
            // end up with the handles as they stand after the update.
            StoreRealConstantBuffers(count, holders.data(), real);
            return true;
        }
        case kGfxCmdUpdateComputeResources:
        {
            // Three lists in a row, each with its count directly in front. They are read strictly
            // in this order, since the place of a list depends on the length of those before it,
            // and an empty one still has its count.
            const int32_t textureCount = gfxstream::ReadField<int32_t>(stream);
            const ComputeTextureBinding* textures = gfxstream::ReadArray<ComputeTextureBinding>(stream, textureCount);
            const int32_t readBufferCount = gfxstream::ReadField<int32_t>(stream);
            const ComputeBufferBinding* readBuffers = gfxstream::ReadArray<ComputeBufferBinding>(stream, readBufferCount);
            const int32_t targetCount = gfxstream::ReadField<int32_t>(stream);
            const ComputeBufferBinding* targets = gfxstream::ReadArray<ComputeBufferBinding>(stream, targetCount);
            device.UpdateComputeResources(textureCount, textures, readBufferCount, readBuffers, targetCount, targets);
            return true;
        }
        case kGfxCmdReservedComputeCall:
        {
            void** handle = gfxstream::ReadField<void**>(stream);
            // The client's variable is read now, at replay, so it must still exist. The device
            // gets the address of a local that holds the real program and does not touch the
            // client's variable; a null handle is passed on as null.
            void* real = handle != nullptr ? RealComputeProgram(*handle) : nullptr;
            device.ReservedComputeCall(handle != nullptr ? &real : nullptr);
            return true;
        }
        case kGfxCmdDispatchComputeProgram:
        {
            // The program and the first two sizes are read in statements of their own, which
            // leaves a single read in the call. Otherwise the three integers could be taken in a
            // different order.
            const ComputeProgramHandle program = gfxstream::ReadField<ComputeProgramHandle>(stream);
            const int x = gfxstream::ReadField<int>(stream);
            const int y = gfxstream::ReadField<int>(stream);
            device.DispatchComputeProgram(RealComputeProgram(program), x, y, gfxstream::ReadField<int>(stream));
            return true;
        }
        case kGfxCmdDrawNullGeometry: ReplayOperation<&GfxDevice::DrawNullGeometry>(device, stream); return true;
        case kGfxCmdDrawNullGeometryIndirect: ReplayOperation<&GfxDevice::DrawNullGeometryIndirect>(device, stream); return true;
        default:
            // This is the last handler in the chain, so a number that ends here is reported by
            // ExecuteCommand, which then stops reading the stream.
            return false;
    }
}
