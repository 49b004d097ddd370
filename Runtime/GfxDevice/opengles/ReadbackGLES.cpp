/*
 * Moves pixels out of the framebuffer bound for drawing: into a CPU image, into a colour render
 * texture, or as depth into a depth surface. The entry points flush the framebuffer manager before
 * asking which framebuffer is bound, because a pending target would otherwise be missed. The two
 * colour paths then aim the read binding at that framebuffer and, where samples or formats demand
 * it, go through a temporary one-sample surface that they destroy themselves. Which copy route
 * follows depends on the formats and the caps. The read binding they found is put back before they
 * return.
 */
#include <cstring>
#include <vector>
#include "Runtime/Core/Foundation/Image/ImageReference.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/QuadBlitterGLES.h"
#include "Runtime/GfxDevice/opengles/TextureUploadGLES.h"

namespace
{
// These two select a slot in the calls that query and bind framebuffers: 1 is the read binding, 0
// the draw binding. Mixing them up would make a copy read from its own target.
constexpr int kReadFramebufferIndex = 1;
constexpr int kDrawFramebufferIndex = 0;
constexpr int kColorAttachment0ReadBuffer = 3;

bool IsFloatFormatGLES(GLenum format)
{
    switch (format)
    {
        case GL_R16F: case GL_R32F: case GL_RG16F: case GL_RG32F: case GL_RGBA32F: case GL_RGB32F: case GL_RGBA16F: case GL_RGB16F: return true;
        default: return false;
    }
}

// Integer formats need separate treatment because GL does not convert between integer and
// normalised or float colour in a framebuffer copy, blit or read.
bool IsIntegerFormatGLES(GLenum format)
{
    switch (format)
    {
        case GL_R8I: case GL_R8UI: case GL_R16I: case GL_R16UI: case GL_R32I: case GL_R32UI: case GL_RG8I: case GL_RG8UI: case GL_RG16I:
        case GL_RG16UI: case GL_RG32I: case GL_RG32UI: case GL_RGBA8I: case GL_RGBA8UI: case GL_RGBA16I: case GL_RGBA16UI: case GL_RGBA32I:
        case GL_RGBA32UI: case GL_RGB10_A2UI: return true;
        default: return false;
    }
}

// Colour channels and alpha of a format's base format; false for formats without a class.
bool GetChannelClassGLES(GLenum format, int& channels, bool& alpha)
{
    // alpha is reset for every format, but channels stays untouched when the result is false, so
    // callers initialise it first.
    alpha = false;
    switch (format)
    {
        // Depth formats do have a class, with no colour channels and no alpha. This differs from
        // the false that an unlisted format gives.
        case GL_DEPTH_COMPONENT16: case GL_DEPTH_COMPONENT24: case GL_DEPTH_COMPONENT32F: case GL_DEPTH24_STENCIL8: case GL_DEPTH32F_STENCIL8:
            channels = 0; return true;
        case GL_ALPHA: case GL_ALPHA8_EXT: channels = 0; alpha = true; return true;
        case GL_RGB: case GL_RGB8: case GL_RGB565: case GL_RGB16F: case GL_RGB32F: case GL_R11F_G11F_B10F: case GL_RGB8UI: case GL_RGB8I:
            channels = 3; return true;
        case GL_RGBA: case GL_RGBA8: case GL_RGBA4: case GL_RGB5_A1: case GL_RGB10_A2: case GL_RGBA16F: case GL_RGBA32F: case GL_SRGB8_ALPHA8:
        case GL_RGBA8UI: case GL_RGBA8I: case GL_RGBA16UI: case GL_RGBA16I: case GL_RGBA32UI: case GL_RGBA32I:
            channels = 3; alpha = true; return true;
        case GL_R8: case GL_R16F: case GL_R32F: case GL_R8UI: case GL_R8I: case GL_R16UI: case GL_R16I: case GL_R32UI: case GL_R32I: channels = 1; return true;
        case GL_RG8: case GL_RG16F: case GL_RG32F: case GL_RG8UI: case GL_RG8I: case GL_RG16UI: case GL_RG16I: case GL_RG32UI: case GL_RG32I: channels = 2; return true;
        default: return false;
    }
}

// Zero marks an image format that cannot be a readback destination; ReadbackImage turns it into a
// false result.
int GetReadbackBytesPerPixel(int format)
{
    switch (format)
    {
        case kImageTextureAlpha8: return 1;
        case kImageTextureRGB24: return 3;
        case kImageTextureRGBA32: case kImageTextureARGB32: return 4;
        case kImageTextureRGB565: return 2;
        case kImageTextureRGBAHalf: return 8;
        case kImageTextureARGBFloat: case kImageTextureRGBAFloat: return 16;
        default: return 0;
    }
}

bool IsReadbackFloatImage(int format) { return format == kImageTextureARGBFloat || format == kImageTextureRGBAHalf || format == kImageTextureRGBAFloat; }

// The GL format of a colour surface; the back buffer's is its render-texture format's.
GLenum GetSurfaceFormatGLES(ApiLayerGLES& api, const RenderSurfaceBase* surface)
{
    // With no surface record there is nothing to ask, so plain 8-bit RGBA is assumed. The same
    // answer serves at the end, when neither the surface nor the table gives a format.
    if (surface == nullptr)
        return GL_RGBA8;
    const RenderSurfaceGLES* gles = static_cast<const RenderSurfaceGLES*>(surface);
    if (gles->glFormat != 0)
        return gles->glFormat;
    if (surface->backBuffer)
    {
        // The range check protects the table index, and a zero table entry counts as having no GL
        // format.
        const int format = gGraphicsCaps.gl.backBufferFormat;
        if (format >= 0 && format < kRenderTextureFormatCount && api.GetEnumTables().renderTextureFormats[format] != 0)
            return api.GetEnumTables().renderTextureFormats[format];
    }
    return GL_RGBA8;
}
}

static bool NeedsResolveGLES(ApiLayerGLES& api, const RenderSurfaceBase* source, const RenderSurfaceBase* destination)
{
    // Without multisampling there are no samples to merge, and with automatic resolve the driver
    // has merged them already.
    if (!gGraphicsCaps.hasMultiSample || gGraphicsCaps.hasMultiSampleAutoResolve)
        return false;
    // A float and a non-float format on the two sides ask for the intermediate step even when the
    // source has one sample. For example, a GL_RGBA16F source with a GL_RGBA8 destination gives
    // true here. Callers without a destination skip this test.
    if (destination != nullptr && gGraphicsCaps.gl.hasBlitFramebuffer)
        if (IsFloatFormatGLES(GetSurfaceFormatGLES(api, source)) != IsFloatFormatGLES(GetSurfaceFormatGLES(api, destination)))
            return true;
    // The sample count of a back buffer is asked from GL, which answers for the framebuffer bound
    // at that moment. The source must therefore still be bound when this runs.
    if (source == nullptr || source->backBuffer)
        return api.GetInteger(GL_SAMPLES) > 0;
    return source->samples > 1;
}

// A one-sample copy of the current colour target, bound for reading; null when none is needed.
static RenderSurfaceGLES* CreateResolveSurfaceGLES(GfxDeviceGLES& device, RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    ApiLayerGLES& api = device.GetApi();
    // A null source gets no copy even when a resolve is called for, since its width and height
    // would be needed to size the surface.
    if (!NeedsResolveGLES(api, source, destination) || source == nullptr)
        return nullptr;
    RenderSurfaceDescGLES desc;
    desc.width = source->width;
    desc.height = source->height;
    // A back buffer is copied in its own format; other sources are copied as kRTFormatARGB32
    // whatever format they have.
    const int format = source->backBuffer ? gGraphicsCaps.gl.backBufferFormat : kRTFormatARGB32;
    RenderSurfaceGLES* resolved = CreateColorSurfaceGLES(device, format, device.CreateTextureID(), 0, kTexDim2D, desc);
    if (resolved == nullptr)
        return nullptr;
    FramebufferGLES& framebuffer = device.GetFramebuffer();
    const uint32_t target = framebuffer.GetFramebufferForColor(resolved);
    // The source is whatever framebuffer is bound for drawing, so callers must not have switched
    // it. Afterwards the read binding stays on the copy: the caller has to restore it and destroy
    // the returned surface.
    api.ResolveBlit(api.GetFramebufferBinding(kDrawFramebufferIndex), kColorAttachment0ReadBuffer, target, source->width, source->height, 0);
    api.BindFramebuffer(kReadFramebufferIndex, target);
    return resolved;
}

// Returns false for an invalid image or an unsupported image format. The rectangle is not checked
// against the image or the framebuffer, so the caller must keep it inside both.
bool GfxDeviceGLES::ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destinationX, int destinationY)
{
    FramebufferGLES& framebuffer = GetFramebuffer();
    framebuffer.Flush();
    const GLuint previousRead = m_Api.GetFramebufferBinding(kReadFramebufferIndex);
    // glReadPixels takes its data from the read binding, while the content wanted is in the
    // framebuffer being drawn to.
    m_Api.BindFramebuffer(kReadFramebufferIndex, m_Api.GetFramebufferBinding(kDrawFramebufferIndex));
    RenderSurfaceBase* current = GetActiveRenderColorSurface(0);
    RenderSurfaceGLES* resolved = CreateResolveSurfaceGLES(*this, current, nullptr);
    // Both exits below go through this lambda, so the temporary surface is destroyed and the read
    // binding restored on failure as well as on success.
    auto finish = [&](bool result) {
        if (resolved != nullptr)
        {
            RenderSurfaceBase* surface = resolved;
            DestroyRenderSurface(surface);
        }
        m_Api.BindFramebuffer(kReadFramebufferIndex, previousRead);
        return result;
    };

    const int format = image.GetFormat();
    const int bytesPerPixel = GetReadbackBytesPerPixel(format);
    if (!image.IsValid() || bytesPerPixel == 0)
        return finish(false);
    // The invalid values stay in place for kImageTextureARGB32, so it does not match the direct
    // read below and is converted through the scratch image instead.
    GLenum entryFormat = kGLESInvalidEnum;
    GLenum entryType = kGLESInvalidEnum;
    if (format != kImageTextureARGB32 && format >= 0 && format < kTextureFormatCount)
    {
        entryFormat = m_Api.GetEnumTables().textureFormats[format][kGLESTextureFormat];
        entryType = m_Api.GetEnumTables().textureFormats[format][kGLESTextureType];
    }
    GLenum readType = IsReadbackFloatImage(format) ? GLenum(GL_HALF_FLOAT) : GLenum(GL_UNSIGNED_BYTE);
    GLenum readFormat = GL_RGBA;
    if (gGraphicsCaps.gl.hasImplementationReadFormat)
    {
        // The preferred read format and type belong to the framebuffer bound for reading, so the
        // query has to come after the binding and the resolve above.
        readFormat = static_cast<GLenum>(m_Api.GetInteger(GL_IMPLEMENTATION_COLOR_READ_FORMAT));
        readType = static_cast<GLenum>(m_Api.GetInteger(GL_IMPLEMENTATION_COLOR_READ_TYPE));
    }
    // Address of the first destination pixel. With 400 bytes per row, 4 bytes per pixel and a
    // destination of (3, 2), the offset is 2 × 400 + 3 × 4 = 812 bytes.
    uint8_t* destination = image.GetImageData() + size_t(image.GetRowBytes()) * size_t(destinationY) + size_t(destinationX) * size_t(bytesPerPixel);
    // The device keeps a pack alignment of 1: rows of the image are packed at its own row length.
    // A narrower rectangle needs the image's row length as well, which ES 2.0 cannot take.
    const bool rowsFit = width == image.GetWidth();
    const bool canSetRowLength = m_Level >= kGLLevelES30;
    // Two pairs can be read straight into a float image although the driver's preferred type
    // differs from the image's own: half-float data into a float image and, on desktop GL, float
    // data into a half image. GL converts during the read.
    const bool directFloat = (format == kImageTextureRGBAFloat && readType == gGraphicsCaps.gl.halfFloatType) ||
                             (format == kImageTextureRGBAHalf && IsGLLevelDesktop(m_Level) && readType == GL_FLOAT);
    // The direct read needs the driver's format pair to equal the image's and the rectangle to be
    // as wide as the image. Otherwise the tightly packed rows would land at the wrong offsets.
    if (entryFormat == readFormat && entryType == readType && rowsFit)
        GLES_CALL(m_Api, glReadPixels)(x, y, width, height, readFormat, readType, destination);
    else if (directFloat && (rowsFit || canSetRowLength))
    {
        // The pack row length counts pixels, not bytes: a row of 1600 bytes at 16 bytes per pixel
        // gives 100. It is set back to 0 after the read because later reads would inherit it.
        if (!rowsFit)
            GLES_CALL(m_Api, glPixelStorei)(GL_PACK_ROW_LENGTH, image.GetRowBytes() / bytesPerPixel);
        GLES_CALL(m_Api, glReadPixels)(x, y, width, height, entryFormat, entryType, destination);
        if (!rowsFit)
            GLES_CALL(m_Api, glPixelStorei)(GL_PACK_ROW_LENGTH, 0);
    }
    else
    {
        // The general route reads RGBA into a scratch buffer and lets BlitImageAt convert and
        // place it. Float scratch is used only when both the framebuffer's type and the image are
        // float; otherwise bytes are read.
        const bool asFloat = (readType == GL_FLOAT || readType == gGraphicsCaps.gl.halfFloatType) && IsReadbackFloatImage(format);
        const int scratchFormat = asFloat ? kImageTextureRGBAFloat : kImageTextureRGBA32;
        const int scratchBytes = asFloat ? 16 : 4;
        // The factors are widened before multiplying so that a large rectangle does not overflow
        // int. A 64×32 rectangle takes 8192 bytes as bytes and 32768 as floats. The buffer has to
        // live until BlitImageAt has finished.
        std::vector<uint8_t> scratch(size_t(width) * size_t(height) * size_t(scratchBytes));
        GLES_CALL(m_Api, glReadPixels)(x, y, width, height, GL_RGBA, asFloat ? GLenum(GL_FLOAT) : GLenum(GL_UNSIGNED_BYTE), scratch.data());
        ImageReference source(width, height, width * scratchBytes, scratchFormat, scratch.data());
        image.BlitImageAt(source, destinationX, destinationY);
    }
    return finish(true);
}

bool GfxDeviceGLES::ReadPixelsRGBA32(int x, int y, int width, int height, uint8_t* destination)
{
    // The caller's memory is treated as an image exactly as wide as the rectangle, with no padding
    // between rows. It must hold width × height × 4 bytes, which is 8192 for 64×32.
    ImageReference image(width, height, width * 4, kImageTextureRGBA32, destination);
    return ReadbackImage(image, x, y, width, height, 0, 0);
}

void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase*, int x, int y, int width, int height)
{
    // The pixels go into a texture, so a null surface, the back buffer or a surface without a GL
    // texture makes the call do nothing.
    if (colorSurface == nullptr || colorSurface->backBuffer)
        return;
    RenderSurfaceGLES* destination = static_cast<RenderSurfaceGLES*>(colorSurface);
    const TextureEntryGLES* destinationEntry = FindTextureEntryGLES(destination->textureID);
    if (destinationEntry == nullptr || destinationEntry->name == 0)
        return;
    FramebufferGLES& framebuffer = GetFramebuffer();
    framebuffer.Flush();
    // Both bindings are saved because the drawing route further down changes both of them.
    const GLuint previousDraw = m_Api.GetFramebufferBinding(kDrawFramebufferIndex);
    const GLuint previousRead = m_Api.GetFramebufferBinding(kReadFramebufferIndex);
    m_Api.BindFramebuffer(kReadFramebufferIndex, previousDraw);
    RenderSurfaceBase* current = GetActiveRenderColorSurface(0);
    const GLenum sourceFormat = GetSurfaceFormatGLES(m_Api, current);
    const GLenum destinationFormat = GetSurfaceFormatGLES(m_Api, destination);
    int sourceChannels = 0, destinationChannels = 0;
    bool sourceAlpha = false, destinationAlpha = false;
    const bool sourceClass = GetChannelClassGLES(sourceFormat, sourceChannels, sourceAlpha);
    const bool destinationClass = GetChannelClassGLES(destinationFormat, destinationChannels, destinationAlpha);

    RenderSurfaceGLES* resolved = nullptr;
    if (NeedsResolveGLES(m_Api, current, destination))
    {
        MarkBarrierPending(kBarrierTextureUpdate);
        // ResolveBlit takes a size but no offset, so resolving straight into the destination works
        // only for the full source rectangle.
        const bool whole = current != nullptr && x == 0 && y == 0 && width == current->width && height == current->height;
        // The destination may not need a channel that the source lacks. GL_RGBA8 into GL_RGB565
        // passes, with three colour channels on both sides and the alpha dropped; GL_RGB8 into
        // GL_RGBA8 fails because there is no alpha to copy.
        const bool keepsChannels = sourceFormat == destinationFormat ||
                                   (sourceClass && destinationClass && sourceChannels >= destinationChannels && (sourceAlpha || !destinationAlpha));
        if (whole && keepsChannels)
        {
            m_Api.ResolveBlit(previousDraw, kColorAttachment0ReadBuffer, framebuffer.GetFramebufferForColor(destination), width, height, 0);
            m_Api.BindFramebuffer(kReadFramebufferIndex, previousRead);
            return;
        }
        resolved = CreateResolveSurfaceGLES(*this, current, destination);
    }
    // The texture copy and upload calls below write to the bound texture, so the destination has
    // to be bound first.
    BindTextureOnUnit(destinationEntry->name, kTexDim2D, 0, 4);
    MarkBarrierPending(kBarrierTextureUpdate);

    RenderSurfaceBase* source = resolved != nullptr ? resolved : current;
    const TextureEntryGLES* sourceEntry = source != nullptr ? FindTextureEntryGLES(source->textureID) : nullptr;
    // A source without a GL texture, such as a renderbuffer, cannot be sampled, so it is copied
    // from the read framebuffer. Integer sources take that route too.
    const bool sourceHasTexture = sourceEntry != nullptr && sourceEntry->name != 0;
    const GLenum readFormat = resolved != nullptr ? GetSurfaceFormatGLES(m_Api, resolved) : sourceFormat;
    if (!sourceHasTexture || IsIntegerFormatGLES(readFormat))
    {
        // Tells whether a plain texture copy would need a conversion or a missing channel.
        // GL_RGBA8 into GL_RGB565 does not differ, while GL_RGB565 into GL_RGBA8 does because the
        // destination wants alpha.
        const bool differs = IsFloatFormatGLES(readFormat) || IsFloatFormatGLES(destinationFormat) ||
                             IsIntegerFormatGLES(readFormat) != IsIntegerFormatGLES(destinationFormat) || !sourceClass || !destinationClass ||
                             destinationChannels > sourceChannels || (destinationAlpha && !sourceAlpha);
        // Routes are tried in order: a texture copy, then a framebuffer blit if both sides agree
        // on being integer or not, then a trip through CPU memory for a GL_RGBA8 destination. If
        // none applies, an error is logged and the destination keeps its content.
        if (readFormat == destinationFormat || !differs)
            GLES_CALL(m_Api, glCopyTexSubImage2D)(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
        else if (gGraphicsCaps.gl.hasBlitFramebuffer && IsIntegerFormatGLES(readFormat) == IsIntegerFormatGLES(destinationFormat))
            m_Api.BlitFramebuffer(m_Api.GetFramebufferBinding(kReadFramebufferIndex), kColorAttachment0ReadBuffer, framebuffer.GetFramebufferForColor(destination),
                                  0, x, y, width, height, 0, 0, width, height, 0);
        else if (destinationFormat == GL_RGBA8)
        {
            std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
            GLES_CALL(m_Api, glReadPixels)(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            BindTextureOnUnit(destinationEntry->name, kTexDim2D, 0, 4);
            GLES_CALL(m_Api, glTexSubImage2D)(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        }
        else
            ErrorString(Format("Unsupported render texture format :%d", static_cast<int>(destinationFormat)));
    }
    else
    {
        // Drawn with the framebuffer manager's blitter: the rectangle lands at the destination's origin.
        const GLuint target = framebuffer.GetFramebufferForColor(destination);
        // Both bindings move to the destination, so the source is only sampled as a texture during
        // the draw.
        m_Api.BindFramebuffer(kDrawFramebufferIndex, target);
        m_Api.BindFramebuffer(kReadFramebufferIndex, target);
        QuadBlitterGLES& blitter = framebuffer.GetBlitter();
        // When the blitter cannot be built nothing is drawn, yet the bindings are still restored
        // below.
        if (blitter.Init(*this, 1))
        {
            const RectInt viewport = GetViewport();
            GLES_CALL(m_Api, glViewport)(0, 0, width, height);
            // Turns the pixel rectangle into texture coordinates. For a 200×100 source and the
            // rectangle (50, 25, 100, 50), the offset is (0.25, 0.25) and the scale (0.5, 0.5).
            const float uv[4] = {float(x) / float(source->width), float(y) / float(source->height), float(width) / float(source->width),
                                 float(height) / float(source->height)};
            blitter.BlitWithUV(*this, source->textureID, uv);
            GLES_CALL(m_Api, glViewport)(viewport.x, viewport.y, viewport.width, viewport.height);
        }
        m_Api.BindFramebuffer(kDrawFramebufferIndex, previousDraw);
    }
    m_Api.BindFramebuffer(kReadFramebufferIndex, previousRead);
    if (resolved != nullptr)
    {
        // The caller's draw framebuffer is bound again before the temporary surface is destroyed.
        m_Api.BindFramebuffer(kDrawFramebufferIndex, previousDraw);
        RenderSurfaceBase* surface = resolved;
        DestroyRenderSurface(surface);
    }
}

void GfxDeviceGLES::ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase* depthSurface)
{
    // Without framebuffer blits, or without a depth surface, the call silently does nothing.
    if (!gGraphicsCaps.gl.hasBlitFramebuffer || depthSurface == nullptr)
        return;
    FramebufferGLES& framebuffer = GetFramebuffer();
    framebuffer.Flush();
    const GLuint source = m_Api.GetFramebufferBinding(kDrawFramebufferIndex);
    const GLuint destination = framebuffer.GetFramebufferForDepth(depthSurface);
    // Source and destination rectangles are both the depth surface's full size, so depth values
    // are copied one to one without scaling.
    m_Api.BlitFramebuffer(source, 1, destination, 0, 0, 0, depthSurface->width, depthSurface->height, 0, 0, depthSurface->width, depthSurface->height, 1);
    // Puts the draw binding back on the source so that later draws continue there.
    m_Api.BindFramebuffer(kDrawFramebufferIndex, source);
}
