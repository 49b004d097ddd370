/*
 * Stands in for a graphics device by keeping in members what a real one would send to the GPU.
 * Setters store their values and the matching getters hand them back, so a test can drive
 * rendering code and then inspect the result. Draw and skinning calls end up as records in lists
 * that grow until they are cleared or the device goes. Resources are passed around as raw
 * pointers, and a record or a current-state pointer does not keep its object alive. Subclasses
 * join in through the virtual operations and through GetDynamicChunkLog, which supplies the log
 * for dynamic buffer chunks.
 */
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/VertexDeclaration.h"
#include "Runtime/Testing/GfxDevice/RecordingDynamicVBO.h"

// Clear flags of GfxDevice::Clear.
enum GfxClearFlags : uint32_t
{
    // Each of the first three flags is one bit, so they combine with OR: 1 | 2 | 4 = 7, which is
    // kGfxClearAll.
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = 7,
};

// A render surface of the null device; colour surfaces can hold RGBA32 pixels on the CPU.
struct NullRenderSurface : RenderSurfaceBase
{
    // width × height × 4 bytes, row 0 at the bottom; empty when the surface holds no pixels.
    std::vector<uint8_t> pixels;
    bool destroyed = false;
};

// The contents live in a vector, so a pointer into data is good only until the vector reallocates
// or the buffer is deleted.
struct NullIndexBuffer : IndexBuffer { std::vector<uint8_t> data; };
struct NullVertexBuffer : VertexBuffer { std::vector<uint8_t> data; };

// The null device's declaration: the layout it was made for.
class NullVertexDeclaration : public VertexDeclaration
{
public:
    // The layout is kept by value, so the declaration does not need the caller's object after
    // construction.
    explicit NullVertexDeclaration(const VertexChannelLayout& layout) : m_Layout(layout) {}
    const VertexChannelLayout& GetLayout() const { return m_Layout; }

private:
    VertexChannelLayout m_Layout;
};

// One DrawBuffers call as the null device saw it, with the index and vertex bytes it drew from.
struct NullDrawRecord
{
    // The pointers in a record identify objects and do not own them. Once a buffer is deleted they
    // may be compared but not followed; the byte vectors below belong to the record and stay
    // readable.
    IndexBuffer* indexBuffer = nullptr;
    std::vector<VertexStreamSource> streams;
    std::vector<DrawBuffersRange> ranges;
    VertexDeclaration* declaration = nullptr;
    ChannelBindingMap channels;
    std::vector<uint8_t> indexBytes;
    std::vector<uint8_t> vertexBytes; // of the first stream
};

// A pose buffer of the null device: the matrices of its last update.
struct NullSkinPoseBuffer : GpuSkinPoseBuffer { std::vector<Matrix4x4f> matrices; };

// One SkinOnGPU call as the null device saw it (it skins nothing).
struct NullDeviceSkinRecord
{
    // The buffers and the pose are held by pointer, the skin data by value. Reading the matrices
    // through pose therefore shows the pose buffer's latest update, which may be newer than the
    // recorded call.
    VertexBuffer* source = nullptr;
    GpuSkinData data;
    GpuSkinPoseBuffer* pose = nullptr;
    VertexBuffer* destination = nullptr;
};

// A device without a GPU: it keeps the state it is given (matrices, viewport, scissor, render
// states and targets, textures, buffers) so that callers can read it back, counts draws in the
// frame statistics like a real device, and, where asked, holds the pixels of its colour surfaces on
// the CPU: clears fill them and ReadPixelsRGBA32 reads them. Renderer 4 unless told otherwise.
class NullGfxDevice : public GfxThreadableDevice
{
public:
    // With the default size, a back buffer that holds pixels takes 64 × 64 × 4 = 16384 bytes.
    explicit NullGfxDevice(int renderer = kGfxRendererNull, int backBufferWidth = 64, int backBufferHeight = 64);
    ~NullGfxDevice() override;

    // Colour surfaces created from now on hold pixels; the back buffer gets them at once.
    void SetHoldsPixels(bool holdsPixels);
    bool HoldsPixels() const { return m_HoldsPixels; }
    // The RGBA32 pixel at (x, y) of a colour surface holding pixels, row 0 at the bottom.
    ColorRGBA32 GetPixel(const RenderSurfaceBase* surface, int x, int y) const;

    struct UploadedTexture
    {
        int dimension = 0;
        int width = 0;
        int height = 0;
        // One slice unless an upload says otherwise, so a flat texture need not set it.
        int depth = 1;
        int format = 0;
        int mipCount = 0;
        std::vector<uint8_t> data;
    };
    // This is the live map, not a snapshot: an entry disappears as soon as DeleteTexture is called
    // for its ID, and references to that entry end with it.
    const std::map<TextureID, UploadedTexture>& GetUploadedTextures() const { return m_Textures; }
    const RenderTargetSetup& GetRenderTargets() const { return m_RenderTargets; }
    // The four state getters return the very pointer last given to the matching setter, so a test
    // can compare by identity. They are null until something is set.
    const DeviceBlendState* GetCurrentBlendState() const { return m_BlendState; }
    const DeviceDepthState* GetCurrentDepthState() const { return m_DepthState; }
    const DeviceStencilState* GetCurrentStencilState() const { return m_StencilState; }
    const DeviceRasterState* GetCurrentRasterState() const { return m_RasterState; }
    int GetStencilRef() const { return m_StencilRef; }
    bool IsMirrored() const { return m_Mirrored; }
    int GetPresentedFrameCount() const { return m_PresentedFrames; }
    // The stage indexes the array directly, so it must lie between 0 and kShaderStageCount - 1.
    const std::vector<GfxTextureBinding>& GetBoundTextures(int stage) const { return m_BoundTextures[stage]; }

    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil) override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    // Stores the pointer without looking at the state or copying it, so the object must live as
    // long as it is current. Null is accepted and reads back as null. The raster, depth and
    // stencil setters work alike.
    void SetBlendState(const DeviceBlendState* state) override { m_BlendState = state; }
    void SetRasterState(const DeviceRasterState* state) override { m_RasterState = state; }
    void SetDepthState(const DeviceDepthState* state) override { m_DepthState = state; }
    // The reference value belongs to the call and not to the state object, so the same state can
    // be set again with another reference.
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override { m_StencilState = state; m_StencilRef = stencilRef; }
    void SetSRGBWrite(bool enable) override { m_SRGBWrite = enable; }
    bool GetSRGBWrite() override { return m_SRGBWrite; }
    // m_RevertBackfacing, like m_ForcedCullMode in the next setter, is inherited, so code in the
    // base classes can use the value as well.
    void SetRevertBackfacing(bool enable) override { m_RevertBackfacing = enable; }
    void SetForceCullMode(int cullMode) override { m_ForcedCullMode = cullMode; }
    void SetWireframe(bool enable) override { m_Wireframe = enable; }
    bool GetWireframe() override { return m_Wireframe; }
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    // The matrix getters return references to members, so a caller who needs the old value across
    // a later matrix change must copy it.
    const Matrix4x4f& GetWorldViewMatrix() override { return m_WorldView; }
    const Matrix4x4f& GetWorldMatrix() override { return m_World; }
    const Matrix4x4f& GetViewMatrix() override { return m_View; }
    const Matrix4x4f& GetProjectionMatrix() override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() override { return m_DeviceProjection; }
    void SetMirroredTransform(bool mirrored) override { m_Mirrored = mirrored; }
    void SetViewport(const RectInt& rect) override { m_Viewport = rect; }
    RectInt GetViewport() override { return m_Viewport; }
    // Setting a rectangle also turns scissoring on; there is no separate call to enable it.
    void SetScissorRect(const RectInt& rect) override { m_Scissor = rect; m_ScissorEnabled = true; }
    // Leaves the rectangle as it was. After setting (0, 0, 32, 32) and disabling, GetScissorRect
    // still returns that rectangle, so ask IsScissorEnabled before relying on it.
    void DisableScissor() override { m_ScissorEnabled = false; }
    bool IsScissorEnabled() override { return m_ScissorEnabled; }
    RectInt GetScissorRect() override { return m_Scissor; }
    void SetTextures(int stage, int count, const GfxTextureBinding* bindings) override;
    // Sampler settings and shader property sheets are accepted and dropped, so this class offers
    // nothing to read back for them.
    void SetTextureParams(TextureID, int, int, int, int, bool, int, float) override {}
    void SetShaderProperties(const ShaderPropertySheet&) override {}
    void SetShadersThreadable(const ShaderStagePrograms& programs, const uint8_t* const* values) override;
    // The range test comes first, so a stage outside the array answers false instead of reading
    // past it.
    bool IsShaderActive(int stage) override { return stage >= 0 && stage < kShaderStageCount && m_ActivePrograms.programs[stage] != nullptr; }
    void DestroySubProgram(SubProgram* subProgram) override;
    IndexBuffer* CreateIndexBuffer() override;
    void UpdateIndexBuffer(IndexBuffer* buffer, uint32_t usage, uint32_t updateMode, size_t size, const void* data, uint32_t flags) override;
    void DeleteIndexBuffer(IndexBuffer* buffer) override;
    VertexBuffer* CreateVertexBuffer() override;
    void UpdateVertexBuffer(VertexBuffer* buffer, uint32_t usage, uint32_t updateMode, size_t size, const void* data, uint32_t flags) override;
    void DeleteVertexBuffer(VertexBuffer* buffer) override;
    // Writes go straight into the buffer's bytes; size 0 means the whole buffer.
    void* BeginIndexBufferWrite(IndexBuffer* buffer, size_t offset, size_t size) override;
    // There is nothing to commit here, because the writer has already changed the buffer's own
    // bytes. The same holds for vertex buffers.
    void EndIndexBufferWrite(IndexBuffer*, size_t) override {}
    void* BeginVertexBufferWrite(VertexBuffer* buffer, size_t offset, size_t size) override;
    void EndVertexBufferWrite(VertexBuffer*, size_t) override {}
    VertexDeclaration* GetVertexDeclaration(const ChannelInfo* channels) override;
    void DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int streamCount, const DrawBuffersRange* ranges, int rangeCount,
                     VertexDeclaration* vertexDeclaration, const ChannelBindingMap* channels) override;
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth, int dimension, int format, uint32_t createFlags) override;
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension, int depthFormat, uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase* surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) override;
    // The active depth surface and colour count are read from the stored target setup, so they
    // follow the last setup kept there.
    RenderSurfaceBase* GetActiveRenderDepthSurface() override { return m_RenderTargets.depth; }
    int GetActiveRenderTargetCount() override { return m_RenderTargets.colorCount; }
    RenderSurfaceBase* AllocRenderSurface(bool colorSurface) override;
    void CopyRenderSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source) override;
    void DeallocRenderSurface(RenderSurfaceBase* surface) override;
    void SetRenderSurfaceHint(RenderSurfaceBase*, int, int) override {}
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, size_t dataSize, int width, int height, int format, int mipCount, uint32_t uploadFlags, int usageMode, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y, int width, int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, size_t dataSize, int faceSize, int mipCount, int format, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, size_t dataSize, int width, int height, int depth, int format, int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override
    {
        // The statistics keep their own entry per texture ID, so it has to go together with the
        // stored copy, or the texture would still be counted after its deletion.
        m_Stats.ForgetTextureBytes(texture);
        // Erasing an ID that has no entry leaves the map unchanged.
        m_Textures.erase(texture);
    }
    bool PresentsAtEndOfFrame() override { return true; }
    // A flag and not a counter: after two BeginFrame calls, one EndFrame is enough to leave the
    // frame.
    void BeginFrame() override { m_InsideFrame = true; }
    void EndFrame() override { m_InsideFrame = false; }
    // Presenting shows nothing; the count lets a test check how many frames got this far.
    void PresentFrame() override { ++m_PresentedFrames; }
    // There is no context that could be lost, which is also why RestoreAfterContextLoss has
    // nothing to do.
    bool IsValidState() override { return true; }
    void FinishRendering() override {}
    bool ReadPixelsRGBA32(int x, int y, int width, int height, uint8_t* destination) override;
    bool ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destinationX, int destinationY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface, int x, int y, int width, int height) override;
    void BeforeDrawCall() override {}
    void RestoreAfterContextLoss() override {}
    // A generic dynamic buffer over the null buffers, in mode 1 unless a test sets another; it
    // copies its chunks into the log a subclass gives.
    DynamicVBO* CreateDynamicVBO() override;
    // Stores the number and leaves any dynamic buffer that already exists untouched, so set it
    // before the buffer is created.
    void SetDynamicVBOMode(int mode) { m_DynamicVBOMode = mode; }
    // Pose buffers are made once a test asks for them (device skinning); SkinOnGPU only records.
    void SetMakesSkinPoseBuffers(bool make) { m_MakesSkinPoseBuffers = make; }
    // Returns null until SetMakesSkinPoseBuffers(true), so by default callers meet a device
    // without pose buffers. The device keeps no list of those it makes: each one must come back
    // through DeleteSkinPoseBuffer.
    GpuSkinPoseBuffer* CreateSkinPoseBuffer() override { return m_MakesSkinPoseBuffers ? new NullSkinPoseBuffer() : nullptr; }
    void DeleteSkinPoseBuffer(GpuSkinPoseBuffer* poseBuffer) override { delete poseBuffer; }
    void UpdateSkinPoseBuffer(GpuSkinPoseBuffer* poseBuffer, const Matrix4x4f* boneMatrices, int boneCount) override;
    void SkinOnGPU(VertexBuffer* sourceBuffer, const GpuSkinData* skinData, GpuSkinPoseBuffer* poseBuffer, VertexBuffer* destinationBuffer) override;
    const std::vector<NullDeviceSkinRecord>& GetDeviceSkinnings() const { return m_DeviceSkinnings; }
    // Every DrawBuffers since construction or the last ClearDraws.
    const std::vector<NullDrawRecord>& GetDraws() const { return m_Draws; }
    // Empties the draw records and nothing else; skinning records and the presented frame count
    // carry on. References obtained from GetDraws to single records end here.
    void ClearDraws() { m_Draws.clear(); }

protected:
    // Hook for subclasses that want the dynamic buffer's chunks recorded. Null means there is no
    // log; a log that is returned stays the subclass's property.
    virtual DynamicChunkLog* GetDynamicChunkLog() { return nullptr; }

private:
    // The base cache asks for declarations and gives them back; this class supplies the matching
    // new and delete.
    class DeclarationCache : public VertexDeclarationCache
    {
    public:
        // Clear has to run in this destructor. Once the base destructor is reached, the override
        // of DestroyVertexDeclaration no longer takes part in virtual calls, so the declarations
        // could not be deleted through it.
        ~DeclarationCache() override { Clear(); }

    protected:
        VertexDeclaration* CreateVertexDeclaration(const VertexChannelLayout& layout) override { return new NullVertexDeclaration(layout); }
        void DestroyVertexDeclaration(VertexDeclaration* declaration) override { delete declaration; }
    };
    DeclarationCache m_Declarations;
    std::vector<NullDrawRecord> m_Draws;
    std::vector<NullDeviceSkinRecord> m_DeviceSkinnings;
    bool m_MakesSkinPoseBuffers = false;
    int m_DynamicVBOMode = 1;

    bool m_HoldsPixels = false;
    // The back buffer surfaces are members and not heap objects, so they live exactly as long as
    // the device and must not be deleted through a surface pointer.
    NullRenderSurface m_BackBufferColorSurface;
    NullRenderSurface m_BackBufferDepthSurface;
    // Holding surfaces and states by unique_ptr keeps their addresses fixed when a vector grows,
    // so pointers already given out remain good until the entry itself is removed.
    std::vector<std::unique_ptr<NullRenderSurface>> m_Surfaces;
    std::vector<std::unique_ptr<DeviceBlendState>> m_BlendStates;
    std::vector<std::unique_ptr<DeviceDepthState>> m_DepthStates;
    std::vector<std::unique_ptr<DeviceStencilState>> m_StencilStates;
    std::vector<std::unique_ptr<DeviceRasterState>> m_RasterStates;
    // The set holds plain pointers: removing an entry, or destroying the set, frees no buffer by
    // itself.
    std::set<GfxBuffer*> m_Buffers;
    std::map<TextureID, UploadedTexture> m_Textures;
    // One list of bindings for each shader stage.
    std::vector<GfxTextureBinding> m_BoundTextures[kShaderStageCount];
    ShaderStagePrograms m_ActivePrograms;
    RenderTargetSetup m_RenderTargets;
    const DeviceBlendState* m_BlendState = nullptr;
    const DeviceDepthState* m_DepthState = nullptr;
    const DeviceStencilState* m_StencilState = nullptr;
    const DeviceRasterState* m_RasterState = nullptr;
    int m_StencilRef = 0;
    bool m_SRGBWrite = false;
    bool m_Wireframe = false;
    bool m_Mirrored = false;
    // Kept apart from m_Scissor so that turning scissoring off does not lose the rectangle.
    bool m_ScissorEnabled = false;
    RectInt m_Viewport;
    RectInt m_Scissor;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_WorldView;
    Matrix4x4f m_Projection;
    Matrix4x4f m_DeviceProjection;
    int m_PresentedFrames = 0;

    void UpdateViewMatrices();
    NullRenderSurface* NewSurface(bool colorSurface);
    // It can be const because the pixels belong to the surface passed in and not to the device's
    // own state.
    void AllocatePixels(NullRenderSurface& surface) const;
};
