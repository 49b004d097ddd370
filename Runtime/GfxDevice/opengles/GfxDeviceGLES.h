#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/ApiLayerGLES.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/FramesInFlightGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles/UniformBufferPoolGLES.h"

// The render-state records: the engine's descriptor first (the cache key), then its GL values.
struct DeviceDepthStateGLES : DeviceDepthState
{
    uint16_t glFunction = 0;
};
struct DeviceStencilStateGLES : DeviceStencilState
{
    uint16_t glValues[8] = {};
};
struct DeviceBlendStateGLES : DeviceBlendState
{
    GLBlendStateGLES gl{};
};
struct DeviceRasterStateGLES : DeviceRasterState
{
};

struct TextureUnitStateGLES
{
    uint32_t name = kGLESNoObject; // none applied yet
    uint32_t samplerMode = 4;      // no sampler object
    uint32_t target = 0;
};

// What the device has applied to GL, so that it sends only changes.
struct DeviceStateGLES
{
    ApiLayerGLES* api = nullptr;
    Matrix4x4f world;
    Matrix4x4f projection;
    Matrix4x4f worldView;
    uint32_t dirty = 0; // 1 world, 2 view, 4 projection: what the next draw must upload
    bool worldViewStale = true; // worldView waits for a new world or view; apart from the upload bits
    TextureUnitStateGLES textureUnits[ApiLayerGLES::kMaxTextureUnits];
    uint32_t unitsUsed = 0;
    int32_t activeUnit = -1;
    uint32_t samplers[4] = {};
    const void* program = nullptr;
    const DeviceDepthStateGLES* depthState = nullptr;
    const DeviceStencilStateGLES* stencilState = nullptr;
    const DeviceBlendStateGLES* blendState = nullptr;
    const DeviceRasterStateGLES* rasterState = nullptr;
    std::map<std::array<uint8_t, 2>, DeviceDepthStateGLES> depthStates;
    std::map<std::array<uint8_t, 12>, DeviceStencilStateGLES> stencilStates;
    std::map<std::array<uint8_t, 12>, DeviceBlendStateGLES> blendStates;
    std::map<std::array<uint8_t, 12>, DeviceRasterStateGLES> rasterStates;
    const DeviceDepthStateGLES* defaultDepthState = nullptr;
    const DeviceBlendStateGLES* colorOffBlendState = nullptr;
    RectInt viewport;
    RectInt scissor;
    int32_t stencilRef = -1;
    bool mirrored = false;
    bool scissorOn = false;
    bool sRGBWrite = false;
    int32_t sRGBWriteSent = -1;
    int32_t targetIsLinear = -1;
    int32_t highestRandomWriteSlot = -1;
    uint32_t randomWriteTextures[8] = {};
    uint32_t randomWriteBuffers[8] = {};
    uint64_t lastBarrier[13] = {};
    uint64_t barrierSerial = 1;
    uint32_t pendingBarriers = 0;
    uint32_t relevantBarriers = 0;
    uint32_t reserved = 0;
    UniformBufferPoolGLES constantBuffers;
};

// The device state of the device Init made current (the functions of the layer and the
// framebuffer managers reach it here); null before.
DeviceStateGLES* GetDeviceStateGLES();

// One native context's records.
struct GfxContextGLES
{
    std::unique_ptr<FramebufferGLES> framebuffer;
    uint32_t vertexArray = 0;
};

class ContextManagerGLES
{
public:
    static constexpr intptr_t kMasterContextHandle = 1;
    ContextManagerGLES(GfxDeviceGLES& device, ApiLayerGLES& api) : m_Device(device), m_Api(api) {}
    ~ContextManagerGLES();
    void MakeCurrent(intptr_t handle);
    // Context loss: every context forgets its framebuffers and its vertex array object; the
    // current one makes a new vertex array.
    void ReleaseAll();
    GfxContextGLES* GetCurrent() const { return m_Current; }
    GfxContextGLES* GetMaster() const { return m_Master; }
    size_t GetContextCount() const { return m_Contexts.size(); }
    bool HasContext(intptr_t handle) const { return m_Contexts.count(handle) != 0; }

private:
    // Levels that draw through vertex array objects give each context one of its own.
    void EnsureVertexArray(GfxContextGLES& context);

    GfxDeviceGLES& m_Device;
    ApiLayerGLES& m_Api;
    std::map<intptr_t, std::unique_ptr<GfxContextGLES>> m_Contexts;
    intptr_t m_CurrentHandle = 0;
    GfxContextGLES* m_Current = nullptr;
    intptr_t m_MasterHandle = 0;
    GfxContextGLES* m_Master = nullptr;
};

// The shell's side of the OpenGL ES device: its contexts and its present step. The display
// layer installs it; without one the device renders into whatever context is current.
class IGLESShellGlue
{
public:
    virtual ~IGLESShellGlue() = default;
    // Creates the master context for the shell API (2 or 3) and makes the rendering context current.
    virtual bool InitGLESContext(int shellAPI) = 0;
    virtual void AcquireContext() = 0;
    virtual void ReleaseContext() = 0;
    // The device's present: the frame statistics go to the shell's present callback.
    virtual void Present(const GfxDeviceStats& stats) = 0;
    virtual bool IsDeviceValid() = 0;
    // Answers false when the context state is unknown; lost tells whether resources must come back.
    virtual bool HandleDeviceLost(bool& lost) = 0;
    virtual void ReleaseBlitter() = 0;
    // After a context loss: the blitter's GL names died with the context; it is built again on
    // its next use.
    virtual void ForgetBlitter() {}
    // The shell's selected rendering API (2, 3 or 4; 0 none).
    virtual int GetSelectedRenderingAPI() = 0;
};
IGLESShellGlue* GetIGLESShellGlue();
void SetIGLESShellGlue(IGLESShellGlue* glue);

class GlslGpuProgramGLES;

class SkinningGLES;
struct ComputeBufferGLES;

class GfxDeviceGLES : public GfxThreadableDevice
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    bool Init(int level);

    // Render state.
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil) override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    void SetRevertBackfacing(bool enable) override;
    void SetForceCullMode(int cullMode) override;
    void SetWireframe(bool) override {}
    bool GetWireframe() override { return false; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() override;
    const Matrix4x4f& GetWorldMatrix() override { return m_State.world; }
    const Matrix4x4f& GetViewMatrix() override { return m_BuiltinParams.GetMatrix(kShaderMatView); }
    const Matrix4x4f& GetProjectionMatrix() override { return m_State.projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() override { return m_State.projection; }
    void SetMirroredTransform(bool mirrored) override;
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() override { return m_State.viewport; }
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() override { return m_State.scissorOn; }
    RectInt GetScissorRect() override { return m_State.scissor; }

    // Textures.
    void SetTextures(int stage, int count, const GfxTextureBinding* bindings) override;
    void SetTextureParams(TextureID texture, int dimension, int filterMode, int wrapMode, int anisoLevel, bool hasMipMap, int colorSpace, float mipBias) override;
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, size_t dataSize, int width, int height, int format, int mipCount,
                         uint32_t uploadFlags, int usageMode, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y, int width, int height, int format,
                                int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, size_t dataSize, int faceSize, int mipCount, int format, uint32_t uploadFlags,
                           int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, size_t dataSize, int width, int height, int depth, int format, int mipCount,
                         uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    // The native texture is a GL texture name; a 2D texture unless registered with a dimension.
    void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture) override;
    void RegisterNativeTextureWithDimension(TextureID texture, uint32_t name, int dimension);
    void UnregisterNativeTexture(TextureID texture) override;
    void* GetNativeTexturePointer(TextureID texture) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    // Binds name and target on a unit with a sampler mode (0-3 sampler objects, 4 none).
    void BindTextureOnUnit(uint32_t name, int dimension, int unit, uint32_t samplerMode);

    // Programs: a GLSL program in the fragment slot (where the linked program is registered) binds
    // itself with its values; per-draw properties go to its uniforms.
    void SetShaderProperties(const ShaderPropertySheet& properties) override;
    void SetShadersThreadable(const ShaderStagePrograms& programs, const uint8_t* const* values) override;
    bool IsShaderActive(int stage) override;
    void DestroySubProgram(SubProgram* subProgram) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;
    void RegisterConstantBuffer(int nameID, int size) override;
    void BeforeDrawCall() override;
    GlslGpuProgramGLES* GetCurrentProgram() const { return m_CurrentProgram; }

    // Buffers, declarations and draws.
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
    void SetIndexBufferName(IndexBuffer* buffer, const char* name) override;
    void SetVertexBufferName(VertexBuffer* buffer, const char* name) override;
    VertexDeclaration* GetVertexDeclaration(const ChannelInfo* channels) override;
    void DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int streamCount, const DrawBuffersRange* ranges, int rangeCount,
                     VertexDeclaration* vertexDeclaration, const ChannelBindingMap* channels) override;
    void DrawNullGeometry(int primitiveType, int vertexCount, int instanceCount) override;
    // Points the GL attributes of the bound inputs at the streams, from firstVertex on; a channel
    // of the stream just past the last comes from a default stream when useDefaultStreams is set.
    // False when an input could not be set up (a warning was printed).
    bool SetupVertexAttributes(const ChannelBindingMap& channels, const VertexChannelLayout& layout, const VertexStreamSource* streams, int firstVertex,
                               int streamCount, bool useDefaultStreams, int vertexCount);

    // Skinning on the GPU through transform feedback (OpenGL ES 3 levels).
    GpuSkinPoseBuffer* CreateSkinPoseBuffer() override;
    void DeleteSkinPoseBuffer(GpuSkinPoseBuffer* poseBuffer) override;
    void UpdateSkinPoseBuffer(GpuSkinPoseBuffer* poseBuffer, const Matrix4x4f* boneMatrices, int boneCount) override;
    void SkinOnGPU(VertexBuffer* sourceBuffer, const GpuSkinData* skinData, GpuSkinPoseBuffer* poseBuffer, VertexBuffer* destinationBuffer) override;
    SkinningGLES& GetSkinning();

    // Compute (OpenGL ES 3.1 and the desktop levels): compute buffers, programs, dispatch and the
    // random-write targets; without compute support creation makes nothing and binding is skipped.
    void CreateComputeBuffer(ComputeBufferID buffer, size_t count, size_t stride, uint32_t flags) override;
    void DestroyComputeBuffer(ComputeBufferID buffer) override;
    void SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size) override;
    void GetComputeBufferData(ComputeBufferID buffer, void* destination, size_t size) override;
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset) override;
    void SetRandomWriteTargetTexture(int index, TextureID texture) override;
    void SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer) override;
    void ClearRandomWriteTargets() override;
    bool HasRandomWriteTargets() override { return m_State.highestRandomWriteSlot != -1; }
    ComputeProgramHandle CompileComputeShader(const char* source, size_t sourceLength) override;
    void DestroyComputeProgram(ComputeProgramHandle& program) override;
    void ResolveComputeProgramResources(ComputeProgramHandle program, ComputeProgramResources* resources, ComputeConstantBufferList* constantBuffers,
                                        ComputeUniformList* uniforms, bool update) override;
    void CreateComputeConstantBuffers(int count, const uint32_t* sizes, ConstantBufferHandle* handles) override;
    void DestroyComputeConstantBuffers(int count, ConstantBufferHandle* handles) override;
    void UpdateComputeConstantBuffers(int count, ConstantBufferHandle* handles, uint32_t dirtyMask, size_t dataSize, const uint8_t* data, const uint32_t* sizes,
                                      const uint32_t* offsets, const int32_t* bindings) override;
    void UpdateComputeResources(int textureCount, const ComputeTextureBinding* textures, int readBufferCount, const ComputeBufferBinding* readBuffers,
                                int targetCount, const ComputeBufferBinding* targets) override;
    void SetComputeUniform(ComputeProgramHandle program, const ComputeUniform& uniform, size_t size, const void* data) override;
    void DispatchComputeProgram(ComputeProgramHandle program, int groupsX, int groupsY, int groupsZ) override;
    void DrawNullGeometryIndirect(int primitiveType, ComputeBufferID argumentBuffer, uint32_t argumentOffset) override;
    // The record of a compute buffer, or null.
    ComputeBufferGLES* FindComputeBuffer(ComputeBufferID buffer) const;
    // The counter buffer of a slot (0-7), or null before its first use.
    DataBufferGLES* GetCounterBuffer(int slot) const { return slot >= 0 && slot < kRandomWriteSlots ? m_CounterBuffers[slot] : nullptr; }

    // Memory barriers: GPU writes are ordered before later reads by glMemoryBarrier.
    static constexpr int kRandomWriteSlots = 8;
    static constexpr uint32_t kDrawBarriers = 0x3C2F;
    static constexpr uint32_t kDispatchBarriers = 0x382C;
    static constexpr uint32_t kIndirectDrawBarriers = 0x3C6F;
    enum BarrierKind
    {
        kBarrierVertexAttribArray = 0,
        kBarrierElementArray = 1,
        kBarrierUniform = 2,
        kBarrierTextureFetch = 3,
        kBarrierImageAccess = 4,
        kBarrierCommand = 5,
        kBarrierPixelBuffer = 6,
        kBarrierTextureUpdate = 7,
        kBarrierBufferUpdate = 8,
        kBarrierFramebuffer = 9,
        kBarrierTransformFeedback = 10,
        kBarrierAtomicCounter = 11,
        kBarrierShaderStorage = 12,
    };
    void MarkBarrierPending(int kind);
    // Marks the kind pending when the resource was written after the last barrier of that kind.
    void MarkBarrierPendingIfWritten(int kind, uint64_t lastWrite);
    // glMemoryBarrier for what is pending and the operation reads (the relevant mask); the relevant
    // mask returns to the draw mask afterwards.
    void IssuePendingBarriers();
    // One barrier now, when the resource was written after the last of its kind.
    void IssueBarrierNow(int kind, uint64_t lastWrite);

    // Render targets.
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth, int dimension, int format,
                                                uint32_t createFlags) override;
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension, int depthFormat,
                                                uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase* surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override;
    int GetActiveRenderTargetCount() override;
    RenderSurfaceBase* AllocRenderSurface(bool colorSurface) override;
    void CopyRenderSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source) override;
    void DeallocRenderSurface(RenderSurfaceBase* surface) override;
    void SetRenderSurfaceHint(RenderSurfaceBase*, int, int) override {}
    bool ReadPixelsRGBA32(int x, int y, int width, int height, uint8_t* destination) override;
    bool ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destinationX, int destinationY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface, int x, int y, int width, int height) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface) override;

    // Frame, contexts and validity.
    void InvalidateState() override;
    void BeforePluginEvent() override;
    void AfterPluginEvent() override;
    int GetDeviceLevel() override { return m_Level; }
    void BlendBarrier() override;
    bool PresentsAtEndOfFrame() override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void FinishRendering() override;
    void AcquireContext() override;
    void ReleaseContext() override;
    void ReinitializeContext(intptr_t context) override;
    void RestoreAfterContextLoss() override;
    int GetDefaultRenderTextureFormat() override;
    int GetDefaultHDRRenderTextureFormat() override;
    void SetStereoTarget(int eye) override;
    void* ReservedPointerQuery() override { return nullptr; }
    int ForwardStereoCameraValue(int) override { return 0; }
    DynamicVBO* CreateDynamicVBO() override;

    // Device-specific: the framebuffer-manager word, and GL line smoothing.
    uint32_t GetFramebufferReservedWord() const;
    void SetLineSmoothing(bool enable);

    ApiLayerGLES& GetApi() { return m_Api; }
    DeviceStateGLES& GetState() { return m_State; }
    ContextManagerGLES& GetContextManager() { return *m_ContextManager; }
    // The presented frames the GPU may still be drawing, and how their presents waited.
    const FramesInFlightGLES& GetFramesInFlight() const { return m_FramesInFlight; }
    FramebufferGLES& GetFramebuffer();
    // The GL clear of the framebuffer manager's load actions: colour, depth and stencil as asked,
    // without the load-action step of Clear.
    void ClearBoundTarget(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil);
    // Resets the state caches and records the default state objects as applied (no GL call).
    void ResetStateCachesToDefaults();

private:
    void SetupDefaultState();
    void ApplyBlendState(const DeviceBlendStateGLES* state);
    void ApplyDepthState(const DeviceDepthStateGLES* state);
    void ApplyRasterState(const DeviceRasterStateGLES* state);
    void ApplySRGBWrite();
    void ApplyFrontFace();
    const DeviceBlendStateGLES* BlendVariantWithMask(const DeviceBlendStateGLES* state, uint32_t mask);
    // The once-per-frame finish and the barrier before a texture's upload; answers its GL name.
    uint32_t PrepareTextureUpload(TextureID texture, int dimension);
    void ApplyGlslProgram(GlslGpuProgramGLES& program, const GpuProgramParameters& parameters, const uint8_t* stream);
    // Random-write targets and storage buffers. A slot holds a texture or a buffer.
    void SetRandomWriteSlot(int index, TextureID texture, ComputeBufferID buffer);
    void BindRandomWriteTargets();
    void BindImageTarget(int unit, TextureID texture);
    void BindStorageBuffer(ComputeBufferID buffer, int binding, ComputeBufferCounter counter, bool resetCounter, bool markDrawn, bool markWritten);
    DataBufferGLES& EnsureCounterBuffer(int slot);
    void ReleaseComputeResources(bool deleteNames);

    // What the last draw pointed the vertex attributes at. A draw of the same inputs skips the
    // set-up while the API layer reports no change of GL's vertex input state since.
    static constexpr int kRememberedVertexStreams = 4;
    struct VertexInputKey
    {
        ChannelBindingMap channels;
        VertexChannelLayout layout;
        uint32_t streamBuffers[kRememberedVertexStreams] = {};
        uint32_t streamStrides[kRememberedVertexStreams] = {};
        int streamCount = -1; // nothing remembered
        int firstVertex = 0;
        int vertexCount = 0;
        uint64_t apiChanges = 0;
        bool operator==(const VertexInputKey& other) const;
    };
    void SetupVertexAttributesForDraw(const ChannelBindingMap& channels, const VertexChannelLayout& layout, const VertexStreamSource* streams,
                                      int firstVertex, int streamCount, int vertexCount);
    VertexInputKey m_LastVertexInputs;

    std::unique_ptr<ContextManagerGLES> m_ContextManager;
    ApiLayerGLES m_Api;
    FramesInFlightGLES m_FramesInFlight{m_Api};
    std::unique_ptr<SkinningGLES> m_Skinning; // made on first use
    DeviceStateGLES m_State;
    int m_Level = 0;
    const DeviceRasterStateGLES* m_RequestedRaster = nullptr;
    bool m_FinishedBeforeUploadThisFrame = false;
    bool m_UsesConstantBuffers = false;
    const GpuProgram* m_BoundPrograms[kShaderStageCount] = {};
    GlslGpuProgramGLES* m_CurrentProgram = nullptr;
    const GpuProgramParameters* m_CurrentParameters = nullptr;
    VertexDeclarationCacheGLES m_VertexDeclarations;
    std::map<ComputeBufferID, ComputeBufferGLES*> m_ComputeBuffers;
    DataBufferGLES* m_CounterBuffers[kRandomWriteSlots] = {};
};

// Creates and initialises the device for a level (4: from the shell's rendering API: API − 1 for
// APIs 2 to 5). Null when Init fails.
GfxDevice* CreateGfxDeviceGLES(int level);
// Makes CreateGfxDeviceGLES the creator of the GL renderers.
void InstallGfxDeviceGLES();
// The framebuffer manager of the real device's current context (the shell glue's way in).
FramebufferGLES* GetFramebufferGLES();
