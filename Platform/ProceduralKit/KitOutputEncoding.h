#pragma once
#include <cstdint>
#include "Platform/ProceduralKit/KitGraphEvaluation.h"

// How the kit lays out an output's mip chain: levels largest first, each half the size of the one
// before (never below 1); RGBA8 takes four bytes a pixel, PVRTC 4 bpp eight bytes a 4 × 4 block
// with at least two blocks each way.
int KitFullMipCount(int width, int height);
uint32_t KitLevelSize(int width, int height, uint32_t format);
uint32_t KitMipChainSize(int width, int height, uint32_t format, int mipCount);

// Writes the plane's pixels, clamped to [0, 1], as one level of the format.
void KitEncodeLevel(const KitImagePlane& plane, uint32_t format, uint8_t* destination);
// The next smaller level: each pixel the mean of the 2 × 2 pixels it covers.
KitImagePlane KitHalveImage(const KitImagePlane& plane);
