#pragma once
#include "Runtime/Core/Foundation/Registration/IAnimation.h"

// The animation binding of a script behaviour's "m_Enabled": a float curve that enables the
// behaviour above 0.001 and disables it otherwise.
class MonoBehaviourPropertyBinding final : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve& bound) const override;
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const char* attribute, bool isPPtr, uint32_t& outBinding) const override;
    int32_t GetValueType(Object* target, const GenericBinding& binding, uint64_t& outValue) const override;
};

// Registers the one binding with the animation module when it is present (class start-up).
void RegisterMonoBehaviourPropertyBinding();
// Frees the binding (class cleanup).
void UnregisterMonoBehaviourPropertyBinding();
