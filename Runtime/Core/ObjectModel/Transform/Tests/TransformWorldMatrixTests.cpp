#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Testing/Foundation/MathTestHelpers.h"
#include "Runtime/Testing/Foundation/StepGrowth.h"
#include "Runtime/Core/ObjectModel/Transform/Tests/StandaloneTransforms.h"

namespace
{
Matrix4x4f ProductOfLocalMatrices(const std::vector<Transform*>& chain)
{
    Matrix4x4f product;
    Matrix4x4f local;
    for (Transform* transform : chain)
    {
        transform->GetLocalMatrix(local);
        MultiplyMatrices4x4(product, local, product);
    }
    return product;
}

int CountValidCaches(const std::vector<Transform*>& chain)
{
    int valid = 0;
    for (Transform* transform : chain)
        valid += transform->IsWorldMatrixCacheValid() ? 1 : 0;
    return valid;
}

struct WorldTypeRow
{
    const char* name;
    std::vector<Vector3f> scales; // root first
    int expectedType;
};
} // namespace

TEST(TransformWorldMatrixTest, UncachedChainOfHundredEqualsTheProductOfLocalMatrices)
{
    StandaloneTransforms transforms;
    const std::vector<Transform*> chain = transforms.MakeVariedChain(100);
    Transform& leaf = *chain.back();
    leaf.GetRoot().InvalidateHierarchyCache();
    ASSERT_EQ(CountValidCaches(chain), 0);

    const Matrix4x4f expected = ProductOfLocalMatrices(chain);
    EXPECT_TRUE(MatricesNear(expected, leaf.GetLocalToWorldMatrix(), 1e-3f));

    // The whole chain is built from the top down and kept, each level its father's matrix times its
    // own local matrix, exactly.
    EXPECT_EQ(CountValidCaches(chain), 100);
    Matrix4x4f expectedLevel;
    chain.front()->GetLocalMatrix(expectedLevel);
    for (size_t i = 0; i < chain.size(); ++i)
    {
        if (i > 0)
        {
            Matrix4x4f local;
            chain[i]->GetLocalMatrix(local);
            MultiplyMatrices3x4(chain[i - 1]->GetLocalToWorldMatrix(), local, expectedLevel);
        }
        const Matrix4x4f actual = chain[i]->GetLocalToWorldMatrix();
        for (int element = 0; element < 16; ++element)
            EXPECT_EQ(expectedLevel[element], actual[element]) << "level " << i << ", element " << element;
    }

    // Every level comes out right, whatever was cached before.
    for (int i = 0; i < 100; i += 7)
    {
        const std::vector<Transform*> prefix(chain.begin(), chain.begin() + i + 1);
        EXPECT_TRUE(MatricesNear(ProductOfLocalMatrices(prefix), chain[size_t(i)]->GetLocalToWorldMatrix(), 1e-3f)) << "level " << i;
    }
}

TEST(TransformWorldMatrixTest, RepeatedReadsReturnTheCacheUntilAChange)
{
    StandaloneTransforms transforms;
    const std::vector<Transform*> chain = transforms.MakeVariedChain(5);
    Transform& leaf = *chain.back();
    const Matrix4x4f first = leaf.GetLocalToWorldMatrix();

    // A write that bypasses the announcement shows the read is not recomputed.
    chain[1]->SetPositionWithoutNotification({100.0f, 0.0f, 0.0f});
    EXPECT_TRUE(MatricesNear(first, leaf.GetLocalToWorldMatrix(), 0.0f));

    chain[1]->SetLocalPosition({50.0f, 0.0f, 0.0f});
    EXPECT_FALSE(leaf.IsWorldMatrixCacheValid());
    EXPECT_TRUE(chain[0]->IsWorldMatrixCacheValid()); // above the change: untouched
    EXPECT_TRUE(MatricesNear(ProductOfLocalMatrices(chain), leaf.GetLocalToWorldMatrix(), 1e-4f));
}

TEST(TransformWorldMatrixTest, WorldTypeCombinesTheScaleKindsOfTheChain)
{
    const WorldTypeRow rows[] = {
        {"no scale anywhere", {Vector3f::one, Vector3f::one}, 0},
        {"uniform above unscaled", {{2.0f, 2.0f, 2.0f}, Vector3f::one}, 1},
        {"uniform and non-uniform keep only non-uniform", {{2.0f, 2.0f, 2.0f}, {1.0f, 2.0f, 1.0f}}, 2},
        {"one mirrored ancestor", {{-1.0f, 1.0f, 1.0f}, Vector3f::one}, 6},
        {"two mirrored ancestors cancel", {{-1.0f, 1.0f, 1.0f}, {1.0f, -1.0f, 1.0f}, Vector3f::one}, 2},
        {"three mirrored transforms mirror", {{-1.0f, 1.0f, 1.0f}, {1.0f, -1.0f, 1.0f}, {-2.0f, -2.0f, -2.0f}}, 6},
    };
    for (const WorldTypeRow& row : rows)
    {
        StandaloneTransforms transforms;
        Transform* father = nullptr;
        for (const Vector3f& scale : row.scales)
            father = &transforms.Make(father, {}, Quaternionf::identity, scale);
        Matrix4x4f world;
        EXPECT_EQ(father->GetLocalToWorldMatrix(world), row.expectedType) << row.name;
        // The cached answer carries the same type.
        EXPECT_EQ(father->GetLocalToWorldMatrix(world), row.expectedType) << row.name;
    }
}

TEST(TransformWorldMatrixTest, LocalMatrixSkipsTheScaleWhenItIsNearlyOne)
{
    StandaloneTransforms transforms;
    Transform& transform = transforms.Make(nullptr, {1.0f, 2.0f, 3.0f}, Quaternionf::identity, {1.00005f, 1.0f, 1.0f});
    Matrix4x4f local;
    EXPECT_EQ(transform.GetLocalMatrix(local), kNoScaleTransform);
    EXPECT_EQ(local.Get(0, 0), 1.0f);
    transform.SetLocalScale({3.0f, 1.0f, 1.0f});
    EXPECT_EQ(transform.GetLocalMatrix(local), kNonUniformScaleTransform);
    EXPECT_EQ(local.Get(0, 0), 3.0f);
}

TEST(TransformWorldMatrixTest, DeferredChangesLeaveTheCacheStaleUntilFlushed)
{
    StandaloneTransforms transforms;
    Transform& father = transforms.Make();
    Transform& child = transforms.Make(&father, {1.0f, 0.0f, 0.0f}, Quaternionf::identity, Vector3f::one);
    const Matrix4x4f before = child.GetLocalToWorldMatrix();

    father.SetLocalPositionDeferred({0.0f, 5.0f, 0.0f});
    EXPECT_EQ(father.GetPendingChanges(), kPositionChanged);
    EXPECT_TRUE(MatricesNear(before, child.GetLocalToWorldMatrix(), 0.0f));

    father.SendPendingChanges();
    EXPECT_EQ(father.GetPendingChanges(), 0);
    EXPECT_TRUE(VectorsNear({1.0f, 5.0f, 0.0f}, child.GetLocalToWorldMatrix().GetPosition(), 0.0f));
}

TEST(TransformWorldMatrixTest, DeferredSettersIgnoreChangesWithinTheThreshold)
{
    StandaloneTransforms transforms;
    Transform& transform = transforms.Make(nullptr, {1.0f, 1.0f, 1.0f}, AxisAngleToQuaternion({0.0f, 1.0f, 0.0f}, 0.5f), {2.0f, 2.0f, 2.0f});
    transform.SendPendingChanges();
    ASSERT_EQ(transform.GetPendingChanges(), 0);

    transform.SetLocalPositionDeferred({1.0f, 1.0f, 1.000005f});
    transform.SetLocalScaleDeferred({2.0f, 2.000005f, 2.0f});
    transform.SetLocalRotationDeferred(-transform.GetLocalRotation()); // the same rotation
    EXPECT_EQ(transform.GetPendingChanges(), 0);
    EXPECT_EQ(transform.GetLocalPosition(), Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(transform.GetLocalScale(), Vector3f(2.0f, 2.0f, 2.0f));

    transform.SetLocalRotationDeferred(Quaternionf::identity);
    transform.SetLocalScaleDeferred({2.0f, 3.0f, 2.0f});
    EXPECT_EQ(transform.GetPendingChanges(), kRotationChanged | kScaleChanged);
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf::identity);
}

// The mirroring of a world matrix follows from its father's: a chain with mirrored transforms, its
// world matrices read top down, reads a bounded number of ancestors per transform at any depth
// (each used to count the mirrors up to the root), and the mirroring still flips at each mirror.
TEST(TransformWorldMatrixTest, MirroredChainReadsBoundedAncestorsPerWorldMatrix)
{
    for (int depth : {200, 400})
    {
        StandaloneTransforms transforms;
        std::vector<Transform*> chain;
        Transform* father = nullptr;
        for (int level = 0; level < depth; ++level)
        {
            // Mirrored at the top and at the middle: the lower half is mirrored twice, so not at all.
            const bool mirror = level == 0 || level == depth / 2;
            father = &transforms.Make(father, {0.0f, 1.0f, 0.0f}, Quaternionf::identity,
                                      mirror ? Vector3f(-1.0f, 1.0f, 1.0f) : Vector3f::one);
            chain.push_back(father);
        }
        chain.front()->InvalidateHierarchyCache();
        const uint64_t before = Transform::GetWorldMatrixStepCount();
        Matrix4x4f world;
        for (int level = 0; level < depth; ++level)
        {
            const bool mirrored = level < depth / 2;
            EXPECT_EQ((chain[size_t(level)]->GetLocalToWorldMatrix(world) & kOddNegativeScaleTransform) != 0, mirrored)
                << depth << " deep, level " << level;
        }
        EXPECT_LE(Transform::GetWorldMatrixStepCount() - before, uint64_t(2 * depth)) << depth << " deep";
    }
}

// Every level's world matrix read after each move of the root, leaf first or root first (renderers
// take theirs in whatever order they are listed): each is built from its father's and kept, so the
// chain costs its length in ancestors read, at any depth.
TEST(TransformWorldMatrixTest, MatricesOfEveryLevelOfAMovedChainReadAncestorsLinearly)
{
    const auto stepsOfMoves = [](int depth, bool leafFirst) {
        StandaloneTransforms transforms;
        const std::vector<Transform*> chain = transforms.MakeVariedChain(depth);
        const uint64_t before = Transform::GetWorldMatrixStepCount();
        Matrix4x4f world;
        for (int move = 0; move < 3; ++move)
        {
            chain.front()->SetLocalPosition({float(move), 0.0f, 0.0f});
            for (int level = 0; level < depth; ++level)
                chain[size_t(leafFirst ? depth - 1 - level : level)]->GetLocalToWorldMatrix(world);
        }
        const uint64_t steps = Transform::GetWorldMatrixStepCount() - before;
        EXPECT_TRUE(MatricesNear(ProductOfLocalMatrices(chain), chain.back()->GetLocalToWorldMatrix(), 1e-2f)) << depth << " deep";
        return steps;
    };
    for (bool leafFirst : {true, false})
    {
        SCOPED_TRACE(leafFirst ? "leaf first" : "root first");
        ExpectStepsGrowLinearly(stepsOfMoves(400, leafFirst), stepsOfMoves(800, leafFirst), 400, "levels", "ancestor reads");
    }
}
