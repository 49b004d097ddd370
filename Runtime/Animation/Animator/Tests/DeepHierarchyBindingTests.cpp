#include <string>
#include <gtest/gtest.h>
#include "Runtime/Animation/Animator/AnimatorBindings.h"
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Animator/Tests/AnimatorTestScene.h"
#include "Runtime/Testing/Foundation/SmallStackThread.h"

// The animator's walks over a hierarchy thousands of levels deep (a stored chain with no loop), on
// a small stack: one that takes machine stack per level overflows it.
namespace
{
using DeepHierarchyBindingTest = AnimatorScene;

struct DeepBindingCase
{
    const char* name;
    int depth;
    size_t stackBytes;
    // Runs the walk over the chain below root (with an avatar made from it) and checks its result.
    void (*walk)(const DeepBindingCase& c, Transform& root, const Avatar& avatar, const std::string& deepestPath);
};

const DeepBindingCase kDeepBindingCases[] = {
    {"the binding map", 20000, kSmallTestStackBytes,
     [](const DeepBindingCase& c, Transform& root, const Avatar&, const std::string& deepestPath) {
         TransformBindingMap map(kMemTempAlloc);
         ASSERT_EQ(RunOnSmallStack([&] { BuildTransformBindingMap(root, false, nullptr, map); }, c.stackBytes), 0);
         ASSERT_EQ(map.size(), size_t(c.depth));
         EXPECT_EQ(map.back().pathHash, AnimatorStringToHash(deepestPath.c_str()));
     }},
    // Every level of the chain matches the skeleton, which is counted down from each candidate in
    // a scan of the skeleton per level: a shorter chain, on a stack as much smaller.
    {"the avatar root search", 5000, kSmallTestStackBytes / 4,
     [](const DeepBindingCase& c, Transform& root, const Avatar& avatar, const std::string&) {
         Transform* found = nullptr;
         ASSERT_EQ(RunOnSmallStack([&] { found = FindAvatarRoot(root, avatar.GetAvatarConstant(), true); }, c.stackBytes), 0);
         EXPECT_EQ(found, &root);
     }},
};

TEST_F(DeepHierarchyBindingTest, WalksOverAChainThousandsDeepTakeNoStackPerLevel)
{
    for (const DeepBindingCase& c : kDeepBindingCases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<GameObject*> chain = m_Scene->CreateChain("n", c.depth);
        Transform& root = SceneBuilder::TransformOf(*chain.front());
        std::string deepestPath = "n1";
        for (int level = 2; level < c.depth; ++level)
            deepestPath += "/n" + std::to_string(level);

        // The avatar's bones are the first walk.
        Avatar* avatar = nullptr;
        ASSERT_EQ(RunOnSmallStack([&] { avatar = Avatar::CreateFromHierarchy(root, "Chain"); }, c.stackBytes), 0);
        ASSERT_NE(avatar, nullptr);
        m_Assets.insert(m_Assets.begin(), avatar);
        ASSERT_EQ(avatar->GetBones().size(), size_t(c.depth));
        EXPECT_EQ(avatar->GetBones().back().parentIndex, c.depth - 2);
        EXPECT_EQ(avatar->GetBones().back().pathHash, AnimatorStringToHash(deepestPath.c_str()));

        c.walk(c, root, *avatar, deepestPath);
        m_Scene = std::make_unique<SceneBuilder>();
    }
}
} // namespace
