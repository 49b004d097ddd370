/*
 * Decides which render-texture formats the current context can render into and records the answers
 * in the caps. For most formats an extension or level test comes first, and only if it passes is a
 * small texture attached to a framebuffer and checked for completeness. A context must be current,
 * and the caps read here, such as the level, the clamping flag and the depth and shadow-map flags,
 * must be filled in beforehand.
 */
#include "Runtime/Core/Foundation/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/opengles/ApiLayerGLES.h"
#include "Runtime/GfxDevice/opengles/GraphicsCapsGLES.h"

namespace
{
// The pixel-transfer format and type a render-texture format is allocated with.
struct RenderTextureTransferFormat
{
    GLenum format;
    GLenum type;
};

// Formats without a case get 8-bit RGBA. The pair has to suit the internal format, because GL
// rejects an allocation whose format and type do not match it.
RenderTextureTransferFormat GetRenderTextureTransferFormat(int format)
{
    switch (format)
    {
        case kRTFormatARGB32: return {GL_RGBA, GL_UNSIGNED_BYTE};
        case kRTFormatARGBHalf: return {GL_RGBA, GL_HALF_FLOAT};
        case kRTFormatRGB565: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case kRTFormatARGB4444: return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
        case kRTFormatARGB1555: return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
        case kRTFormatA2R10G10B10: return {GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV};
        case kRTFormatARGBFloat: return {GL_RGBA, GL_FLOAT};
        case kRTFormatRGFloat: return {GL_RG, GL_FLOAT};
        case kRTFormatRGHalf: return {GL_RG, GL_HALF_FLOAT};
        case kRTFormatRFloat: return {GL_RED, GL_FLOAT};
        case kRTFormatRHalf: return {GL_RED, GL_HALF_FLOAT};
        case kRTFormatR8: return {GL_RED, GL_UNSIGNED_BYTE};
        // Integer textures need the _INTEGER transfer formats; GL refuses the plain ones for them
        // even when no pixels are passed.
        case kRTFormatARGBInt: return {GL_RGBA_INTEGER, GL_INT};
        case kRTFormatRGInt: return {GL_RG_INTEGER, GL_INT};
        case kRTFormatRInt: return {GL_RED_INTEGER, GL_INT};
        case kRTFormatBGRA32: return {GL_BGRA_EXT, GL_UNSIGNED_BYTE};
        default: return {GL_RGBA, GL_UNSIGNED_BYTE};
    }
}

// Whether a 16×16 texture of the format can be rendered into. Incomplete framebuffers are not reported.
bool TestRenderTextureFormat(ApiLayerGLES& api, const GraphicsCaps& caps, int format)
{
    GLuint framebuffer = 0;
    GLES_CALL(api, glGenFramebuffers)(1, &framebuffer);
    // Remembered so that the trial leaves the caller's framebuffer bound afterwards.
    const GLuint previousFramebuffer = api.GetFramebufferBinding(0);
    api.BindFramebuffer(0, framebuffer);
    GLuint texture = 0;
    GLES_CALL(api, glGenTextures)(1, &texture);
    GLES_CALL(api, glBindTexture)(GL_TEXTURE_2D, texture);
    // The default minification filter expects mipmaps, and this texture has only level 0, so a
    // filter without mipmaps is set.
    GLES_CALL(api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GLES_CALL(api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLES_CALL(api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    GLES_CALL(api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const RenderTextureTransferFormat transfer = GetRenderTextureTransferFormat(format);
    GLenum internalFormat = api.GetEnumTables().renderTextureFormats[format];
    if (caps.gl.level == kGLLevelES20)
    {
        // OpenGL ES 2 takes the base format as the internal format.
        internalFormat = transfer.format;
        // Without texture storage the internal format becomes GL_RGBA while the transfer format
        // stays GL_BGRA_EXT.
        if (internalFormat == GL_BGRA_EXT && !caps.gl.hasTextureStorage)
            internalFormat = GL_RGBA;
    }
    // The null pointer allocates storage without uploading; the content does not matter for the
    // completeness check.
    GLES_CALL(api, glTexImage2D)(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), 16, 16, 0, transfer.format, transfer.type, nullptr);
    GLES_CALL(api, glFramebufferTexture2D)(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = api.CheckFramebufferStatus(framebuffer, 0);
    // The old framebuffer is bound again before the trial one is deleted, since deleting a bound
    // framebuffer would reset the binding to 0. The texture binding is not saved and ends at 0.
    api.BindFramebuffer(0, previousFramebuffer);
    GLES_CALL(api, glBindTexture)(GL_TEXTURE_2D, 0);
    GLES_CALL(api, glDeleteTextures)(1, &texture);
    GLES_CALL(api, glDeleteFramebuffers)(1, &framebuffer);
    // Drain errors the test provoked, so that they are not blamed on later calls.
    while (GLES_CALL(api, glGetError)() != GL_NO_ERROR) {}
    return complete;
}
}

void InitRenderTextureFormatCapsGLES(ApiLayerGLES& api, GraphicsCaps& caps)
{
    const int level = caps.gl.level;
    const bool clamped = caps.gl.forceClamped;
    const bool desktopOrES3 = IsGLLevelDesktop(level) || IsGLLevelES3x(level);
    const bool rg = HasTextureRG(api, level, clamped);
    // True as soon as one of the listed extensions is present.
    auto has = [&](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (api.HasExtension(name))
                return true;
        return false;
    };
    // Desktop GL and ES 3 skip the extension test and rely on the trial. On ES 2, clamping rules
    // float targets out, and otherwise an extension must be present. With only
    // GL_EXT_color_buffer_half_float, halfBuffers is true and floatBuffers false, so ARGBHalf is
    // tried and ARGBFloat is not.
    const bool floatBuffers = desktopOrES3 ? true : clamped ? false : has({"GL_EXT_color_buffer_float", "GL_ARB_texture_float", "WEBGL_color_buffer_float"});
    const bool halfBuffers = desktopOrES3 ? true : clamped ? false : has({"GL_EXT_color_buffer_half_float", "GL_ARB_texture_float"});
    const bool tenBit = level != kGLLevelES20 || has({"GL_EXT_texture_type_2_10_10_10_REV"});
    auto test = [&](int format) { return TestRenderTextureFormat(api, caps, format); };

    bool* supported = caps.supportsRenderTextureFormat;
    // This format is taken as renderable without a trial. The depth and shadow-map entries
    // likewise copy caps decided earlier.
    supported[kRTFormatARGB32] = true;
    supported[kRTFormatDepth] = caps.hasDepthTexture;
    supported[kRTFormatShadowMap] = caps.hasNativeShadowMap;
    supported[kRTFormatRGB565] = test(kRTFormatRGB565);
    supported[kRTFormatARGB4444] = test(kRTFormatARGB4444);
    supported[kRTFormatARGB1555] = test(kRTFormatARGB1555);
    // The order of the operands matters: the trial runs only when the flags before it are true, so
    // unavailable formats are never allocated.
    supported[kRTFormatRFloat] = rg && floatBuffers && test(kRTFormatRFloat);
    supported[kRTFormatRGFloat] = rg && floatBuffers && test(kRTFormatRGFloat);
    supported[kRTFormatARGBFloat] = floatBuffers && test(kRTFormatARGBFloat);
    supported[kRTFormatRHalf] = rg && halfBuffers && test(kRTFormatRHalf);
    supported[kRTFormatRGHalf] = rg && halfBuffers && test(kRTFormatRGHalf);
    supported[kRTFormatARGBHalf] = halfBuffers && test(kRTFormatARGBHalf);
    supported[kRTFormatA2R10G10B10] = tenBit && test(kRTFormatA2R10G10B10);
    // Integer textures do not exist in ES 2, so the level test keeps the trial from running there.
    supported[kRTFormatARGBInt] = level != kGLLevelES20 && test(kRTFormatARGBInt);
    supported[kRTFormatRGInt] = level != kGLLevelES20 && test(kRTFormatRGInt);
    supported[kRTFormatRInt] = level != kGLLevelES20 && test(kRTFormatRInt);
    supported[kRTFormatR8] = rg;
    supported[10] = false;
    // A point light's cube shadow map stores depth in a float channel where one renders, else in
    // the colour format.
    caps.prefersRGBACubeShadowMaps = !(supported[kRTFormatRFloat] || supported[kRTFormatRGFloat] || supported[kRTFormatRHalf]);
}
