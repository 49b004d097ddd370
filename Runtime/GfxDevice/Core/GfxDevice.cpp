/*
 * Supplies the common part of a graphics device: shared state, helper objects, and default answers
 * for operations a device may lack. By default the buffer, compute and skinning calls do nothing
 * or answer null, and the code here copes with those answers. The constructor builds the
 * immediate-mode record, the fence allocator and the job table, while the dynamic buffer and the
 * default vertex streams are made at first use. ReleaseBaseResources has to run while the device
 * can still delete buffers; the destructor waits for the geometry jobs before it frees what they
 * use.
 */
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include "Runtime/Core/Foundation/Containers/ThreadSharedObject.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Platform/Shell/MonotonicClock.h"
#include "Runtime/Core/Foundation/Jobs/VersionedIndexAllocator.h"
#include "Runtime/GfxDevice/Core/GeometryJobs.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/ImmediateMode.h"
#include "Runtime/GfxDevice/Core/SubProgram.h"
#include "Runtime/GfxDevice/Core/TextureIdMap.h"

namespace
{
// Identifiers are never reused: both counters only grow, with a full barrier.
std::atomic<uint32_t> s_TextureIDCounter{10};
std::atomic<uint32_t> s_ComputeBufferIDCounter{0};

// The lists are circular, with a head that is no buffer itself. An empty list is a head pointing
// at itself, so linking and unlinking need no null tests for neighbours.
GfxBufferListElement* NewBufferListHead()
{
    GfxBufferListElement* head = ORLEN_NEW(GfxBufferListElement, kMemGfxDevice)();
    head->prev = head->next = head;
    return head;
}

// An element already in a list is taken out first, so linking it again moves it to the tail
// instead of corrupting the chain.
void LinkBufferAtTail(GfxBufferListElement& head, GfxBufferListElement& element)
{
    if (element.IsInList())
    {
        element.prev->next = element.next;
        element.next->prev = element.prev;
    }
    element.prev = head.prev;
    element.next = &head;
    // The old tail has to be reached through head.prev before the next line overwrites it. In an
    // empty list head.prev is the head itself, so this sets head.next.
    head.prev->next = &element;
    head.prev = &element;
}

void UnlinkBuffer(GfxBufferListElement& element)
{
    if (!element.IsInList())
        return;
    element.prev->next = element.next;
    element.next->prev = element.prev;
    // Leaves the element with no pointer back into the list it has left.
    element.prev = element.next = nullptr;
}

// Walks the whole ring until it meets the head again, so the cost grows with the number of
// buffers; the head is not counted.
size_t CountBufferList(const GfxBufferListElement* head)
{
    size_t count = 0;
    for (const GfxBufferListElement* element = head->next; element != head; element = element->next)
        ++count;
    return count;
}

// Plain functions without a device argument, usable as callbacks. They act on the real device,
// which need not be the one that issued the event.
void CallBeforePluginEventOfRealDevice() { GetRealGfxDevice().BeforePluginEvent(); }
void CallAfterPluginEventOfRealDevice() { GetRealGfxDevice().AfterPluginEvent(); }
}

GfxDevice::GfxDevice()
    : m_IndexBufferList(NewBufferListHead())
    , m_VertexBufferList(NewBufferListHead())
{
    // The record receives a device still under construction, so its constructor must not depend on
    // anything a derived class sets up.
    m_ImmediateMode = ORLEN_NEW(ImmediateModeData, kMemGfxDevice)(*this);
    m_GeometryJobFences = ORLEN_NEW(VersionedIndexAllocator, kMemGfxDevice)(kMemGfxDevice);
    m_GeometryJobs = ORLEN_NEW(GeometryJobTable, kMemGfxDevice)();
}

GfxDevice::~GfxDevice()
{
    // Finishing an entry may release a chunk through the dynamic buffer, so this has to precede
    // both the deletion of the table and ReleaseDynamicVBO.
    WaitAllGeometryJobs();
    ORLEN_DELETE(m_GeometryJobs, kMemGfxDevice);
    // WaitAllGeometryJobs and FinishGeometryJobAt test this pointer, so with null they return at
    // once.
    m_GeometryJobs = nullptr;
    ORLEN_DELETE(m_GeometryJobFences, kMemGfxDevice);
    ReleaseDynamicVBO();
    // A device that never ran ReleaseBaseResources: its buffers went with it.
    ORLEN_DELETE(m_ImmediateMode, kMemGfxDevice);
    ORLEN_DELETE(m_IndexBufferList, kMemGfxDevice);
    ORLEN_DELETE(m_VertexBufferList, kMemGfxDevice);
}

void GfxDevice::ReleaseBaseResources()
{
    if (m_ImmediateMode != nullptr)
    {
        m_ImmediateMode->Release();
        ORLEN_DELETE(m_ImmediateMode, kMemGfxDevice);
        // The immediate-mode calls test for null, so after this they do nothing instead of using a
        // deleted record.
        m_ImmediateMode = nullptr;
    }
    // Taken by reference so that clearing it empties the member itself. A second call then deletes
    // nothing, and GetDefaultVertexStream would make a new buffer.
    for (VertexBuffer*& stream : m_DefaultVertexStreams)
    {
        if (stream != nullptr)
            DeleteVertexBuffer(stream);
        stream = nullptr;
    }
}

// Created at first use and again at the first use after ReleaseDynamicVBO; a reference kept across
// that release is dangling.
DynamicVBO& GfxDevice::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = CreateDynamicVBO();
    return *m_DynamicVBO;
}

// Answers a stream of 8-byte elements that all hold the same two words, chosen by kind. The buffer
// is kept and only refilled when a larger count is asked for. For a kind other than 0 or 1, or
// when the device gives no buffer, the source comes back with just its stride set, so callers have
// to check the buffer.
VertexStreamSource GfxDevice::GetDefaultVertexStream(int kind, int vertexCount)
{
    VertexStreamSource source;
    source.stride = 8;
    if (kind < 0 || kind > 1)
        return source;
    VertexBuffer*& buffer = m_DefaultVertexStreams[kind];
    if (buffer == nullptr)
        buffer = CreateVertexBuffer();
    if (buffer == nullptr)
        return source;
    // Counts below 1 are treated as 1, and the product is 64-bit so that a large count cannot
    // wrap.
    const uint64_t wanted = 8u * uint64_t(std::max(vertexCount, 1));
    if (buffer->size < wanted)
    {
        // Rounding up to a power of two saves refills as counts creep up. For 100 vertices, 800
        // bytes are wanted and 128 elements, 1024 bytes, are written; a later request for 120
        // needs 960 and reuses them.
        uint32_t elements = 1;
        while (elements < uint32_t(std::max(vertexCount, 1)))
            elements <<= 1;
        uint32_t* words = static_cast<uint32_t*>(ORLEN_MALLOC(kMemTempAlloc, size_t(elements) * 8));
        const uint32_t first = kind == 0 ? 0xFFFFFFFFu : 0xFF0000u;
        const uint32_t second = kind == 0 ? 0u : 0xFFu;
        for (uint32_t i = 0; i < elements; ++i)
        {
            words[2 * i] = first;
            words[2 * i + 1] = second;
        }
        UpdateVertexBuffer(buffer, 0, 1, size_t(elements) * 8, words, 0);
        // The words are freed as soon as the update returns, so an implementation of
        // UpdateVertexBuffer must have finished reading them by then.
        ORLEN_FREE(kMemTempAlloc, words);
    }
    source.buffer = buffer;
    return source;
}

void GfxDevice::ReleaseDynamicVBO()
{
    delete m_DynamicVBO;
    m_DynamicVBO = nullptr;
}

void GfxDevice::LinkIndexBuffer(IndexBuffer* buffer) { LinkBufferAtTail(*m_IndexBufferList, *buffer); }
void GfxDevice::UnlinkIndexBuffer(IndexBuffer* buffer) { UnlinkBuffer(*buffer); }
void GfxDevice::LinkVertexBuffer(VertexBuffer* buffer) { LinkBufferAtTail(*m_VertexBufferList, *buffer); }
void GfxDevice::UnlinkVertexBuffer(VertexBuffer* buffer) { UnlinkBuffer(*buffer); }
size_t GfxDevice::CountLinkedIndexBuffers() const { return CountBufferList(m_IndexBufferList); }
size_t GfxDevice::CountLinkedVertexBuffers() const { return CountBufferList(m_VertexBufferList); }

// State reset and frame-independent settings.
void GfxDevice::InvalidateState()
{
    m_RevertBackfacing = false;
    m_ForcedCullMode = -1;
    if (m_ImmediateMode != nullptr)
        m_ImmediateMode->ResetCurrentVertex();
}
void GfxDevice::BeforePluginEvent() { InvalidateState(); }
void GfxDevice::AfterPluginEvent() { InvalidateState(); }
int GfxDevice::GetDeviceLevel() { return 0; }
void GfxDevice::SetDeviceSetting(int setting) { m_DeviceSetting = setting; }

void GfxDevice::SetInvertProjectionMatrix(bool enable)
{
    // The flip below negates the matrix in place, so running it twice for the same value would
    // undo it. This test keeps the flag and the signs in step.
    if (enable == m_InvertProjectionMatrix)
        return;
    m_InvertProjectionMatrix = enable;
    m_BuiltinParams.GetVector(kShaderVecProjectionParams).x = enable ? -1.0f : 1.0f;
    // Flips the Y row of a projection whose elements 1 and 9 are zero.
    Matrix4x4f& projection = m_BuiltinParams.GetMatrix(kShaderMatProj);
    projection[5] = -projection[5];
    projection[13] = -projection[13];
}

void GfxDevice::BlendBarrier() {}
void GfxDevice::SetStencilRefBits(int bits) { m_StencilRefBits = bits; }

// Matrices and built-in parameters.
void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, uint32_t transformType)
{
    SetWorldMatrix(matrix);
    // Bit 2: an odd number of negative scale factors.
    SetMirroredTransform((transformType & 4u) != 0);
}

// Converts a projection in place from OpenGL conventions. A device that uses those conventions
// gets the matrix back unchanged, and invertY is then ignored.
void GfxDevice::CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool usesOpenGLConventions, bool invertY)
{
    if (usesOpenGLConventions)
        return;
    if (invertY)
        for (int column = 0; column < 4; ++column)
            matrix.Get(1, column) = -matrix.Get(1, column);
    // Clip depth from [-1, 1] to [0, 1].
    for (int column = 0; column < 4; ++column)
        matrix.Get(2, column) = 0.5f * matrix.Get(2, column) + 0.5f * matrix.Get(3, column);
}

// Passes on the fade itself and a copy cut down to sixteenths. A fade of 0.3 gives floor(4.8) = 4
// and so 0.25, while 1.0 gives 16 steps and is held at 15/16, so the second value never reaches 1.
void GfxDevice::SetLODFade(float fade)
{
    const float steps = std::floor(16.0f * fade);
    const float quantised = steps > 15.0f ? 15.0f / 16.0f : steps / 16.0f;
    m_BuiltinParams.GetVector(kShaderVecLODFade) = Vector4f(fade, quantised, 0.0f, 0.0f);
}

// GPU programs.
GpuProgram* GfxDevice::CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output) { return CreateGpuProgramFromSource(source, output); }
void GfxDevice::DestroyGpuProgram(GpuProgram* program) { delete program; }

void DestroySubProgramOnDevice(GfxDevice& device, SubProgram* subProgram)
{
    if (subProgram == nullptr)
        return;
    GpuProgram* program = subProgram->m_GpuProgram;
    // Detached before it is destroyed, so the subprogram at no time points at a deleted program.
    subProgram->m_GpuProgram = nullptr;
    if (program != nullptr)
        device.DestroyGpuProgram(program);
    // Comes last because the subprogram must not be touched after it.
    subProgram->Free();
}

void GfxDevice::RegisterConstantBuffer(int, int) {}

// Buffers, vertex declarations and draws: a device without buffers has nothing to do.
IndexBuffer* GfxDevice::CreateIndexBuffer() { return nullptr; }
void GfxDevice::UpdateIndexBuffer(IndexBuffer*, uint32_t, uint32_t, size_t, const void*, uint32_t) {}
// With this null answer ScheduleGeometryJobs records no buffer, so no end call follows for it.
void* GfxDevice::BeginIndexBufferWrite(IndexBuffer*, size_t, size_t) { return nullptr; }
void GfxDevice::EndIndexBufferWrite(IndexBuffer*, size_t) {}
void GfxDevice::DeleteIndexBuffer(IndexBuffer*) {}
VertexBuffer* GfxDevice::CreateVertexBuffer() { return nullptr; }
void GfxDevice::UpdateVertexBuffer(VertexBuffer*, uint32_t, uint32_t, size_t, const void*, uint32_t) {}
void* GfxDevice::BeginVertexBufferWrite(VertexBuffer*, size_t, size_t) { return nullptr; }
void GfxDevice::EndVertexBufferWrite(VertexBuffer*, size_t) {}
void GfxDevice::DeleteVertexBuffer(VertexBuffer*) {}
VertexDeclaration* GfxDevice::GetVertexDeclaration(const ChannelInfo*) { return nullptr; }
void GfxDevice::DrawBuffers(IndexBuffer*, const VertexStreamSource*, int, const DrawBuffersRange*, int, VertexDeclaration*, const ChannelBindingMap*) {}

// Geometry jobs are in GeometryJobs.cpp, dynamic batching in DynamicBatching.cpp.

// Statistics.
void GfxDevice::AddBatchStats(int primitives, int vertices, int objects)
{
    GfxDeviceStats::DrawCounters& draws = m_Stats.Draws();
    draws.staticBatches += 1;
    draws.staticBatchedObjects += objects;
    draws.staticBatchedPrimitives += primitives;
    draws.staticBatchedVertices += vertices;
}

void GfxDevice::AddDynamicBatchStats(int primitives, int vertices, int objects)
{
    GfxDeviceStats::DrawCounters& draws = m_Stats.Draws();
    draws.dynamicBatches += 1;
    draws.dynamicBatchedObjects += objects;
    draws.dynamicBatchedPrimitives += primitives;
    draws.dynamicBatchedVertices += vertices;
}

void GfxDevice::AddSetPassStat() { m_Stats.Draws().setPassCalls += 1; }

// Shared data and GPU skinning.
void GfxDevice::ReleaseSharedMeshData(ThreadSharedObject* data) { if (data != nullptr) data->Release(kMemVertexData); }
void GfxDevice::ReleaseSharedTextureData(ThreadSharedObject* data) { if (data != nullptr) data->Release(kMemTexture); }
void GfxDevice::ReleaseSharedObject(ThreadSharedObject* object) { if (object != nullptr) object->Release(kMemTempJobAlloc); }
GpuSkinPoseBuffer* GfxDevice::CreateSkinPoseBuffer() { return nullptr; }
void GfxDevice::DeleteSkinPoseBuffer(GpuSkinPoseBuffer*) {}
void GfxDevice::UpdateSkinPoseBuffer(GpuSkinPoseBuffer*, const Matrix4x4f*, int) {}
void GfxDevice::SkinOnGPU(VertexBuffer*, const GpuSkinData*, GpuSkinPoseBuffer*, VertexBuffer*) {}

// Render targets and surfaces.
void GfxDevice::ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase*) {}
void GfxDevice::ResetActiveRenderTargetFlags() {}
void GfxDevice::ResetRenderSurfaceFlags(RenderSurfaceBase*) {}

// Measured on colour target 0 alone; without such a surface the answer is 0, which a caller has to
// expect before dividing by it.
int GfxDevice::GetActiveRenderSurfaceWidth()
{
    RenderSurfaceBase* surface = GetActiveRenderColorSurface(0);
    return surface != nullptr ? surface->width : 0;
}

int GfxDevice::GetActiveRenderSurfaceHeight()
{
    RenderSurfaceBase* surface = GetActiveRenderColorSurface(0);
    return surface != nullptr ? surface->height : 0;
}

RenderSurfaceBase* GfxDevice::GetBackBufferColorSurface() { return m_BackBufferColor; }
RenderSurfaceBase* GfxDevice::GetBackBufferDepthSurface() { return m_BackBufferDepth; }
void GfxDevice::SetBackBufferColorSurface(RenderSurfaceBase* surface) { CopyRenderSurfaceDesc(m_BackBufferColor, surface); }
void GfxDevice::SetBackBufferDepthSurface(RenderSurfaceBase* surface) { CopyRenderSurfaceDesc(m_BackBufferDepth, surface); }

// Width and height are each held to the same limit, which is itself allowed.
bool GfxDevice::SupportsRenderTextureSize(int width, int height)
{
    return width <= gGraphicsCaps.maxRenderTextureSize && height <= gGraphicsCaps.maxRenderTextureSize;
}

// Textures.
TextureID GfxDevice::CreateTextureID() { return s_TextureIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1; }
void GfxDevice::FreeTextureID(TextureID) {}
// The map is reached without a device, so an entry made through one device is not private to it.
void GfxDevice::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture) { TextureIdMap::Update(texture, nativeTexture); }
void GfxDevice::UnregisterNativeTexture(TextureID texture) { TextureIdMap::Remove(texture); }
GfxIntPair GfxDevice::ReservedTextureQuery(int, int, int, int, int, int) { return {1, 1}; }
void GfxDevice::ReservedTextureUpload(int, int, int, int, int, int, const void*, size_t) {}

// Frame control, validity, fences and contexts.
void GfxDevice::PresentFrameWithParams(const GfxPresentParams&) { PresentFrame(); }
// Creates the dynamic buffer if there is none yet. Chunks taken during the frame must not be drawn
// after this.
void GfxDevice::DynamicVBOFrameEnd() { GetDynamicVBO().EndFrame(); }
bool GfxDevice::HandleInvalidState() { return true; }
void GfxDevice::ReservedDeviceHook() {}
// There are no CPU fences by default: inserting one answers 0, and waiting returns at once.
uint32_t GfxDevice::InsertCPUFence() { return 0; }
uint32_t GfxDevice::GetNextCPUFence() { return 0; }
void GfxDevice::WaitOnCPUFence(uint32_t) {}
void GfxDevice::AcquireContext() {}
void GfxDevice::ReleaseContext() {}

// Immediate mode: the device's record does the work (ImmediateMode.cpp); the shapes are in
// ImmediateShapes.cpp.
void GfxDevice::ImmediateVertex(float x, float y, float z)
{
    if (m_ImmediateMode != nullptr)
        m_ImmediateMode->AddVertex(x, y, z);
}

// Normal, colour and texture coordinates are written into the current vertex, so they have to be
// set before the ImmediateVertex call they are meant for.
void GfxDevice::ImmediateNormal(float x, float y, float z)
{
    if (m_ImmediateMode == nullptr)
        return;
    float* normal = m_ImmediateMode->GetCurrentVertex().normal;
    normal[0] = x;
    normal[1] = y;
    normal[2] = z;
}

void GfxDevice::ImmediateColor(float r, float g, float b, float a)
{
    if (m_ImmediateMode == nullptr)
        return;
    float* color = m_ImmediateMode->GetCurrentVertex().color;
    color[0] = r;
    color[1] = g;
    color[2] = b;
    color[3] = a;
}

void GfxDevice::ImmediateTexCoordAll(float x, float y, float z)
{
    for (int unit = 0; unit < 4; ++unit)
        ImmediateTexCoord(unit, x, y, z);
}

void GfxDevice::ImmediateTexCoord(int unit, float x, float y, float z)
{
    // The unit indexes a per-vertex array, so anything outside 0 to 3 is ignored instead of
    // writing past it.
    if (m_ImmediateMode == nullptr || unit < 0 || unit > 3)
        return;
    float* coordinate = m_ImmediateMode->GetCurrentVertex().texCoords[unit];
    coordinate[0] = x;
    coordinate[1] = y;
    coordinate[2] = z;
}

void GfxDevice::ImmediateBegin(int primitiveType, const ChannelBindingMap* channels)
{
    if (m_ImmediateMode != nullptr)
        m_ImmediateMode->Begin(primitiveType, channels);
}

void GfxDevice::ImmediateEnd()
{
    if (m_ImmediateMode != nullptr)
        m_ImmediateMode->End();
}

// Per-draw hooks and statistics.
void GfxDevice::ReservedDrawHook() {}
void GfxDevice::ReinitializeContext(intptr_t) {}
void GfxDevice::ResetFrameStats() { m_Stats.ResetFrame(); }
// Begin and end read the same clock, so the two times can be compared.
void GfxDevice::BeginFrameStats() { m_Stats.BeginFrame(plat::GetTimeSinceStartup()); }
void GfxDevice::EndFrameStats() { m_Stats.EndFrame(plat::GetTimeSinceStartup()); }
// There is a single saved set: a second save before the restore replaces the first, so pairs
// cannot be nested. Restoring discards what was counted in between.
void GfxDevice::SaveFrameStats() { m_SavedStats.CopyFrameCounters(m_Stats); }
void GfxDevice::RestoreFrameStats() { m_Stats.CopyFrameCounters(m_SavedStats); }
void GfxDevice::SynchronizeFrameStats() {}

// Only stores the two values; nothing is sent to the graphics API at this point.
void GfxDevice::SetGlobalDepthBias(float bias, float slopeBias)
{
    m_GlobalDepthBias = bias;
    m_GlobalSlopeDepthBias = slopeBias;
}

// Debug names, formats and native access.
void GfxDevice::SetTextureName(TextureID, const char*) {}
void GfxDevice::SetRenderSurfaceName(RenderSurfaceBase*, const char*) {}
void GfxDevice::SetVertexBufferName(VertexBuffer*, const char*) {}
void GfxDevice::SetIndexBufferName(IndexBuffer*, const char*) {}
void GfxDevice::SetGpuProgramName(GpuProgram*, const char*) {}
void GfxDevice::FlushCommands() {}
int GfxDevice::GetDefaultRenderTextureFormat() { return kRTFormatARGB32; }
int GfxDevice::GetDefaultHDRRenderTextureFormat() { return kRTFormatARGBHalf; }
void* GfxDevice::GetNativeDevice() { return nullptr; }
void* GfxDevice::GetNativeTexturePointer(TextureID) { return nullptr; }

void GfxDevice::IssuePluginEvent(int eventID)
{
    // The callbacks handed over below fetch the real device, so there has to be one.
    if (!IsGfxDeviceCreated())
        return;
    // Without a plugin interface the event is dropped. The state resets are passed along as
    // callbacks, so their timing is up to the receiver.
    if (IRenderPluginEvents* events = GetIRenderPluginEvents())
        events->SendPluginRenderEvent(eventID, &CallBeforePluginEventOfRealDevice, &CallAfterPluginEventOfRealDevice);
}

// Brackets the callback itself, on this device. The second reset matters because the callback may
// have changed graphics state behind the device's back; both resets run even when the callback is
// null.
void GfxDevice::IssuePluginEventWithCallback(GfxPluginEventCallback callback, int userData)
{
    BeforePluginEvent();
    if (callback != nullptr)
        callback(userData);
    AfterPluginEvent();
}

// Compute and random-write targets: nothing without a compute-capable device.
ComputeBufferID GfxDevice::CreateComputeBufferID() { return s_ComputeBufferIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1; }
void GfxDevice::FreeComputeBufferID(ComputeBufferID) {}
void GfxDevice::SetComputeBufferData(ComputeBufferID, const void*, size_t) {}
// Leaves the destination unwritten, so a caller on such a device must not read it as a result.
void GfxDevice::GetComputeBufferData(ComputeBufferID, void*, size_t) {}
void GfxDevice::CopyComputeBufferCount(ComputeBufferID, ComputeBufferID, uint32_t) {}
void GfxDevice::SetRandomWriteTargetTexture(int, TextureID) {}
void GfxDevice::SetRandomWriteTargetBuffer(int, ComputeBufferID) {}
void GfxDevice::ClearRandomWriteTargets() {}
bool GfxDevice::HasRandomWriteTargets() { return false; }
// A null handle is the answer for no program; the other compute calls here accept it because they
// ignore their arguments.
ComputeProgramHandle GfxDevice::CompileComputeShader(const char*, size_t) { return nullptr; }
void GfxDevice::DestroyComputeProgram(ComputeProgramHandle&) {}
void GfxDevice::ResolveComputeProgramResources(ComputeProgramHandle, ComputeProgramResources*, ComputeConstantBufferList*, ComputeUniformList*, bool) {}
void GfxDevice::CreateComputeConstantBuffers(int, const uint32_t*, ConstantBufferHandle*) {}
void GfxDevice::DestroyComputeConstantBuffers(int, ConstantBufferHandle*) {}
void GfxDevice::CreateComputeBuffer(ComputeBufferID, size_t, size_t, uint32_t) {}
void GfxDevice::DestroyComputeBuffer(ComputeBufferID) {}
void GfxDevice::SetComputeUniform(ComputeProgramHandle, const ComputeUniform&, size_t, const void*) {}
void GfxDevice::UpdateComputeConstantBuffers(int, ConstantBufferHandle*, uint32_t, size_t, const uint8_t*, const uint32_t*, const uint32_t*, const int32_t*) {}
void GfxDevice::UpdateComputeResources(int, const ComputeTextureBinding*, int, const ComputeBufferBinding*, int, const ComputeBufferBinding*) {}
void GfxDevice::ReservedComputeCall(void**) {}
void GfxDevice::DispatchComputeProgram(ComputeProgramHandle, int, int, int) {}
void GfxDevice::DrawNullGeometry(int, int, int) {}
void GfxDevice::DrawNullGeometryIndirect(int, ComputeBufferID, uint32_t) {}

// Stereo and virtual-reality hooks: no virtual-reality module exists in this system.
void GfxDevice::SetStereoTarget(int) {}
void GfxDevice::NotifyVRModuleA(int) {}
void GfxDevice::NotifyVRModuleB(int) {}
void GfxDevice::NotifyVRModuleC(int) {}
bool GfxDevice::ReservedCapabilityQuery() { return true; }
uint64_t GfxDevice::GetFrameResourceKey() { return 0; }
void* GfxDevice::ReservedPointerQuery() { return nullptr; }
int GfxDevice::ForwardStereoCameraValue(int) { return 0; }

// Logs an error and sets no shaders.
void GfxThreadableDevice::SetShadersMainThread(const ShaderStagePrograms&, const ShaderPropertySheet*, const ShaderPropertySheet*)
{
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}

void GfxThreadableDevice::FinishThreadedSetup(bool) {}

// Moves a rectangle between a top and a bottom origin; x and width stay as they are. With a target
// height of 100, y = 10 and height 20 give edges 90 and 70, so the result is y = 70, height 20.
RectInt FlipRectVertically(const RectInt& rect, int targetHeight)
{
    const int a = targetHeight - rect.y;
    const int b = targetHeight - rect.y - rect.height;
    RectInt flipped = rect;
    // Taking the smaller edge also copes with a negative height. The part below 0 is cut off: y =
    // 90 and height 20 in a target of 100 give edges 10 and -10, so y = 0 and height 10.
    flipped.y = std::max(0, std::min(a, b));
    // Measured from the clamped y, so a rectangle wholly below 0 ends with height 0, not a
    // negative one.
    flipped.height = std::max(0, std::max(a, b) - flipped.y);
    return flipped;
}
