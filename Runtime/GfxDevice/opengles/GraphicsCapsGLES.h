#pragma once
#include <string>
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"

class ApiLayerGLES;

// How a GL device fills the capabilities: once, at creation, after the entry points are loaded.
// Every extension test goes through the layer (and fails for every name under "no-extensions");
// "force-clamped" makes every feature what the level alone grants.
void InitGraphicsCapsGLES(ApiLayerGLES& api, GraphicsCaps& caps, int level);
// The render-texture formats, tested on framebuffers; needs the layer's translation tables.
void InitRenderTextureFormatCapsGLES(ApiLayerGLES& api, GraphicsCaps& caps);

// What the capabilities take from a GL_VERSION text.
struct GLVersionStringInfo
{
    int esMajorVersion = 0;                 // after "OpenGL" "ES"; 0 otherwise
    std::string driverLibraryString = "n/a"; // the text from the fourth piece on
    std::string fixedVersionString;          // the text, with "OpenGL " in front unless it starts with it
};
GLVersionStringInfo ParseGLVersionString(const char* version);
// The vendor flags found in a renderer string; isPowerVR is set whatever the search found.
void DetectGLVendorFlags(const char* renderer, GraphicsCapsGL& gl);
// The smallest power of two at or above the physical memory, divided by 4.
float ComputeVideoMemoryMB(int physicalMemoryMB);

bool HasTextureRG(const ApiLayerGLES& api, int level, bool clamped);
bool HasMultisampledRenderToTexture(const ApiLayerGLES& api, bool clamped);
bool HasS3TCCompression(const ApiLayerGLES& api, bool clamped);
bool HasTextureStorage(const ApiLayerGLES& api, const GraphicsCaps& caps, int level, bool clamped);
bool HasDrawBuffers(const ApiLayerGLES& api, int level);
