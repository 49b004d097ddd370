/*
 * Draws a texture over the viewport with one oversized triangle and a small program of its own.
 * Init builds the program, buffers and fixed states, and must succeed before a blit. BlitRect
 * turns a texel rectangle into an offset and scale and draws through BlitWithUV, as Blit does for
 * the whole texture. Release deletes the GL objects only in the context that made them, then
 * Forget resets the members so that Init can build again.
 */
#include "Runtime/GfxDevice/opengles/QuadBlitterGLES.h"
#include "Platform/Shell/GLContext.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

// The attribute packs the position in xy and the texture coordinate in zw. The uniform holds the
// offset in xy and the scale in zw: with (0.25, 0, 0.5, 1), a horizontal coordinate of 1 becomes
// 0.75.
const char* const QuadBlitterGLES::kVertexSource =
    "precision mediump float;attribute vec4 vertex;\nuniform vec4 uvOffsetAndScale;\nvarying vec2 texCoord;\nvoid main()\n{\n    gl_Position = vec4(vertex.xy, 0.0, 1.0);\n"
    "    texCoord = vertex.zw * uvOffsetAndScale.zw + uvOffsetAndScale.xy;\n}\n";
const char* const QuadBlitterGLES::kFragmentTemplate =
    "precision mediump float;varying vec2 texCoord;\nuniform sampler2D tex;\nvoid main()\n{\n    vec4 c = texture2D(tex, texCoord);\n    gl_FragColor = %s;\n}\n";

namespace
{
// One triangle over clip space -1..1 with texture coordinates 0..1 over that square.
const float kQuadBlitVertices[12] = {-1.0f, 3.0f, 0.0f, 2.0f, -1.0f, -1.0f, 0.0f, 0.0f, 3.0f, -1.0f, 2.0f, 0.0f};
// Two corners lie at 3 in clip space with texture coordinate 2. Clipping leaves the square, at
// whose edge, position 1, interpolation gives exactly 1.
const uint16_t kQuadBlitIndices[3] = {0, 1, 2};
constexpr int kQuadBlitArrayTarget = 1;
constexpr int kQuadBlitElementTarget = 0;
}

// Variant 0 forces alpha to 1; any other value keeps the texture's alpha.
std::string QuadBlitterGLES::FormatFragmentSource(int variant) { return Format(kFragmentTemplate, variant == 0 ? "vec4(c.rgb, 1.0)" : "c"); }

bool QuadBlitterGLES::Init(GfxDeviceGLES& device, int variant)
{
    // A non-zero program means already built, so the first successful call's variant stays until
    // Release or Forget.
    if (m_Program != 0)
        return true;
    ApiLayerGLES& api = device.GetApi();
    GLuint vertex = api.CreateShader(kGLESVertexShader, kVertexSource);
    const std::string fragmentSource = FormatFragmentSource(variant);
    GLuint fragment = api.CreateShader(kGLESFragmentShader, fragmentSource.c_str());
    m_Program = api.CreateGraphicsProgram(vertex, 0, 0, 0, fragment);
    // A binding takes effect only at the next link, so this must precede LinkProgram; BlitWithUV
    // feeds the vertices to attribute 0.
    if (m_Program != 0)
        GLES_CALL(api, glBindAttribLocation)(m_Program, 0, "vertex");
    api.LinkProgram(m_Program);
    api.DeleteShader(vertex);
    api.DeleteShader(fragment);
    if (m_Program == 0)
        return false;
    m_OwnerContext = plat::GetCurrentGLContext();
    m_TextureLocation = GLES_CALL(api, glGetUniformLocation)(m_Program, "tex");
    m_UVLocation = GLES_CALL(api, glGetUniformLocation)(m_Program, "uvOffsetAndScale");
    m_VertexBuffer = api.CreateBuffer(kQuadBlitArrayTarget, sizeof(kQuadBlitVertices), kQuadBlitVertices, GL_STATIC_DRAW);
    m_IndexBuffer = api.CreateBuffer(kQuadBlitElementTarget, sizeof(kQuadBlitIndices), kQuadBlitIndices, GL_STATIC_DRAW);

    // With depth writes, depth testing and culling off, neither the triangle's depth nor its
    // winding matters.
    GfxDepthState depth;
    depth.depthWrite = 0;
    depth.depthFunc = kFuncDisabled;
    m_DepthState = device.CreateDepthState(depth);
    GfxStencilState stencil;
    stencil.stencilEnable = 0;
    stencil.readMask = stencil.writeMask = 255;
    stencil.stencilFuncFront = stencil.stencilFuncBack = kFuncAlways;
    m_StencilState = device.CreateStencilState(stencil);
    GfxBlendState blend;
    blend.renderTargetWriteMask = 15;
    blend.srcBlend = blend.srcBlendAlpha = 1;
    blend.dstBlend = blend.dstBlendAlpha = 0;
    blend.blendOp = blend.blendOpAlpha = 0;
    m_BlendState = device.CreateBlendState(blend);
    GfxRasterState raster;
    raster.cullMode = kCullOff;
    raster.depthBias = 0;
    raster.slopeScaledDepthBias = 0.0f;
    m_RasterState = device.CreateRasterState(raster);
    return true;
}

void QuadBlitterGLES::Release()
{
    ApiLayerGLES* api = GetCurrentApiLayerGLES();
    // GL names mean something only in their own context; elsewhere the same number may belong to
    // another object, so they are dropped without deletion.
    if (api != nullptr && m_OwnerContext != nullptr && m_OwnerContext == plat::GetCurrentGLContext())
    {
        if (m_Program != 0)
            api->DeleteProgram(m_Program);
        if (m_VertexBuffer != 0)
            api->DeleteBuffer(m_VertexBuffer);
        if (m_IndexBuffer != 0)
            api->DeleteBuffer(m_IndexBuffer);
    }
    Forget();
}

void QuadBlitterGLES::Forget()
{
    // Makes no GL call, so it also works when the context is already gone.
    m_OwnerContext = nullptr;
    m_Program = m_VertexBuffer = m_IndexBuffer = 0;
    m_TextureLocation = m_UVLocation = -1;
    m_DepthState = nullptr;
    m_StencilState = nullptr;
    m_BlendState = nullptr;
    m_RasterState = nullptr;
}

void QuadBlitterGLES::Blit(GfxDeviceGLES& device, TextureID texture)
{
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    BlitWithUV(device, texture, uv);
}

void QuadBlitterGLES::BlitWithUV(GfxDeviceGLES& device, TextureID texture, const float uv[4])
{
    ApiLayerGLES& api = device.GetApi();
    BindProgramGLES(m_Program, false, 0);
    api.SetVertexAttrib(0, m_VertexBuffer, 0, 4, kChannelFormatFloat, 0, 0);
    api.BindElementArrayBuffer(m_IndexBuffer);
    const TextureEntryGLES* entry = FindTextureEntryGLES(texture);
    // A texture without an entry binds name 0 instead of stopping the draw. Unit 0 here must match
    // the sampler value set below.
    device.BindTextureOnUnit(entry != nullptr ? entry->name : 0, kTexDim2D, 0, 4);
    GLES_CALL(api, glUniform1i)(m_TextureLocation, 0);
    GLES_CALL(api, glUniform4fv)(m_UVLocation, 1, uv);
    // These states are still set on return; BlitRect puts back only the viewport and scissor.
    device.SetBlendState(m_BlendState);
    device.SetDepthState(m_DepthState);
    device.SetStencilState(m_StencilState, 0);
    device.SetRasterState(m_RasterState);
    api.DrawElements(kPrimitiveTriangles, 0, 3, 0, 1);
    api.BindElementArrayBuffer(0);
}

void QuadBlitterGLES::BlitRect(GfxDeviceGLES& device, int textureWidth, int textureHeight, TextureID texture, int x, int y, int width, int height,
                               const RectInt& destination)
{
    // Texels become fractions of the texture, so both sizes must be non-zero. For x = 64 and width
    // = 128 in a 256-wide texture, offset 0.25 and scale 0.5 sample from 0.25 to 0.75.
    const float uv[4] = {float(x) / float(textureWidth), float(y) / float(textureHeight), float(width) / float(textureWidth),
                         float(height) / float(textureHeight)};
    // Read before the calls below change them. The triangle fills whatever viewport is set, so the
    // destination is chosen by the viewport, and a scissor left on could cut it.
    const bool scissor = device.IsScissorEnabled();
    const RectInt scissorRect = device.GetScissorRect();
    const RectInt viewport = device.GetViewport();
    device.SetViewport(destination);
    device.DisableScissor();
    device.GetFramebuffer().Flush();
    BlitWithUV(device, texture, uv);
    device.SetViewport(viewport);
    if (scissor)
        device.SetScissorRect(scissorRect);
}
