/*
 * Brings the GL device up, marks the start and end of its frames, rebuilds it after a context loss
 * and takes it down. Init works in a fixed order: the shell's context, then the API layer's caps,
 * then the context record, then the default state. Two layers of cached state, the API layer's and
 * m_State, decide which GL calls can be skipped, so code that changes GL behind them has to end in
 * InvalidateState. Framebuffers and vertex arrays belong to the current context's record, while
 * buffers, samplers and state records belong to the device.
 */
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/SkinningGLES.h"
#include <new>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/ImmediateMode.h"
#include "Runtime/GfxDevice/Core/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

namespace
{
DeviceStateGLES* s_DeviceStateGLES = nullptr;

// The ES 3 test is a range, so it relies on the level constants from ES 3.0 to 3.1 AEP being
// consecutive. A level that matches no group leaves the renderer as it was.
int GetRendererForGLLevel(int level, int current)
{
    if (level == kGLLevelES20)
        return kGfxRendererOpenGLES20;
    if (level >= kGLLevelES30 && level <= kGLLevelES31AEP)
        return kGfxRendererOpenGLES3x;
    if (IsGLLevelDesktop(level))
        return kGfxRendererOpenGLCore;
    return current;
}
}

DeviceStateGLES* GetDeviceStateGLES() { return s_DeviceStateGLES; }
ORLEN_DEFINE_INTERFACE_SLOT(IGLESShellGlue)

ContextManagerGLES::~ContextManagerGLES()
{
    // A zero name means that no vertex array was made for the context, because its level draws
    // without them or because it has not been current since a loss.
    for (auto& [handle, context] : m_Contexts)
        if (context->vertexArray != 0)
            m_Api.DeleteVertexArray(context->vertexArray);
}

// Switches records and makes no native context current. The first handle seen becomes the master,
// and kMasterContextHandle (1) then stands for it: after a first call with 7, a call with 1
// selects the record of 7 and sets m_CurrentHandle to 7.
void ContextManagerGLES::MakeCurrent(intptr_t handle)
{
    if (handle == kMasterContextHandle && m_Master != nullptr)
    {
        m_Current = m_Master;
        m_CurrentHandle = m_MasterHandle;
    }
    else if (handle != m_CurrentHandle || m_Current == nullptr)
    {
        auto found = m_Contexts.find(handle);
        if (found == m_Contexts.end())
        {
            auto context = std::make_unique<GfxContextGLES>();
            // Each context gets its own framebuffer cache, because framebuffer objects are not
            // shared between GL contexts.
            context->framebuffer = std::make_unique<FramebufferGLES>(m_Device, m_Api);
            found = m_Contexts.emplace(handle, std::move(context)).first;
            if (m_Master == nullptr)
            {
                m_Master = found->second.get();
                m_MasterHandle = handle;
            }
        }
        m_Current = found->second.get();
        m_CurrentHandle = handle;
    }
    // Done even when the handle did not change, since ReleaseAll may have zeroed the name. It
    // comes before the reset, which needs the name of the context's vertex array.
    EnsureVertexArray(*m_Current);
    m_Api.ResetGLState(m_Current->vertexArray);
}

void ContextManagerGLES::EnsureVertexArray(GfxContextGLES& context)
{
    if (context.vertexArray == 0 && UsesVertexArrayObjects(m_Api.GetLevel()))
        context.vertexArray = m_Api.CreateVertexArray();
}

void ContextManagerGLES::ReleaseAll()
{
    // The names died with the old contexts: deleting them here would delete whatever the new
    // context has since given the same names. Only the current context is alive to make its new
    // vertex array in; the others make theirs when they next become current.
    for (auto& [handle, context] : m_Contexts)
    {
        context->framebuffer->ReleaseAll();
        context->vertexArray = 0;
    }
    if (m_Current != nullptr)
        EnsureVertexArray(*m_Current);
}

GfxDeviceGLES::GfxDeviceGLES()
{
    m_IsThreadable = true;
}

GfxDeviceGLES::~GfxDeviceGLES()
{
    m_Skinning.reset();
    ReleaseComputeResources(true);
    ReleaseBaseResources();
    m_State.constantBuffers.Clear(m_Api);
    // Has to come before the buffer manager goes: the dynamic vertex buffer hands its buffers back
    // to that pool as it lets go of them.
    ReleaseDynamicVBO();
    DestroyBufferManagerGLES();
    m_VertexDeclarations.Clear();
    m_FramesInFlight.Release(true);
    if (gGraphicsCaps.gl.hasSamplerObjects)
        for (uint32_t& sampler : m_State.samplers)
            if (sampler != 0)
                m_Api.DeleteSampler(sampler);
    // Reset by hand because m_ContextManager is declared before m_Api: left to the member
    // destructors it would outlive m_Api, which its own destructor still calls to delete the
    // vertex arrays.
    m_ContextManager.reset();
    if (IGLESShellGlue* glue = GetIGLESShellGlue())
        glue->ReleaseBlitter();
    // Another device may have published its state since, so the pointer is cleared just when it is
    // still this one's.
    if (s_DeviceStateGLES == &m_State)
        s_DeviceStateGLES = nullptr;
    // The API layer holds a pointer to m_State.dirty, and m_State is destroyed before m_Api, so
    // the pointer is taken back here.
    m_Api.SetDeviceStateDirtyBits(nullptr);
}

bool GfxDeviceGLES::Init(int level)
{
    m_Level = level;
    // The context comes first, as the API layer's Init and the fence check after it depend on what
    // the driver offers. Levels other than ES 2 ask the shell for API 3, the desktop ones
    // included.
    if (IGLESShellGlue* glue = GetIGLESShellGlue())
        glue->InitGLESContext(level == kGLLevelES20 ? 2 : 3);
    s_DeviceStateGLES = &m_State;
    m_Renderer = GetRendererForGLLevel(level, m_Renderer);
    m_ContextManager = std::make_unique<ContextManagerGLES>(*this, m_Api);
    m_Api.Init(gGraphicsCaps, level);
    m_FramesInFlight.Init();
    SetGLSLGpuProgramFactory(&CreateGlslGpuProgramGLES);
    m_State.api = &m_Api;
    m_Api.SetDeviceStateDirtyBits(&m_State.dirty);
    ReinitializeContext(ContextManagerGLES::kMasterContextHandle);
    PrintfConsole("OPENGL LOG: Creating OpenGL%s%d.%d graphics device\n", IsGLLevelES(level) ? " ES " : " ",
                  gGraphicsCaps.gl.majorVersion, gGraphicsCaps.gl.minorVersion);
    // ReinitializeContext has already reset the caches, but defaultDepthState was still null then.
    // This creates it and resets again, so that depthState points at a real record.
    SetupDefaultState();
    InvalidateState();
    m_UsesConstantBuffers = true;
    m_GlobalDepthBias = 0.0f;
    m_GlobalSlopeDepthBias = 0.0f;
    return true;
}

void GfxDeviceGLES::SetupDefaultState()
{
    GfxDepthState depth;
    depth.depthWrite = 0;
    depth.depthFunc = kFuncDisabled;
    m_State.defaultDepthState = static_cast<const DeviceDepthStateGLES*>(CreateDepthState(depth));
    GfxBlendState colorOff;
    // Two ways to leave colour untouched. Where a zero mask is to be avoided, all four channels
    // stay writable and the blend keeps the target: with an additive blend, source 0.9 over target
    // 0.6 gives 0.9 × 0 + 0.6 × 1 = 0.6.
    if (gGraphicsCaps.gl.avoidZeroColorMask)
    {
        colorOff.renderTargetWriteMask = 15;
        colorOff.srcBlend = colorOff.srcBlendAlpha = 0; // Zero
        colorOff.dstBlend = colorOff.dstBlendAlpha = 1; // One
    }
    else
        colorOff.renderTargetWriteMask = 0;
    m_State.colorOffBlendState = static_cast<const DeviceBlendStateGLES*>(CreateBlendState(colorOff));
    GfxContextGLES* context = m_ContextManager->GetCurrent();
    m_Api.ResetGLState(context != nullptr ? context->vertexArray : 0);
    ResetStateCachesToDefaults();
    for (uint32_t& sampler : m_State.samplers)
        sampler = 0;
    m_State.highestRandomWriteSlot = -1;
    for (int i = 0; i < 8; ++i)
        m_State.randomWriteTextures[i] = m_State.randomWriteBuffers[i] = 0;
    for (uint64_t& serial : m_State.lastBarrier)
        serial = 0;
    // One above the zeros just stored as each kind's last barrier, so the first serial differs
    // from "no barrier yet".
    m_State.barrierSerial = 1;
    m_State.pendingBarriers = 0;
    m_State.relevantBarriers = kDrawBarriers;
}

// Assumes GL is already at its defaults: the callers here reset the API layer first, through
// ResetGLState or MakeCurrent. The -1 values and the null program mean "nothing known", so that
// the next request is sent and not taken for a repeat.
void GfxDeviceGLES::ResetStateCachesToDefaults()
{
    for (TextureUnitStateGLES& unit : m_State.textureUnits)
        unit = TextureUnitStateGLES();
    m_State.unitsUsed = 0;
    m_State.activeUnit = -1;
    m_State.program = nullptr;
    m_State.stencilRef = -1;
    m_State.mirrored = false;
    m_State.sRGBWrite = false;
    m_State.sRGBWriteSent = -1;
    m_State.targetIsLinear = -1;
    m_State.reserved = 0;
    for (const GpuProgram*& program : m_BoundPrograms)
        program = nullptr;
    m_CurrentProgram = nullptr;
    m_CurrentParameters = nullptr;

    // The records are assigned directly and not through the Set functions, which would compare
    // them with the old state and might send GL calls.
    m_State.depthState = m_State.defaultDepthState;
    m_State.blendState = static_cast<const DeviceBlendStateGLES*>(CreateBlendState(GfxBlendState()));
    m_State.stencilState = static_cast<const DeviceStencilStateGLES*>(CreateStencilState(GfxStencilState()));
    GfxRasterState raster;
    raster.cullMode = kCullBack;
    m_State.rasterState = static_cast<const DeviceRasterStateGLES*>(CreateRasterState(raster));
    m_RequestedRaster = m_State.rasterState;
    m_State.scissorOn = false;
}

void GfxDeviceGLES::ReinitializeContext(intptr_t context)
{
    // Must come first: GetFramebuffer below looks through the current context. The back-buffer
    // pointers are then aimed at that context's own default surfaces, over framebuffer 0, which is
    // GL's window-system framebuffer.
    m_ContextManager->MakeCurrent(context);
    ResetStateCachesToDefaults();
    FramebufferGLES& framebuffer = GetFramebuffer();
    framebuffer.InitializeDefaults(0);
    m_BackBufferColor = &framebuffer.GetDefaultColor();
    m_BackBufferDepth = &framebuffer.GetDefaultDepth();
}

// Needs a current context record, which Init sets up through ReinitializeContext; there is no null
// check.
FramebufferGLES& GfxDeviceGLES::GetFramebuffer() { return *m_ContextManager->GetCurrent()->framebuffer; }

void GfxDeviceGLES::InvalidateState()
{
    GfxDevice::InvalidateState();
    // 1 + 2 + 4: world, view and projection all have to be uploaded by the next draw.
    m_State.dirty = 7;
    m_State.worldViewStale = true;
    GfxContextGLES* context = m_ContextManager->GetCurrent();
    m_Api.ResetGLState(context != nullptr ? context->vertexArray : 0);
    ResetStateCachesToDefaults();
    // After the cache reset, which sets mirrored to false, so the winding is applied for the
    // unmirrored state.
    ApplyFrontFace();
    if (context != nullptr)
        context->framebuffer->ForgetAppliedState();
}

// Binds are deferred to the first draw, so a pending target is bound now; otherwise the plugin
// would draw into the previous one.
void GfxDeviceGLES::BeforePluginEvent() { GetFramebuffer().Flush(); }
// A plugin may have changed any GL state, so nothing cached from before it can be relied on.
void GfxDeviceGLES::AfterPluginEvent() { InvalidateState(); }

void GfxDeviceGLES::BlendBarrier()
{
    // Coherent advanced blending orders overlapping draws by itself; the barrier is for hardware
    // that has the blend modes without that guarantee.
    if (gGraphicsCaps.hasBlendAdvanced && !gGraphicsCaps.hasBlendAdvancedCoherent)
        GLES_CALL(m_Api, glBlendBarrier)();
}

void GfxDeviceGLES::BeginFrame()
{
    m_InsideFrame = true;
    FramebufferGLES& framebuffer = GetFramebuffer();
    // The last frame's back buffer need not be loaded again, which spares tile-based GPUs a copy
    // from memory.
    framebuffer.GetDefaultColor().loadAction = kLoadActionDontCare;
    framebuffer.GetDefaultDepth().loadAction = kLoadActionDontCare;
    framebuffer.Bind(FramebufferGLES::kBindDefault, true);
}

void GfxDeviceGLES::EndFrame()
{
    FramebufferGLES& framebuffer = GetFramebuffer();
    if (gGraphicsCaps.gl.hasInvalidateFramebuffer)
    {
        // Discard works on the framebuffer that is bound, hence the Flush straight after the
        // deferred Bind. Slot mask 0 keeps the colour for the present and drops just depth and
        // stencil.
        framebuffer.Bind(FramebufferGLES::kBindDefault, false);
        framebuffer.Flush();
        framebuffer.Discard(0, true);
    }
    framebuffer.Bind(FramebufferGLES::kBindDefault, false);
    GetBufferManagerGLES().AdvanceFrame();
    // Arms the once-per-frame finish again, so the next frame's first texture upload waits for the
    // GPU.
    if (gGraphicsCaps.gl.finishBeforeFirstUploadOfFrame)
        m_FinishedBeforeUploadThisFrame = false;
    m_InsideFrame = false;
}

void GfxDeviceGLES::PresentFrame()
{
    // Before the fence is placed, so that GL commands the shell issues here count as part of this
    // frame.
    if (IGLESShellGlue* glue = GetIGLESShellGlue())
        glue->Present(m_Stats);
    // Whatever the shell did with the frame (a window's read-back, or nothing at all headless),
    // the frame ends here as a swap ends it: submitted, and the one before the last done.
    m_FramesInFlight.FramePresented();
}

bool GfxDeviceGLES::IsValidState()
{
    IGLESShellGlue* glue = GetIGLESShellGlue();
    return glue == nullptr || glue->IsDeviceValid();
}

// Answers false when the shell cannot tell the context's state, and then touches nothing. Without
// a shell, lost stays false and the cached state alone is renewed.
bool GfxDeviceGLES::HandleInvalidState()
{
    bool lost = false;
    if (IGLESShellGlue* glue = GetIGLESShellGlue(); glue != nullptr && !glue->HandleDeviceLost(lost))
        return false;
    if (lost)
        RestoreAfterContextLoss();
    InvalidateState();
    return true;
}

void GfxDeviceGLES::RestoreAfterContextLoss()
{
    // The GL names died with the context. Deleting them in the new context could delete objects
    // that have just been given the same names, so every record forgets its names first and the
    // re-uploads generate new ones.
    // The dynamic vertex buffer and immediate mode hand their buffers back to the pool as they
    // let go of them, so they do before the pool forgets its names; both make new ones on use.
    ReleaseDynamicVBO();
    if (m_ImmediateMode != nullptr)
        m_ImmediateMode->Release();
    GetBufferManagerGLES().ForgetAll();
    // False, because the fences died with the context and their handles mean nothing in the new
    // one.
    m_FramesInFlight.Release(false);
    // The buffers the device still hands out (meshes', the default vertex streams) and the GPU
    // programs keep their records but not their names; their owners fill them again below.
    ForEachLinkedBuffer([](IndexBuffer& buffer) { static_cast<IndexBufferGLES&>(buffer).ForgetDataBuffer(); },
                        [](VertexBuffer& buffer) { static_cast<VertexBufferGLES&>(buffer).ForgetDataBuffer(); });
    GlslGpuProgramGLES::ForgetAllGLNames();
    ReleaseComputeResources(false);
    if (m_Skinning != nullptr)
        m_Skinning->ForgetSkinningPrograms();
    ForgetTextureNamesGLES();
    for (uint32_t& sampler : m_State.samplers)
        sampler = 0;
    if (IGLESShellGlue* glue = GetIGLESShellGlue())
        glue->ForgetBlitter();
    GetDynamicVBO();
    // The API layer's caches describe the lost context: a re-upload given a name it remembers as
    // bound would skip the bind and fill nothing.
    m_Api.ResetGLState(0);
    // Before the programs are rebuilt: they look their blocks up in the pool.
    m_State.constantBuffers.ForgetNamesAfterContextLoss(m_Api);
    RestoreResourcesAfterDeviceLoss(kRestoreReuploadTextures | kRestoreReuploadMeshes | kRestoreRebuildShaders | kRestoreReleaseRenderTextures);
    m_ContextManager->ReleaseAll();
    // Last, since it passes the current context's vertex array name to the API layer, and
    // ReleaseAll has just replaced that name.
    InvalidateState();
}

void GfxDeviceGLES::FinishRendering()
{
    // Once this returns the GPU has passed all the fences, so they can be deleted without waiting
    // on them.
    GLES_CALL(m_Api, glFinish)();
    m_FramesInFlight.AllFinished();
}

void GfxDeviceGLES::AcquireContext()
{
    if (IGLESShellGlue* glue = GetIGLESShellGlue())
        glue->AcquireContext();
}

void GfxDeviceGLES::ReleaseContext()
{
    if (IGLESShellGlue* glue = GetIGLESShellGlue())
        glue->ReleaseContext();
}

int GfxDeviceGLES::GetDefaultRenderTextureFormat() { return gGraphicsCaps.gl.backBufferFormat; }

int GfxDeviceGLES::GetDefaultHDRRenderTextureFormat()
{
    return gGraphicsCaps.supportsRenderTextureFormat[kRTFormatARGBHalf] ? int(kRTFormatARGBHalf) : GetDefaultRenderTextureFormat();
}

void GfxDeviceGLES::SetStereoTarget(int eye)
{
    // Eye 0 is the left buffer and any other value the right. These names exist in the default
    // framebuffer, not in framebuffer objects.
    const GLenum buffer = eye != 0 ? 0x0403 /* GL_BACK_RIGHT */ : 0x0402 /* GL_BACK_LEFT */;
    m_Api.DrawBuffers(1, &buffer);
}

uint32_t GfxDeviceGLES::GetFramebufferReservedWord() const { return m_ContextManager->GetCurrent()->framebuffer->GetReservedWord(); }

void GfxDeviceGLES::SetLineSmoothing(bool enable)
{
    // OpenGL ES has no line smoothing to enable, so the call does nothing on those levels.
    if (!IsGLLevelDesktop(m_Level))
        return;
    if (enable)
        m_Api.Enable(kGLESLineSmooth);
    else
        m_Api.Disable(kGLESLineSmooth);
}


GfxDevice* CreateGfxDeviceGLES(int level)
{
    if (level == 4)
    {
        IGLESShellGlue* glue = GetIGLESShellGlue();
        const int api = glue != nullptr ? glue->GetSelectedRenderingAPI() : 0;
        // A selected API of 3 gives level 2, and 5 gives 4. With no shell, or a value outside 2 to
        // 5, the level stays 4.
        level = api >= 2 && api <= 5 ? api - 1 : 4;
    }
    // Allocation and construction are separate steps, so a failed Init has to go through
    // ORLEN_DELETE with the same memory label.
    void* memory = AllocateForNew(sizeof(GfxDeviceGLES), kMemGfxDevice, 16, __FILE__, __LINE__);
    GfxDeviceGLES* device = new (memory) GfxDeviceGLES();
    if (!device->Init(level))
    {
        ORLEN_DELETE(device, kMemGfxDevice);
        return nullptr;
    }
    return device;
}

void InstallGfxDeviceGLES() { SetGLESDeviceCreator(&CreateGfxDeviceGLES); }

FramebufferGLES* GetFramebufferGLES()
{
    // The cast gives null for another backend's device and for no device at all, so callers get
    // null in both cases.
    GfxDeviceGLES* device = dynamic_cast<GfxDeviceGLES*>(GetRealGfxDeviceUnchecked());
    return device != nullptr ? &device->GetFramebuffer() : nullptr;
}
