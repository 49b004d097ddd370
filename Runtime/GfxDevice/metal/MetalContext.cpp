/*
 * Holds the Metal state shared by the device and the shell, and runs the life of a frame's command
 * buffer. MetalStartFrame counts the frame, makes sure there is a command buffer and installs the
 * targets; MetalTakeCommandBuffer later hands that buffer over for committing. Its completion
 * stores the frame number in completedFrame, which the constant ring compares with its own stamps
 * before reusing memory. Viewport and scissor are kept in the context and reach the encoder when
 * one is open.
 */
#include <algorithm>
#include "Runtime/GfxDevice/metal/MetalContext.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalShellGlue.h"

ORLEN_DEFINE_HOOK_SLOT(MetalClearQuadDrawer, MetalClearQuadDrawer)

ORLEN_DEFINE_INTERFACE_SLOT(IMetalShellGlue)

namespace
{
MetalContext* s_Context = nullptr;
}

// The bound is also the length of MetalContext::descriptorClasses, so both change together. Adding
// a name without raising the constant does not compile, and removing one without lowering it
// leaves a null entry at the end.
const char* const kMetalDescriptorClassNames[kMetalDescriptorClassCount] = {
    "MTLDepthStencilDescriptor",          "MTLStencilDescriptor",
    "MTLRenderPipelineDescriptor",        "MTLRenderPipelineColorAttachmentDescriptor",
    "MTLRenderPassDescriptor",            "MTLRenderPassAttachmentDescriptor",
    "MTLRenderPassColorAttachmentDescriptor", "MTLRenderPassDepthAttachmentDescriptor",
    "MTLRenderPassStencilAttachmentDescriptor", "MTLSamplerDescriptor",
    "MTLVertexDescriptor",                "MTLVertexAttributeDescriptor",
    "MTLVertexBufferLayoutDescriptor",    "MTLTextureDescriptor",
};

MetalContext& GetMetalContext()
{
    // Never freed: a command buffer's completed handler may still store into it after the device
    // that committed the buffer is gone.
    if (s_Context == nullptr)
        s_Context = new MetalContext();
    return *s_Context;
}

// Clears the members one by one, because completed handlers hold the context's address and it must
// stay valid.
void ResetMetalContext()
{
    MetalContext& context = GetMetalContext();
    context.device = nullptr;
    context.commandBuffer = nullptr;
    context.encoder = nullptr;
    context.frameCounter.store(0, std::memory_order_release);
    context.completedFrame.store(0, std::memory_order_release);
    for (const mtl::Class*& descriptorClass : context.descriptorClasses)
        descriptorClass = nullptr;
    context.activeSetup = RenderTargetSetup();
    context.passState = kMetalPassTargetsSet;
    context.viewport = RectInt();
    context.scissor = RectInt();
    context.backBufferColor = RenderSurfaceMetal();
    context.backBufferDepth = RenderSurfaceMetal();
}

void MetalForgetActiveSurface(const RenderSurfaceBase* surface)
{
    RenderTargetSetup& setup = GetMetalContext().activeSetup;
    // All colour slots are searched, as one surface may sit in several. The setup's colour count
    // is left unchanged.
    for (RenderSurfaceBase*& color : setup.color)
        if (color == surface)
            color = nullptr;
    if (setup.depth == surface)
        setup.depth = nullptr;
}

void MetalApplyViewport()
{
    MetalContext& context = GetMetalContext();
    // Without an open encoder the rectangle just stays in the context, and a later call can apply
    // it.
    if (context.encoder == nullptr)
        return;
    const RectInt& rect = context.viewport;
    context.encoder->SetViewport({double(rect.x), double(rect.y), double(rect.width), double(rect.height), 0.0, 1.0});
}

void MetalApplyScissor()
{
    MetalContext& context = GetMetalContext();
    if (context.encoder == nullptr)
        return;
    const RectInt& rect = context.scissor;
    // The encoder takes unsigned values, and casting -1 directly would give a huge number, so
    // negatives become 0 first.
    context.encoder->SetScissorRect({uint64_t(std::max(0, rect.x)), uint64_t(std::max(0, rect.y)), uint64_t(std::max(0, rect.width)),
                                     uint64_t(std::max(0, rect.height))});
}

void MetalEnsureCommandBuffer()
{
    MetalContext& context = GetMetalContext();
    IMetalShellGlue* glue = GetIMetalShellGlue();
    const mtl::CommandQueueRef queue = glue != nullptr ? glue->GetMainCommandQueue() : nullptr;
    // A buffer already current is kept, so repeated calls within a frame go on recording into the
    // same one. With no glue or no queue it stays null.
    if (context.commandBuffer == nullptr && queue != nullptr)
        context.commandBuffer = queue->NewCommandBuffer();
}

void MetalStartFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    MetalContext& context = GetMetalContext();
    // Counted before NewFrame below, so that the ring stamps its buffer with the new frame rather
    // than the one before.
    context.frameCounter.fetch_add(1, std::memory_order_seq_cst);
    MetalEnsureCommandBuffer();
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    device->SetBackBufferColorSurface(color);
    device->SetBackBufferDepthSurface(depth);
    RenderTargetSetup setup;
    // The targets are the context's own two surfaces; the surfaces passed in go to the device as
    // its back buffers.
    setup.color[0] = &context.backBufferColor;
    setup.depth = &context.backBufferDepth;
    setup.colorCount = 1;
    setup.mipLevel = 0;
    setup.cubeFace = -1;
    setup.flags = 0;
    GetRealGfxDevice().SetRenderTargets(setup);
    if (GfxDeviceMetal* metal = GetGfxDeviceMetal())
        metal->GetConstantBuffers().NewFrame();
}

mtl::CommandBufferRef MetalTakeCommandBuffer()
{
    MetalContext& context = GetMetalContext();
    mtl::CommandBufferRef buffer = std::move(context.commandBuffer);
    context.commandBuffer = nullptr;
    if (buffer != nullptr)
    {
        // The number is captured by value because frameCounter may have moved on when the handler
        // runs. If frame 7 completes, 7 is stored and ring slots stamped 7 or earlier become
        // reusable. The release store pairs with the acquire load in NextBuffer.
        const int32_t frame = static_cast<int32_t>(context.frameCounter.load(std::memory_order_acquire));
        MetalContext* owner = &context;
        buffer->AddCompletedHandler([owner, frame](mtl::CommandBuffer&) { owner->completedFrame.store(frame, std::memory_order_release); });
    }
    return buffer;
}

mtl::CommandBufferRef MetalCurrentCommandBuffer() { return GetMetalContext().commandBuffer; }

void MetalSetBackBuffers(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    // Without a device the surfaces are not recorded here; MetalStartFrame passes its own pair on
    // again at each frame start.
    if (device == nullptr)
        return;
    device->SetBackBufferColorSurface(color);
    device->SetBackBufferDepthSurface(depth);
}
