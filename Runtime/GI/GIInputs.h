#pragma once
#include <cstdint>
#include "Platform/GIKit/Solver.h"

class Light;
class ImageReference;

// What the GI kit is lit by, in its own terms: a light as an input-light record, the sky as six
// faces of linear colour. Main thread (the capture renders with the graphics device).

// The kit's light types by the light's m_Type: spot 0, point 1, directional 2; −1 for area and
// other lights, which the kit cannot take.
int32_t GetKitLightType(int32_t lightType);

// Writes the type and, for a light the kit takes with a non-zero bounce intensity, its position,
// direction, linear colour, range, spot angles and the falloff table; false when the record holds
// no light for the kit. Fields the conversion does not name keep the caller's values.
bool ConvertLightToInputLight(const Light& light, Enlighten::InputLight& out, const float* falloffTable);

// Fills 6 × N × N texels of four floats (red, green, blue, alpha) from the current render
// settings: the skybox rendered into each cube face, the trilight's three colours, or the flat
// sky colour. False for a null buffer, or when the skybox cannot be rendered (the buffer is then
// untouched).
bool CaptureEnvironment(int32_t resolution, float* buffer);
// Face `face` of the buffer from an N × N image of bytes (format 5) or floats (format 6), each
// texel alpha, red, green, blue: linear colour times the linear intensity, alpha 1.
void ConvertEnvironmentFace(float* buffer, float intensity, const ImageReference& image, int face);
