#pragma once
#include <cstddef>
#include <cstdint>

class Texture2D;

// Loads PNG (first byte 0x89, as ARGB32) or JPEG (first byte 0xFF, as RGB24) bytes into the
// texture, re-initialising it for the decoded size; anything else becomes the 8 × 8 error
// picture. With compress on a device with DXT textures the target is DXT5, which cannot be
// produced at run time: the load then answers false. markNonReadable drops script access.
bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool markNonReadable, bool compress);
// The same, then the mip maps are rebuilt and the texture uploaded.
bool LoadImageData(Texture2D& texture, const uint8_t* data, size_t size, bool markNonReadable, bool compress);
