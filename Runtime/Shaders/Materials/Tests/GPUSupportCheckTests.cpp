/*
 * Checks two decisions made from a GraphicsCaps filled in by hand: the error text for a graphics
 * version that is too old, and which render paths are offered. No device is needed, since both
 * functions are given the capabilities directly.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Shaders/Materials/GPUSupportCheck.h"

TEST(GPUSupportCheck, EachRendererAndLevelNeedsItsVersion)
{
    struct Row
    {
        int renderer;
        int level;
        int major;
        int minor;
        const char* expected;
    };
    // An empty text means supported. The major version counts before the minor one, so 1.9 fails
    // where 2.0 is needed and 3.1 fails where 3.2 is. Version 0.0 gets a message of its own on ES
    // 3, and the AEP level asks for 3.1 just as plain ES 3.1 does. Metal and the null renderer
    // pass even with 0.0.
    const Row rows[] = {
        {kGfxRendererOpenGLES3x, kGLLevelES30, 3, 0, ""},
        {kGfxRendererOpenGLES3x, kGLLevelES30, 2, 0, "OpenGL ES 3.0 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 2.0"},
        {kGfxRendererOpenGLES3x, kGLLevelES30, 0, 0, "Your GPU (Test GPU) or driver doesn't support OpenGL ES 3"},
        {kGfxRendererOpenGLES3x, kGLLevelES31, 3, 0, "OpenGL ES 3.1 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 3.0"},
        {kGfxRendererOpenGLES3x, kGLLevelES31, 3, 1, ""},
        {kGfxRendererOpenGLES3x, kGLLevelES31AEP, 3, 0, "OpenGL ES 3.1 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 3.0"},
        {kGfxRendererOpenGLES20, kGLLevelES20, 1, 9, "OpenGL ES 2.0 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 1.9"},
        {kGfxRendererOpenGLES20, kGLLevelES20, 2, 0, ""},
        {kGfxRendererOpenGLCore, kGLLevelCore32, 3, 1, "OpenGL 3.2 is required. Your GPU (Test GPU) or OpenGL drivers only supports OpenGL 3.1"},
        {kGfxRendererOpenGLCore, kGLLevelCore32, 3, 2, ""},
        {kGfxRendererMetal, kGLLevelNone, 0, 0, ""},
        {kGfxRendererNull, kGLLevelES30, 0, 0, ""},
    };
    for (const Row& row : rows)
    {
        GraphicsCaps caps;
        caps.rendererString = "Test GPU";
        caps.gl.level = row.level;
        caps.gl.majorVersion = row.major;
        caps.gl.minorVersion = row.minor;
        EXPECT_EQ(GetGPUSupportError(caps, row.renderer), row.expected)
            << "renderer " << row.renderer << " level " << row.level << " version " << row.major << "." << row.minor;
    }
}

TEST(GPUSupportCheck, TheLightPrePassNeedsEveryCapabilityAndDeferredShadingIsNeverOffered)
{
    // Everything the light pre-pass needs is switched on first, so that each later failure has a
    // single cause. The deferred flag also starts true, which shows that the call itself clears
    // it.
    GraphicsCaps caps;
    caps.shaderLevel = 30;
    caps.hasRenderToTexture = true;
    caps.supportsRenderTextureFormat[1] = true;
    caps.hasPackedDepthStencil = true;
    caps.hasDepthTexture = true;
    caps.hasDeferredRenderLoop = true;
    // This machine's memory is unknown or well above 449 MiB.
    ComputeRenderPathSupport(caps);
    EXPECT_TRUE(caps.hasPrePassRenderLoop);
    EXPECT_FALSE(caps.hasDeferredRenderLoop);
    // Pointers into caps let the loop switch off one capability at a time and restore it before
    // the next.
    bool* const needed[] = {&caps.hasRenderToTexture, &caps.supportsRenderTextureFormat[1], &caps.hasPackedDepthStencil,
                            &caps.hasDepthTexture};
    for (bool* flag : needed)
    {
        *flag = false;
        ComputeRenderPathSupport(caps);
        EXPECT_FALSE(caps.hasPrePassRenderLoop);
        *flag = true;
    }
    // All four flags are on again here, so the drop from level 30 to 25 alone must rule the path
    // out.
    caps.shaderLevel = 25;
    ComputeRenderPathSupport(caps);
    EXPECT_FALSE(caps.hasPrePassRenderLoop);
}
