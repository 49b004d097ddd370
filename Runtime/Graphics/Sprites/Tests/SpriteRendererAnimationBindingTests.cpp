/*
 * Checks the sprite binding through the interface that the animation system uses. A recording
 * module stands in for that system, the binding is fetched from it by class and type, and the word
 * from GenerateBinding is then carried through GetValueType into a bound curve on a real renderer.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Renderers/RendererAnimationBindings.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Sprites/SpriteRendererAnimationBinding.h"
#include "Runtime/Testing/Foundation/RecordingModules.h"

// A generic binding that carries only the binding word, as the animation system asks with it.
inline GenericBinding AttributeBinding(uint32_t word)
{
    GenericBinding binding;
    binding.attribute = word;
    return binding;
}

TEST(SpriteRendererAnimationBinding, RegistersOnlyWithTheAnimationModuleAndBindsTheSpriteAsAReference)
{
    // With no module installed yet, registration and cleanup must still pair up without harm.
    RegisterSpriteRendererAnimationBinding();
    CleanupSpriteRendererAnimationBinding();

    RecordingAnimationModule animation;
    animation.Install();
    RegisterSpriteRendererAnimationBinding();
    IAnimationBinding* binding = animation.Find(kClassSpriteRenderer, kSpriteRendererSpriteBindingType);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(animation.registrations.size(), 1u);

    // The word starts at 5 so that the 0 checked below proves the successful call wrote it.
    uint32_t word = 5;
    EXPECT_FALSE(binding->GenerateBinding("m_Sprite", false, word)) << "a sprite is animated only as a reference";
    EXPECT_FALSE(binding->GenerateBinding("m_Sprites", true, word));
    EXPECT_FALSE(binding->GenerateBinding(nullptr, true, word));
    EXPECT_TRUE(binding->GenerateBinding("m_Sprite", true, word));
    EXPECT_EQ(word, 0u);
    uint64_t index = 1;
    EXPECT_EQ(binding->GetValueType(nullptr, AttributeBinding(word), index), 213);

    auto* renderer = static_cast<SpriteRenderer*>(CreateObjectOfClass(kClassSpriteRenderer, 0, kMemBaseObject, kCreateObjectDefault));
    const BoundCurve bound = BoundCurve::Custom(index, renderer);
    // No sprite with ID 321 is made: the reference keeps the bare ID, and that is all the binding
    // reads back.
    binding->SetPPtrValue(bound, 321);
    EXPECT_EQ(renderer->GetSprite().GetInstanceID(), 321);
    EXPECT_EQ(binding->GetPPtrValue(bound), 321);
    DestroyObject(renderer);
    CleanupSpriteRendererAnimationBinding();
}
