#include <gtest/gtest.h>
#include <zlib.h>
#include <cstring>
#include "Runtime/Animation/Animator/Tests/AnimatorTestScene.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"

namespace
{
using AnimatorTest = AnimatorScene;

TEST(AnimatorHash, StringToHashIsZlibsCrc32OfTheUtf8Bytes)
{
    EXPECT_EQ(Animator::StringToHash(nullptr), 0u);
    EXPECT_EQ(Animator::StringToHash(""), 0u);
    for (const char* name : {"Base Layer.Run", "Jump", "m_IsActive", "Hips/Spine/Chest", "Grüße"})
        EXPECT_EQ(Animator::StringToHash(name), uint32_t(crc32(0, reinterpret_cast<const Bytef*>(name), uInt(std::strlen(name)))))
            << name;
}

TEST_F(AnimatorTest, AGenericClipMovesTheChildAsItsCurveSays)
{
    GameObject& hero = MakeHero();
    GenericClipDescription clip;
    clip.curves = {PositionX("Cube", {{0, 0}, {1, 2}})};
    AnimatorController& controller = MakeController(MakeClip(clip), false);
    Animator& animator = MakeAnimator(hero);
    animator.SetRuntimeAnimatorController(&controller);
    ASSERT_TRUE(animator.IsInitialized());
    ASSERT_NE(animator.GetPlayState(), nullptr) << "enabled: the owned controller plays through the director";

    Frame(0.25f, {&animator});
    EXPECT_NEAR(Child(hero, 0).GetLocalPosition().x, 0.5f, 1e-4f);
    Frame(0.25f, {&animator});
    EXPECT_NEAR(Child(hero, 0).GetLocalPosition().x, 1.0f, 1e-4f);
    Frame(1.0f, {&animator});
    EXPECT_NEAR(Child(hero, 0).GetLocalPosition().x, 2.0f, 1e-4f) << "past the end the clip holds its last key";
}

TEST_F(AnimatorTest, WithoutAControllerTheAnimatorNeverBinds)
{
    GameObject& hero = MakeHero();
    Animator& animator = MakeAnimator(hero);
    EXPECT_FALSE(animator.IsInitialized());
    EXPECT_EQ(animator.SetTriggerString("Jump"), Animator::kNoControllerPlayable);
    Frame(0.1f, {&animator});
    EXPECT_FALSE(animator.IsBound());
}
} // namespace
