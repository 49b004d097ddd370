/*
 * Lets an animation curve swap a sprite renderer's sprite. GenerateBinding accepts the attribute
 * "m_Sprite" as a reference and gives it word 0, GetValueType passes that word on with the value's
 * class, and the two PPtr accessors trade instance IDs with the bound renderer. Registration has
 * to come before the animation system can find the binding, and cleanup frees it.
 */
#include "Runtime/Graphics/Sprites/SpriteRendererAnimationBinding.h"
#include <cstring>
#include "common/runtime/ClassIDs.gen.h"
#include "Runtime/Graphics/Renderers/RendererAnimationBindings.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"

namespace
{
// Animated sprites are references to class 213.
constexpr int32_t kSpriteBindingValueType = 213;
SpriteRendererAnimationBinding* gSpriteRendererAnimationBinding = nullptr;
} // namespace

bool SpriteRendererAnimationBinding::GenerateBinding(const char* attribute, bool isPPtr, uint32_t& outBinding) const
{
    // The null test stands before strcmp, which must not be given null.
    if (!isPPtr || attribute == nullptr || std::strcmp(attribute, "m_Sprite") != 0)
        return false;
    outBinding = 0;
    return true;
}

int32_t SpriteRendererAnimationBinding::GetValueType(Object*, const GenericBinding& binding, uint64_t& outValue) const
{
    outValue = binding.attribute;
    return kSpriteBindingValueType;
}

void SpriteRendererAnimationBinding::SetPPtrValue(const BoundCurve& bound, int32_t instanceID) const
{
    // The unchecked cast relies on the registration under kClassSpriteRenderer. SetSprite also
    // refreshes the textures in the property block.
    static_cast<SpriteRenderer*>(bound.targetObject)->SetSprite(PPtr<Sprite>(instanceID));
}

int32_t SpriteRendererAnimationBinding::GetPPtrValue(const BoundCurve& bound) const
{
    return static_cast<SpriteRenderer*>(bound.targetObject)->GetSprite().GetInstanceID();
}

void RegisterSpriteRendererAnimationBinding()
{
    RegisterAnimationBindingWithModule(gSpriteRendererAnimationBinding, kClassSpriteRenderer, kSpriteRendererSpriteBindingType);
}

void CleanupSpriteRendererAnimationBinding()
{
    FreeAnimationBinding(gSpriteRendererAnimationBinding);
}
