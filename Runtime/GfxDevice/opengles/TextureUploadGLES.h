#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"

class GfxDeviceGLES;

// The format actually uploaded for a texture format on this device.
int GetUploadTextureFormat(int format);
// True (after printing the fall-back warning) for a compressed format the device cannot sample.
bool NeedsDecompression(int format);
// Immutable storage of the bound texture; levels below the compression block are dropped.
// Answers the level count used.
int AllocateImmutableStorage(int dimension, uint32_t internalFormat, int width, int height, int depth, int levels);
// The storage of a render surface's texture, bound on the active unit.
void AllocateTextureStorage(int dimension, uint32_t internalFormat, int width, int height, int depth, bool mipmapped, int samples);
// Writes width × height × slices pixels of one format as another.
void ConvertImage(int sourceFormat, int destinationFormat, int width, int height, int slices, const uint8_t* source, uint8_t* destination);

// The whole-texture upload: every face and level that the data holds (a level whose bytes run
// past dataSize is not uploaded, nor any after it). Answers the bytes uploaded.
size_t UploadTextureGLES(GfxDeviceGLES& device, uint32_t texture, int dimension, int format, const uint8_t* data, size_t dataSize,
                         size_t faceStride, int width, int height, int depth, int levelCount, bool sRGB);
// A sub-rectangle of one level; nothing when dataSize is short of the rectangle.
void UploadTextureSubRectGLES(GfxDeviceGLES& device, uint32_t texture, int format, const uint8_t* data, size_t dataSize, int level, int x, int y,
                              int width, int height);

// Description of a render surface to create.
struct RenderSurfaceDescGLES
{
    int width = 0;
    int height = 0;
    int depth = 1;
    int samples = 1;
    uint32_t flags = 0;
};
RenderSurfaceGLES* AllocateRenderSurfaceRecord(bool color);
void FreeRenderSurfaceRecord(RenderSurfaceGLES* surface);
// Fills (and gives storage to) a surface: over a texture ID, an existing renderbuffer, or a new
// renderbuffer when neither is given. A none surface (flag 0x40) takes only its size and samples.
void CreateRenderSurfaceGLES(GfxDeviceGLES& device, RenderSurfaceGLES& surface, bool color, int dimension, TextureID texture,
                             uint32_t renderbuffer, uint32_t glFormat, const RenderSurfaceDescGLES& desc);
RenderSurfaceGLES* CreateColorSurfaceGLES(GfxDeviceGLES& device, int renderTextureFormat, TextureID texture, uint32_t renderbuffer, int dimension,
                                          const RenderSurfaceDescGLES& desc);
RenderSurfaceGLES* CreateDepthSurfaceGLES(GfxDeviceGLES& device, int depthFormat, TextureID texture, uint32_t renderbuffer, int dimension,
                                          const RenderSurfaceDescGLES& desc);
RenderSurfaceGLES* CreateDummySurfaceGLES(bool color, const RenderSurfaceDescGLES& desc);
// Maps the surface's texture ID (made when it has none) to an existing GL texture.
void RegisterNativeSurfaceTexture(GfxDeviceGLES& device, RenderSurfaceGLES& surface, uint32_t textureName);
