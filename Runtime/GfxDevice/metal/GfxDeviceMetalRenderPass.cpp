/*
 * Opens and closes Metal render passes lazily. Setting targets only records them; the encoder is
 * created by the first clear or draw, so a clear made before any drawing becomes the load action
 * of the pass. The pass state in the shared Metal context drives this, going from targets set to
 * open to ended. Ending a pass also generates mipmaps where asked for and empties the recorded
 * colour slot 0 and depth, so targets must be set again before further drawing.
 */
#include <algorithm>
#include <cstring>
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalShellGlue.h"

namespace
{
bool SameTargets(const RenderTargetSetup& a, const RenderTargetSetup& b)
{
    // Load and store actions are not compared: setups that differ in those alone count as the
    // same.
    return std::memcmp(a.color, b.color, sizeof(a.color)) == 0 && a.depth == b.depth && a.colorCount == b.colorCount && a.mipLevel == b.mipLevel &&
           a.cubeFace == b.cubeFace && a.flags == b.flags;
}

const mtl::TextureRef* SurfaceTexture(const RenderSurfaceBase* surface)
{
    if (!HasStorageMetal(surface))
        return nullptr;
    const mtl::TextureRef& texture = static_cast<const RenderSurfaceMetal*>(surface)->texture;
    return texture != nullptr ? &texture : nullptr;
}
}

void MetalSetRenderTargets(const RenderTargetSetup& setup)
{
    // Ends the old pass first, since that reads activeSetup to find the mipmap target and may
    // leave kMetalPassEnded behind; both are overwritten below.
    MetalEndRenderPass();
    MetalContext& context = GetMetalContext();
    context.activeSetup = setup;
    context.passState = kMetalPassTargetsSet;
    const RenderSurfaceBase* color = setup.colorCount > 0 ? setup.color[0] : nullptr;
    const int mip = std::max(0, setup.mipLevel);
    // Sized for the mip level: 1024 by 512 at level 2 gives 256 by 128. Without a colour target
    // the rectangle is empty.
    const RectInt full = color != nullptr ? RectInt(0, 0, color->width >> mip, color->height >> mip) : RectInt(0, 0, 0, 0);
    context.viewport = full;
    context.scissor = full;
}

void GfxDeviceMetal::SetRenderTargets(const RenderTargetSetup& setup)
{
    m_ActiveCubeFace = setup.cubeFace;
    if (SameTargets(setup, GetMetalContext().activeSetup))
        return;
    ++m_Stats.Draws().renderTargetChanges;
    // The next encoder starts with nothing bound, so the cached bindings must not suppress a
    // rebind.
    InvalidateState();
    MetalSetRenderTargets(setup);
}

RenderSurfaceBase* GfxDeviceMetal::GetActiveRenderColorSurface(int index)
{
    const RenderTargetSetup& setup = GetMetalContext().activeSetup;
    return index >= 0 && index < kMaxSupportedRenderTargets ? setup.color[index] : nullptr;
}

RenderSurfaceBase* GfxDeviceMetal::GetActiveRenderDepthSurface() { return GetMetalContext().activeSetup.depth; }
int GfxDeviceMetal::GetActiveRenderTargetCount() { return GetMetalContext().activeSetup.colorCount; }

// When there is no command buffer, no attachment or no encoder, this returns with passState short
// of kMetalPassOpen, and the next draw tries again. Called on an open pass, it would first end
// that pass and so lose colour slot 0 and depth.
void MetalBeginRenderPass(uint32_t clearFlags, const ColorRGBAf& color, int stencil, float depth)
{
    MetalContext& context = GetMetalContext();
    MetalEndRenderPass();
    MetalEnsureCommandBuffer();
    if (context.commandBuffer == nullptr)
        return;
    const RenderTargetSetup& setup = context.activeSetup;
    const uint64_t slice = uint64_t(std::clamp(setup.cubeFace, 0, 5));
    const uint64_t level = uint64_t(std::max(0, setup.mipLevel));
    mtl::RenderPassDescriptor pass;
    bool anyAttachment = false;
    for (int i = 0; i < setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
    {
        const mtl::TextureRef* texture = SurfaceTexture(setup.color[i]);
        if (texture == nullptr)
            continue;
        const auto* surface = static_cast<const RenderSurfaceMetal*>(setup.color[i]);
        mtl::RenderPassColorAttachmentDescriptor& attachment = pass.colorAttachments[i];
        attachment.texture = *texture;
        attachment.slice = slice;
        attachment.level = level;
        attachment.clearColor = {color.r, color.g, color.b, color.a};
        attachment.loadAction = (clearFlags & 1) != 0 ? mtl::LoadActionClear : setup.colorLoadActions[i] == kLoadActionDontCare ? mtl::LoadActionDontCare
                                                                                                                               : mtl::LoadActionLoad;
        // With two or more samples the pass resolves into secondTexture and the setup's store
        // action is not consulted. On a depth surface secondTexture is the stencil texture
        // instead.
        if (surface->samples >= 2)
        {
            attachment.storeAction = mtl::StoreActionMultisampleResolve;
            attachment.resolveTexture = surface->secondTexture;
        }
        else
            attachment.storeAction = setup.colorStoreActions[i] == kStoreActionDontCare ? mtl::StoreActionDontCare : mtl::StoreActionStore;
        anyAttachment = true;
    }
    const auto* depthSurface = HasStorageMetal(setup.depth) ? static_cast<const RenderSurfaceMetal*>(setup.depth) : nullptr;
    // A clear bit wins over the setup's load action. Depth uses bit 2, stencil bit 4, and both
    // share the depth actions.
    auto loadFor = [&setup](uint32_t bit) {
        return bit != 0 ? mtl::LoadActionClear : setup.depthLoadAction == kLoadActionDontCare ? mtl::LoadActionDontCare : mtl::LoadActionLoad;
    };
    const mtl::StoreAction depthStore = setup.depthStoreAction == kStoreActionDontCare || (depthSurface != nullptr && depthSurface->samples >= 2)
                                            ? mtl::StoreActionDontCare
                                            : mtl::StoreActionStore;
    if (depthSurface != nullptr && depthSurface->texture != nullptr)
    {
        pass.depthAttachment.texture = depthSurface->texture;
        pass.depthAttachment.slice = slice;
        pass.depthAttachment.level = level;
        pass.depthAttachment.clearDepth = depth;
        pass.depthAttachment.loadAction = loadFor(clearFlags & 2);
        pass.depthAttachment.storeAction = depthStore;
        anyAttachment = true;
    }
    if (depthSurface != nullptr && depthSurface->secondTexture != nullptr)
    {
        pass.stencilAttachment.texture = depthSurface->secondTexture;
        pass.stencilAttachment.slice = slice;
        pass.stencilAttachment.level = level;
        pass.stencilAttachment.clearStencil = uint32_t(stencil);
        pass.stencilAttachment.loadAction = loadFor(clearFlags & 4);
        pass.stencilAttachment.storeAction = depthStore;
        anyAttachment = true;
    }
    // Metal refuses a pass without attachments; there is nothing to draw into.
    if (!anyAttachment)
        return;
    context.encoder = context.commandBuffer->RenderCommandEncoderWithDescriptor(pass);
    if (context.encoder == nullptr)
        return;
    context.passState = kMetalPassOpen;
    MetalApplyViewport();
    MetalApplyScissor();
}

// With no clear flags the attachments are loaded or left undefined, and the clear values passed
// have no effect.
void MetalEnsureRenderPass()
{
    if (GetMetalContext().passState != kMetalPassOpen)
        MetalBeginRenderPass(0, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 0, 1.0f);
}

void MetalEndRenderPass()
{
    MetalContext& context = GetMetalContext();
    if (context.passState != kMetalPassOpen)
        return;
    if (context.encoder != nullptr)
        context.encoder->EndEncoding();
    context.encoder = nullptr;
    RenderTargetSetup& setup = context.activeSetup;
    const RenderSurfaceBase* color = setup.colorCount > 0 ? setup.color[0] : nullptr;
    const mtl::TextureRef* texture = SurfaceTexture(color);
    // Needs the render encoder closed, as a Metal command buffer takes one open encoder at a time.
    // Only colour target 0 gets mipmaps, and only with both flags set.
    if (texture != nullptr && (color->flags & kSurfaceCreateMipmap) != 0 && (color->flags & kSurfaceCreateAutoGenMips) != 0 && context.commandBuffer != nullptr)
    {
        if (mtl::BlitCommandEncoderRef blit = context.commandBuffer->NewBlitCommandEncoder())
        {
            blit->GenerateMipmapsForTexture(*texture);
            blit->EndEncoding();
        }
    }
    context.passState = kMetalPassEnded;
    // With these emptied, SameTargets no longer matches a repeated setup that has a colour 0 or
    // depth surface, so setting it again starts a new pass.
    setup.color[0] = nullptr;
    setup.depth = nullptr;
}

void GfxDeviceMetal::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    if (GetMetalContext().passState == kMetalPassTargetsSet)
    {
        // Stencil comes before depth here, the reverse of Clear; swapped arguments would convert
        // silently.
        MetalBeginRenderPass(clearFlags, color, stencil, depth);
        return;
    }
    // Load actions are fixed once a pass is open, so a later clear goes to the quad drawer.
    // Without a drawer nothing is cleared.
    if (MetalClearQuadDrawer drawer = GetMetalClearQuadDrawer())
        drawer(clearFlags, color, depth, stencil);
}
