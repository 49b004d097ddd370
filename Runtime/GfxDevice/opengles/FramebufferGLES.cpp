/*
 * Caches GL framebuffer objects by the surfaces, mip level and cube face they draw into, and
 * switches between them lazily. Activate records the wanted target as pending and drops contents
 * the old one need not keep; Flush later binds it, sends viewport and scissor and carries out the
 * don't-care loads. m_Applied tells whether the pending target has reached GL. Cache keys and
 * setups hold raw surface pointers, so a surface has to go through DestroySurface or ForgetSurface
 * before its memory is freed.
 */
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

namespace
{
constexpr GLenum kFramebufferPackedFormatsGLES[] = {0x84F9 /* GL_DEPTH_STENCIL */, 0x88F0 /* GL_DEPTH24_STENCIL8 */, 0x8CAD /* GL_DEPTH32F_STENCIL8 */};

// False for every format when the device lacks packed depth and stencil, so the stencil attachment
// is then left empty.
bool IsPackedDepthStencilFormatGLES(uint32_t format)
{
    return gGraphicsCaps.hasPackedDepthStencil &&
           std::find(std::begin(kFramebufferPackedFormatsGLES), std::end(kFramebufferPackedFormatsGLES), format) != std::end(kFramebufferPackedFormatsGLES);
}

// Returns 0 both for a surface without a texture and for an ID with no entry; CreateFramebuffer
// then attaches the surface's renderbuffer instead.
uint32_t GetSurfaceTextureNameGLES(const RenderSurfaceGLES* surface)
{
    if (surface == nullptr || surface->textureID == 0)
        return 0;
    const TextureEntryGLES* entry = FindTextureEntryGLES(surface->textureID);
    return entry != nullptr ? entry->name : 0;
}
}

// Load and store actions are left out of the key, so setups that differ only in them share one
// framebuffer. The count is clamped to keep the copy inside the key's colour array.
FramebufferKeyGLES FramebufferKeyGLES::FromSetup(const RenderTargetSetup& setup)
{
    FramebufferKeyGLES key;
    key.colorCount = std::clamp(setup.colorCount, 0, kMaxSupportedRenderTargets);
    for (int i = 0; i < key.colorCount; ++i)
        key.color[i] = setup.color[i];
    key.depth = setup.depth;
    key.mipLevel = setup.mipLevel;
    key.cubeFace = setup.cubeFace;
    return key;
}

// The counts are compared first, so the colour loop runs only over slots both keys use. std::less
// is used because plain < on unrelated pointers has no guaranteed order, which the map needs.
bool FramebufferKeyGLES::operator<(const FramebufferKeyGLES& other) const
{
    if (colorCount != other.colorCount)
        return colorCount < other.colorCount;
    for (int i = 0; i < colorCount; ++i)
        if (color[i] != other.color[i])
            return std::less<RenderSurfaceBase*>()(color[i], other.color[i]);
    if (depth != other.depth)
        return std::less<RenderSurfaceBase*>()(depth, other.depth);
    if (mipLevel != other.mipLevel)
        return uint32_t(mipLevel) < uint32_t(other.mipLevel);
    return cubeFace < other.cubeFace;
}

// A null surface would match every key that has no depth, so the argument must be a real surface.
bool FramebufferKeyGLES::Holds(const RenderSurfaceBase* surface) const
{
    if (depth == surface)
        return true;
    for (int i = 0; i < colorCount; ++i)
        if (color[i] == surface)
            return true;
    return false;
}

FramebufferGLES::FramebufferGLES(GfxDeviceGLES& device, ApiLayerGLES& api)
    : m_Device(device)
    , m_Api(api)
{
    InitializeDefaults(0);
}

FramebufferGLES::~FramebufferGLES() { m_Blitter.Release(); }

// A null colour gives a count of 0, not one empty slot, so depth-only setups get keys of their
// own. Cube face -1 means none was chosen.
RenderTargetSetup FramebufferGLES::SetupForSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    RenderTargetSetup setup;
    setup.color[0] = color;
    setup.colorCount = color != nullptr ? 1 : 0;
    setup.depth = depth;
    setup.mipLevel = 0;
    setup.cubeFace = -1;
    return setup;
}

void FramebufferGLES::InitializeDefaults(uint32_t framebuffer)
{
    m_DefaultColor = RenderSurfaceGLES();
    m_DefaultColor.backBuffer = 1;
    m_DefaultColor.colorSurface = 1;
    m_DefaultDepth = RenderSurfaceGLES();
    m_DefaultDepth.backBuffer = 1;
    // The setup points at the member surfaces. Their addresses stay the same when their contents
    // are replaced, so the default target keeps one cache entry.
    m_DefaultSetup = SetupForSurfaces(&m_DefaultColor, &m_DefaultDepth);
    m_Cache[FramebufferKeyGLES::FromSetup(m_DefaultSetup)] = framebuffer;
    m_PendingSetup = m_AppliedSetup = m_DefaultSetup;
    m_PendingFramebuffer = m_AppliedFramebuffer = framebuffer;
}

void FramebufferGLES::SetDefaultSurfaces(const RenderSurfaceGLES& color, const RenderSurfaceGLES& depth, uint32_t framebuffer)
{
    m_DefaultColor = color;
    m_DefaultDepth = depth;
    m_DefaultSetup = SetupForSurfaces(&m_DefaultColor, &m_DefaultDepth);
    m_Cache[FramebufferKeyGLES::FromSetup(m_DefaultSetup)] = framebuffer;
    // Activate has already looked up the framebuffer of a pending default target, so the stored
    // name must be replaced too, or Flush would bind the old one.
    if (m_PendingSetup.color[0] == &m_DefaultColor)
        m_PendingFramebuffer = framebuffer;
}

// A framebuffer made elsewhere is found by GetFramebuffer from now on. DestroySurface deletes it
// together with its surfaces, just like those created here.
void FramebufferGLES::RegisterFramebuffer(const RenderTargetSetup& setup, uint32_t framebuffer)
{
    m_Cache[FramebufferKeyGLES::FromSetup(setup)] = framebuffer;
}

uint32_t FramebufferGLES::GetFramebuffer(const RenderTargetSetup& setup)
{
    const FramebufferKeyGLES key = FramebufferKeyGLES::FromSetup(setup);
    auto found = m_Cache.find(key);
    if (found != m_Cache.end())
        return found->second;
    return CreateFramebuffer(key);
}

// A surface alone and the same surface with depth are different keys, so one surface can belong to
// several framebuffers.
uint32_t FramebufferGLES::GetFramebufferForColor(RenderSurfaceBase* color) { return GetFramebuffer(SetupForSurfaces(color, nullptr)); }

uint32_t FramebufferGLES::GetFramebufferForDepth(RenderSurfaceBase* depth) { return GetFramebuffer(SetupForSurfaces(nullptr, depth)); }

uint32_t FramebufferGLES::CreateFramebuffer(const FramebufferKeyGLES& key)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    // The new framebuffer has to be bound while it is filled. The earlier binding is put back at
    // the end, so a lookup in the middle of a frame does not move the drawing target.
    const GLuint previous = m_Api.GetFramebufferBinding(0);
    GLuint framebuffer = 0;
    GLES_CALL(m_Api, glGenFramebuffers)(1, &framebuffer);
    m_Api.BindFramebuffer(0, framebuffer);
    const GLenum target = m_Api.GetEnumTables().framebufferTargets[0];
    for (int i = 0; i < key.colorCount; ++i)
    {
        const RenderSurfaceGLES* surface = static_cast<const RenderSurfaceGLES*>(key.color[i]);
        if (surface == nullptr)
            continue;
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
        const uint32_t texture = GetSurfaceTextureNameGLES(surface);
        // Without a texture or format the surface is attached as a renderbuffer; name 0 leaves the
        // attachment empty.
        if (texture == 0 || surface->glFormat == 0)
        {
            GLES_CALL(m_Api, glFramebufferRenderbuffer)(target, attachment, GL_RENDERBUFFER, surface->renderbuffer);
            if (caps.gl.needsColorDrawBufferFix && surface->renderbuffer == 0)
            {
                const GLenum none = GL_NONE;
                m_Api.DrawBuffers(1, &none);
            }
            continue;
        }
        // A device that cannot render to mip levels draws into level 0 instead. The key keeps the
        // requested level and the result is cached, so the warning comes when the framebuffer is
        // created, not at each bind.
        int level = 0;
        if (caps.gl.hasRenderToMipLevel)
            level = key.mipLevel;
        else if (key.mipLevel != 0)
            PrintfConsole("Warning: Rendering to mipmap levels other than zero is not supported on this device\n");
        // A cube needs one face as its target, so this is decided before the sample count. A
        // multisampled 2D texture is attached with its samples only where the device resolves them
        // by itself.
        if (surface->dimension == kTexDimCube)
        {
            // GL numbers the faces consecutively from positive X: face 3 is negative Y, and -1 is
            // clamped to positive X.
            const int face = std::clamp(key.cubeFace, 0, 5);
            GLES_CALL(m_Api, glFramebufferTexture2D)(target, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), texture, level);
        }
        else if (surface->samples > 1 && caps.hasMultiSampleAutoResolve)
            GLES_CALL_AS(m_Api, glFramebufferTexture2DMultisample, void(GLenum, GLenum, GLenum, GLuint, GLint, GLsizei))(target, attachment, GL_TEXTURE_2D, texture, level, surface->samples);
        else
            GLES_CALL(m_Api, glFramebufferTexture2D)(target, attachment, GL_TEXTURE_2D, texture, level);
    }
    if (const RenderSurfaceGLES* depth = static_cast<const RenderSurfaceGLES*>(key.depth); depth != nullptr && !IsNoneSurfaceGLES(depth))
    {
        const uint32_t texture = GetSurfaceTextureNameGLES(depth);
        const bool packed = IsPackedDepthStencilFormatGLES(depth->glFormat);
        if (texture != 0)
        {
            GLES_CALL(m_Api, glFramebufferTexture2D)(target, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
            // A packed texture serves both attachments; for other formats name 0 leaves stencil
            // empty.
            GLES_CALL(m_Api, glFramebufferTexture2D)(target, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, caps.hasStencilInDepthTexture && packed ? texture : 0, 0);
        }
        else
        {
            GLES_CALL(m_Api, glFramebufferRenderbuffer)(target, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->renderbuffer);
            if (packed)
                GLES_CALL(m_Api, glFramebufferRenderbuffer)(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth->renderbuffer);
        }
    }
    // A single colour target needs no call here, because a new framebuffer already draws into
    // attachment 0.
    if (key.colorCount == 0 && caps.gl.needsColorDrawBufferFix)
    {
        const GLenum none = GL_NONE;
        m_Api.DrawBuffers(1, &none);
    }
    else if (key.colorCount > 1)
    {
        // A framebuffer draws into its first attachment only until it names the others; the draw
        // buffers stay with the framebuffer.
        GLenum buffers[kMaxSupportedRenderTargets];
        // Entry i may only be attachment i or none, so empty slots keep their place. Three slots
        // with the middle one null give attachment 0, GL_NONE, attachment 2.
        for (int i = 0; i < key.colorCount; ++i)
            buffers[i] = key.color[i] != nullptr ? GLenum(GL_COLOR_ATTACHMENT0 + i) : GLenum(GL_NONE);
        m_Api.DrawBuffers(key.colorCount, buffers);
    }
    m_Api.BindFramebuffer(0, previous);
    m_Cache[key] = framebuffer;
    return framebuffer;
}

void FramebufferGLES::Bind(BindTarget target, bool markDontCare)
{
    RenderTargetSetup setup = target == kBindDefault ? m_DefaultSetup : target == kBindPending ? m_PendingSetup : m_AppliedSetup;
    if (markDontCare)
    {
        setup.colorLoadAction = setup.depthLoadAction = kLoadActionDontCare;
        // Flush reads the load action from the surface and not from the setup, so the surface
        // itself must be marked. Of the colours only slot 0 is marked, the one Flush looks at.
        if (setup.color[0] != nullptr)
            setup.color[0]->loadAction = kLoadActionDontCare;
        if (setup.depth != nullptr)
            setup.depth->loadAction = kLoadActionDontCare;
    }
    Activate(setup);
}

void FramebufferGLES::Activate(const RenderTargetSetup& setup)
{
    // Contents the applied target need not keep are dropped before it is left.
    uint32_t discardColors = 0;
    bool discardDepth = false;
    for (int i = 0; i < m_AppliedSetup.colorCount; ++i)
        if (RenderSurfaceBase* surface = m_AppliedSetup.color[i]; surface != nullptr && surface->storeAction == kStoreActionDontCare)
        {
            discardColors |= 1u << i;
            // Reset once noted, so a don't-care store counts for one switch only.
            surface->storeAction = kStoreActionStore;
        }
    if (m_AppliedSetup.depth != nullptr && m_AppliedSetup.depth->storeAction == kStoreActionDontCare)
    {
        discardDepth = true;
        m_AppliedSetup.depth->storeAction = kStoreActionStore;
    }
    // Discard works on the bound framebuffer, which surely is the applied one only while m_Applied
    // is set. Going from A to B to C without a Flush drops A's contents at the first step and
    // skips the second.
    if ((discardColors != 0 || discardDepth) && m_Applied)
        Discard(discardColors, discardDepth);

    m_PendingSetup = setup;
    m_Applied = false;
    // Viewport and scissor restart at the full target, sized by the first colour or else the
    // depth. Rectangles set before Activate are lost, so they must be set after it.
    const RenderSurfaceBase* color = setup.color[0] != nullptr ? setup.color[0] : setup.depth;
    m_PendingViewport = RectInt(0, 0, color != nullptr ? color->width : 0, color != nullptr ? color->height : 0);
    m_PendingScissor = m_PendingViewport;
    m_PendingFramebuffer = GetFramebuffer(setup);
}

// Viewport and scissor are context state in GL and survive a framebuffer change, so equal
// rectangles need not be sent again.
void FramebufferGLES::SendViewportAndScissor()
{
    if (!(m_PendingViewport == m_AppliedViewport))
    {
        GLES_CALL(m_Api, glViewport)(m_PendingViewport.x, m_PendingViewport.y, m_PendingViewport.width, m_PendingViewport.height);
        m_AppliedViewport = m_PendingViewport;
    }
    if (!(m_PendingScissor == m_AppliedScissor))
    {
        GLES_CALL(m_Api, glScissor)(m_PendingScissor.x, m_PendingScissor.y, m_PendingScissor.width, m_PendingScissor.height);
        m_AppliedScissor = m_PendingScissor;
    }
}

void FramebufferGLES::Flush()
{
    if (m_Applied)
        return;
    // Kept before the setup is overwritten: the target being left may need its mip levels built at
    // the end.
    RenderSurfaceBase* previousColor = m_AppliedSetup.color[0];
    m_AppliedSetup = m_PendingSetup;
    m_AppliedFramebuffer = m_PendingFramebuffer;
    const bool changed = m_Api.BindFramebuffer(0, m_AppliedFramebuffer);
    const GraphicsCaps& caps = gGraphicsCaps;
    // Framebuffer 0 is left out because it has no numbered colour attachments to name.
    if (changed && m_AppliedFramebuffer != 0 && caps.gl.setDrawBuffersOnBind)
    {
        GLenum buffers[kMaxSupportedRenderTargets];
        for (int i = 0; i < m_AppliedSetup.colorCount; ++i)
            buffers[i] = IsNoneSurfaceGLES(m_AppliedSetup.color[i]) ? GLenum(GL_NONE) : GLenum(GL_COLOR_ATTACHMENT0 + i);
        m_Api.DrawBuffers(m_AppliedSetup.colorCount, buffers);
    }
    SendViewportAndScissor();
    m_Applied = true;
    // With the same framebuffer still bound, its contents carry on: nothing is discarded, cleared
    // or given mip levels, and the load actions stay as they are.
    if (!changed)
        return;
    RenderSurfaceBase* color = m_AppliedSetup.color[0];
    RenderSurfaceBase* depth = m_AppliedSetup.depth;
    const bool colorDontCare = color != nullptr && color->loadAction == kLoadActionDontCare;
    const bool depthDontCare = depth != nullptr && depth->loadAction == kLoadActionDontCare;
    if (colorDontCare || depthDontCare)
    {
        if (caps.gl.discardOnDontCareLoad)
            Discard(colorDontCare ? 1u : 0u, depthDontCare);
        // Bit 0 of the mask goes with colour and bits 1 and 2 with depth, so both together give 1
        // | 6 = 7.
        if (caps.gl.clearOnDontCareLoad)
            m_Device.ClearBoundTarget((colorDontCare ? 1u : 0u) | (depthDontCare ? 6u : 0u), ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
        // Once handled, the action returns to load, so coming back to this surface keeps what was
        // drawn.
        if (color != nullptr)
            color->loadAction = kLoadActionLoad;
        if (depth != nullptr)
            depth->loadAction = kLoadActionLoad;
    }
    // Mip levels are built when the target is left, since only then is its top level finished.
    // Both flags are required.
    if (previousColor != nullptr && (previousColor->flags & kSurfaceCreateAutoGenMips) && (previousColor->flags & kSurfaceCreateMipmap))
        if (const TextureEntryGLES* entry = FindTextureEntryGLES(previousColor->textureID))
            m_Api.GenerateMipmap(entry->name, static_cast<const RenderSurfaceGLES*>(previousColor)->dimension);
}

void FramebufferGLES::SetViewport(const RectInt& rect)
{
    m_PendingViewport = rect;
    // While a switch is still waiting, the rectangle is only stored and Flush sends it; sending it
    // now would affect the framebuffer still bound.
    if (m_Applied && !(rect == m_AppliedViewport))
    {
        GLES_CALL(m_Api, glViewport)(rect.x, rect.y, rect.width, rect.height);
        m_AppliedViewport = rect;
    }
}

void FramebufferGLES::SetScissor(const RectInt& rect)
{
    m_PendingScissor = rect;
    if (m_Applied && !(rect == m_AppliedScissor))
    {
        GLES_CALL(m_Api, glScissor)(rect.x, rect.y, rect.width, rect.height);
        m_AppliedScissor = rect;
    }
}

void FramebufferGLES::Discard(uint32_t colorSlots, bool depth)
{
    // Discarding is only a hint that saves memory traffic, so without the capability the contents
    // are simply kept.
    if (!gGraphicsCaps.gl.hasInvalidateFramebuffer)
        return;
    GLenum attachments[kMaxSupportedRenderTargets + 2];
    int count = 0;
    // Framebuffer 0 takes GL_COLOR, GL_DEPTH and GL_STENCIL here; framebuffer objects take
    // attachment names.
    const bool defaultFramebuffer = m_Api.GetFramebufferBinding(0) == 0;
    for (int i = 0; i < kMaxSupportedRenderTargets; ++i)
        if (colorSlots & (1u << i))
            attachments[count++] = defaultFramebuffer ? GLenum(GL_COLOR) : GLenum(GL_COLOR_ATTACHMENT0 + i);
    // Framebuffer 0 has one colour to name: slots 0 and 2 (mask 5) would list GL_COLOR twice, so
    // the list is cut to one entry.
    if (defaultFramebuffer && count > 1)
        count = 1;
    if (depth)
    {
        attachments[count++] = defaultFramebuffer ? GLenum(GL_DEPTH) : GLenum(GL_DEPTH_ATTACHMENT);
        // Stencil goes along with depth, so nothing in it can be kept when depth is dropped.
        attachments[count++] = defaultFramebuffer ? GLenum(GL_STENCIL) : GLenum(GL_STENCIL_ATTACHMENT);
    }
    if (count > 0)
        GLES_CALL(m_Api, glInvalidateFramebuffer)(GL_FRAMEBUFFER, count, attachments);
}

// Names are dropped without being deleted in GL, so the caller must know that the objects go some
// other way, for instance with their context. The default target returns to framebuffer 0 until
// SetDefaultSurfaces names another.
void FramebufferGLES::ReleaseAll()
{
    m_Blitter.Forget();
    m_Cache.clear();
    m_Cache[FramebufferKeyGLES::FromSetup(m_DefaultSetup)] = 0;
    m_PendingFramebuffer = m_AppliedFramebuffer = 0;
    m_Applied = false;
}

// For when GL's state may have changed behind this class. Resetting the sent rectangles makes the
// next Flush send the real ones again; cache and setups stay.
void FramebufferGLES::ForgetAppliedState()
{
    m_Applied = false;
    m_AppliedViewport = RectInt();
    m_AppliedScissor = RectInt();
}

void FramebufferGLES::DestroySurface(RenderSurfaceGLES* surface)
{
    const GLenum target = m_Api.GetEnumTables().framebufferTargets[0];
    for (auto it = m_Cache.begin(); it != m_Cache.end();)
    {
        // The default entry is keyed by the member surfaces and stays for the life of the cache.
        if (!it->first.Holds(surface) || it->first.color[0] == &m_DefaultColor)
        {
            ++it;
            continue;
        }
        GLuint framebuffer = it->second;
        if (framebuffer != 0)
        {
            const GLuint previous = m_Api.GetFramebufferBinding(0);
            m_Api.BindFramebuffer(0, framebuffer);
            // Attaching renderbuffer 0 detaches whatever is there, textures included.
            for (int i = 0; i < it->first.colorCount; ++i)
                GLES_CALL(m_Api, glFramebufferRenderbuffer)(target, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i), GL_RENDERBUFFER, 0);
            if (it->first.depth != nullptr)
            {
                GLES_CALL(m_Api, glFramebufferRenderbuffer)(target, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
                GLES_CALL(m_Api, glFramebufferRenderbuffer)(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
            }
            // If the framebuffer about to be deleted was the bound one, 0 is bound in its place,
            // so a dead name is not restored.
            m_Api.BindFramebuffer(0, previous == framebuffer ? 0 : previous);
            m_Api.DeleteFramebuffer(framebuffer);
        }
        it = m_Cache.erase(it);
    }
    const bool inPending = FramebufferKeyGLES::FromSetup(m_PendingSetup).Holds(surface);
    const bool inApplied = FramebufferKeyGLES::FromSetup(m_AppliedSetup).Holds(surface);
    if (inPending)
    {
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        // Activate still reads the store actions of the applied surfaces, so the surface must be
        // alive during this call.
        Activate(m_DefaultSetup);
        // A surface that is also applied cannot wait for the next draw: flushing now replaces the
        // applied setup that points to it.
        if (inApplied)
        {
            m_Applied = false;
            Flush();
        }
    }
    else if (inApplied)
    {
        // Another target is already pending, so flushing that one is enough to drop the pointer.
        m_Applied = false;
        Flush();
    }
}

void FramebufferGLES::ForgetSurface(RenderSurfaceGLES* surface)
{
    // Unlike DestroySurface, this drops the cached names without detaching or deleting anything in
    // GL.
    for (auto it = m_Cache.begin(); it != m_Cache.end();)
        it = it->first.Holds(surface) && it->first.color[0] != &m_DefaultColor ? m_Cache.erase(it) : std::next(it);
    const bool inPending = FramebufferKeyGLES::FromSetup(m_PendingSetup).Holds(surface);
    const bool inApplied = FramebufferKeyGLES::FromSetup(m_AppliedSetup).Holds(surface);
    if (inPending || inApplied)
    {
        // Set before Activate, which then reads store actions from the default surfaces and not
        // from the forgotten one. The default target is bound at the next Flush.
        m_AppliedSetup = m_DefaultSetup;
        Activate(m_DefaultSetup);
    }
}
