/*
 * Supplies the base behaviour of a graphics device: IDs, buffer lists, built-in parameters,
 * statistics and plugin-event bracketing, with empty defaults for much of the rest. Those defaults
 * do nothing or return null, 0 or a fixed value, so a caller has to cope with a feature being
 * absent. The ID counters are shared by all devices in the process, while lists, parameters and
 * statistics belong to one device.
 */
#include "Runtime/GfxDevice/GfxDevice.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include "Runtime/Core/Foundation/Containers/ThreadSharedObject.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Platform/Shell/MonotonicClock.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// Identifiers are never reused: both counters only grow, with a full barrier.
std::atomic<uint32_t> s_TextureIDCounter{10};
// fetch_add returns the old value and the creators add 1, so the first compute buffer ID is 1 and
// the first texture ID is 11. Zero is not handed out before the counter wraps.
std::atomic<uint32_t> s_ComputeBufferIDCounter{0};

// Makes an empty circular list: the head is a sentinel that points to itself. Elements therefore
// have a neighbour on both sides, and linking needs no special case for an empty list.
GfxBufferListElement* NewBufferListHead()
{
    GfxBufferListElement* head = ORLEN_NEW(GfxBufferListElement, kMemGfxDevice)();
    head->prev = head->next = head;
    return head;
}

void LinkBufferAtTail(GfxBufferListElement& head, GfxBufferListElement& element)
{
    // An element already in a list moves to the tail. Taking it out first also corrects head.prev
    // if it was the tail already; without that it would be linked to itself.
    if (element.IsInList())
    {
        element.prev->next = element.next;
        element.next->prev = element.prev;
    }
    // Reads the old tail from head.prev before the last line overwrites it. With A in the list,
    // adding B sets B.prev = A, B.next = head, A.next = B and head.prev = B.
    element.prev = head.prev;
    element.next = &head;
    head.prev->next = &element;
    head.prev = &element;
}

void UnlinkBuffer(GfxBufferListElement& element)
{
    if (!element.IsInList())
        return;
    element.prev->next = element.next;
    element.next->prev = element.prev;
    // Drops the pointers to the former neighbours, which may be freed before this element is.
    element.prev = element.next = nullptr;
}

size_t CountBufferList(const GfxBufferListElement* head)
{
    size_t count = 0;
    // Walks the whole list until it is back at the sentinel, which is not counted, so the cost
    // grows with the number of buffers.
    for (const GfxBufferListElement* element = head->next; element != head; element = element->next)
        ++count;
    return count;
}

// Plain functions, because the plugin interface is given function pointers without an object. They
// look up the real device when called, which need not be the device that issued the event.
void CallBeforePluginEventOfRealDevice() { GetRealGfxDevice().BeforePluginEvent(); }
void CallAfterPluginEventOfRealDevice() { GetRealGfxDevice().AfterPluginEvent(); }
}

GfxDevice::GfxDevice()
    : m_IndexBufferList(NewBufferListHead())
    , m_VertexBufferList(NewBufferListHead())
{
}

GfxDevice::~GfxDevice()
{
    // Calls from this destructor reach GfxDevice's own versions, as the derived part is already
    // gone. Work that needs the derived device has to be finished in its destructor or earlier.
    WaitAllGeometryJobs();
    ReleaseDynamicVBO();
    // Frees the two sentinels but not the buffers. Buffers should be unlinked by now, since one
    // still in a list would point at a freed head.
    ORLEN_DELETE(m_IndexBufferList, kMemGfxDevice);
    ORLEN_DELETE(m_VertexBufferList, kMemGfxDevice);
}

// Kept apart from the destructor because DeleteVertexBuffer has to reach the derived device; from
// ~GfxDevice it would end in the empty version here. Call it while the device is still complete.
void GfxDevice::ReleaseBaseResources()
{
    for (VertexBuffer*& stream : m_DefaultVertexStreams)
    {
        if (stream != nullptr)
            DeleteVertexBuffer(stream);
        // The loop variable is a reference, so this clears the member itself and a second call
        // finds nothing to delete.
        stream = nullptr;
    }
}

DynamicVBO& GfxDevice::GetDynamicVBO()
{
    // Created on first use and kept until ReleaseDynamicVBO, after which references returned
    // earlier are invalid. The result is dereferenced at once, so CreateDynamicVBO must not return
    // null.
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = CreateDynamicVBO();
    return *m_DynamicVBO;
}

void GfxDevice::ReleaseDynamicVBO()
{
    delete m_DynamicVBO;
    // Lets a later GetDynamicVBO create a new one, and makes a repeated release, such as the
    // destructor's, harmless.
    m_DynamicVBO = nullptr;
}

void GfxDevice::LinkIndexBuffer(IndexBuffer* buffer) { LinkBufferAtTail(*m_IndexBufferList, *buffer); }
// Needs no list head: the element's own neighbours are enough to take it out.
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
}
// The cached state is reset on both sides of plugin code, which may change the graphics state
// without the device noticing.
void GfxDevice::BeforePluginEvent() { InvalidateState(); }
void GfxDevice::AfterPluginEvent() { InvalidateState(); }
int GfxDevice::GetDeviceLevel() { return 0; }
void GfxDevice::SetDeviceSetting(int setting) { m_DeviceSetting = setting; }

void GfxDevice::SetInvertProjectionMatrix(bool enable)
{
    // The flip below is a negation, so repeating it for an unchanged setting would undo it.
    if (enable == m_InvertProjectionMatrix)
        return;
    m_InvertProjectionMatrix = enable;
    m_BuiltinParams.GetVector(kShaderVecProjectionParams).x = enable ? -1.0f : 1.0f;
    // Flips the Y row of a projection whose elements 1 and 9 are zero.
    Matrix4x4f& projection = m_BuiltinParams.GetMatrix(kShaderMatProj);
    // Changes the projection stored at this moment. Turning the setting off negates the same two
    // elements again and restores them; a projection written later is not touched here.
    projection[5] = -projection[5];
    projection[13] = -projection[13];
}

void GfxDevice::BlendBarrier() {}
void GfxDevice::SetStencilRefBits(int bits) { m_StencilRefBits = bits; }

// Matrices and built-in parameters.
void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, uint32_t transformType)
{
    // Passes on the matrix, then uses a single bit of the type. A scale of (−1, 1, 1) mirrors and
    // reverses triangle winding, while (−1, −1, 1) is a half turn and does not.
    SetWorldMatrix(matrix);
    // Bit 2: an odd number of negative scale factors.
    SetMirroredTransform((transformType & 4u) != 0);
}

// Converts an OpenGL-style projection in place. The new depth row is half the old one plus half
// the w row, so the near plane z = −w becomes 0 and the far plane z = w stays w. A second call
// would convert again, so pass an unconverted matrix. With OpenGL conventions the matrix is left
// alone, even when invertY is set.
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

void GfxDevice::SetLODFade(float fade)
{
    // Rounds the fade down to sixteenths: 0.3 gives floor(4.8) = 4 and 4/16 = 0.25. A fade of 1
    // would give 16/16, so it is held at 15/16. The shader vector carries the exact fade in x and
    // the stepped one in y.
    const float steps = std::floor(16.0f * fade);
    const float quantised = steps > 15.0f ? 15.0f / 16.0f : steps / 16.0f;
    m_BuiltinParams.GetVector(kShaderVecLODFade) = Vector4f(fade, quantised, 0.0f, 0.0f);
}

// GPU programs.
GpuProgram* GfxDevice::CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output) { return CreateGpuProgramFromSource(source, output); }
void GfxDevice::DestroyGpuProgram(GpuProgram* program) { delete program; }
void GfxDevice::RegisterConstantBuffer(int, int) {}

// Buffers, vertex declarations and draws: a device without buffers has nothing to do.
IndexBuffer* GfxDevice::CreateIndexBuffer() { return nullptr; }
void GfxDevice::UpdateIndexBuffer(IndexBuffer*, uint32_t, uint32_t, size_t, const void*, uint32_t) {}
// Null means there is no memory to fill, so callers must test the result before writing. The same
// holds for vertex buffers.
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

// Geometry jobs and dynamic batching run in the base once the batching code exists; until then a
// batch draws nothing and only the statistics move.
void GfxDevice::ScheduleGeometryJobs(GeometryJobFunction, const GeometryJobInstruction*, int, bool) {}
// The chunk handle is not written, so it keeps what the caller put there.
void GfxDevice::ScheduleDynamicVBOGeometryJobs(GeometryJobFunction, const GeometryJobInstruction*, int, int, DynamicVBOChunkHandle*) {}
void GfxDevice::WaitGeometryJob(GeometryJobFence) {}
// Returns at once, since the scheduling functions here start nothing. A device that does run jobs
// needs its own waits as well as its own scheduling.
void GfxDevice::WaitAllGeometryJobs() {}
void GfxDevice::BeginDynamicBatching(const ChannelBindingMap*, uint32_t, uint32_t, VertexDeclaration*, size_t, size_t, int) {}
void GfxDevice::DynamicBatchMesh(const Matrix4x4f&, const void*, uint32_t, uint32_t, const uint16_t*, uint32_t, uint32_t) {}
void GfxDevice::EndDynamicBatching(uint32_t) {}
void GfxDevice::DynamicBatchMeshList(const Matrix4x4f&, const void*, const DrawBuffersRange*, int, uint32_t, uint32_t) {}
void GfxDevice::DynamicBatchRawGeometry(const Matrix4x4f&, const void*, uint32_t, const uint16_t*, uint32_t, uint32_t) {}

// Statistics.
void GfxDevice::AddBatchStats(int primitives, int vertices, int objects)
{
    GfxDeviceStats::DrawCounters& draws = m_Stats.Draws();
    // One call is one batch, however many objects it holds: (100, 300, 5) adds 1 batch, 5 objects,
    // 100 primitives and 300 vertices. The arguments are all int and come in a different order
    // from the counters, so a swapped pair would compile unnoticed.
    draws.staticBatches += 1;
    draws.staticBatchedObjects += objects;
    draws.staticBatchedPrimitives += primitives;
    draws.staticBatchedVertices += vertices;
}

void GfxDevice::AddDynamicBatchStats(int primitives, int vertices, int objects)
{
    GfxDeviceStats::DrawCounters& draws = m_Stats.Draws();
    // Kept in counters separate from the static ones, so a batch should be reported through one of
    // the two functions, not both.
    draws.dynamicBatches += 1;
    draws.dynamicBatchedObjects += objects;
    draws.dynamicBatchedPrimitives += primitives;
    draws.dynamicBatchedVertices += vertices;
}

void GfxDevice::AddSetPassStat() { m_Stats.Draws().setPassCalls += 1; }

// Shared data and GPU skinning.
void GfxDevice::ReleaseSharedMeshData(ThreadSharedObject* data) { if (data != nullptr) data->Release(kMemVertexData); }
// The three release functions accept null and differ in the memory label they pass on, so an
// object has to go to the one for its kind.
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

int GfxDevice::GetActiveRenderSurfaceWidth()
{
    RenderSurfaceBase* surface = GetActiveRenderColorSurface(0);
    // Without a colour surface in slot 0 the size is 0, so check before dividing by it.
    return surface != nullptr ? surface->width : 0;
}

int GfxDevice::GetActiveRenderSurfaceHeight()
{
    RenderSurfaceBase* surface = GetActiveRenderColorSurface(0);
    return surface != nullptr ? surface->height : 0;
}

RenderSurfaceBase* GfxDevice::GetBackBufferColorSurface() { return m_BackBufferColor; }
RenderSurfaceBase* GfxDevice::GetBackBufferDepthSurface() { return m_BackBufferDepth; }
// Copies the description into the device's own surface instead of adopting the pointer passed in.
void GfxDevice::SetBackBufferColorSurface(RenderSurfaceBase* surface) { CopyRenderSurfaceDesc(m_BackBufferColor, surface); }
void GfxDevice::SetBackBufferDepthSurface(RenderSurfaceBase* surface) { CopyRenderSurfaceDesc(m_BackBufferDepth, surface); }

bool GfxDevice::SupportsRenderTextureSize(int width, int height)
{
    // A side equal to the limit is accepted. Only upper bounds are tested here.
    return width <= gGraphicsCaps.maxRenderTextureSize && height <= gGraphicsCaps.maxRenderTextureSize;
}

// Textures.
TextureID GfxDevice::CreateTextureID() { return s_TextureIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1; }
// There is nothing to give back, as IDs are not reused. An entry in TextureIdMap stays until
// UnregisterNativeTexture removes it.
void GfxDevice::FreeTextureID(TextureID) {}
void GfxDevice::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture) { TextureIdMap::Update(texture, nativeTexture); }
void GfxDevice::UnregisterNativeTexture(TextureID texture) { TextureIdMap::Remove(texture); }
GfxIntPair GfxDevice::ReservedTextureQuery(int, int, int, int, int, int) { return {1, 1}; }
void GfxDevice::ReservedTextureUpload(int, int, int, int, int, int, const void*, size_t) {}

// Frame control, validity, fences and contexts.
void GfxDevice::PresentFrameWithParams(const GfxPresentParams&) { PresentFrame(); }
// Goes through GetDynamicVBO, so ending a frame creates the dynamic buffer if nothing has used it
// yet.
void GfxDevice::DynamicVBOFrameEnd() { GetDynamicVBO().EndFrame(); }
bool GfxDevice::HandleInvalidState() { return true; }
void GfxDevice::ReservedDeviceHook() {}
uint32_t GfxDevice::InsertCPUFence() { return 0; }
uint32_t GfxDevice::GetNextCPUFence() { return 0; }
// Fences here are the constant 0 and the wait returns immediately, so they order nothing.
void GfxDevice::WaitOnCPUFence(uint32_t) {}
void GfxDevice::AcquireContext() {}
void GfxDevice::ReleaseContext() {}

// Immediate mode draws through the base once the immediate-mode record exists; until then the
// calls are accepted and draw nothing.
void GfxDevice::DrawImmediateShape(int, float, float, float, float) {}
void GfxDevice::ImmediateVertex(float, float, float) {}
void GfxDevice::ImmediateNormal(float, float, float) {}
void GfxDevice::ImmediateColor(float, float, float, float) {}
void GfxDevice::ImmediateTexCoordAll(float, float, float) {}
void GfxDevice::ImmediateTexCoord(int, float, float, float) {}
void GfxDevice::ImmediateBegin(int, const ChannelBindingMap*) {}
void GfxDevice::ImmediateEnd() {}

// Per-draw hooks and statistics.
void GfxDevice::ReservedDrawHook() {}
void GfxDevice::ReinitializeContext(intptr_t) {}
void GfxDevice::ResetFrameStats() { m_Stats.ResetFrame(); }
void GfxDevice::BeginFrameStats() { m_Stats.BeginFrame(plat::GetTimeSinceStartup()); }
void GfxDevice::EndFrameStats() { m_Stats.EndFrame(plat::GetTimeSinceStartup()); }
// There is one saved copy: a second save overwrites the first, so save and restore pairs cannot be
// nested.
void GfxDevice::SaveFrameStats() { m_SavedStats.CopyFrameCounters(m_Stats); }
void GfxDevice::RestoreFrameStats() { m_Stats.CopyFrameCounters(m_SavedStats); }
void GfxDevice::SynchronizeFrameStats() {}

void GfxDevice::SetGlobalDepthBias(float bias, float slopeBias)
{
    // Stores the two values without applying them to a graphics API.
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
// Does not look in TextureIdMap, so the answer is null even for a registered native texture.
void* GfxDevice::GetNativeTexturePointer(TextureID) { return nullptr; }

void GfxDevice::IssuePluginEvent(int eventID)
{
    // Without a created device the event is dropped silently, as it is below when no plugin
    // interface is present.
    if (!IsGfxDeviceCreated())
        return;
    if (IRenderPluginEvents* events = GetIRenderPluginEvents())
        events->SendPluginRenderEvent(eventID, &CallBeforePluginEventOfRealDevice, &CallAfterPluginEventOfRealDevice);
}

void GfxDevice::IssuePluginEventWithCallback(GfxPluginEventCallback callback, int userData)
{
    // Here the bracketing is done directly, on this device. Both steps run even when the callback
    // is null, so the cached state is reset either way.
    BeforePluginEvent();
    if (callback != nullptr)
        callback(userData);
    AfterPluginEvent();
}

// Compute and random-write targets: nothing without a compute-capable device.
ComputeBufferID GfxDevice::CreateComputeBufferID() { return s_ComputeBufferIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1; }
void GfxDevice::FreeComputeBufferID(ComputeBufferID) {}
void GfxDevice::SetComputeBufferData(ComputeBufferID, const void*, size_t) {}
// The destination is left untouched, so a caller reading it afterwards sees its earlier contents.
void GfxDevice::GetComputeBufferData(ComputeBufferID, void*, size_t) {}
void GfxDevice::CopyComputeBufferCount(ComputeBufferID, ComputeBufferID, uint32_t) {}
void GfxDevice::SetRandomWriteTargetTexture(int, TextureID) {}
void GfxDevice::SetRandomWriteTargetBuffer(int, ComputeBufferID) {}
void GfxDevice::ClearRandomWriteTargets() {}
bool GfxDevice::HasRandomWriteTargets() { return false; }
ComputeProgramHandle GfxDevice::CompileComputeShader(const char*, size_t) { return nullptr; }
// The handle is passed by reference but is not cleared here.
void GfxDevice::DestroyComputeProgram(ComputeProgramHandle&) {}
void GfxDevice::ResolveComputeProgramResources(ComputeProgramHandle, void*, void*, void*) {}
// The handle array is not filled, so callers should initialise it before the call.
void GfxDevice::CreateComputeConstantBuffers(int, const uint32_t*, ConstantBufferHandle*) {}
void GfxDevice::DestroyComputeConstantBuffers(int, ConstantBufferHandle*) {}
void GfxDevice::CreateComputeBuffer(ComputeBufferID, size_t, size_t, uint32_t) {}
void GfxDevice::DestroyComputeBuffer(ComputeBufferID) {}
void GfxDevice::SetComputeUniform(ComputeProgramHandle, int, size_t, const void*) {}
void GfxDevice::UpdateComputeConstantBuffers(int, ConstantBufferHandle*, uint32_t, size_t, const uint8_t*) {}
void GfxDevice::UpdateComputeResources(int, const TextureID*, int, const ComputeBufferID*) {}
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

void GfxThreadableDevice::SetShadersMainThread(const ShaderStagePrograms&, const ShaderPropertySheet*, const ShaderPropertySheet*)
{
    // Sets no shaders: the call just logs an error that points to the helper.
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}

void GfxThreadableDevice::FinishThreadedSetup(bool) {}

// Converts a rectangle between top-left and bottom-left origins. For a target 100 high, y = 10 and
// height 20 give edges 90 and 70, so y = 70 and height 20. x and width are unchanged.
RectInt FlipRectVertically(const RectInt& rect, int targetHeight)
{
    const int a = targetHeight - rect.y;
    const int b = targetHeight - rect.y - rect.height;
    RectInt flipped = rect;
    // Taking the smaller edge also turns a negative height into a positive one. Parts below 0 are
    // cut off: y = 90, height 20 gives edges 10 and −10, so y = 0 and height 10. The upper side is
    // not clipped to targetHeight.
    flipped.y = std::max(0, std::min(a, b));
    // Uses the y already clamped above, so the order matters. A rectangle wholly below 0 ends with
    // height 0.
    flipped.height = std::max(0, std::max(a, b) - flipped.y);
    return flipped;
}
