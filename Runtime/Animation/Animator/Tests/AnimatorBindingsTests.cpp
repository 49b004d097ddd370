/*
 * Plays short clips on small scenes and checks which target each curve is bound to and what a
 * frame then writes. Play binds the curves, and the result can be read from the controller state's
 * generic bindings. Frame advances the time by its argument, so successive calls add up. Scene
 * changes that binding must see are made before Play; after a changed setting, Rebind makes the
 * bindings again.
 */
#include <gtest/gtest.h>
#include "Runtime/Animation/Animator/GenericAnimationBindingCache.h"
#include "Runtime/Animation/Animator/Tests/AnimatorTestScene.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"

namespace
{
using AnimatorBindingsTest = AnimatorScene;

TEST_F(AnimatorBindingsTest, TheActiveFlagIsAnimatedOnlyBelowTheAnimator)
{
    GameObject& hero = MakeHero();
    const GenericBinding child = FieldCurve("Cube", kClassGameObject, "m_IsActive");
    // Paths are relative to the Animator, so the empty path names the hero itself.
    const GenericBinding own = FieldCurve("", kClassGameObject, "m_IsActive");
    // Two keys 0.0001 s apart make a step: the cube's curve is 1 up to 0.5 s and 0 from 0.5001 s.
    Animator& animator = Play(hero, {Curve(child, {{0, 1}, {0.5f, 1}, {0.5001f, 0}, {1, 0}}), Curve(own, {{0, 0}, {1, 0}})});
    const AnimatorGenericBindings& bindings = *animator.GetControllerState().genericBindings;
    ASSERT_EQ(bindings.floatCurves.size(), 2u);
    int active = 0;
    for (const BoundCurve& curve : bindings.floatCurves)
        active += curve.targetType == kBoundGameObjectActive ? 1 : 0;
    EXPECT_EQ(active, 1) << "the Animator's own object is never switched off by its curves";

    GameObject& cube = *Child(hero, 0).GetGameObjectPtr();
    Frame(0.25f, {&animator});
    EXPECT_TRUE(cube.IsSelfActive());
    // The hero's own curve is 0 throughout, so the hero would be off by now if that curve were
    // applied.
    EXPECT_TRUE(hero.IsActive());
    // The time is now 0.25 + 0.5 = 0.75 s, past the step.
    Frame(0.5f, {&animator});
    EXPECT_FALSE(cube.IsSelfActive()) << "0 turns it off";
}

// Script fields: a bool takes |value| > 0.001; changed fields notify their behaviour once a frame.
TEST_F(AnimatorBindingsTest, ScriptFieldsTakeTheirValuesWithOneNotificationPerFrame)
{
    GameObject& hero = MakeHero();
    MonoBehaviour& fields = AddScript(hero, "AnimatedFields");
    Animator& animator = Play(hero, {Curve(ScriptCurve("", fields, "speed"), {{0, 0}, {1, 4}}),
                                     Curve(ScriptCurve("", fields, "height"), {{0, 0}, {1, 2}}),
                                     Curve(ScriptCurve("", fields, "flag"), {{0, 0.0005f}, {0.5f, 0.0005f}, {0.5001f, 1}, {1, 1}})});
    const AnimatorGenericBindings& bindings = *animator.GetControllerState().genericBindings;
    ASSERT_EQ(bindings.floatCurves.size(), 3u);
    for (const BoundCurve& curve : bindings.floatCurves)
        EXPECT_NE(curve.targetType, kUnboundCurve);

    // Set against the curve's value, so the 0 read after the frame must have been written by it.
    ManagedField<uint8_t>(fields, "flag") = 1;
    Frame(0.25f, {&animator});
    EXPECT_FLOAT_EQ(ManagedField<float>(fields, "speed"), 1.0f);
    EXPECT_FLOAT_EQ(ManagedField<float>(fields, "height"), 0.5f);
    EXPECT_EQ(ManagedField<uint8_t>(fields, "flag"), 0) << "0.0005 is below the bool threshold";
    EXPECT_EQ(ManagedField<int32_t>(fields, "applied"), 1) << "three changed fields of one behaviour, one notification";
    // At 0.75 s speed, height and flag all have new values, which again makes a single
    // notification.
    Frame(0.5f, {&animator});
    EXPECT_EQ(ManagedField<uint8_t>(fields, "flag"), 1);
    EXPECT_EQ(ManagedField<int32_t>(fields, "applied"), 2);
    // Time runs past the last keys at 1 s. The first of these frames writes the end values, speed
    // 4 and height 2, and notifies; the second finds them already in place, so the count stops at
    // 3.
    Frame(1.0f, {&animator});
    Frame(1.0f, {&animator});
    EXPECT_EQ(ManagedField<int32_t>(fields, "applied"), 3) << "a frame that changes nothing notifies nothing";
}

TEST_F(AnimatorBindingsTest, ACurveOnAScriptWithoutInstanceOrOnAnUnknownClassStaysUnbound)
{
    GameObject& hero = MakeHero();
    MonoBehaviour& fields = AddScript(hero, "AnimatedFields");
    GenericBinding custom = FieldCurve("", kClassRenderer, "material._Color.r");
    custom.customType = 30; // outside the table of custom bindings
    GenericBinding farClass = FieldCurve("", 400, "m_Value");
    // Three ways to miss a target: a field name that does not resolve, a custom type outside the
    // table and a class without a binding.
    Animator& animator = Play(hero, {Curve(ScriptCurve("", fields, "missing"), {{0, 0}, {1, 1}}), Curve(custom, {{0, 0}, {1, 1}}),
                                     Curve(farClass, {{0, 0}, {1, 1}})});
    for (const BoundCurve& curve : animator.GetControllerState().genericBindings->floatCurves)
        EXPECT_EQ(curve.targetType, kUnboundCurve);
    // Evaluating with no bound curve at all must still get through the frame.
    Frame(0.5f, {&animator});
}

TEST_F(AnimatorBindingsTest, DestroyedTargetsAreSkipped)
{
    GameObject& hero = MakeHero();
    MonoBehaviour& fields = AddScript(hero, "AnimatedFields");
    Animator& animator = Play(hero, {Curve(ScriptCurve("", fields, "speed"), {{0, 0}, {1, 4}})});
    Frame(0.25f, {&animator});
    // The reference is kept across the destruction on purpose: the entry is cleared in place,
    // without a Rebind, so the same BoundCurve shows the change.
    const BoundCurve& curve = animator.GetControllerState().genericBindings->floatCurves[0];
    ASSERT_EQ(curve.targetObject, &fields);
    DestroyObjectImmediate(&fields, false);
    EXPECT_EQ(curve.targetType, kUnboundCurve);
    EXPECT_EQ(curve.targetObject, nullptr);
    // The clip still has a value for this curve; the frame must pass over the cleared entry
    // instead of writing through it.
    Frame(0.25f, {&animator});
}

TEST_F(AnimatorBindingsTest, TwoTransformsOnOnePathBindTheFirstInDepthFirstOrder)
{
    GameObject& hero = m_Scene->Create("Hero");
    GameObject& first = m_Scene->Create("Cube", &hero);
    // Same name and parent as the first cube, so the path "Cube" fits both and only their order
    // decides.
    GameObject& second = m_Scene->Create("Cube", &hero);
    SceneBuilder::Activate(hero);
    Animator& animator = Play(hero, {PositionX("Cube", {{0, 0}, {1, 2}})});
    Frame(0.5f, {&animator});
    EXPECT_NEAR(SceneBuilder::TransformOf(first).GetLocalPosition().x, 1.0f, 1e-4f);
    EXPECT_EQ(SceneBuilder::TransformOf(second).GetLocalPosition().x, 0.0f);
}

// A constant curve equal to the scene is left out of the evaluation while the optimisation is on.
TEST_F(AnimatorBindingsTest, ConstantCurvesThatMatchTheSceneAreLeftOut)
{
    GameObject& hero = MakeHero();
    GameObject& other = m_Scene->Create("Other", &hero);
    SceneBuilder::Activate(other);
    // Must come before Play, since the constant is compared with the scene when the curves are
    // bound.
    SceneBuilder::TransformOf(other).SetLocalPosition(Vector3f(3, 0, 0));
    // Each axis has a single key, which makes the curve a constant (3, 0, 0), equal to the
    // position just set.
    GenericClipCurve matching{TransformCurve("Other", kBindPosition), {{{0, 3}}, {{0, 0}}, {{0, 0}}}};
    Animator& animator = Play(hero, {PositionX("Cube", {{0, 0}, {1, 2}}), matching});
    const AnimatorGenericBindings* bindings = animator.GetControllerState().genericBindings;
    // Only the cube's curve is counted; the matching constant was dropped.
    EXPECT_EQ(bindings->transformBindingCount, 1u);
    EXPECT_TRUE(bindings->allConstantsMatch);

    animator.m_AllowConstantClipSamplingOptimization = false;
    animator.Rebind();
    // Fetched again from the controller state, because the pointer above was taken before the
    // Rebind.
    EXPECT_EQ(animator.GetControllerState().genericBindings->transformBindingCount, 2u);
    // Moved off the constant, so reading 3 again after the frame proves that the curve was
    // written.
    SceneBuilder::TransformOf(other).SetLocalPosition(Vector3f(9, 0, 0));
    Frame(0.5f, {&animator});
    EXPECT_NEAR(SceneBuilder::TransformOf(other).GetLocalPosition().x, 3.0f, 1e-5f) << "written every frame without the optimisation";
}

TEST_F(AnimatorBindingsTest, RectTransformsAreAnnouncedOnceTheFrameIsWritten)
{
    GameObject& hero = MakeHero();
    // Replaced before Play, so that binding finds the RectTransform and sets usesRectTransform.
    RectTransform& rect = SceneBuilder::ReplaceTransformByRect(*Child(hero, 0).GetGameObjectPtr());
    Animator& animator = Play(hero, {PositionX("Cube", {{0, 0}, {1, 2}})});
    EXPECT_TRUE(animator.GetControllerState().genericBindings->usesRectTransform);
    Frame(0.5f, {&animator});
    EXPECT_NEAR(rect.GetLocalPosition().x, 1.0f, 1e-4f);
    EXPECT_EQ(rect.GetPendingChanges(), 0) << "announced after the write, nothing left pending";
}

TEST(GenericAnimationBindingCache, PropertyListsSortedByHashAndFoundByBinarySearch)
{
    GenericAnimationBindingCache::PropertyList list;
    // Find searches by halving, so entries must be added in ascending hash order. Each offset
    // equals its hash, which lets the check on 9 tell the right entry from a neighbour.
    for (uint32_t hash : {5u, 9u, 12u})
        list.entries.push_back({hash, int32_t(hash), kBoundFloat, -1});
    for (uint32_t hash : {5u, 9u, 12u})
        ASSERT_NE(list.Find(hash), nullptr) << hash;
    EXPECT_EQ(list.Find(9)->offset, 9);
    // One hash below the first entry, one between two entries and one above the last cover the
    // ways a search can end without a match.
    for (uint32_t hash : {0u, 6u, 13u})
        EXPECT_EQ(list.Find(hash), nullptr) << hash;
}
} // namespace
