#pragma once
#include "Runtime/Core/Foundation/Image/BlitterImage.h"

// Resamples the source to the destination's size through stb_image_resize, in the first of
// Alpha8, RGB24, BGR24, RGBA32, BGRA32, ARGB32, RGBFloat, ARGBFloat, RGBAFloat that either side
// uses (ARGB4444 selects ARGB32, RGBA4444 RGBA32); other pairs, and RGB565, write nothing.
void BlitImageHighQuality(BlitterImage& destination, const BlitterImage& source);
