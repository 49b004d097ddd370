#pragma once
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace Pipeform
{
// A texture environment: the texture a material property or built-in texture names, as the device's
// built-in block holds it. The shader system sets and reads these; a new one is empty.
struct TexEnv
{
    TextureID texture = 0;
    int32_t boundDimension = kTexDimNone;
    int32_t requiredDimension = kTexDimAny;
    int32_t firstIndex = -1;
    int32_t secondIndex = -1;
    Vector4f texelSize{1.0f, 1.0f, 1.0f, 1.0f};
};
}
