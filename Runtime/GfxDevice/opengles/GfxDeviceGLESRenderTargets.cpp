/*
 * Selects the surfaces the device draws to, and creates, resolves, discards and destroys them. The
 * shared state is the pending setup kept by the framebuffer object: SetRenderTargets replaces it
 * through Activate, while DiscardContents and the GetActive methods read it back. Surfaces arrive
 * as base pointers and are cast to RenderSurfaceGLES without a type test, so they must come from
 * this device. A surface draws into either a texture, found by its id, or a renderbuffer named in
 * its own record.
 */
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureUploadGLES.h"

void GfxDeviceGLES::SetRenderTargets(const RenderTargetSetup& setup)
{
    // Only the slots below colorCount are copied, so a pointer left in a higher slot of the
    // caller's setup never reaches the memcmp below and can't make an unchanged setup look new.
    RenderTargetSetup value;
    value.colorCount = setup.colorCount;
    for (int i = 0; i < setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
        value.color[i] = setup.color[i];
    value.depth = setup.depth;
    value.mipLevel = setup.mipLevel;
    value.cubeFace = setup.cubeFace;
    // Stored before the early return, so the active face is recorded even when the setup is
    // unchanged.
    m_ActiveCubeFace = setup.cubeFace;
    FramebufferGLES& framebuffer = GetFramebuffer();
    if (std::memcmp(&value, &framebuffer.GetPendingSetup(), sizeof(value)) == 0)
        return;
    // Counted after the comparison, so setting the same targets twice adds one change, not two.
    ++GetRealGfxDevice().GetFrameStats().Draws().renderTargetChanges;
    framebuffer.Activate(value);
    if (gGraphicsCaps.gl.flushAfterSetRenderTargets)
        framebuffer.Flush();
    if (gGraphicsCaps.gl.sRGBWriteOnlyToSRGBTargets)
    {
        bool anySRGB = false;
        for (int i = 0; i < value.colorCount; ++i)
            anySRGB = anySRGB || (value.color[i] != nullptr && (value.color[i]->flags & kSurfaceCreateSRGB) != 0);
        const bool backBuffer = value.color[0] != nullptr && value.color[0]->backBuffer;
        // The target counts as linear only if no colour surface carries the sRGB flag and slot 0
        // isn't the back buffer. One plain texture target gives 1; the same target with
        // kSurfaceCreateSRGB, or the back buffer, gives 0. ApplySRGBWrite comes after the
        // assignment so that it runs with the new value in place.
        m_State.targetIsLinear = !anySRGB && !backBuffer ? 1 : 0;
        ApplySRGBWrite();
    }
}

RenderSurfaceBase* GfxDeviceGLES::CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth, int dimension, int format,
                                                           uint32_t createFlags)
{
    RenderSurfaceDescGLES desc;
    desc.width = width;
    desc.height = height;
    desc.samples = samples;
    desc.depth = depth;
    desc.flags = createFlags;
    return CreateColorSurfaceGLES(*this, format, texture, 0, dimension, desc);
}

RenderSurfaceBase* GfxDeviceGLES::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension, int depthFormat,
                                                           uint32_t createFlags)
{
    RenderSurfaceDescGLES desc;
    desc.width = width;
    desc.height = height;
    desc.samples = samples;
    desc.flags = createFlags;
    return CreateDepthSurfaceGLES(*this, depthFormat, texture, 0, dimension, desc);
}

// Teardown order matters: the framebuffer lets go of the surface first, then the GL storage is
// deleted, and the record that holds the names is freed last. The pointer is taken by reference
// and set to null, so a second call with the same variable does nothing.
void GfxDeviceGLES::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    RenderSurfaceGLES* gles = static_cast<RenderSurfaceGLES*>(surface);
    // The framebuffer is told only while a context is current; the remaining steps run either way.
    if (m_ContextManager->GetCurrent() != nullptr)
        GetFramebuffer().DestroySurface(gles);
    if (gles->textureID != 0)
        GetRealGfxDevice().DeleteTexture(gles->textureID);
    if (gles->renderbuffer != 0)
    {
        GLuint renderbuffer = gles->renderbuffer;
        m_Api.DeleteRenderbuffer(renderbuffer);
        gles->renderbuffer = kGLESNoObject;
    }
    FreeRenderSurfaceRecord(gles);
    surface = nullptr;
}

void GfxDeviceGLES::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (source == nullptr || destination == nullptr || !source->colorSurface || !destination->colorSurface)
    {
        WarningString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    RenderSurfaceGLES* from = static_cast<RenderSurfaceGLES*>(source);
    RenderSurfaceGLES* to = static_cast<RenderSurfaceGLES*>(destination);
    // The destination must be a texture with a live GL name and the source a renderbuffer. A name
    // can be 0 here after ForgetTextureNamesGLES, in which case the resolve is refused with a
    // warning.
    const TextureEntryGLES* entry = FindTextureEntryGLES(to->textureID);
    if (from->renderbuffer == 0 || entry == nullptr || entry->name == 0)
    {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    FramebufferGLES& framebuffer = GetFramebuffer();
    framebuffer.Flush();
    const uint32_t read = framebuffer.GetFramebufferForColor(from);
    const uint32_t draw = framebuffer.GetFramebufferForColor(to);
    // The area copied is the full width and height of the source.
    m_Api.ResolveBlit(read, 3, draw, from->width, from->height, 0);
}

void GfxDeviceGLES::DiscardContents(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    surface->loadAction = gGraphicsCaps.prefersClearOverLoad ? kLoadActionDontCare : kLoadActionLoad;
    const FramebufferKeyGLES pending = FramebufferKeyGLES::FromSetup(GetFramebuffer().GetPendingSetup());
    // Contents may be dropped at store time only if the surface is in the pending setup and the
    // driver can invalidate framebuffers. If either fails, kStoreActionStore is set, which also
    // replaces a kStoreActionDontCare left by an earlier call.
    surface->storeAction = pending.Holds(surface) && gGraphicsCaps.gl.hasInvalidateFramebuffer ? kStoreActionDontCare : kStoreActionStore;
}

RenderSurfaceBase* GfxDeviceGLES::GetActiveRenderColorSurface(int index)
{
    const RenderTargetSetup& pending = GetFramebuffer().GetPendingSetup();
    // An index outside the array, such as -1 or kMaxSupportedRenderTargets, gives null instead of
    // reading past the slots.
    return index >= 0 && index < kMaxSupportedRenderTargets ? pending.color[index] : nullptr;
}

RenderSurfaceBase* GfxDeviceGLES::GetActiveRenderDepthSurface() { return GetFramebuffer().GetPendingSetup().depth; }
int GfxDeviceGLES::GetActiveRenderTargetCount() { return GetFramebuffer().GetPendingSetup().colorCount; }

RenderSurfaceBase* GfxDeviceGLES::AllocRenderSurface(bool colorSurface) { return AllocateRenderSurfaceRecord(colorSurface); }

void GfxDeviceGLES::CopyRenderSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source)
{
    // Assigns the full RenderSurfaceGLES record, not just the base part, so both arguments must
    // really be of that type.
    if (destination != nullptr && source != nullptr)
        *static_cast<RenderSurfaceGLES*>(destination) = *static_cast<const RenderSurfaceGLES*>(source);
}

// Frees the record without the texture and renderbuffer deletion that DestroyRenderSurface does
// first, and leaves the caller's pointer as it was.
void GfxDeviceGLES::DeallocRenderSurface(RenderSurfaceBase* surface) { FreeRenderSurfaceRecord(static_cast<RenderSurfaceGLES*>(surface)); }
