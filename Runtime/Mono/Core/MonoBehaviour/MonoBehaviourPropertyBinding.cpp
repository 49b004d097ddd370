#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviourPropertyBinding.h"
#include <cmath>
#include <cstring>
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"

namespace
{
// The animation module's binding type of script behaviours.
constexpr int kMonoBehaviourBindingType = 24;
// The Boolean value code of animated values.
constexpr int32_t kBooleanValueType = 100001;
constexpr float kEnabledThreshold = 0.001f;

MonoBehaviourPropertyBinding* gMonoBehaviourPropertyBinding = nullptr;
} // namespace

float MonoBehaviourPropertyBinding::GetFloatValue(const BoundCurve& bound) const
{
    return static_cast<MonoBehaviour*>(bound.targetObject)->GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloatValue(const BoundCurve& bound, float value) const
{
    static_cast<MonoBehaviour*>(bound.targetObject)->SetEnabled(std::fabs(value) > kEnabledThreshold);
}

bool MonoBehaviourPropertyBinding::GenerateBinding(const char* attribute, bool isPPtr, uint32_t& outBinding) const
{
    if (isPPtr || attribute == nullptr || std::strcmp(attribute, "m_Enabled") != 0)
        return false;
    outBinding = 0;
    return true;
}

int32_t MonoBehaviourPropertyBinding::GetValueType(Object*, const GenericBinding& binding, uint64_t& outValue) const
{
    outValue = binding.attribute;
    return kBooleanValueType;
}

void RegisterMonoBehaviourPropertyBinding()
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr)
        return;
    if (gMonoBehaviourPropertyBinding == nullptr)
        gMonoBehaviourPropertyBinding = new MonoBehaviourPropertyBinding();
    animation->RegisterBinding(MonoBehaviour::kClassID, kMonoBehaviourBindingType, gMonoBehaviourPropertyBinding);
}

void UnregisterMonoBehaviourPropertyBinding()
{
    delete gMonoBehaviourPropertyBinding;
    gMonoBehaviourPropertyBinding = nullptr;
}
