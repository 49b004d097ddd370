#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Registration/IAnimation.h"

// The sprite renderer's animation binding: its sprite ("m_Sprite"), animated as a reference.
// Holds no state. Main thread (the animation system's).
class SpriteRendererAnimationBinding final : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
    void SetPPtrValue(const BoundCurve& bound, int32_t instanceID) const override;
    int32_t GetPPtrValue(const BoundCurve& bound) const override;
    bool GenerateBinding(const char* attribute, bool isPPtr, uint32_t& outBinding) const override;
    int32_t GetValueType(Object* target, const GenericBinding& binding, uint64_t& outValue) const override;
};

// The sprite renderer's class start-up and cleanup: its binding for class 212.
void RegisterSpriteRendererAnimationBinding();
void CleanupSpriteRendererAnimationBinding();
