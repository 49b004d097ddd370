#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/IAnimation.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"

// The animation bindings of renderers: the material slots ("m_Materials.Array.data[n]"), shader
// properties animated per renderer ("material.<name>" with an optional ".r" … ".w" component,
// written into the renderer's own property block) and the sprite of a sprite renderer
// ("m_Sprite", built by the sprite library). They hold no state. Main thread (the animation system's).

// Binding types under which the animation system keeps them.
inline constexpr int kRendererMaterialReferenceBindingType = 21;
inline constexpr int kRendererMaterialPropertyBindingType = 22;
inline constexpr int kSpriteRendererSpriteBindingType = 23;

// Material-property binding words: bits 0-27 the name (hash in the attribute word, property ID in
// the index word), 28-29 the component, bit 30 a colour component, bit 31 a whole float.
inline constexpr uint32_t kMaterialBindingNameMask = 0x0FFFFFFFu;
inline constexpr uint32_t kMaterialBindingColorBit = 0x40000000u;
inline constexpr uint32_t kMaterialBindingFloatBit = 0x80000000u;

class RendererAnimationBinding final : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
    void SetPPtrValue(const BoundCurve& bound, int32_t instanceID) const override;
    int32_t GetPPtrValue(const BoundCurve& bound) const override;
    bool GenerateBinding(const char* attribute, bool isPPtr, uint32_t& outBinding) const override;
    int32_t GetValueType(Object* target, const GenericBinding& binding, uint64_t& outValue) const override;
};

class RendererMaterialAnimationBinding final : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve& bound) const override;
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const char* attribute, bool isPPtr, uint32_t& outBinding) const override;
    int32_t GetValueType(Object* target, const GenericBinding& binding, uint64_t& outValue) const override;
};

// Renderer's class start-up and cleanup: the two renderer bindings, registered for class 25 when
// the animation module is present.
void RegisterRendererAnimationBindings();
void CleanupRendererAnimationBindings();

// A binding object is made on first registration and registered for its class when the animation
// module is present; freeing it is the class cleanup's.
template<class Binding>
void RegisterAnimationBindingWithModule(Binding*& binding, int classID, int bindingType)
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr)
        return;
    if (binding == nullptr)
        binding = ORLEN_NEW(Binding, kMemAnimation)();
    animation->RegisterBinding(classID, bindingType, binding);
}

template<class Binding>
void FreeAnimationBinding(Binding*& binding)
{
    ORLEN_DELETE(binding, kMemAnimation);
    binding = nullptr;
}
