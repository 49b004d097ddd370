#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Animation/Animator/AnimatorBindings.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Animator/PathHashIndex.h"
#include "Runtime/Animation/Animator/Tests/AnimatorTestScene.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"

// The searches of a skeleton's tables from each transform of a hierarchy: the skeleton is indexed
// once, so twice the transforms and bones read twice the entries, where a scan per transform
// reads four times as many.
namespace
{
class SkeletonSearchGrowthTest : public AnimatorScene
{
protected:
    // An Animator at the top of a chain n deep, playing a clip that moves every transform below it.
    Animator& PlayAChainMovingEveryLevel(int n)
    {
        const std::vector<GameObject*> chain = m_Scene->CreateChain("n", n);
        std::vector<GenericClipCurve> curves;
        std::string path;
        for (int level = 1; level < n; ++level)
        {
            path += (level == 1 ? "n" : "/n") + std::to_string(level);
            curves.push_back(PositionX(path.c_str(), {{0, 0}, {1, float(level)}}));
        }
        SceneBuilder::Activate(*chain.front());
        return Play(*chain.front(), std::move(curves));
    }
};

// The avatar's stored path IDs (what a hierarchy left out keeps): its skeleton's node IDs.
kinetra::AvatarConstant WithStoredPaths(const kinetra::AvatarConstant& constant)
{
    kinetra::AvatarConstant copy = constant;
    const kinetra::Skeleton& skeleton = *constant.m_AvatarSkeleton;
    copy.m_SkeletonPathIDCount = skeleton.nodeCount;
    copy.m_SkeletonPathIDs.Set(skeleton.nodeIDs.Get());
    return copy;
}

struct SearchCase
{
    const char* name;
    bool wide; // n children of the root, else a chain n deep
    // Runs the search over the hierarchy below root (with an avatar made from it), checks its result.
    void (*search)(Transform& root, const kinetra::AvatarConstant& avatar, int n);
};

const SearchCase kSearchCases[] = {
    {"the avatar root down a chain", false,
     [](Transform& root, const kinetra::AvatarConstant& avatar, int) { EXPECT_EQ(FindAvatarRoot(root, &avatar, true), &root); }},
    {"the avatar root over a wide level, by stored paths", true,
     [](Transform& root, const kinetra::AvatarConstant& avatar, int) {
         const kinetra::AvatarConstant stored = WithStoredPaths(avatar);
         EXPECT_EQ(FindAvatarRoot(root, &stored, false), &root);
     }},
    {"the binding map of a chain, by node", false,
     [](Transform& root, const kinetra::AvatarConstant& avatar, int n) {
         TransformBindingMap map(kMemTempAlloc);
         BuildTransformBindingMap(root, true, &avatar, map);
         ASSERT_EQ(map.size(), size_t(n));
         EXPECT_EQ(map.back().skeletonIndex, n - 1);
     }},
    {"the binding map of a chain, by stored paths", false,
     [](Transform& root, const kinetra::AvatarConstant& avatar, int n) {
         const kinetra::AvatarConstant stored = WithStoredPaths(avatar);
         TransformBindingMap map(kMemTempAlloc);
         BuildTransformBindingMap(root, false, &stored, map);
         ASSERT_EQ(map.size(), size_t(n));
         EXPECT_EQ(map.back().skeletonIndex, n - 1);
     }},
};

TEST_F(SkeletonSearchGrowthTest, TwiceTheTransformsAndBonesReadTwiceTheEntries)
{
    for (const SearchCase& c : kSearchCases)
    {
        SCOPED_TRACE(c.name);
        uint64_t reads[2] = {};
        for (int size = 0; size < 2; ++size)
        {
            const int n = 1000 << size;
            Transform* root = nullptr;
            if (c.wide)
            {
                GameObject& top = m_Scene->Create("Top");
                for (int i = 1; i < n; ++i)
                    m_Scene->Create(("c" + std::to_string(i)).c_str(), &top);
                root = &SceneBuilder::TransformOf(top);
            }
            else
                root = &SceneBuilder::TransformOf(*m_Scene->CreateChain("n", n).front());
            Avatar* avatar = Avatar::CreateFromHierarchy(*root, "Searched");
            ASSERT_NE(avatar, nullptr);
            m_Assets.insert(m_Assets.begin(), avatar);
            const uint64_t before = PathHashIndex::CountReads();
            c.search(*root, *avatar->GetAvatarConstant(), n);
            reads[size] = PathHashIndex::CountReads() - before;
            m_Scene = std::make_unique<SceneBuilder>();
        }
        EXPECT_GT(reads[0], 0u);
        EXPECT_LE(reads[1], 2 * reads[0] + 64) << reads[0] << " entries read for 1000, " << reads[1] << " for 2000";
    }
}
// An Animator's searches by path: each curve of a clip finds its transform in the binding map,
// each bone a skinned mesh names finds its skeleton node.
TEST_F(SkeletonSearchGrowthTest, AnAnimatorsCurvesAndBonesFindTheirTargetsInOneProbeEach)
{
    uint64_t bindingReads[2] = {}, boneReads[2] = {};
    for (int size = 0; size < 2; ++size)
    {
        const int n = 500 << size;
        Animator& animator = PlayAChainMovingEveryLevel(n);
        uint64_t before = PathHashIndex::CountReads();
        animator.Rebind();
        bindingReads[size] = PathHashIndex::CountReads() - before;

        // The skeleton indices of every bone of an avatar with the hierarchy left out.
        TestAvatar& avatar = MakeAvatar(n);
        animator.SetAvatar(&avatar);
        animator.m_HasTransformHierarchy = false;
        animator.Rebind();
        std::vector<uint32_t> bones;
        std::string path;
        for (int i = 0; i < n; ++i)
        {
            path += (i == 0 ? "" : "/") + std::string("Bone") + std::to_string(i);
            bones.push_back(AnimatorStringToHash(path.c_str()));
        }
        std::vector<uint16_t> indices(bones.size());
        before = PathHashIndex::CountReads();
        ASSERT_TRUE(GetIAnimation()->GetSkeletonIndices(&animator, bones.data(), n, indices.data()));
        boneReads[size] = PathHashIndex::CountReads() - before;
        EXPECT_EQ(indices.back(), n - 1);
        m_Scene = std::make_unique<SceneBuilder>();
    }
    EXPECT_GT(bindingReads[0], 0u);
    EXPECT_LE(bindingReads[1], 2 * bindingReads[0] + 64) << bindingReads[0] << " entries read for 500, " << bindingReads[1] << " for 1000";
    EXPECT_GT(boneReads[0], 0u);
    EXPECT_LE(boneReads[1], 2 * boneReads[0] + 64) << boneReads[0] << " entries read for 500, " << boneReads[1] << " for 1000";
}
// The scene of an Animator unloading, deepest objects first: each bound transform's destruction
// clears its own bindings, where a scan of every binding per destruction grows as the square.
TEST_F(SkeletonSearchGrowthTest, UnloadingTheBoundTransformsLooksAtEachBindingOnce)
{
    uint64_t steps[2] = {};
    for (int size = 0; size < 2; ++size)
    {
        const int n = 500 << size;
        Animator& animator = PlayAChainMovingEveryLevel(n);
        ASSERT_NE(animator.GetControllerState().genericBindings, nullptr);
        ASSERT_EQ(animator.GetControllerState().genericBindings->transformBindings.size(), size_t(n - 1));
        const uint64_t before = CountBoundObjectEventSteps();
        m_Scene = std::make_unique<SceneBuilder>();
        steps[size] = CountBoundObjectEventSteps() - before;
        EXPECT_GE(steps[size], uint64_t(n - 1)) << "each bound transform is forgotten";
    }
    EXPECT_LE(steps[1], 2 * steps[0] + 64) << steps[0] << " places looked at for 500, " << steps[1] << " for 1000";
}
} // namespace
