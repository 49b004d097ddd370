#pragma once
#include <array>
#include <map>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalBuffers.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/GfxDevice/metal/MetalRenderState.h"
#include "Runtime/GfxDevice/metal/MetalTextures.h"

struct GraphicsCaps;

// The graphics device over Metal. Render state is kept as descriptions and folded into pipeline
// and depth-stencil states at each draw, created once per key; a render pass opens lazily at the
// first draw or program binding and only changed encoder state is set. Nothing waits for the GPU
// except read-back. Main thread.
class GfxDeviceMetal : public GfxThreadableDevice
{
public:
    explicit GfxDeviceMetal(mtl::DeviceRef device);
    ~GfxDeviceMetal() override;

    // Frame, presentation and device.
    void InvalidateState() override;
    bool PresentsAtEndOfFrame() override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    void FinishRendering() override {}
    void RestoreAfterContextLoss() override {}
    void* GetNativeDevice() override { return GetMetalContext().device.get(); }
    DynamicVBO* CreateDynamicVBO() override;
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    void SetVertexBufferName(VertexBuffer* buffer, const char* name) override;
    void SetIndexBufferName(IndexBuffer* buffer, const char* name) override;

    // Render state, matrices, viewport and scissor.
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool enable) override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetRevertBackfacing(bool enable) override;
    void SetForceCullMode(int cullMode) override;
    void SetWireframe(bool enable) override;
    bool GetWireframe() override { return m_Wireframe; }
    void SetGlobalDepthBias(float bias, float slopeBias) override;
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    const Matrix4x4f& GetWorldViewMatrix() override;
    const Matrix4x4f& GetWorldMatrix() override { return m_World; }
    const Matrix4x4f& GetViewMatrix() override { return m_BuiltinParams.GetMatrix(kShaderMatView); }
    const Matrix4x4f& GetProjectionMatrix() override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() override { return m_BuiltinParams.GetMatrix(kShaderMatProj); }
    void SetMirroredTransform(bool mirrored) override;
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() override { return m_Viewport; }
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() override { return false; }
    RectInt GetScissorRect() override { return m_Scissor; }

    // Programs and constants.
    void SetShaderProperties(const ShaderPropertySheet& properties) override;
    void SetShadersThreadable(const ShaderStagePrograms& programs, const uint8_t* const* values) override;
    bool IsShaderActive(int stage) override;
    void DestroySubProgram(SubProgram* subProgram) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void RegisterConstantBuffer(int, int) override {}
    void BeforeDrawCall() override;

    // Buffers, declarations and draws.
    IndexBuffer* CreateIndexBuffer() override;
    void UpdateIndexBuffer(IndexBuffer* buffer, uint32_t usage, uint32_t updateMode, size_t size, const void* data, uint32_t flags) override;
    void* BeginIndexBufferWrite(IndexBuffer* buffer, size_t offset, size_t size) override;
    void EndIndexBufferWrite(IndexBuffer*, size_t) override {}
    void DeleteIndexBuffer(IndexBuffer* buffer) override;
    VertexBuffer* CreateVertexBuffer() override;
    void UpdateVertexBuffer(VertexBuffer* buffer, uint32_t usage, uint32_t updateMode, size_t size, const void* data, uint32_t flags) override;
    void* BeginVertexBufferWrite(VertexBuffer* buffer, size_t offset, size_t size) override;
    void EndVertexBufferWrite(VertexBuffer*, size_t) override {}
    void DeleteVertexBuffer(VertexBuffer* buffer) override;
    VertexDeclaration* GetVertexDeclaration(const ChannelInfo* channels) override;
    void DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int streamCount, const DrawBuffersRange* ranges, int rangeCount,
                     VertexDeclaration* vertexDeclaration, const ChannelBindingMap* channels) override;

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
    void RegisterNativeTexture(TextureID texture, intptr_t nativeTexture) override;
    void UnregisterNativeTexture(TextureID texture) override;
    void* GetNativeTexturePointer(TextureID texture) override;
    // Binds the ID's texture and sampler on the stage's unit; false when the ID has no record.
    bool MetalBindTexture(int stage, int textureUnit, int samplerUnit, TextureID texture);

    // Render targets, surfaces and read-back.
    void SetRenderTargets(const RenderTargetSetup& setup) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override;
    int GetActiveRenderTargetCount() override;
    RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth, int dimension, int format,
                                                uint32_t createFlags) override;
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension, int depthFormat,
                                                uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase*) override {}
    void DiscardContents(RenderSurfaceBase* surface) override;
    RenderSurfaceBase* AllocRenderSurface(bool colorSurface) override;
    void CopyRenderSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source) override;
    void DeallocRenderSurface(RenderSurfaceBase* surface) override;
    void SetRenderSurfaceHint(RenderSurfaceBase*, int, int) override {}
    bool ReadPixelsRGBA32(int x, int y, int width, int height, uint8_t* destination) override;
    bool ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destinationX, int destinationY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface, int x, int y, int width, int height) override;

    // What the rest of the device reads.
    ConstantBufferRing& GetConstantBuffers() { return m_ConstantBuffers; }
    const mtl::BufferRef& GetDefaultVertexBuffer() const { return m_DefaultVertexBuffer; }
    size_t GetPipelineStateCount() const { return m_PipelineStates.size(); }
    size_t GetDepthStencilStateCount() const { return m_DepthStencilStates.size(); }
    size_t GetSamplerCount() const { return m_Samplers.GetCount(); }
    TextureID GetBoundTexture(int stage, int unit) const { return m_TextureTable[stage][unit]; }

    // The pipeline state of a key: made on first use, a refused key is cached as null.
    const mtl::RenderPipelineStateRef& GetPipelineState(const PipelineStateKey& key);
    mtl::DepthStencilStateRef GetDepthStencilState(const DeviceDepthStateMetal* depth, const DeviceStencilStateMetal* stencil, bool invert);

    static constexpr int kStreamCount = 4;
    static constexpr int kTextureUnits = 32;

private:
    void ApplyRasterState(mtl::RenderCommandEncoder& encoder);
    void RebindTextures();
    // The setup's colour surface 0 and depth load their contents when the pass opens again.
    void KeepActiveContents();
    // The levels and slices the data holds (dataSize 0: the caller vouches for all of them).
    void UploadTexture(TextureID texture, int kind, const uint8_t* data, size_t dataSize, size_t faceStride, int width, int height, int depth, int format,
                       int mipCount, bool sRGB);
    // Commits the command buffer, waits for it and copies the rectangle of the surface out (bottom
    // row last); false when the surface has no texture or the rectangle leaves it.
    bool ReadbackSurface(const RenderSurfaceMetal* surface, int x, int y, int width, int height, std::vector<uint8_t>& pixels, int& format, int& rowBytes);
    void AfterReadback();

    ConstantBufferRing m_ConstantBuffers;
    GpuProgramMetal* m_Programs[kShaderStageCount] = {};
    const GpuProgramParameters* m_Parameters[kShaderStageCount] = {};
    std::map<PipelineStateKey, mtl::RenderPipelineStateRef, RawKeyLess<PipelineStateKey>> m_PipelineStates;
    std::map<DepthStencilStateKey, mtl::DepthStencilStateRef, RawKeyLess<DepthStencilStateKey>> m_DepthStencilStates;
    const DeviceBlendStateMetal* m_BlendState = nullptr;
    const DeviceRasterStateMetal* m_RasterState = nullptr;
    const DeviceDepthStateMetal* m_DepthState = nullptr;
    const DeviceStencilStateMetal* m_StencilState = nullptr;
    int32_t m_StencilRef = -1;
    bool m_RasterDirty = true;
    bool m_DepthStencilDirty = true;
    const mtl::Buffer* m_BoundStreamBuffers[kStreamCount] = {};
    int64_t m_BoundStreamOffsets[kStreamCount] = {-1, -1, -1, -1};
    TextureID m_TextureTable[kShaderStageCount][kTextureUnits] = {};
    bool m_TexturesDirty = true;
    const mtl::RenderPipelineState* m_LastPipelineState = nullptr;
    // The key of the previous draw and its cache entry: draws in a row mostly share one.
    PipelineStateKey m_LastKey{};
    const mtl::RenderPipelineStateRef* m_LastKeyState = nullptr;
    std::map<std::array<uint8_t, sizeof(GfxBlendState)>, DeviceBlendStateMetal> m_BlendStates;
    std::map<std::array<uint8_t, sizeof(GfxDepthState)>, DeviceDepthStateMetal> m_DepthStates;
    std::map<std::array<uint8_t, sizeof(GfxStencilState)>, DeviceStencilStateMetal> m_StencilStates;
    std::map<std::array<uint8_t, sizeof(GfxRasterState)>, DeviceRasterStateMetal> m_RasterStates;
    VertexDeclarationCacheMetal m_VertexDeclarations;
    RectInt m_Viewport;
    RectInt m_Scissor;
    MetalSamplerCache m_Samplers;
    mtl::BufferRef m_DefaultVertexBuffer;
    ChannelInfo m_DefaultChannel{4, 0, kChannelFormatFloat, 4};
    int64_t m_LastBeginFrame = -1;
    bool m_Mirrored = false;
    bool m_Wireframe = false;
    Matrix4x4f m_World;
    Matrix4x4f m_WorldView;
    Matrix4x4f m_Projection;
    uint32_t m_MatrixDirty = 0; // 1 world, 2 view, 4 projection
};

// Null when the shell has no Metal device (after "Init: screen size %ux%u\n"). The device set-up's
// level argument means nothing to Metal.
GfxDevice* CreateGfxDeviceMetal(int unusedLevel = 0);
// The maker of "metal_vs" and "metal_fs" program texts.
GpuProgram* CreateGpuProgramMetal(const std::string& source, CreateGpuProgramOutput& output);
void InitMetalGraphicsCaps(GraphicsCaps& caps);
// Makes CreateGfxDeviceMetal the creator of the Metal renderer and GpuProgramMetal the maker of
// Metal program texts.
void InstallGfxDeviceMetal();
// The current device as the Metal device; null for any other.
GfxDeviceMetal* GetGfxDeviceMetal();

// Begins a pass on the active targets with the clears as load actions; ends the pass open before.
void MetalBeginRenderPass(uint32_t clearFlags, const ColorRGBAf& color, int stencil, float depth);
void MetalEnsureRenderPass();
void MetalEndRenderPass();

// The built-in copy of an off-screen image into the drawable.
namespace MetalFinalBlit
{
// Makes the program and buffers on first use and the pipeline for the target's format; false
// without the program's vertex entry point.
bool Prepare(RenderSurfaceBase* target);
void Draw(TextureID source);
// Drops what Prepare made (the device's destruction).
void Release();
}
