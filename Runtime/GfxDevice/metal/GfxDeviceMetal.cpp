/*
 * Creates, sets up and tears down the Metal device, and runs its frame cycle.
 * InstallGfxDeviceMetal registers the creators; CreateGfxDeviceMetal then takes the Metal device
 * from the shell glue, puts it in the shared MetalContext, fills the caps and constructs
 * GfxDeviceMetal. BeginFrame copies the display's surfaces into the context's back-buffer records,
 * and PresentFrame closes the pass and hands the frame to the glue. The context outlives single
 * calls and is reset only by the destructor.
 */
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include <cstring>
#include "Platform/Shell/PhysicalMemory.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/TextureIdMap.h"
#include "Runtime/GfxDevice/metal/MetalShellGlue.h"

namespace
{
// The back-buffer records start empty: one sample, the back-buffer flag, colour for the colour one.
void InitBackBufferRecord(RenderSurfaceMetal& record, bool color)
{
    record = RenderSurfaceMetal();
    record.depth = 0;
    record.samples = 1;
    record.backBuffer = 1;
    record.colorSurface = color ? 1 : 0;
}

// A surface's common fields and its two textures into a record of the device.
void CopySurfaceInto(RenderSurfaceMetal& destination, const RenderSurfaceBase* source)
{
    // A null source leaves the destination with the textures it already had.
    if (source == nullptr)
        return;
    // Assigns only the base part, so Metal fields other than the two textures below keep their
    // values. The cast after it requires the source to be a RenderSurfaceMetal.
    static_cast<RenderSurfaceBase&>(destination) = *source;
    const auto* metal = static_cast<const RenderSurfaceMetal*>(source);
    destination.texture = metal->texture;
    destination.secondTexture = metal->secondTexture;
}
}

// Works from the source text alone and leaves the output argument untouched.
GpuProgram* CreateGpuProgramMetal(const std::string& source, CreateGpuProgramOutput&) { return GpuProgramMetal::Create(source); }

GfxDevice* CreateGfxDeviceMetal(int)
{
    IMetalShellGlue* glue = GetIMetalShellGlue();
    uint32_t width = 0, height = 0;
    // Without glue the size is logged as 0x0 and the function returns null below.
    if (glue != nullptr)
        glue->InitMainDisplay(width, height);
    PrintfConsole("Init: screen size %ux%u\n", width, height);
    mtl::DeviceRef device = glue != nullptr ? glue->GetMetalDevice() : nullptr;
    if (device == nullptr)
        return nullptr;
    // Must precede InitMetalGraphicsCaps, which reads the renderer name from the context's device.
    GetMetalContext().device = device;
    InitMetalGraphicsCaps(gGraphicsCaps);
    return ORLEN_NEW(GfxDeviceMetal, kMemGfxDevice)(device);
}

void InitMetalGraphicsCaps(GraphicsCaps& caps)
{
    PrintfConsole("Initializing Metal device caps\n");
    const mtl::DeviceRef& device = GetMetalContext().device;
    caps.rendererString = device != nullptr ? device->GetName() : std::string();
    caps.vendorString = "Apple";
    caps.driverVersionString = "Metal";
    caps.fixedVersionString = "Metal";
    caps.driverLibraryString = "Metal";
    caps.shaderLevel = 30;
    // Rounds physical memory up to a power of two and reports a quarter of it: 3000 MB becomes
    // 4096, giving 1024 MB of video memory. An exact power such as 2048 stays as it is and gives
    // 512.
    int memory = 1;
    while (memory < plat::GetPhysicalMemoryMB())
        memory *= 2;
    caps.videoMemoryMB = float(memory) / 4.0f;
    caps.maxTextureSize = caps.maxCubeMapSize = caps.maxRenderTextureSize = 4096;
    caps.maxAnisoLevel = 16;
    caps.maxTexUnits = caps.maxTexCoords = caps.maxTexImageUnits = 16;
    caps.maxMRTs = 4;
    caps.hasAnisoFilter = caps.hasMipMaxLevel = caps.hasMultiSample = true;
    caps.hasBlendMinMax = caps.hasBlendColorFactors = caps.hasSeparateAlphaBlend = caps.hasBlendSubtract = true;
    caps.has3DTexture = true;
    caps.hasRenderToTexture = caps.hasRenderToCubemap = caps.hasRenderTargetMipMaps = true;
    caps.hasGrabPass = true;
    caps.hasSRGBReadWrite = true;
    caps.clearRespectsViewport = false;
    caps.npotSupport = caps.npotRenderTextures = 2;
    caps.hasDepthTexture = caps.hasNativeShadowMap = caps.hasPackedDepthStencil = caps.hasDepthStencilTexture = caps.hasHalfFloatVertices = true;
    // Only the listed entries are switched on; apart from entry 9, cleared below, the others keep
    // the value they had on entry.
    for (int format : {14, 15, 16, 17, 18, 19, 20, 30, 31, 32, 33, 41, 42, 43, 44, 45, 46, 47})
        caps.supportsTextureFormat[format] = true;
    caps.supportsTextureFormat[9] = false;
    for (int format : {0, 1, 2, 3, 4, 5, 6, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        caps.supportsRenderTextureFormat[format] = true;
    // The further flags a device of these capabilities has, and those it has not.
    caps.hasStencil = caps.hasInstancing = caps.hasMultiSampleAutoResolve = caps.hasShadows = true;
    caps.immediateUsesDynamicVBO = caps.usesGenericAttributeChannels = caps.supportsShadowCascades = true;
    caps.usesOpenGLConventions = caps.usesOpenGLES = caps.needsHalfTexelOffset = false;
    caps.hasNativeQuads = caps.hasGPUSkinning = caps.hasTransformFeedback = false;
    caps.alwaysPresentVertexChannels = 0;
}

GfxDeviceMetal::GfxDeviceMetal(mtl::DeviceRef device)
{
    MetalContext& context = GetMetalContext();
    const mtl::Bundle* bundle = nullptr;
    IMetalShellGlue* glue = GetIMetalShellGlue();
    if (glue != nullptr)
        bundle = &glue->GetMetalBundle();
    // The descriptor classes are looked up by name in the glue's bundle; without glue each entry
    // is null.
    for (int i = 0; i < kMetalDescriptorClassCount; ++i)
        context.descriptorClasses[i] = bundle != nullptr ? bundle->ClassNamed(kMetalDescriptorClassNames[i]) : nullptr;
    // The parameter is empty after this move, so later code has to reach the device through the
    // context.
    context.device = std::move(device);
    InitBackBufferRecord(context.backBufferColor, true);
    InitBackBufferRecord(context.backBufferDepth, false);
    // These point at records inside the context. BeginFrame refreshes the records in place, so the
    // pointers stay valid from frame to frame.
    m_BackBufferColor = &context.backBufferColor;
    m_BackBufferDepth = &context.backBufferDepth;
    m_ConstantBuffers.NewFrame();
    InvalidateState();
    ResetFrameStats();
    m_Renderer = kGfxRendererMetal;
    m_IsThreadable = true;
    m_GlobalDepthBias = 0.0f;
    m_GlobalSlopeDepthBias = 0.0f;
    m_ForcedCullMode = -1;
    m_RevertBackfacing = false;
    m_SecondDeviceSetting = 2;
    m_World.SetIdentity();
    m_WorldView.SetIdentity();
    m_Projection.SetIdentity();
    const float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    m_DefaultVertexBuffer = MetalNewBuffer(ones, sizeof(ones));
}

GfxDeviceMetal::~GfxDeviceMetal()
{
    ReleaseBaseResources();
    ReleaseDynamicVBO();
    // Metal needs an encoder ended before it is released, so the open pass is closed before the
    // resources below go.
    MetalEndRenderPass();
    MetalFinalBlit::Release();
    m_VertexDeclarations.Clear();
    m_ConstantBuffers.Release();
    m_Samplers.Clear();
    // Points into m_PipelineStates, so it is cleared first rather than left dangling.
    m_LastKeyState = nullptr;
    m_PipelineStates.clear();
    m_DepthStencilStates.clear();
    // Buffers that callers have not deleted go here; pointers they still hold are dead afterwards.
    ForEachLinkedBuffer([this](IndexBuffer& buffer) { DeleteIndexBuffer(&buffer); }, [this](VertexBuffer& buffer) { DeleteVertexBuffer(&buffer); });
    // Every texture record is this device's: the textures go with it.
    if (TextureIdMap::IsInitialized())
    {
        // The IDs are gathered first so that no record is freed while the map is being walked.
        std::vector<TextureID> textures;
        TextureIdMap::ForEachValue([&textures](TextureID id, intptr_t) { textures.push_back(id); });
        for (TextureID texture : textures)
            MetalFreeTextureRecord(texture);
    }
    // Comes last because the Metal device and back-buffer records live in the context, and the
    // steps above run while it still holds them.
    ResetMetalContext();
}

void GfxDeviceMetal::BeginFrame()
{
    MetalContext& context = GetMetalContext();
    const int64_t frame = context.frameCounter.load(std::memory_order_acquire);
    // Display work runs once per counter value. With the counter at 7, the first call differs from
    // the initial -1 and starts the display frame; a second call at 7 skips it, and 8 starts the
    // next.
    if (frame != m_LastBeginFrame)
    {
        IMetalShellGlue* glue = GetIMetalShellGlue();
        if (glue != nullptr)
        {
            // Comes before the surface is read, so the buffers copied below are those present
            // after the display frame has started. With no main surface, the records keep their
            // previous textures.
            glue->StartDisplayFrames();
            if (plat::OrlenDisplaySurfaceMTL* main = glue->GetMainDisplaySurface())
            {
                CopySurfaceInto(context.backBufferColor, main->engineColorBuffer);
                CopySurfaceInto(context.backBufferDepth, main->engineDepthBuffer);
            }
        }
        // Stored even when there was no glue or surface, so the display is not tried again until
        // the counter moves.
        m_LastBeginFrame = frame;
    }
    m_InsideFrame = true;
    // Outside the counter check: a repeated BeginFrame still makes sure of a command buffer.
    MetalEnsureCommandBuffer();
}

// Only clears the flag; closing the pass and presenting are left to PresentFrame.
void GfxDeviceMetal::EndFrame() { m_InsideFrame = false; }

void GfxDeviceMetal::PresentFrame()
{
    // Metal does not allow a command buffer to be committed while an encoder is open, so the pass
    // ends before the glue presents.
    MetalEndRenderPass();
    if (IMetalShellGlue* glue = GetIMetalShellGlue())
        glue->Present(m_Stats);
    // A new Metal encoder inherits no state from the last one, so state remembered from this frame
    // must not suppress setting it again.
    InvalidateState();
}

DynamicVBO* GfxDeviceMetal::CreateDynamicVBO() { return new GenericDynamicVBO(*this, 2, 4194304, 65536); }

void GfxDeviceMetal::SetTextureName(TextureID texture, const char* name)
{
    if (MetalTextureRecord* record = FindMetalTextureRecord(texture); record != nullptr && record->texture != nullptr && name != nullptr)
        record->texture->SetLabel(name);
}

void GfxDeviceMetal::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    // The storage check comes before the cast to the Metal type; a surface that fails it is
    // ignored.
    if (!HasStorageMetal(surface) || name == nullptr)
        return;
    auto* metal = static_cast<RenderSurfaceMetal*>(surface);
    if (metal->texture != nullptr)
        metal->texture->SetLabel(name);
    if (metal->secondTexture != nullptr)
        metal->secondTexture->SetLabel(name);
}

void GfxDeviceMetal::SetVertexBufferName(VertexBuffer* buffer, const char* name)
{
    // The label goes on the Metal buffer that is current now; nothing here carries it over to a
    // later one.
    if (buffer != nullptr && name != nullptr)
        if (const mtl::BufferRef& current = static_cast<VertexBufferMetal*>(buffer)->GetCurrentBuffer(); current != nullptr)
            current->SetLabel(name);
}

void GfxDeviceMetal::SetIndexBufferName(IndexBuffer* buffer, const char* name)
{
    if (buffer != nullptr && name != nullptr)
        if (const mtl::BufferRef& current = static_cast<IndexBufferMetal*>(buffer)->GetCurrentBuffer(); current != nullptr)
            current->SetLabel(name);
}

GfxDeviceMetal* GetGfxDeviceMetal()
{
    GfxDevice* device = GetRealGfxDeviceUnchecked();
    // A device that reports the Metal renderer but is of another class also gives null, through
    // the dynamic_cast.
    return device != nullptr && device->GetRenderer() == kGfxRendererMetal ? dynamic_cast<GfxDeviceMetal*>(device) : nullptr;
}

void InstallGfxDeviceMetal()
{
    // Only registers the two functions; no device is made until the creator is called.
    SetMetalDeviceCreator(&CreateGfxDeviceMetal);
    SetMetalGpuProgramFactory(&CreateGpuProgramMetal);
}
