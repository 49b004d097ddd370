#include "Runtime/Shaders/Materials/RenderLoopServices.h"

namespace
{
IGrabPassServices* s_GrabPassServices = nullptr;
ShaderPassQualityFilter s_QualityFilter = nullptr;
}

IGrabPassServices* GetIGrabPassServices() { return s_GrabPassServices; }
void SetIGrabPassServices(IGrabPassServices* services) { s_GrabPassServices = services; }

void SetShaderPassQualityFilter(ShaderPassQualityFilter filter) { s_QualityFilter = filter; }
ShaderPassQualityFilter GetShaderPassQualityFilter() { return s_QualityFilter; }

bool IsShaderPassAllowedByQuality(int passIndex, const Orlen::Material* material)
{
    return s_QualityFilter == nullptr || s_QualityFilter(passIndex, material);
}
