/*
 * Declares the client side of a threaded graphics device, which turns device calls into commands
 * in a ring stream or passes them to the real device. An operation tests m_Threaded or m_Serialize
 * to pick the way, and the stream way writes through m_CommandStream: a command code first, then
 * the payload in a fixed order. SubmitCommands publishes what has been written, and WaitForWorker
 * follows it where the caller needs a result. Notes for a display-list recording go to
 * m_CurrentContext beside the stream. Some state is mirrored in members, so that a query can be
 * answered without a round trip to the worker.
 */
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>
#include "Runtime/Core/Foundation/Threads/ThreadedRingStream.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/GfxDevice/threaded/GfxCommandArguments.h"
#include "Runtime/GfxDevice/threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/threaded/ThreadedResources.h"

// Forward declared although m_Worker owns one through a unique_ptr. Code that can destroy that
// pointer, the client's destructor above all, has to be compiled where the full worker type is
// visible, so the destructor must not become inline in this header.
class GfxDeviceWorker;
class GfxDisplayList;
class ThreadedDisplayList;

// The device for the renderer. With kGfxClientCreateDirectly the real device itself (what the
// player's start-up always asks for); otherwise a client over a worker that owns the real device.
// Null when no real device could be created.
GfxDevice* CreateClientGfxDevice(int renderer, uint32_t flags);

// One command stream of the client with what a display-list recording notes about it.
struct ClientRecordingContext
{
    // Held by value, so the stream lives exactly as long as its context. Commands are written
    // through m_CommandStream and notes through m_CurrentContext; the two pointers have to be
    // switched together, or a note would land beside commands it does not describe.
    ThreadedRingStream stream;
    GpuProgramPatchLists patches;
    // Raised by InvalidateRecording for operations that a list cannot hold, SetComputeBufferData
    // and CompileComputeShader among them. They raise it without testing whether a recording runs,
    // so it can be true outside one and has to be false again when a recording starts.
    bool invalid = false;
    bool shadersSet = false;
    // Indexed by shader stage over the same range as m_BoundPrograms, and false for every stage
    // until one is marked.
    bool stageActive[kShaderStageCount] = {};
    int32_t stencilRefBits = 0;
    // Display lists called while recording: the list made from the recording holds them.
    std::vector<ThreadedDisplayList*> calledLists;
};

// The device the engine talks to when rendering runs on a thread of its own: every operation is
// recorded into the worker's command stream, forwarded to the real device (while the calling
// thread holds its context, or when not threaded), or answered from state the client mirrors.
// Main thread only.
class GfxDeviceClient : public GfxDevice
{
public:
    GfxDeviceClient(bool threaded, bool noWorker);
    ~GfxDeviceClient() override;

    void InvalidateState() override;
    void BeforePluginEvent() override;
    void AfterPluginEvent() override;
    void SetDeviceSetting(int setting) override;
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool enable) override;
    void BlendBarrier() override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetStencilRefBits(int bits) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    void SetRevertBackfacing(bool enable) override;
    void SetForceCullMode(int cullMode) override;
    void SetWireframe(bool enable) override;
    bool GetWireframe() override;
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() override;
    const Matrix4x4f& GetWorldMatrix() override;
    const Matrix4x4f& GetViewMatrix() override;
    const Matrix4x4f& GetProjectionMatrix() override;
    const Matrix4x4f& GetDeviceProjectionMatrix() override;
    void SetLODFade(float fade) override;
    void SetMirroredTransform(bool mirrored) override;
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() override;
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() override;
    RectInt GetScissorRect() override;
    void SetTextures(int stage, int count, const GfxTextureBinding* bindings) override;
    void SetTextureParams(TextureID texture, int dimension, int filterMode, int wrapMode, int anisoLevel, bool hasMipMap, int colorSpace, float mipBias) override;
    void SetShaderProperties(const ShaderPropertySheet& properties) override;
    GpuProgram* CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output) override;
    void SetShadersMainThread(const ShaderStagePrograms& programs, const ShaderPropertySheet* localProperties, const ShaderPropertySheet* globalProperties) override;
    bool IsShaderActive(int stage) override;
    void DestroySubProgram(SubProgram* subProgram) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void RegisterConstantBuffer(int nameID, int size) override;
    IndexBuffer* CreateIndexBuffer() override;
    void UpdateIndexBuffer(IndexBuffer* buffer, uint32_t usage, uint32_t updateMode, size_t size, const void* data, uint32_t flags) override;
    void* BeginIndexBufferWrite(IndexBuffer* buffer, size_t offset, size_t size) override;
    void EndIndexBufferWrite(IndexBuffer* buffer, size_t bytesWritten) override;
    void DeleteIndexBuffer(IndexBuffer* buffer) override;
    VertexBuffer* CreateVertexBuffer() override;
    void UpdateVertexBuffer(VertexBuffer* buffer, uint32_t usage, uint32_t updateMode, size_t size, const void* data, uint32_t flags) override;
    void* BeginVertexBufferWrite(VertexBuffer* buffer, size_t offset, size_t size) override;
    void EndVertexBufferWrite(VertexBuffer* buffer, size_t bytesWritten) override;
    void DeleteVertexBuffer(VertexBuffer* buffer) override;
    VertexDeclaration* GetVertexDeclaration(const ChannelInfo* channels) override;
    // The buffer and declaration pointers name the client's own records. A forwarded draw
    // translates them with RealOf, while a threaded draw writes their addresses into the stream,
    // so the records must stay alive until the worker has played the command. The stream and range
    // arrays are copied and may be temporary.
    void DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int streamCount, const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* vertexDeclaration, const ChannelBindingMap* channels) override;
    // The instructions are copied in both ways, into a translated vector or into the stream. The
    // buffers they refer to are not copied and have to outlast the jobs.
    void ScheduleGeometryJobs(GeometryJobFunction jobFunction, const GeometryJobInstruction* instructions, int count, bool useRealBuffer) override;
    void ScheduleDynamicVBOGeometryJobs(GeometryJobFunction jobFunction, const GeometryJobInstruction* instructions, int count, int primitiveType, DynamicVBOChunkHandle* chunk) override;
    // Uses the fence up: it is freed in the client's allocator before the wait is passed on, so a
    // caller waits once for each fence it took.
    void WaitGeometryJob(GeometryJobFence fence) override;
    void WaitAllGeometryJobs() override;
    void AddBatchStats(int primitives, int vertices, int objects) override;
    // Opens a batch that the DynamicBatch calls fill and EndDynamicBatching closes. In the stream
    // the order of the commands is what ties them together, so no other batch may be opened in
    // between.
    void BeginDynamicBatching(const ChannelBindingMap* channels, uint32_t channelMask, uint32_t stride, VertexDeclaration* vertexDeclaration, size_t vertexCapacity, size_t indexCapacity, int primitiveType) override;
    void DynamicBatchMesh(const Matrix4x4f& matrix, const void* vertexData, uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, uint32_t transformFlags) override;
    void EndDynamicBatching(uint32_t transformType) override;
    void DynamicBatchMeshList(const Matrix4x4f& matrix, const void* vertexData, const DrawBuffersRange* subMeshes, int count, uint32_t vertexCount, uint32_t indexCount) override;
    // Unlike DynamicBatchMesh, this copies vertices and indices into the stream when threaded, so
    // both arrays may be reused or freed as soon as the call returns.
    void DynamicBatchRawGeometry(const Matrix4x4f& matrix, const void* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, uint32_t color) override;
    void AddDynamicBatchStats(int primitives, int vertices, int objects) override;
    void AddSetPassStat() override;
    void ReleaseSharedMeshData(ThreadSharedObject* data) override;
    void ReleaseSharedTextureData(ThreadSharedObject* data) override;
    void ReleaseSharedObject(ThreadSharedObject* object) override;
    GpuSkinPoseBuffer* CreateSkinPoseBuffer() override;
    void DeleteSkinPoseBuffer(GpuSkinPoseBuffer* poseBuffer) override;
    void UpdateSkinPoseBuffer(GpuSkinPoseBuffer* poseBuffer, const Matrix4x4f* boneMatrices, int boneCount) override;
    void SkinOnGPU(VertexBuffer* sourceBuffer, const GpuSkinData* skinData, GpuSkinPoseBuffer* poseBuffer, VertexBuffer* destinationBuffer) override;
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth, int dimension, int format, uint32_t createFlags) override;
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension, int depthFormat, uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface) override;
    void DiscardContents(RenderSurfaceBase* surface) override;
    void ResetActiveRenderTargetFlags() override;
    void ResetRenderSurfaceFlags(RenderSurfaceBase* surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override;
    int GetActiveRenderTargetCount() override;
    int GetActiveRenderSurfaceWidth() override;
    int GetActiveRenderSurfaceHeight() override;
    RenderSurfaceBase* AllocRenderSurface(bool colorSurface) override;
    void CopyRenderSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source) override;
    void DeallocRenderSurface(RenderSurfaceBase* surface) override;
    bool SupportsRenderTextureSize(int width, int height) override;
    void SetRenderSurfaceHint(RenderSurfaceBase* surface, int mode, int value) override;
    void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture) override;
    void UnregisterNativeTexture(TextureID texture) override;
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, size_t dataSize, int width, int height, int format, int mipCount, uint32_t uploadFlags, int usageMode, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y, int width, int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, size_t dataSize, int faceSize, int mipCount, int format, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, size_t dataSize, int width, int height, int depth, int format, int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    GfxIntPair ReservedTextureQuery(int a, int b, int c, int d, int e, int f) override;
    void ReservedTextureUpload(int a, int b, int c, int d, int e, int f, const void* data, size_t dataSize) override;
    bool PresentsAtEndOfFrame() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void PresentFrameWithParams(const GfxPresentParams& params) override;
    void DynamicVBOFrameEnd() override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void ReservedDeviceHook() override;
    void FinishRendering() override;
    uint32_t InsertCPUFence() override;
    uint32_t GetNextCPUFence() override;
    void WaitOnCPUFence(uint32_t fence) override;
    void AcquireContext() override;
    void ReleaseContext() override;
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(int primitiveType, const ChannelBindingMap* channels) override;
    void ImmediateEnd() override;
    bool ReadPixelsRGBA32(int x, int y, int width, int height, uint8_t* destination) override;
    bool ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destinationX, int destinationY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface, int x, int y, int width, int height) override;
    // DrawBuffers, ImmediateEnd, DrawNullGeometry and DrawNullGeometryIndirect run this
    // themselves. A new draw operation has to do the same before it picks its way, or the surfaces
    // it draws to go unmarked while frame statistics are gathered.
    void BeforeDrawCall() override;
    void ReinitializeContext(intptr_t context) override;
    void ResetFrameStats() override;
    void BeginFrameStats() override;
    void EndFrameStats() override;
    void SaveFrameStats() override;
    void RestoreFrameStats() override;
    void SynchronizeFrameStats() override;
    void SetGlobalDepthBias(float bias, float slopeBias) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    void SetVertexBufferName(VertexBuffer* buffer, const char* name) override;
    void SetIndexBufferName(IndexBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    void RestoreAfterContextLoss() override;
    void FlushCommands() override;
    int GetDefaultRenderTextureFormat() override;
    int GetDefaultHDRRenderTextureFormat() override;
    void* GetNativeDevice() override;
    void* GetNativeTexturePointer(TextureID texture) override;
    void IssuePluginEvent(int eventID) override;
    void IssuePluginEventWithCallback(GfxPluginEventCallback callback, int userData) override;
    void SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size) override;
    // The destination must hold size bytes. When serialising, the worker writes to that address
    // while the calling thread waits, so the call costs a full round trip and is dear inside a
    // frame.
    void GetComputeBufferData(ComputeBufferID buffer, void* destination, size_t size) override;
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset) override;
    void SetRandomWriteTargetTexture(int index, TextureID texture) override;
    void SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer) override;
    void ClearRandomWriteTargets() override;
    bool HasRandomWriteTargets() override;
    ComputeProgramHandle CompileComputeShader(const char* source, size_t sourceLength) override;
    // Takes the handle by reference so that it can be set to null for the caller. Copies of the
    // handle kept in other places are not reached and must not be used afterwards.
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    void ResolveComputeProgramResources(ComputeProgramHandle program, ComputeProgramResources* resources, ComputeConstantBufferList* constantBuffers,
                                        ComputeUniformList* uniforms, bool update) override;
    void CreateComputeConstantBuffers(int count, const uint32_t* sizes, ConstantBufferHandle* handles) override;
    void DestroyComputeConstantBuffers(int count, ConstantBufferHandle* handles) override;
    // The caller brings the id, so there is nothing to return and no holder to allocate, in
    // contrast to CompileComputeShader. The same id is used in the stream and on the real device.
    void CreateComputeBuffer(ComputeBufferID buffer, size_t count, size_t stride, uint32_t flags) override;
    void DestroyComputeBuffer(ComputeBufferID buffer) override;
    void UpdateComputeConstantBuffers(int count, ConstantBufferHandle* handles, uint32_t dirtyMask, size_t dataSize, const uint8_t* data, const uint32_t* sizes,
                                      const uint32_t* offsets, const int32_t* bindings) override;
    void UpdateComputeResources(int textureCount, const ComputeTextureBinding* textures, int readBufferCount, const ComputeBufferBinding* readBuffers,
                                int targetCount, const ComputeBufferBinding* targets) override;
    void ReservedComputeCall(void** handle) override;
    void DispatchComputeProgram(ComputeProgramHandle program, int groupsX, int groupsY, int groupsZ) override;
    void DrawNullGeometry(int primitiveType, int vertexCount, int instanceCount) override;
    void DrawNullGeometryIndirect(int primitiveType, ComputeBufferID argumentBuffer, uint32_t argumentOffset) override;
    void SetStereoTarget(int eye) override;
    void NotifyVRModuleA(int value) override;
    void NotifyVRModuleB(int value) override;
    void NotifyVRModuleC(int value) override;
    bool ReservedCapabilityQuery() override;
    uint64_t GetFrameResourceKey() override;
    int ForwardStereoCameraValue(int value) override;
    DynamicVBO* CreateDynamicVBO() override;

    // Display lists: between the two, serialisable operations land in a list instead.
    virtual bool BeginRecording();
    virtual bool EndRecording(GfxDisplayList** outList, const ShaderPropertySheet* properties);

    // Starts the worker over the real device (creation step 5) and adopts what it created.
    GfxDevice* StartWorker(int renderer, bool startThread, bool passToRealDevice);
    void SetRealDevice(GfxDevice* device);
    // The array bound in the parameter is not enforced, since an array parameter decays to a
    // pointer. The caller has to supply kShaderStageCount flags.
    void SetActiveShaderStages(const bool stages[kShaderStageCount]);
    // The one way a data block enters the stream: by pointer, streamed or inline.
    void WriteBufferData(const void* data, size_t size, bool byPointer);

    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    // Null while no worker exists. Ownership stays with m_Worker, so the pointer must not be
    // deleted or kept beyond the client's life.
    GfxDeviceWorker* GetWorker() const { return m_Worker.get(); }
    bool IsSerializing() const { return m_Serialize; }
    bool IsRecordingList() const { return m_RecordingDepth > 0; }
    // Dereferences the pointer without a test, as GetCurrentContext does with its own. Both may be
    // called only after a stream and a context have been selected, because the members start as
    // null.
    ThreadedRingStream& GetCommandStream() { return *m_CommandStream; }
    ClientRecordingContext& GetCurrentContext() { return *m_CurrentContext; }
    // Publishes what was written so far to the worker.
    void SubmitCommands() { m_CommandStream->SubmitWriteData(); }

private:
    // Operation is the device method that the command stands for, and just its type is used,
    // through decltype, to choose the traits that write the arguments. AddBatchStats and
    // AddDynamicBatchStats both take three ints, so their payloads are laid out alike and the
    // command code alone tells them apart. Passing the wrong method with the right code therefore
    // goes unnoticed when the signatures match.
    template<auto Operation, class... Given>
    void WriteCommand(GfxCommand command, const Given&... arguments)
    {
        // The code has to come first, because it tells the reader which payload follows. No other
        // write may slip in between the code and its arguments.
        gfxstream::WriteCommand(*m_CommandStream, command);
        // Nothing is submitted here. The command reaches the worker at the latest with the next
        // SubmitCommands, so small commands can travel together with the draw that follows them.
        gfxstream::OperationTraits<decltype(Operation)>::Write(*m_CommandStream, arguments...);
    }
    // Serves commands without a payload and those whose payload is written by hand after it. In
    // the second case the order and the types of the later writes are the format: changing one
    // means changing the code that reads the command as well.
    void WriteBareCommand(GfxCommand command) { gfxstream::WriteCommand(*m_CommandStream, command); }
    // A command whose payload is one client object's address.
    void WriteObjectCommand(GfxCommand command, const void* object)
    {
        // Writes the address and none of the object's contents. The object must therefore outlive
        // the command; DestroyComputeProgram, for one, leaves its holder alone after calling this.
        WriteBareCommand(command);
        gfxstream::WriteField(*m_CommandStream, object);
    }
    // Data the stream cannot carry (its sizes are 32-bit) is refused, with an error, before its
    // command is written.
    static bool FitsCommandStream(size_t size);
    // Callers run SubmitCommands first, so that the command whose result they need has been
    // published before they start to wait for it.
    void WaitForWorker();
    void InvalidateRecording() { m_CurrentContext->invalid = true; }
    void ResetMatrices();
    // The two switches pick the colour surfaces, the depth surface or both. BeforeDrawCall passes
    // true twice, since a draw may touch either kind.
    void MarkActiveSurfaces(int usage, bool color, bool depth);
    void ResetBackBufferUsage();
    void MirrorBackBuffers();
    ClientDeviceRenderSurface* NewSurfaceRecord(TextureID texture, int width, int height, int samples, int format, bool color);
    void FreeSurfaceRecord(RenderSurfaceBase* surface);
    // One body serves index and vertex buffers. The compiler checks that forward takes the same
    // Buffer type as the first argument, but it cannot check command, so the caller has to pass
    // the code that belongs to that kind of buffer.
    template<class Buffer>
    void UpdateBuffer(Buffer* buffer, uint32_t usage, uint32_t updateMode, size_t size, const void* data, uint32_t flags, GfxCommand command,
                      void (GfxDevice::*forward)(Buffer*, uint32_t, uint32_t, size_t, const void*, uint32_t));
    template<class Buffer> void* BeginBufferWrite(Buffer* buffer, size_t offset, size_t size);
    // The command is a parameter because Buffer does not decide it. It must be the code for the
    // same kind of buffer that BeginBufferWrite was called with.
    template<class Buffer> void EndBufferWrite(Buffer* buffer, size_t bytesWritten, GfxCommand command);
    void WriteShaderProperties(const ShaderPropertySheet& properties);
    // A destroyed program is no longer bound here, as it is no longer on the real device.
    void ForgetBoundProgram(const GpuProgram* program);
    void WriteShaderParameterBuffers(const ShaderStagePrograms& programs, const ShaderPropertySheet* localProperties,
                                     const ShaderPropertySheet* globalProperties);

    // Members are destroyed in reverse order, so the worker, declared first, goes after the
    // contexts and their streams. A worker that still reads from one of them has to be stopped
    // before the members are torn down.
    std::unique_ptr<GfxDeviceWorker> m_Worker;
    // A plain pointer that frees nothing. Forwarded calls go through it, and
    // ScheduleDynamicVBOGeometryJobs also asks it for a chunk state while threaded, so it has to
    // be set in both modes.
    GfxDevice* m_RealDevice = nullptr;
    // Tested by draws, geometry jobs and dynamic batching to choose between stream and real
    // device, whereas immediate mode, read-back and compute test m_Serialize. A new operation
    // should follow the flag of the calls it must stay in order with, as the two can hold
    // different values.
    bool m_Threaded = false;
    // While false, the calls that test it run on the real device before they return. While true
    // they become commands, and their effect comes later unless the call waits for the worker.
    bool m_Serialize = false;
    // A depth and not a flag: IsRecordingList is true for every value above 0, so going from 2
    // down to 1 leaves the recording on, and it ends at 0.
    int32_t m_RecordingDepth = 0;
    // All the write helpers go through this one pointer, so pointing it at another stream
    // redirects them at once without a test in each operation.
    ThreadedRingStream* m_CommandStream = nullptr;
    ClientRecordingContext m_Contexts[2];
    ClientRecordingContext* m_CurrentContext = nullptr;

    // Keeps one client entry for each distinct descriptor. A std::map leaves its nodes where they
    // are when others are inserted, so the address of an entry can be handed out; a container that
    // moves its elements would leave such pointers dangling.
    template<class Descriptor, class Entry>
    struct StateCache
    {
        struct Less
        {
            // Orders by raw bytes, which means nothing except that it is consistent, and equal
            // bytes count as the same key. Padding takes part as well, so descriptors need defined
            // padding: two with equal fields but different padding would get two entries. In the
            // same way 0.0f and -0.0f are different keys.
            bool operator()(const Descriptor& a, const Descriptor& b) const { return std::memcmp(&a, &b, sizeof(Descriptor)) < 0; }
        };
        std::map<Descriptor, Entry, Less> entries;
    };
    StateCache<GfxBlendState, ClientDeviceBlendState> m_BlendStates;
    StateCache<GfxDepthState, ClientDeviceDepthState> m_DepthStates;
    StateCache<GfxStencilState, ClientDeviceStencilState> m_StencilStates;
    StateCache<GfxRasterState, ClientDeviceRasterState> m_RasterStates;

    Matrix4x4f m_WorldMatrix;
    Matrix4x4f m_CallerProjectionMatrix;
    Matrix4x4f m_WorldViewMatrix;
    uint32_t m_MatrixDirtyBits = 7;
    RectInt m_Viewport;
    RectInt m_ScissorRect;
    int32_t m_ScissorState = -1;
    ClientDeviceRenderSurface* m_ActiveColorSurfaces[kMaxSupportedRenderTargets] = {};
    ClientDeviceRenderSurface* m_ActiveDepthSurface = nullptr;
    // Starts at 1 although every surface pointer starts as null, so code that walks the active
    // colour surfaces has to expect a null entry within the count.
    int32_t m_ActiveColorCount = 1;
    // One flag for all indices. Either setter raises it and ClearRandomWriteTargets lowers it, so
    // replacing a single target leaves it true.
    bool m_RandomWriteTargetsSet = false;
    int32_t m_ContextAcquireCount = 0;
    uint32_t m_FenceCounter = 0;
    uint64_t m_CachedFrameValue = 0;
    uint32_t m_PresentCount = 0;
    bool m_PresentPending = false;
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
    // Gates the marking in BeforeDrawCall: a draw made while this is false leaves no trace on the
    // active surfaces.
    bool m_GatheringFrameStats = false;
    // The programs last set and their parameter tables, whose names SetShaderProperties sends.
    const GpuProgram* m_BoundPrograms[kShaderStageCount] = {};
    // Entry i belongs to the same stage as m_BoundPrograms[i]. These are borrowed pointers, so
    // both entries have to be dropped when the program is destroyed, or a later property update
    // could read a table that is gone.
    const GpuProgramParameters* m_BoundParameters[kShaderStageCount] = {};
    // Reused every draw: the value buffers of a forwarded bind, the values sent for shader properties.
    std::vector<uint8_t> m_ParameterScratch;
    std::vector<GfxCmdShaderPropertyEntry> m_PropertyEntries;
    std::vector<uint32_t> m_PropertyWords;
    ThreadedVertexDeclarationCache m_VertexDeclarations;
};
