#pragma once
#include "Runtime/Core/Foundation/Registration/IAnimation.h"

// The animation binding of a script behaviour's "m_Enabled": a float curve that enables the
// behaviour above 0.001 and disables it otherwise.
class MonoBehaviourPropertyBinding final : public IAnimationBinding
{
public:
    float GetFloatValue(Object& target) const override;
    void SetFloatValue(Object& target, float value) const override;
    void SetPPtrValue(Object&, int32_t) const override {}
    int32_t GetPPtrValue(Object&) const override { return 0; }
    bool GenerateBinding(const char* attribute, bool isReference) const override;
    int32_t GetValueType() const override;
};

// Registers the one binding with the animation module when it is present (class start-up).
void RegisterMonoBehaviourPropertyBinding();
// Frees the binding (class cleanup).
void UnregisterMonoBehaviourPropertyBinding();
