/*
 * Holds the slots for the pass quality filter and the grab pass services, and asks the filter,
 * where one is installed, whether a pass may be used.
 */
#include "Runtime/Shaders/Materials/RenderLoopServices.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_HOOK_SLOT(ShaderPassQualityFilter, ShaderPassQualityFilter)

namespace
{
}

ORLEN_DEFINE_INTERFACE_SLOT(IGrabPassServices)

bool IsShaderPassAllowedByQuality(int passIndex, const Orlen::Material* material)
{
    return GetShaderPassQualityFilter() == nullptr || GetShaderPassQualityFilter()(passIndex, material);
}
