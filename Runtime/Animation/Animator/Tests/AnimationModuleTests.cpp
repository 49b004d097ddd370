/*
 * Checks the animation module from the outside, through the IAnimation interface and the skinning
 * job installed with it, and then the order of the human trait names. Where a pose is skinned, the
 * test turns the transform hierarchy off, binds an avatar and a controller, and compares the
 * matrices the job wrote. Evaluation and skinning share the Animator's evaluation fence: the
 * skinning job is scheduled behind it and then becomes the new fence, so a later pose change or
 * teardown waits for the job.
 */
#include <gtest/gtest.h>
#include "Runtime/Animation/Animator/AnimationModule.h"
#include "Runtime/Animation/Animator/GenericAnimationBindingCache.h"
#include "Runtime/Animation/Animator/Tests/AnimatorTestScene.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
using AnimationModuleTest = AnimatorScene;

// A skinning-job record as a skinned-mesh renderer allocates it; the job frees it.
SkinMeshJobInput* NewSkinInput(Animator& animator, const uint16_t* bones, int32_t boneCount, Matrix4x4f* output, int32_t rootBone = 0,
                               const Matrix4x4f* bindPoses = nullptr)
{
    // The record only borrows the bone, bind pose and output arrays, so they must stay alive until
    // the job has run. Each record goes to one job run, because that run frees it.
    auto* input = ORLEN_NEW(SkinMeshJobInput, kMemDefault)();
    input->animator = &animator;
    input->skeletonIndices = bones;
    input->rootBoneIndex = rootBone;
    input->bindPoses = bindPoses;
    input->outputMatrices = output;
    input->boneCount = boneCount;
    // The same label as in the allocation above, so the record carries what is needed to free it.
    input->memoryLabel = kMemDefault;
    return input;
}

TEST(AnimationModule, InstallsTheInterfaceTheCacheAndTheSkinningJobForItsLifetime)
{
    ASSERT_NE(GetIAnimation(), nullptr) << "the test level starts the module as the player does";
    CleanupAnimationModule();
    EXPECT_EQ(GetIAnimation(), nullptr);
    EXPECT_EQ(GetSkinMeshJobHook(), nullptr);
    EXPECT_EQ(GetGenericAnimationBindingCache(), nullptr);
    // Tests that run later in this process dereference GetIAnimation(), so the module must be up
    // again before this one ends.
    InitializeAnimationModule();
    EXPECT_NE(GetIAnimation(), nullptr);
    EXPECT_EQ(GetSkinMeshJobHook(), &AnimatorSkinningJob);
    ASSERT_NE(GetGenericAnimationBindingCache(), nullptr);

    // Bindings registered through the interface land in the cache under their type.
    struct NoBinding final : IAnimationBinding
    {
        float GetFloatValue(const BoundCurve&) const override { return 0; }
        void SetFloatValue(const BoundCurve&, float) const override {}
        void SetPPtrValue(const BoundCurve&, int32_t) const override {}
        int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
        bool GenerateBinding(const char*, bool, uint32_t&) const override { return false; }
        int32_t GetValueType(Object*, const GenericBinding&, uint64_t&) const override { return -1; }
    } binding;
    GetIAnimation()->RegisterBinding(25, 21, &binding);
    EXPECT_EQ(GetGenericAnimationBindingCache()->GetCustomBinding(21), &binding);
    // The binding is a local object. Clearing its slot keeps the cache from holding a pointer to
    // it after the test returns; the check above is an EXPECT, so this line runs even when it
    // fails.
    GetIAnimation()->RegisterBinding(25, 21, nullptr);
}

TEST_F(AnimationModuleTest, SkeletonIndicesForOptimisedHierarchiesOnly)
{
    GameObject& hero = MakeHero();
    TestAvatar& avatar = MakeAvatar(3);
    GenericClipDescription still;
    AnimatorController& controller = MakeController(MakeClip(still));
    Animator& animator = MakeAnimator(hero);
    animator.SetAvatar(&avatar);
    animator.SetRuntimeAnimatorController(&controller);
    IAnimation& module = *GetIAnimation();
    const uint32_t bones[] = {AnimatorStringToHash("Bone0/Bone1/Bone2"), AnimatorStringToHash("Bone0")};
    // 7 is no index in a three-bone skeleton, so a 7 left in the array would show that nothing was
    // written.
    uint16_t indices[2] = {7, 7};
    EXPECT_FALSE(module.GetSkeletonIndices(&animator, bones, 2, indices)) << "a kept hierarchy skins from its transforms";

    // The Animator was already bound with its hierarchy kept, so the changed flag is followed by a
    // Rebind.
    animator.m_HasTransformHierarchy = false;
    animator.Rebind();
    EXPECT_TRUE(module.GetSkeletonIndices(&animator, bones, 0, indices)) << "no bones, no message";
    // Results follow the order of the request, not of the skeleton: the path ending in Bone2 comes
    // first and gives 2, Bone0 gives 0.
    ASSERT_TRUE(module.GetSkeletonIndices(&animator, bones, 2, indices));
    EXPECT_EQ(indices[0], 2);
    EXPECT_EQ(indices[1], 0);

    const uint32_t unknown[] = {AnimatorStringToHash("Bone0"), AnimatorStringToHash("Tail")};
    LogCapture log;
    EXPECT_FALSE(module.GetSkeletonIndices(&animator, unknown, 2, indices));
    // The slot held 0 from the successful call, so 0xFFFF was written by this one as the mark of a
    // bone that was not found.
    EXPECT_EQ(indices[1], 0xFFFF);
    EXPECT_EQ(log.Count("The input bones do not match the skeleton of the Avatar(Hero Avatar).\nPlease check if the Avatar is generated "
                        "in optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer."),
              1);
    // The interface hands out the address of the Animator's own fence, not a copy, so a caller can
    // store a new group in it. An object that is no Animator gives null.
    EXPECT_EQ(module.GetEvaluationFence(&animator), &animator.GetEvaluationFence());
    EXPECT_EQ(module.GetEvaluationFence(&hero), nullptr);
}

// Bone matrices are the root bone's inverse times the bone's global transform times its bind
// pose; before any evaluation the default pose stands at the avatar's transform.
TEST_F(AnimationModuleTest, TheSkinningJobWritesBoneMatricesFromThePose)
{
    GameObject& hero = MakeHero();
    TestAvatar& avatar = MakeAvatar(3);
    GenericClipDescription still;
    AnimatorController& controller = MakeController(MakeClip(still));
    Animator& animator = MakeAnimator(hero);
    // Set before the avatar and the controller, so the first binding already sees it and no Rebind
    // is needed.
    animator.m_HasTransformHierarchy = false;
    animator.SetAvatar(&avatar);
    animator.SetRuntimeAnimatorController(&controller);
    ASSERT_TRUE(animator.IsInitialized());

    const uint16_t bones[] = {1, 2};
    Matrix4x4f bindPoses[2];
    bindPoses[0].SetTRS(Vector3f(0, -1, 0), Quaternionf::identity, Vector3f::one);
    bindPoses[1].SetTRS(Vector3f(0, -2, 0), Quaternionf::identity, Vector3f::one);
    Matrix4x4f output[2];
    // Called directly, the job finishes before the next line, so the local arrays live long
    // enough. The root index counts skeleton bones, not entries of the bones array.
    AnimatorSkinningJob(NewSkinInput(animator, bones, 2, output, 1, bindPoses));
    // Bone 1 is the root: identity times its bind pose; bone 2 sits one unit above it.
    EXPECT_NEAR(output[0].GetPosition().y, -1.0f, 1e-5f);
    // Relative to bone 1, bone 2 stands at +1; its bind pose adds -2, which gives -1.
    EXPECT_NEAR(output[1].GetPosition().y, -1.0f, 1e-5f);
}

TEST_F(AnimationModuleTest, WithoutAPoseTheSkinningJobWritesIdentitiesAndSaysSo)
{
    GameObject& hero = MakeHero();
    // Neither an avatar nor a controller is set, so there is no pose to skin from.
    Animator& animator = MakeAnimator(hero);
    const uint16_t bones[] = {0};
    Matrix4x4f output[1];
    // Starts away from the origin, so the zero position checked below proves that the job
    // overwrote the matrix.
    output[0].SetTRS(Vector3f(5, 5, 5), Quaternionf::identity, Vector3f::one);
    LogCapture log;
    AnimatorSkinningJob(NewSkinInput(animator, bones, 1, output));
    EXPECT_EQ(log.Count("no animated pose. thread failure."), 1);
    EXPECT_EQ(output[0].GetPosition(), Vector3f::zero);
}
} // namespace

namespace
{
// The least form of a skinned-mesh renderer: it schedules the module's skinning job after the
// Animator's evaluation fence and stores the new group back into it, so the Animator's next pose
// change waits for the skinning.
struct SkinnedMeshUser
{
    // Bones and output are members because the job uses them after Schedule has returned; this
    // object must outlive every job it schedules.
    uint16_t bones[2] = {1, 2};
    Matrix4x4f output[2];

    void Schedule(Animator& animator)
    {
        // Root 0 and no bind poses: the matrices are then the bones' transforms relative to bone
        // 0.
        SkinMeshJobInput* input = NewSkinInput(animator, bones, 2, output);
        JobGroupHandle* fence = GetIAnimation()->GetEvaluationFence(&animator);
        JobGroupHandle skinning;
        // The old fence must be read as the dependency before the assignment below replaces it. As
        // skinning ends only after the evaluation it depends on, the one new handle stands for
        // both.
        ScheduleJobDepends(skinning, reinterpret_cast<JobFunction>(GetSkinMeshJobHook()), input, *fence);
        *fence = skinning;
    }
};

TEST_F(AnimationModuleTest, AJobSkinningAfterTheFenceSeesTheEvaluatedPose)
{
    CreateWorkerPool(2);
    GameObject& hero = MakeHero();
    TestAvatar& avatar = MakeAvatar(3);
    // Only y moves, from 1 at 0 s to 3 at 1 s, so it is 2 at 0.5 s.
    GenericClipCurve lift{TransformCurve("Bone0/Bone1/Bone2", kBindPosition), {{{0, 0}}, {{0, 1}, {1, 3}}, {{0, 0}}}};
    GenericClipDescription clip;
    clip.curves = {lift};
    AnimatorController& controller = MakeController(MakeClip(clip), false);
    Animator& animator = MakeAnimator(hero);
    animator.m_HasTransformHierarchy = false;
    animator.SetAvatar(&avatar);
    animator.SetRuntimeAnimatorController(&controller);
    SkinnedMeshUser user;
    Frame(0.5f, {&animator});
    user.Schedule(animator);
    // This moves the clip to 0.75 s, where y is beyond 2. Had the pose changed before the skinning
    // read it, bone 2 would end above the 3.0 expected below.
    Frame(0.25f, {&animator}); // waits on the fence before it changes the pose
    EXPECT_TRUE(IsJobGroupFinished(animator.GetEvaluationFence()));
    EXPECT_NEAR(user.output[0].GetPosition().y, 1.0f, 1e-4f) << "bone 1 one unit above the root";
    EXPECT_NEAR(user.output[1].GetPosition().y, 3.0f, 1e-4f) << "bone 2 as the clip placed it at 0.5 s: 1 + 2";
    user.Schedule(animator);
    // The job just scheduled writes into the local user, so it has to be finished before that goes
    // out of scope, and before the worker pool is destroyed.
    animator.ClearObject(); // waits too
    DestroyWorkerPool();
}
} // namespace

#include "Runtime/Animation/Animator/HumanTraitNames.h"

namespace
{
TEST(HumanTraitNames, MusclesThenFingerMusclesBonesThenPhalanges)
{
    BuildHumanTraitNames();
    const std::vector<std::string>& muscles = GetHumanTraitMuscleNames();
    const std::vector<std::string>& bones = GetHumanTraitBoneNames();
    // The sizes are asserted first because the checks below index up to the last entry.
    ASSERT_EQ(muscles.size(), 92u);
    ASSERT_EQ(bones.size(), 54u);
    EXPECT_EQ(bones[0], "Hips");
    EXPECT_EQ(bones[23], "Jaw");
    EXPECT_EQ(bones[24], "Left Thumb Proximal");
    EXPECT_EQ(bones[26], "Left Thumb Distal");
    // 24 body bones come first, then 2 hands x 5 fingers x 3 phalanges = 30, so the last index is
    // 24 + 30 - 1 = 53.
    EXPECT_EQ(bones[53], "Right Little Distal");
    EXPECT_EQ(muscles[52], "Left Thumb 1 Stretched");
    EXPECT_EQ(muscles[53], "Left Thumb Spread");
    // Each finger takes four muscles, so the index finger starts at 52 + 4 = 56, and 52 + 2 x 5 x
    // 4 = 92 is the full count.
    EXPECT_EQ(muscles[56], "Left Index 1 Stretched");
    EXPECT_EQ(muscles[91], "Right Little 3 Stretched");
}
} // namespace
