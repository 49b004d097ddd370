#pragma once
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"

class GfxDevice;

// A coloured quad over the middle half of the current target, drawn through the device's program
// path and immediate mode; what the player shows while there is no scene to render. The program is
// made on first use and kept for the device; ReleaseSampleQuad destroys it (before the device goes).
// False when the device cannot build the program.
bool DrawSampleQuad(GfxDevice& device, const ColorRGBAf& color);
void ReleaseSampleQuad(GfxDevice& device);

// The program texts: one text per stage pair, as the shader compiler writes them.
extern const char* const kSampleQuadProgramGLES3;
extern const char* const kSampleQuadProgramGLES2;
