#pragma once
#include <cstdint>
#include <functional>
#include "Runtime/Graphics/Textures/TextureFormat.h"

class Cubemap;
class Texture2D;
class Texture3D;

// Writes one pixel (or texel) at (x, y) of a width × height image.
using BuiltinPixelFill = std::function<void(uint8_t* pixel, int x, int y, int width, int height)>;

// The textures made from code at start-up (once; later calls do nothing): constant colours that
// shader properties fall back to, the normal-map default, lookup ramps, the halo sprite, the
// shadow-filter rotation tile, the cross-fade dither masks and one default per dimension. Then
// binds them as the device's built-in texture defaults. Main thread, with a device.
void InitializeBuiltinTextures();
// Sets each built-in texture parameter of the device to its default texture.
void SetBuiltinTextureDefaults();
// Forgets the textures (they are destroyed with every other object); the next initialisation
// makes them again.
void CleanupBuiltinTextures();

Texture2D* GetWhiteTexture();
Texture2D* GetBlackTexture();
Texture2D* GetAttenuationTexture();
Texture2D* GetHaloTexture();
Cubemap* GetBlackCubeTexture();
uint32_t GetBlackTextureID();
uint32_t GetBlackCubeTextureID();
// By name ("OrlenWhite" …); null when not made.
class Texture* FindBuiltinTexture(const char* name);

// Hide flags 61, the name, m_Aniso 0, every pixel filled from row 0, then uploaded (mip maps
// rebuilt first when asked for).
Texture2D* CreateFilledTexture2D(const char* name, int width, int height, TextureFormat format, const BuiltinPixelFill& fill,
                                 int colorSpace, bool mipmaps);
// The same over 16-bit pixels.
Texture2D* CreateFilledTexture2D16(const char* name, int width, int height, TextureFormat format,
                                   const std::function<uint16_t(int x, int y, int width, int height)>& fill, int colorSpace);
// Six faces of size × size without mips, uploaded, then clamped.
Cubemap* CreateFilledCubemap(const char* name, int size, TextureFormat format, const BuiltinPixelFill& fill, int colorSpace);
// A volume without mips; the fill gets (x, y + height × z) of the stacked slices.
Texture3D* CreateFilledTexture3D(const char* name, int width, int height, int depth, TextureFormat format,
                                 const BuiltinPixelFill& fill, int colorSpace);
