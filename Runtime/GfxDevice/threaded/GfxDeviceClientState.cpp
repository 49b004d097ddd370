/*
 * Turns render-state calls on the client into either commands in the current stream or direct
 * calls on the real device, as m_Serialize chooses at each call. State with a getter is first
 * copied into members, so it is read back here without asking the worker. Render-state objects are
 * client entries: recorded calls carry the entry itself, forwarded calls unwrap it with RealOf.
 * Binding shaders notes the program and parameter table of each stage, and a recorded property
 * upload walks those tables, so shaders must be set before properties. Payloads follow their
 * command code in a fixed order that the reader has to match.
 */
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/GpuProgram.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/Core/SubProgram.h"
#include "Runtime/GfxDevice/threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"

// Render state, matrices, viewport and scissor, textures and programs: mirrored here, then recorded
// or forwarded.

void GfxDeviceClient::InvalidateState()
{
    GfxDevice::InvalidateState();
    // The matrices mirrored on this side are reset together with the device, so the matrix getters
    // do not go on returning values from before the invalidation.
    ResetMatrices();
    if (m_Serialize)
        WriteBareCommand(kGfxCmdInvalidateState);
    else
        m_RealDevice->InvalidateState();
}

void GfxDeviceClient::SetDeviceSetting(int setting)
{
    GfxDevice::SetDeviceSetting(setting);
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetDeviceSetting>(kGfxCmdSetDeviceSetting, setting);
    else
        m_RealDevice->SetDeviceSetting(setting);
}

void GfxDeviceClient::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    // The surfaces are marked here, before the clear is recorded or forwarded, so the frame
    // statistics do not depend on when a worker runs it. The two booleans come from separate bits:
    // flags 2 give false and true, while flags 5 give true for both, since 5 & 1 is 1 and 5 & 6 is
    // 4.
    if (m_GatheringFrameStats)
        MarkActiveSurfaces(ClientDeviceRenderSurface::kUsageCleared, (clearFlags & 1u) != 0, (clearFlags & 6u) != 0);
    if (!m_Serialize)
    {
        m_RealDevice->Clear(clearFlags, color, depth, stencil);
        return;
    }
    WriteBareCommand(kGfxCmdClear);
    // The colour arrives by reference, so its four components are copied into the record. The
    // caller's object may be gone by the time the command is read.
    const GfxCmdClearRecord record = {clearFlags, {color.r, color.g, color.b, color.a}, depth, stencil};
    gfxstream::WriteRecord(*m_CommandStream, record);
    SubmitCommands();
}

void GfxDeviceClient::SetInvertProjectionMatrix(bool enable)
{
    // Setting the value already held returns before anything is recorded or forwarded, so repeated
    // calls cost no command.
    if (enable == m_InvertProjectionMatrix)
        return;
    GfxDevice::SetInvertProjectionMatrix(enable);
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetInvertProjectionMatrix>(kGfxCmdSetInvertProjectionMatrix, enable);
    else
        m_RealDevice->SetInvertProjectionMatrix(enable);
}

void GfxDeviceClient::BlendBarrier()
{
    if (m_Serialize)
        WriteBareCommand(kGfxCmdBlendBarrier);
    else
        m_RealDevice->BlendBarrier();
}

// ---- render-state objects ----

namespace
{
// Finds or makes the entry of a descriptor; a new entry's real state is made at once when the
// client forwards, else by the worker from the recorded creation.
template<class Cache, class Descriptor, class CreateReal>
auto* FindOrCreateState(Cache& cache, const Descriptor& descriptor, bool serialize, CreateReal createReal, bool& created)
{
    // try_emplace leaves an existing entry alone. Asking twice for equal descriptors therefore
    // yields the same address, with created true only the first time, and the real state is made
    // once per descriptor. Callers keep that address and it is also recorded, so the container has
    // to leave its entries in place as it grows.
    auto [position, inserted] = cache.entries.try_emplace(descriptor);
    auto& entry = position->second;
    created = inserted;
    if (inserted)
    {
        // Filled in before the caller records the creation, because the command carries the entry
        // and not a copy of the descriptor. When serializing, realState is left for the worker, so
        // code on this side must not count on it being set after the call returns.
        entry.sourceState = descriptor;
        if (!serialize)
            entry.realState = createReal(descriptor);
    }
    return &entry;
}
}

DeviceBlendState* GfxDeviceClient::CreateBlendState(const GfxBlendState& state)
{
    bool created = false;
    ClientDeviceBlendState* entry = FindOrCreateState(m_BlendStates, state, m_Serialize, [this](const GfxBlendState& d) { return m_RealDevice->CreateBlendState(d); }, created);
    // Only a new entry needs a creation command. One found in the cache was either recorded
    // earlier in the stream or made directly when it was first requested.
    if (created && m_Serialize)
    {
        WriteObjectCommand(kGfxCmdCreateBlendState, entry);
        SubmitCommands();
    }
    return entry;
}

DeviceDepthState* GfxDeviceClient::CreateDepthState(const GfxDepthState& state)
{
    bool created = false;
    ClientDeviceDepthState* entry = FindOrCreateState(m_DepthStates, state, m_Serialize, [this](const GfxDepthState& d) { return m_RealDevice->CreateDepthState(d); }, created);
    if (created && m_Serialize)
    {
        WriteObjectCommand(kGfxCmdCreateDepthState, entry);
        SubmitCommands();
    }
    return entry;
}

DeviceStencilState* GfxDeviceClient::CreateStencilState(const GfxStencilState& state)
{
    bool created = false;
    ClientDeviceStencilState* entry = FindOrCreateState(m_StencilStates, state, m_Serialize, [this](const GfxStencilState& d) { return m_RealDevice->CreateStencilState(d); }, created);
    if (created && m_Serialize)
    {
        WriteObjectCommand(kGfxCmdCreateStencilState, entry);
        SubmitCommands();
    }
    return entry;
}

DeviceRasterState* GfxDeviceClient::CreateRasterState(const GfxRasterState& state)
{
    bool created = false;
    ClientDeviceRasterState* entry = FindOrCreateState(m_RasterStates, state, m_Serialize, [this](const GfxRasterState& d) { return m_RealDevice->CreateRasterState(d); }, created);
    if (created && m_Serialize)
    {
        WriteObjectCommand(kGfxCmdCreateRasterState, entry);
        SubmitCommands();
    }
    return entry;
}

void GfxDeviceClient::SetBlendState(const DeviceBlendState* state)
{
    // The client object is recorded as it stands, because its real state may not have been made
    // yet when this runs. Only the forwarding branch can unwrap it on this thread. The raster,
    // depth and stencil setters below follow the same rule.
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetBlendState>(kGfxCmdSetBlendState, state);
    else
        m_RealDevice->SetBlendState(RealOf(state));
}

void GfxDeviceClient::SetRasterState(const DeviceRasterState* state)
{
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetRasterState>(kGfxCmdSetRasterState, state);
    else
        m_RealDevice->SetRasterState(RealOf(state));
}

void GfxDeviceClient::SetDepthState(const DeviceDepthState* state)
{
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetDepthState>(kGfxCmdSetDepthState, state);
    else
        m_RealDevice->SetDepthState(RealOf(state));
}

void GfxDeviceClient::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    // The reference value travels in the same command as the state, so the two cannot be separated
    // by another command in the stream.
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetStencilState>(kGfxCmdSetStencilState, state, stencilRef);
    else
        m_RealDevice->SetStencilState(RealOf(state), stencilRef);
}

// Kept here and in the current context only: a display list restores it after each call.
void GfxDeviceClient::SetStencilRefBits(int bits)
{
    GfxDevice::SetStencilRefBits(bits);
    m_CurrentContext->stencilRefBits = bits;
}

void GfxDeviceClient::SetSRGBWrite(bool enable)
{
    // The copy is written on both paths, so GetSRGBWrite returns the latest requested value even
    // while the command is still queued.
    m_SRGBWrite = enable;
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetSRGBWrite>(kGfxCmdSetSRGBWrite, enable);
    else
        m_RealDevice->SetSRGBWrite(enable);
}
bool GfxDeviceClient::GetSRGBWrite() { return m_SRGBWrite; }

void GfxDeviceClient::SetRevertBackfacing(bool enable)
{
    m_RevertBackfacing = enable;
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetRevertBackfacing>(kGfxCmdSetRevertBackfacing, enable);
    else
        m_RealDevice->SetRevertBackfacing(enable);
}

void GfxDeviceClient::SetForceCullMode(int cullMode)
{
    m_ForcedCullMode = cullMode;
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetForceCullMode>(kGfxCmdSetForceCullMode, cullMode);
    else
        m_RealDevice->SetForceCullMode(cullMode);
}

void GfxDeviceClient::SetWireframe(bool enable)
{
    m_Wireframe = enable;
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetWireframe>(kGfxCmdSetWireframe, enable);
    else
        m_RealDevice->SetWireframe(enable);
}
bool GfxDeviceClient::GetWireframe() { return m_Wireframe; }

void GfxDeviceClient::SetGlobalDepthBias(float bias, float slopeBias)
{
    // Both bias values are kept as given and sent as a pair; a caller that wants to change one has
    // to pass the other again.
    m_GlobalDepthBias = bias;
    m_GlobalSlopeDepthBias = slopeBias;
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetGlobalDepthBias>(kGfxCmdSetGlobalDepthBias, bias, slopeBias);
    else
        m_RealDevice->SetGlobalDepthBias(bias, slopeBias);
}

// ---- matrices ----

void GfxDeviceClient::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_WorldMatrix = matrix;
    // Bits 1 and 2 mark the cached world-view product as stale. The product is not computed here,
    // so several world changes in a row cost one multiplication at most, at the next
    // GetWorldViewMatrix.
    m_MatrixDirtyBits |= 1u;
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetWorldMatrix>(kGfxCmdSetWorldMatrix, matrix);
    else
        m_RealDevice->SetWorldMatrix(matrix);
}

void GfxDeviceClient::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_BuiltinParams.GetMatrix(kShaderMatView) = matrix;
    // The product uses the device projection, not the matrix the caller passed to
    // SetProjectionMatrix, and it uses the one in force at this moment.
    MultiplyMatrices4x4(m_BuiltinParams.GetMatrix(kShaderMatProj), matrix, m_BuiltinParams.GetMatrix(kShaderMatViewProj));
    // Setting the view discards the world matrix. A caller has to set the view first and the world
    // after it; in the other order the world transform is lost and the world-view matrix equals
    // the view alone.
    m_WorldMatrix.SetIdentity();
    m_MatrixDirtyBits |= 3u;
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetViewMatrix>(kGfxCmdSetViewMatrix, matrix);
    else
        m_RealDevice->SetViewMatrix(matrix);
}

void GfxDeviceClient::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    // Two versions are kept: the caller's matrix, returned by GetProjectionMatrix, and the one
    // adjusted to the device's conventions, returned by GetDeviceProjectionMatrix. Mixing them up
    // would apply or omit the adjustment in later calculations.
    m_CallerProjectionMatrix = matrix;
    Matrix4x4f& deviceProjection = m_BuiltinParams.GetMatrix(kShaderMatProj);
    deviceProjection = matrix;
    // The adjustment rewrites the stored matrix in place and reads the invert flag as it is now.
    // Without a real device the caller's matrix stays unadjusted; that case is possible only while
    // serializing, since the forwarding branch below uses the pointer unchecked.
    if (m_RealDevice != nullptr)
        m_RealDevice->CalculateDeviceProjectionMatrix(deviceProjection, gGraphicsCaps.usesOpenGLConventions, m_InvertProjectionMatrix);
    // The world-view product does not depend on the projection, so bits 1 and 2 are left as they
    // are and GetWorldViewMatrix does not recompute because of this call.
    m_MatrixDirtyBits |= 4u;
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetProjectionMatrix>(kGfxCmdSetProjectionMatrix, matrix);
    else
        m_RealDevice->SetProjectionMatrix(matrix);
}

const Matrix4x4f& GfxDeviceClient::GetWorldViewMatrix()
{
    // Recomputed on demand when either the world or the view has changed. For dirty bits 7 the
    // test 7 & 3 is nonzero, the product is rebuilt, and 7 & ~3 leaves 4, so the projection's bit
    // survives. The returned reference is to the cached member and shows later recomputations too.
    if (m_MatrixDirtyBits & 3u)
    {
        MultiplyMatrices4x4(m_BuiltinParams.GetMatrix(kShaderMatView), m_WorldMatrix, m_WorldViewMatrix);
        m_MatrixDirtyBits &= ~3u;
    }
    return m_WorldViewMatrix;
}
const Matrix4x4f& GfxDeviceClient::GetWorldMatrix() { return m_WorldMatrix; }
const Matrix4x4f& GfxDeviceClient::GetViewMatrix() { return m_BuiltinParams.GetMatrix(kShaderMatView); }
const Matrix4x4f& GfxDeviceClient::GetProjectionMatrix() { return m_CallerProjectionMatrix; }
const Matrix4x4f& GfxDeviceClient::GetDeviceProjectionMatrix() { return m_BuiltinParams.GetMatrix(kShaderMatProj); }

void GfxDeviceClient::SetLODFade(float fade)
{
    GfxDevice::SetLODFade(fade);
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetLODFade>(kGfxCmdSetLODFade, fade);
    else
        m_RealDevice->SetLODFade(fade);
}

void GfxDeviceClient::SetMirroredTransform(bool mirrored)
{
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetMirroredTransform>(kGfxCmdSetMirroredTransform, mirrored);
    else
        m_RealDevice->SetMirroredTransform(mirrored);
}

// ---- viewport and scissor ----

void GfxDeviceClient::SetViewport(const RectInt& rect)
{
    m_Viewport = rect;
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetViewport>(kGfxCmdSetViewport, rect);
    else
        m_RealDevice->SetViewport(rect);
}
RectInt GfxDeviceClient::GetViewport() { return m_Viewport; }

void GfxDeviceClient::SetScissorRect(const RectInt& rect)
{
    m_ScissorRect = rect;
    // Setting a rectangle also turns the scissor test on; there is no separate enable call here.
    m_ScissorState = 1;
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetScissorRect>(kGfxCmdSetScissorRect, rect);
    else
        m_RealDevice->SetScissorRect(rect);
}

void GfxDeviceClient::DisableScissor()
{
    // Only the state changes. The last rectangle stays in m_ScissorRect, so GetScissorRect still
    // returns it while the scissor is off, and callers should ask IsScissorEnabled first.
    m_ScissorState = 0;
    if (m_Serialize)
        WriteBareCommand(kGfxCmdDisableScissor);
    else
        m_RealDevice->DisableScissor();
}
bool GfxDeviceClient::IsScissorEnabled() { return m_ScissorState == 1; }
RectInt GfxDeviceClient::GetScissorRect() { return m_ScissorRect; }

// ---- textures ----

void GfxDeviceClient::SetTextures(int stage, int count, const GfxTextureBinding* bindings)
{
    if (!m_Serialize)
    {
        m_RealDevice->SetTextures(stage, count, bindings);
        return;
    }
    WriteBareCommand(kGfxCmdSetTextures);
    // The header carries the count ahead of the bindings, so the reader knows how many array
    // elements follow. The bindings are written into the stream, and the caller's array is not
    // needed after the return.
    gfxstream::WriteRecord(*m_CommandStream, GfxCmdTexturesHeader{stage, count});
    gfxstream::WriteArray(*m_CommandStream, bindings, count);
}

void GfxDeviceClient::SetTextureParams(TextureID texture, int dimension, int filterMode, int wrapMode, int anisoLevel, bool hasMipMap, int colorSpace, float mipBias)
{
    if (!m_Threaded && !m_Serialize)
    {
        m_RealDevice->SetTextureParams(texture, dimension, filterMode, wrapMode, anisoLevel, hasMipMap, colorSpace, mipBias);
        return;
    }
    WriteBareCommand(kGfxCmdSetTextureParams);
    // Zeroed first, so a field that is not assigned below goes into the stream as zero and not as
    // leftover stack contents.
    GfxCmdTextureParamsRecord record = {};
    record.texture = texture;
    record.dimension = dimension;
    record.filterMode = filterMode;
    record.wrapMode = wrapMode;
    record.anisoLevel = anisoLevel;
    record.mipBias = mipBias;
    record.hasMipMap = hasMipMap ? 1 : 0;
    record.colorSpace = colorSpace;
    gfxstream::WriteRecord(*m_CommandStream, record);
    SubmitCommands();
}

// ---- programs ----

GpuProgram* GfxDeviceClient::CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output)
{
    if (!m_Threaded)
        return m_RealDevice->CreateGpuProgram(source, output);
    // Always through the worker's queue, also while a display list records.
    ThreadedRingStream& queue = m_Contexts[0].stream;
    // The record holds addresses of this local, of the caller's output and of the source text.
    // They stay valid only because WaitForWorker blocks until the worker is done; returning
    // earlier would let it write into a dead stack frame.
    GpuProgram* program = nullptr;
    gfxstream::WriteCommand(queue, kGfxCmdCreateGpuProgram);
    gfxstream::WriteRecord(queue, GfxCmdCreateGpuProgramRecord{source.c_str(), &output, &program});
    // The write has to be submitted before waiting, or the worker would not see the command that
    // this thread is waiting for.
    queue.SubmitWriteData();
    WaitForWorker();
    return program;
}

void GfxDeviceClient::SetShadersMainThread(const ShaderStagePrograms& programs, const ShaderPropertySheet* localProperties,
                                           const ShaderPropertySheet* globalProperties)
{
    ClientRecordingContext& context = *m_CurrentContext;
    // Activity is rebuilt from nothing at each bind, so a stage that had a program before and has
    // none now reads as inactive.
    std::memset(context.stageActive, 0, sizeof(context.stageActive));
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        const GpuProgram* program = programs.programs[stage];
        if (program == nullptr)
            continue;
        // A program of type 6 activates both the vertex and the fragment stage, whichever slot it
        // sits in. Any other program counts only when its type equals its slot: type 1 in slot 1
        // activates stage 1, while type 1 in slot 2 activates nothing.
        if (program->GetProgramType() == 6)
            context.stageActive[kShaderVertex] = context.stageActive[kShaderFragment] = true;
        else if (program->GetProgramType() == stage)
            context.stageActive[stage] = true;
    }
    context.shadersSet = true;
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        m_BoundPrograms[stage] = programs.programs[stage];
        // A table is noted only together with a program, so WriteShaderProperties can take a null
        // table to mean that the stage has nothing to look up.
        m_BoundParameters[stage] = programs.programs[stage] != nullptr ? programs.parameters[stage] : nullptr;
    }
    WriteShaderParameterBuffers(programs, localProperties, globalProperties);
}

// The programs and, for each stage with a parameter table, its value buffer prepared straight into
// the stream. The real device binds them as a threadable device would; while a display list records,
// the prepared values note where they came from so that a call can patch them.
void GfxDeviceClient::WriteShaderParameterBuffers(const ShaderStagePrograms& programs, const ShaderPropertySheet* localProperties,
                                                  const ShaderPropertySheet* globalProperties)
{
    GfxCmdSetShadersRecord record = {};
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        record.programs[stage] = programs.programs[stage];
        record.parameters[stage] = programs.parameters[stage];
        GpuProgramParameters* parameters = const_cast<GpuProgramParameters*>(programs.parameters[stage]);
        if (programs.programs[stage] != nullptr && parameters != nullptr)
        {
            // Finalized before the size is read, so that the size stored in the record and the
            // values prepared later come from the same state of the table. A stage without a
            // program or table keeps size 0 from the cleared record and gets no buffer.
            parameters->FinalizeIfChanged();
            record.bufferSizes[stage] = parameters->GetValueBufferSize();
        }
    }

    if (!m_Serialize)
    {
        uint8_t* buffers[kShaderStageCount] = {};
        std::vector<uint8_t>& storage = m_ParameterScratch;
        size_t total = 0;
        for (int32_t size : record.bufferSizes)
            total += static_cast<size_t>(gfxstream::SlotSize(size));
        // Sized once for all stages before any pointer is taken. Growing the vector inside the
        // loop could move its storage and leave the earlier entries of buffers dangling. With
        // sizes 20 and 12 and the rest 0, the second buffer starts at SlotSize(20).
        storage.resize(total);
        size_t offset = 0;
        for (int stage = 0; stage < kShaderStageCount; ++stage)
        {
            if (record.bufferSizes[stage] <= 0)
                continue;
            buffers[stage] = storage.data() + offset;
            const_cast<GpuProgramParameters*>(programs.parameters[stage])->PrepareValues(localProperties, globalProperties, buffers[stage], buffers[stage], nullptr, nullptr);
            offset += static_cast<size_t>(gfxstream::SlotSize(record.bufferSizes[stage]));
        }
        // This path requires the real device to be a GfxThreadableDevice, as the cast is
        // unchecked. The buffers point into scratch memory that the next call overwrites, so they
        // are good only for the duration of this call.
        static_cast<GfxThreadableDevice*>(m_RealDevice)->SetShadersThreadable(programs, buffers);
        return;
    }

    ThreadedRingStream& stream = *m_CommandStream;
    WriteBareCommand(kGfxCmdSetShaders);
    // The record goes first because its bufferSizes tell the reader which stages have a value
    // buffer behind it. The buffers follow in ascending stage order, and stages with size 0 take
    // no space.
    gfxstream::WriteRecord(stream, record);
    const bool recording = IsRecordingList();
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        const int size = record.bufferSizes[stage];
        if (size <= 0)
            continue;
        // Reserves the full slot and not just size bytes, which keeps what follows at the position
        // the reader expects. The buffer start is read only after this, since a reservation may
        // move a growing buffer.
        uint8_t* destination = static_cast<uint8_t*>(stream.GetWriteDataPointer(gfxstream::SlotSize(size), 4));
        bool failed = false;
        // Recording: patch offsets are relative to the start of the recorded bytes. The buffer does
        // not move while it is written because the reservation above holds the whole value buffer.
        const uint8_t* bufferStart = recording ? static_cast<const uint8_t*>(stream.GetBuffer()) : destination;
        const_cast<GpuProgramParameters*>(programs.parameters[stage])
            ->PrepareValues(localProperties, globalProperties, destination, bufferStart, recording ? &m_CurrentContext->patches : nullptr,
                            recording ? &failed : nullptr);
        // If the values cannot be prepared in a form that can be patched later, the whole list
        // being recorded is given up, so that it is not replayed with stale values.
        if (failed)
            InvalidateRecording();
    }
}

bool GfxDeviceClient::IsShaderActive(int stage)
{
    // The range test comes first, so a stage outside 0 to kShaderStageCount - 1 returns false and
    // never indexes the array.
    return stage >= 0 && stage < kShaderStageCount && m_CurrentContext->stageActive[stage];
}

void GfxDeviceClient::SetActiveShaderStages(const bool stages[kShaderStageCount])
{
    // The size is taken from the context's array because the parameter is really a pointer, and
    // its sizeof would be that of a pointer. The caller must supply a full array of
    // kShaderStageCount flags.
    std::memcpy(m_CurrentContext->stageActive, stages, sizeof(m_CurrentContext->stageActive));
}

namespace
{
// A program destroyed on its own, sent as a sub-program that holds only it: the real device
// destroys it where it runs, in the stream's order, and frees the holder.
class ClientProgramRelease final : public SubProgram
{
public:
    explicit ClientProgramRelease(GpuProgram* program) : SubProgram(program) {}
    ~ClientProgramRelease() override = default;
    // Deletes the holder with the same memory label that DestroyGpuProgram allocates it with; the
    // two have to stay in step.
    void Free() override { ORLEN_DELETE(this, kMemGfxDevice); }
};
}

void GfxDeviceClient::ForgetBoundProgram(const GpuProgram* program)
{
    if (program == nullptr)
        return;
    // Goes through every stage without stopping at the first match, since one program can be bound
    // to several. The parameter table is dropped with it, otherwise the next property upload would
    // read the table of a destroyed program.
    for (int stage = 0; stage < kShaderStageCount; ++stage)
        if (m_BoundPrograms[stage] == program)
        {
            m_BoundPrograms[stage] = nullptr;
            m_BoundParameters[stage] = nullptr;
        }
}

// The sub-program, with its program, is the real device's to destroy from here on: where it runs,
// after every operation recorded before that still uses it.
void GfxDeviceClient::DestroySubProgram(SubProgram* subProgram)
{
    // The program is read from the sub-program before the destruction is recorded or forwarded,
    // because after that the object may no longer exist.
    if (subProgram != nullptr)
        ForgetBoundProgram(subProgram->GetGpuProgram());
    if (!m_Serialize)
    {
        m_RealDevice->DestroySubProgram(subProgram);
        return;
    }
    // A display list can be called more than once, but an object can be destroyed only once, so a
    // list in progress must not keep this command.
    InvalidateRecording();
    WriteCommand<&GfxDevice::DestroySubProgram>(kGfxCmdDestroySubProgram, subProgram);
}

// The worker made the program in the real device's context: it goes there too, never on this thread.
void GfxDeviceClient::DestroyGpuProgram(GpuProgram* program)
{
    if (program == nullptr)
        return;
    if (!m_Serialize)
    {
        ForgetBoundProgram(program);
        m_RealDevice->DestroyGpuProgram(program);
        return;
    }
    // The holder carries the program through the ordinary sub-program path, which also clears it
    // from the bound stages; that is why ForgetBoundProgram is called explicitly only in the
    // forwarding branch.
    DestroySubProgram(ORLEN_NEW(ClientProgramRelease, kMemGfxDevice)(program));
}

void GfxDeviceClient::RegisterConstantBuffer(int nameID, int size)
{
    if (m_Serialize)
        WriteCommand<&GfxDevice::RegisterConstantBuffer>(kGfxCmdRegisterConstantBuffer, nameID, size);
    else
        m_RealDevice->RegisterConstantBuffer(nameID, size);
}

// The values the bound programs look up in the sheet, as entries and value words.
void GfxDeviceClient::WriteShaderProperties(const ShaderPropertySheet& properties)
{
    std::vector<GfxCmdShaderPropertyEntry>& entries = m_PropertyEntries;
    std::vector<uint32_t>& words = m_PropertyWords;
    // The vectors are members that are cleared and refilled, so their capacity is reused from one
    // upload to the next.
    entries.clear();
    words.clear();
    auto add = [&](int nameID, int32_t kind, const void* value, int wordCount, int sheetIndex) {
        // The offset is the word count before the value is appended. A texture, a vector and a
        // matrix added in that order get offsets 0, 1 and 5, and leave 21 words in total.
        entries.push_back({nameID, kind, static_cast<int32_t>(words.size()), sheetIndex});
        const size_t first = words.size();
        words.resize(first + static_cast<size_t>(wordCount));
        std::memcpy(words.data() + first, value, static_cast<size_t>(wordCount) * 4);
    };
    // Stages are handled independently, so a name used by two stages yields two entries. A name
    // the sheet does not contain gives a negative index and no entry at all.
    for (const GpuProgramParameters* parameters : m_BoundParameters)
    {
        if (parameters == nullptr)
            continue;
        for (const GpuProgramParameters::TextureParameter& parameter : parameters->GetTextureParams())
        {
            TextureID texture = 0;
            const int index = properties.FindTexture(parameter.nameID, texture);
            if (index >= 0)
                add(parameter.nameID, GfxCmdShaderPropertyEntry::kTexture, &texture, 1, index);
        }
        for (const GpuProgramParameters::BufferParameter& parameter : parameters->GetBufferParams())
        {
            ComputeBufferID buffer = 0;
            const int index = properties.FindBuffer(parameter.nameID, buffer);
            if (index >= 0)
                add(parameter.nameID, GfxCmdShaderPropertyEntry::kBuffer, &buffer, 1, index);
        }
        for (const GpuProgramParameters::ValueParameter& parameter : parameters->GetValueParams())
        {
            // A matrix parameter is looked up only among the sheet's matrices. The continue keeps
            // a missing matrix from falling through to the vector lookup under the same name.
            if (parameter.isMatrix != 0)
            {
                Matrix4x4f matrix;
                const int index = properties.FindMatrix(parameter.nameID, matrix);
                if (index >= 0)
                    add(parameter.nameID, GfxCmdShaderPropertyEntry::kMatrix, matrix.m_Data, 16, index);
                continue;
            }
            Vector4f vector;
            const int index = properties.FindVector(parameter.nameID, vector);
            if (index >= 0)
                add(parameter.nameID, GfxCmdShaderPropertyEntry::kVector, &vector, 4, index);
        }
    }
    ThreadedRingStream& stream = *m_CommandStream;
    WriteBareCommand(kGfxCmdSetShaderProperties);
    // Both counts come ahead of both arrays, so the reader can find where the entries end and the
    // words begin. When nothing matched, the command is still written, with two zero counts.
    gfxstream::WriteRecord(stream, GfxCmdShaderPropertiesHeader{static_cast<int32_t>(entries.size()), static_cast<int32_t>(words.size())});
    gfxstream::WriteArray(stream, entries.data(), static_cast<int>(entries.size()));
    gfxstream::WriteArray(stream, words.data(), static_cast<int>(words.size()));
}

void GfxDeviceClient::SetShaderProperties(const ShaderPropertySheet& properties)
{
    if (m_Serialize)
        WriteShaderProperties(properties);
    else
        m_RealDevice->SetShaderProperties(properties);
}

// ---- debug names ----

namespace
{
void WriteObjectName(ThreadedRingStream& stream, GfxCommand command, const void* object, const char* name)
{
    gfxstream::WriteCommand(stream, command);
    // The length is worked out once and used for both the record and the text, so the byte count
    // the reader sees agrees with what was written.
    const uint32_t length = gfxstream::NameLength(name);
    gfxstream::WriteRecord(stream, GfxCmdObjectNameRecord{object, length, 0});
    gfxstream::WriteName(stream, name, length);
}
}

void GfxDeviceClient::SetTextureName(TextureID texture, const char* name)
{
    if (!m_Serialize)
    {
        m_RealDevice->SetTextureName(texture, name);
        return;
    }
    WriteBareCommand(kGfxCmdSetTextureName);
    const uint32_t length = gfxstream::NameLength(name);
    // Textures are named by identifier, not by object pointer, hence a record of their own and no
    // use of WriteObjectName.
    gfxstream::WriteRecord(*m_CommandStream, GfxCmdTextureNameRecord{texture, length});
    gfxstream::WriteName(*m_CommandStream, name, length);
}

void GfxDeviceClient::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    if (m_Serialize)
        WriteObjectName(*m_CommandStream, kGfxCmdSetRenderSurfaceName, surface, name);
    else
        m_RealDevice->SetRenderSurfaceName(RealOf(surface), name);
}

void GfxDeviceClient::SetVertexBufferName(VertexBuffer* buffer, const char* name)
{
    if (m_Serialize)
        WriteObjectName(*m_CommandStream, kGfxCmdSetVertexBufferName, buffer, name);
    else
        m_RealDevice->SetVertexBufferName(RealOf(buffer), name);
}

void GfxDeviceClient::SetIndexBufferName(IndexBuffer* buffer, const char* name)
{
    if (m_Serialize)
        WriteObjectName(*m_CommandStream, kGfxCmdSetIndexBufferName, buffer, name);
    else
        m_RealDevice->SetIndexBufferName(RealOf(buffer), name);
}

void GfxDeviceClient::SetGpuProgramName(GpuProgram* program, const char* name)
{
    if (m_Serialize)
        WriteObjectName(*m_CommandStream, kGfxCmdSetGpuProgramName, program, name);
    else
        m_RealDevice->SetGpuProgramName(program, name);
}

// ---- stereo, virtual-reality hooks and plug-in events ----

void GfxDeviceClient::SetStereoTarget(int eye)
{
    if (m_Serialize)
        WriteCommand<&GfxDevice::SetStereoTarget>(kGfxCmdSetStereoTarget, eye);
    else
        m_RealDevice->SetStereoTarget(eye);
}

void GfxDeviceClient::NotifyVRModuleA(int value)
{
    if (m_Serialize)
        WriteCommand<&GfxDevice::NotifyVRModuleA>(kGfxCmdNotifyVRModuleA, value);
    else
        m_RealDevice->NotifyVRModuleA(value);
}

void GfxDeviceClient::NotifyVRModuleB(int value)
{
    if (m_Serialize)
        WriteCommand<&GfxDevice::NotifyVRModuleB>(kGfxCmdNotifyVRModuleB, value);
    else
        m_RealDevice->NotifyVRModuleB(value);
}

void GfxDeviceClient::NotifyVRModuleC(int value)
{
    if (m_Serialize)
        WriteCommand<&GfxDevice::NotifyVRModuleC>(kGfxCmdNotifyVRModuleC, value);
    else
        m_RealDevice->NotifyVRModuleC(value);
}

int GfxDeviceClient::ForwardStereoCameraValue(int value)
{
    if (m_Serialize)
    {
        WriteCommand<&GfxDevice::ForwardStereoCameraValue>(kGfxCmdForwardStereoCameraValue, value);
        SubmitCommands();
    }
    else
        m_RealDevice->ForwardStereoCameraValue(value);
    // The result is 1 on both paths and does not reflect what the device returned. A recorded call
    // has no result yet at this point, and getting one would mean waiting for the worker.
    return 1;
}

void GfxDeviceClient::IssuePluginEvent(int eventID)
{
    if (m_Serialize)
        WriteCommand<&GfxDevice::IssuePluginEvent>(kGfxCmdIssuePluginEvent, eventID);
    else
        m_RealDevice->IssuePluginEvent(eventID);
}

void GfxDeviceClient::IssuePluginEventWithCallback(GfxPluginEventCallback callback, int userData)
{
    // Only the function pointer and the integer are recorded, so the callback must remain callable
    // until the command has run, which may be well after this returns.
    if (m_Serialize)
        WriteCommand<&GfxDevice::IssuePluginEventWithCallback>(kGfxCmdIssuePluginEventWithCallback, callback, userData);
    else
        m_RealDevice->IssuePluginEventWithCallback(callback, userData);
}
