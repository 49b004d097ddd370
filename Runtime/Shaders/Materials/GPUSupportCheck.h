#pragma once
#include <string>

struct GraphicsCaps;

// Whether the device's OpenGL or OpenGL ES version is high enough for the renderer that was
// created (8 or 11: OpenGL ES at the capability record's level, 17: desktop OpenGL): empty when
// it is, else the reason, naming the GPU and the version found. Any other renderer passes.
std::string GetGPUSupportError(const GraphicsCaps& caps, int renderer);
