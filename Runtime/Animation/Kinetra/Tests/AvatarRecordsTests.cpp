/*
 * Checks which optional parts the Create functions for avatar and node-state records allocate, and
 * which they leave null, for combinations of skeleton, human and root-motion arguments. A test
 * builds the constant or value table first, since the other records are created from it, and
 * destroys it after them. The maps between skeletons are read back entry by entry to show that
 * nodes are matched by identifier and not by position. The last test also copies one node state
 * into another and reads the values back.
 */
#include <gtest/gtest.h>
#include "Runtime/Animation/Kinetra/AvatarRecords.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/Tests/HumanBuilder.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestAllocator.h"
#include "Runtime/Animation/Kinetra/Tests/SkeletonBuilder.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

using namespace kinetra;

TEST(AvatarRecords, NoAvatarGetsNothingButTheDefaults)
{
    KinetraTestAllocator allocator;
    AvatarConstant* constant = CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, xform(), allocator);
    EXPECT_TRUE(constant->m_AvatarSkeleton.IsNull());
    EXPECT_TRUE(constant->m_Human.IsNull());
    EXPECT_FALSE(constant->HasHuman());
    EXPECT_EQ(constant->m_RootMotionBoneIndex, -1);
    EXPECT_EQ(constant->m_RootMotionBoneX.q, float4(0, 0, 0, 1));
    EXPECT_TRUE(constant->m_HumanToAvatarIndices.IsNull());
    EXPECT_TRUE(constant->m_RootMotionToAvatarIndices.IsNull());
    // With no skeleton and no human, the constant itself is the one allocation; its null arrays
    // take no blocks of their own.
    EXPECT_EQ(allocator.LiveBlocks(), 1u);

    // There is neither a human nor a root-motion bone here, so the flag alone decides whether a
    // motion output exists. The skeleton pose stays null because there is no skeleton to size it
    // from.
    for (bool applyRootMotion : {false, true})
    {
        AvatarOutput* output = CreateAvatarOutput(*constant, true, applyRootMotion, allocator);
        EXPECT_EQ(output->m_SkeletonPose, nullptr);
        EXPECT_EQ(output->m_MotionOutput != nullptr, applyRootMotion);
        EXPECT_EQ(output->m_HumanPoses[0], nullptr);
        DestroyAvatarOutput(output, allocator);
    }
    AvatarInput* input = CreateAvatarInput(*constant, allocator);
    EXPECT_EQ(input->m_TargetIndex, -1);
    EXPECT_EQ(input->m_TargetTime, 1.0f);
    AvatarMemory* memory = CreateAvatarMemory(*constant, allocator);
    // ComputeHumanNextAvatarX applies no pivot correction while this flag is set, so a pivot that
    // no evaluation has written yet cannot shift the avatar.
    EXPECT_TRUE(memory->m_FirstEval);
    EXPECT_EQ(allocator.AlignmentOf(memory), 16u);
    AvatarWorkspace* workspace = CreateAvatarWorkspace(*constant, allocator);
    EXPECT_EQ(workspace->m_WorkPoses[0], nullptr);
    EXPECT_FALSE(workspace->m_RunIKStage);
    DestroyAvatarWorkspace(workspace, allocator);
    DestroyAvatarMemory(memory, allocator);
    DestroyAvatarInput(input, allocator);
    DestroyAvatarConstant(constant, allocator);

    // Releasing null does nothing.
    DestroyAvatarConstant(nullptr, allocator);
    DestroyAvatarOutput(nullptr, allocator);
    DestroyAvatarWorkspace(nullptr, allocator);
    DestroyAnimationNodeState(nullptr, allocator);
}

TEST(AvatarRecords, GenericRootMotionAndHumanoidMaps)
{
    KinetraTestAllocator allocator;
    // Each entry is a node's parent index, -1 for the root, so this is a chain of four nodes.
    // Identifiers run from 1000 upwards in node order unless ID() replaces them.
    SkeletonBuilder avatar({-1, 0, 1, 2});
    SkeletonBuilder rootChain({-1, 0});
    rootChain.ID(0, 1000).ID(1, 1002); // the avatar's nodes 0 and 2
    xform bone;
    bone.t = float4(0, 1, 0, 0);
    AvatarConstant* generic = CreateAvatarConstant(&avatar.Get(), nullptr, nullptr, nullptr, &rootChain.Get(), 2, bone, allocator);
    // Chain node 1 carries identifier 1002, which the avatar has at index 2, so the map reads {0,
    // 2}. Matching by index would have given {0, 1}.
    ASSERT_EQ(generic->m_RootMotionToAvatarIndicesCount, 2u);
    EXPECT_EQ(generic->m_RootMotionToAvatarIndices[0], 0);
    EXPECT_EQ(generic->m_RootMotionToAvatarIndices[1], 2);
    EXPECT_EQ(generic->m_RootMotionBoneX.t.y, 1.0f);
    // Root motion is not applied here, yet bone index 2 is enough to require a motion output.
    // Compare the first test, where index -1 leaves the decision to the flag.
    AvatarOutput* output = CreateAvatarOutput(*generic, true, false, allocator);
    EXPECT_NE(output->m_MotionOutput, nullptr) << "a root-motion bone gets a motion output";
    EXPECT_EQ(output->m_SkeletonPose, nullptr) << "the transform hierarchy takes the pose";
    DestroyAvatarOutput(output, allocator);
    // Only the first flag changes. With it false, the output must hold the pose itself, one entry
    // for each of the avatar's four nodes.
    output = CreateAvatarOutput(*generic, false, false, allocator);
    ASSERT_NE(output->m_SkeletonPose, nullptr);
    EXPECT_EQ(output->m_SkeletonPose->count, 4u);
    DestroyAvatarOutput(output, allocator);
    DestroyAvatarConstant(generic, allocator);

    // The human's skeleton maps onto the avatar's by node identifier; a human avatar never gets
    // the root-motion map.
    HumanBuilder human(true);
    const Skeleton& humanSkeleton = human.GetSkeleton();
    SkeletonBuilder bigger({-1, 0, 1});
    // The avatar's nodes now carry identifiers 1000, 1001 and 1005, so human nodes 0, 1 and 5 have
    // a counterpart and the others map to -1. Human node 5 lands on avatar node 2, and the reverse
    // map must lead from 2 back to 5.
    bigger.ID(1, 1000 + 1).ID(2, 1000 + 5);
    // The root chain and bone are passed just as for the generic avatar, so the null root-motion
    // map below is due to the human and not to absent arguments.
    AvatarConstant* humanoid = CreateAvatarConstant(&bigger.Get(), nullptr, nullptr, &human.Human(), &rootChain.Get(), 2, bone, allocator);
    EXPECT_TRUE(humanoid->HasHuman());
    ASSERT_EQ(humanoid->m_HumanToAvatarIndicesCount, humanSkeleton.nodeCount);
    EXPECT_EQ(humanoid->m_HumanToAvatarIndices[1], 1);
    EXPECT_EQ(humanoid->m_HumanToAvatarIndices[5], 2);
    EXPECT_EQ(humanoid->m_HumanToAvatarIndices[0], 0) << "both roots have the ID 1000";
    EXPECT_EQ(humanoid->m_HumanToAvatarIndices[3], -1) << "a human node the avatar lacks";
    EXPECT_EQ(humanoid->m_AvatarToHumanIndices[2], 5);
    EXPECT_TRUE(humanoid->m_RootMotionToAvatarIndices.IsNull());
    // The same flags gave the generic avatar no skeleton pose; a human overrides that.
    output = CreateAvatarOutput(*humanoid, true, false, allocator);
    EXPECT_NE(output->m_SkeletonPose, nullptr) << "a humanoid writes its pose";
    EXPECT_NE(output->m_HumanPoses[0], nullptr);
    EXPECT_NE(output->m_HumanPoses[1], nullptr);
    EXPECT_NE(output->m_MotionOutput, nullptr);
    AvatarWorkspace* workspace = CreateAvatarWorkspace(*humanoid, allocator);
    ASSERT_NE(workspace->m_WorkPoses[2], nullptr);
    // Work poses are sized by the human's skeleton, not by the avatar's three nodes.
    EXPECT_EQ(workspace->m_WorkPoses[2]->count, humanSkeleton.nodeCount);
    DestroyAvatarWorkspace(workspace, allocator);
    DestroyAvatarOutput(output, allocator);
    DestroyAvatarConstant(humanoid, allocator);
}

TEST(AvatarRecords, NodeStatesFollowTheirSwitches)
{
    KinetraTestAllocator allocator;
    ValueTable* table = CreateValueTable(kFloatType, 3, allocator);
    // A motion output needs root motion or a humanoid, the first human pose needs a humanoid, and
    // the second also needs singlePose to be 0. The third row shows a humanoid with motion but one
    // pose.
    const struct
    {
        int32_t rootMotion;
        bool humanoid;
        int32_t singlePose;
        bool motion, first, second;
    } cases[] = {
        {0, false, 0, false, false, false},
        {1, false, 0, true, false, false},
        {0, true, 1, true, true, false},
        {0, true, 0, true, true, true},
    };
    for (const auto& c : cases)
    {
        AnimationNodeState* state = CreateAnimationNodeState(*table, c.rootMotion, c.humanoid, c.singlePose, allocator);
        ASSERT_NE(state->m_Values, nullptr);
        EXPECT_EQ(state->m_Values->m_FloatCount, 3u);
        EXPECT_NE(state->m_Mask, nullptr);
        EXPECT_EQ(state->m_MotionOutput != nullptr, c.motion);
        EXPECT_EQ(state->m_HumanPoses[0] != nullptr, c.first);
        EXPECT_EQ(state->m_HumanPoses[1] != nullptr, c.second);
        DestroyAnimationNodeState(state, allocator);
    }

    AnimationNodeState* from = CreateAnimationNodeState(*table, 1, true, 0, allocator);
    // The target is made with singlePose 1 and so lacks the second human pose that the source has;
    // the copy has to cope with that difference.
    AnimationNodeState* to = CreateAnimationNodeState(*table, 1, true, 1, allocator);
    // Index 2 is the last of the three floats, so the copy must reach the end of the value and
    // mask arrays.
    from->m_Values->m_FloatValues[2] = 4.0f;
    from->m_Mask->m_FloatValues[2] = 1;
    from->m_MotionOutput->m_Velocity = float4(1, 2, 3, 0);
    from->m_HumanPoses[0]->muscles[5] = 0.5f;
    CopyAnimationNodeState(*from, *to, 1, true, MusclePoseMask::Full());
    EXPECT_EQ(to->m_Values->m_FloatValues[2], 4.0f);
    EXPECT_EQ(to->m_Mask->m_FloatValues[2], 1);
    EXPECT_EQ(to->m_MotionOutput->m_Velocity, float4(1, 2, 3, 0));
    EXPECT_EQ(to->m_HumanPoses[0]->muscles[5], 0.5f);
    DestroyAnimationNodeState(to, allocator);
    DestroyAnimationNodeState(from, allocator);
    // The table goes last because both states were created from it.
    DestroyValueTable(table, allocator);
}
