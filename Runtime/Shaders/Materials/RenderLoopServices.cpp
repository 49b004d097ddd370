#include "Runtime/Shaders/Materials/RenderLoopServices.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

namespace
{
ShaderPassQualityFilter s_QualityFilter = nullptr;
}

ORLEN_DEFINE_INTERFACE_SLOT(IGrabPassServices)

void SetShaderPassQualityFilter(ShaderPassQualityFilter filter) { s_QualityFilter = filter; }
ShaderPassQualityFilter GetShaderPassQualityFilter() { return s_QualityFilter; }

bool IsShaderPassAllowedByQuality(int passIndex, const Orlen::Material* material)
{
    return s_QualityFilter == nullptr || s_QualityFilter(passIndex, material);
}
