#pragma once
#include <string>

struct GraphicsCaps;

// Whether the device's OpenGL or OpenGL ES version is high enough for the renderer that was
// created (8 or 11: OpenGL ES at the capability record's level, 17: desktop OpenGL): empty when
// it is, else the reason, naming the GPU and the version found. Any other renderer passes.
std::string GetGPUSupportError(const GraphicsCaps& caps, int renderer);

// The light pre-pass flag of the capabilities: shader level 30 or more, render textures with the
// depth format, packed depth-stencil and depth textures, and physical memory unknown or above
// 449 MiB; the deferred-shading flag is always cleared. Run once the device exists.
void ComputeRenderPathSupport(GraphicsCaps& caps);
