#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>
#include "Runtime/Testing/Foundation/MathTestHelpers.h"
#include "Runtime/Testing/Foundation/StepGrowth.h"
#include "Runtime/Core/ObjectModel/Transform/Tests/StandaloneTransforms.h"
#include "Runtime/Core/ObjectModel/Transform/TransformMath.h"

namespace
{
// The world values as the local values define them, walked up from the transform.
Vector3f WalkedPoint(const Transform& transform, Vector3f point)
{
    for (const Transform* walk = &transform; walk != nullptr; walk = walk->GetParent())
        point = walk->GetLocalPosition() + RotateVectorByQuat(walk->GetLocalRotation(), Scale(walk->GetLocalScale(), point));
    return point;
}

Quaternionf WalkedRotation(const Transform& transform)
{
    Quaternionf rotation = transform.GetLocalRotation();
    for (const Transform* walk = transform.GetParent(); walk != nullptr; walk = walk->GetParent())
        rotation = walk->GetLocalRotation() * rotation;
    return rotation;
}

Vector3f WalkedPosition(const Transform& transform)
{
    return transform.GetParent() != nullptr ? WalkedPoint(*transform.GetParent(), transform.GetLocalPosition()) : transform.GetLocalPosition();
}

// A world point in the transform's space: each level's inverse applied from the root down.
Vector3f WalkedInversePoint(const Transform& transform, Vector3f point)
{
    std::vector<const Transform*> chain;
    for (const Transform* walk = &transform; walk != nullptr; walk = walk->GetParent())
        chain.push_back(walk);
    for (size_t i = chain.size(); i-- > 0;)
    {
        const Transform& level = *chain[i];
        point = RotateVectorByQuat(Conjugate(level.GetLocalRotation()), point - level.GetLocalPosition());
        point = Scale(point, InverseScaleSafe(level.GetLocalScale()));
    }
    return point;
}

// One level's local inverse: the inverse rotation and translation, its rows scaled by the inverse
// scale unless the scale is one.
Matrix4x4f LocalInverse(const Transform& transform)
{
    Matrix4x4f inverse;
    inverse.SetTRInverse(transform.GetLocalPosition(), transform.GetLocalRotation());
    if (transform.GetLocalScale() == Vector3f::one)
        return inverse;
    const Vector3f inverseScale = InverseScaleSafe(transform.GetLocalScale());
    for (int column = 0; column < 4; ++column)
    {
        inverse.Get(0, column) *= inverseScale.x;
        inverse.Get(1, column) *= inverseScale.y;
        inverse.Get(2, column) *= inverseScale.z;
    }
    return inverse;
}

// The world-to-local matrix as the product of each level's local inverse, walked up.
Matrix4x4f WalkedWorldToLocal(const Transform& transform)
{
    Matrix4x4f result = LocalInverse(transform);
    for (const Transform* walk = transform.GetParent(); walk != nullptr; walk = walk->GetParent())
        MultiplyMatrices3x4(Matrix4x4f(result), LocalInverse(*walk), result);
    return result;
}

::testing::AssertionResult PoseMatchesTheWalk(const Transform& transform, float tolerance)
{
    const Vector3f point(0.5f, -2.0f, 1.5f);
    if (::testing::AssertionResult same = VectorsNear(WalkedPosition(transform), transform.GetPosition(), tolerance); !same)
        return same << " (position)";
    if (::testing::AssertionResult same = VectorsNear(WalkedPoint(transform, point), transform.TransformPoint(point), tolerance); !same)
        return same << " (point)";
    return SameRotation(WalkedRotation(transform), transform.GetRotation(), tolerance) << " (rotation)";
}

// The pose and its inverses: a world point in the transform's space and the world-to-local matrix.
::testing::AssertionResult PoseAndInversesMatchTheWalk(const Transform& transform, float tolerance)
{
    if (::testing::AssertionResult same = PoseMatchesTheWalk(transform, tolerance); !same)
        return same;
    const Vector3f point(0.5f, -2.0f, 1.5f);
    if (::testing::AssertionResult same = VectorsNear(WalkedInversePoint(transform, point), transform.InverseTransformPoint(point), tolerance);
        !same)
        return same << " (inverse point)";
    return MatricesNear(WalkedWorldToLocal(transform), transform.GetWorldToLocalMatrix(), tolerance) << " (world to local)";
}

struct PoseReadRow
{
    const char* name;
    std::function<float(const Transform&)> read;
};

const PoseReadRow kPoseReads[] = {
    {"position", [](const Transform& t) { return t.GetPosition().x; }},
    {"rotation", [](const Transform& t) { return t.GetRotation().w; }},
    {"position and rotation", [](const Transform& t) {
         Vector3f position;
         Quaternionf rotation;
         t.GetPositionAndRotation(position, rotation);
         return position.y + rotation.x;
     }},
    {"point", [](const Transform& t) { return t.TransformPoint({1.0f, 2.0f, 3.0f}).z; }},
    {"direction", [](const Transform& t) { return t.TransformDirection({0.0f, 0.0f, 1.0f}).x; }},
    {"lossy scale", [](const Transform& t) { return t.GetLossyScale().y; }},
    {"rotation and scale", [](const Transform& t) { return t.GetWorldRotationAndScale()[4]; }},
    {"matrix without scale", [](const Transform& t) { return t.GetLocalToWorldMatrixNoScale()[12]; }},
    {"inverse point", [](const Transform& t) { return t.InverseTransformPoint({1.0f, 2.0f, 3.0f}).y; }},
    {"inverse direction", [](const Transform& t) { return t.InverseTransformDirection({0.0f, 1.0f, 0.0f}).z; }},
    {"world to local matrix", [](const Transform& t) { return t.GetWorldToLocalMatrix()[13]; }},
    {"world to local matrix without scale", [](const Transform& t) { return t.GetWorldToLocalMatrixNoScale()[14]; }},
};

// Ancestors read while the root moves a few times and every level's pose is read after each move,
// as colliders and particle renderers read theirs when the content they sit in is moved.
uint64_t StepsToReadAMovedChain(int depth, const PoseReadRow& row, bool bottomUp)
{
    StandaloneTransforms transforms;
    const std::vector<Transform*> chain = transforms.MakeVariedChain(depth);
    float sink = 0.0f;
    const uint64_t before = Transform::GetWorldPoseStepCount();
    for (int move = 0; move < 3; ++move)
    {
        chain.front()->SetLocalPosition({float(move), 0.0f, 0.0f});
        for (int level = 0; level < depth; ++level)
            sink += row.read(*chain[size_t(bottomUp ? depth - 1 - level : level)]);
    }
    EXPECT_TRUE(std::isfinite(sink)) << row.name;
    return Transform::GetWorldPoseStepCount() - before;
}
} // namespace

TEST(TransformWorldPoseTest, ReadsOfEveryLevelOfAMovedChainGrowLinearly)
{
    for (const PoseReadRow& row : kPoseReads)
    {
        for (bool bottomUp : {false, true})
        {
            SCOPED_TRACE(std::string(row.name) + (bottomUp ? ", leaf first" : ", root first"));
            ExpectStepsGrowLinearly(StepsToReadAMovedChain(400, row, bottomUp), StepsToReadAMovedChain(800, row, bottomUp),
                                    400, "levels", "ancestor reads");
        }
    }
}

TEST(TransformWorldPoseTest, ReadsAgreeWithTheWalkOfTheLocalValues)
{
    StandaloneTransforms transforms;
    const std::vector<Transform*> chain = transforms.MakeVariedChain(100);
    // Read leaf first and root first: whichever levels were read before, each comes out right.
    for (size_t level = chain.size(); level-- > 0;)
        EXPECT_TRUE(PoseAndInversesMatchTheWalk(*chain[level], 1e-3f)) << "level " << level;
    chain.front()->SetLocalRotation(AxisAngleToQuaternion({0.0f, 1.0f, 0.0f}, 0.3f));
    for (size_t level = 0; level < chain.size(); ++level)
        EXPECT_TRUE(PoseAndInversesMatchTheWalk(*chain[level], 1e-3f)) << "level " << level;

    // A root and its children compute exactly what the walk computes.
    for (size_t level = 0; level < 2; ++level)
    {
        const Transform& transform = *chain[level];
        EXPECT_EQ(WalkedPosition(transform), transform.GetPosition()) << "level " << level;
        EXPECT_EQ(WalkedPoint(transform, {0.5f, -2.0f, 1.5f}), transform.TransformPoint({0.5f, -2.0f, 1.5f})) << "level " << level;
        EXPECT_EQ(WalkedRotation(transform), transform.GetRotation()) << "level " << level;
    }
    // Their inverses too, as the inverse walks compute them.
    for (size_t level = 0; level < 2; ++level)
    {
        const Transform& transform = *chain[level];
        EXPECT_EQ(WalkedInversePoint(transform, {0.5f, -2.0f, 1.5f}), transform.InverseTransformPoint({0.5f, -2.0f, 1.5f}))
            << "level " << level;
        const Matrix4x4f expected = WalkedWorldToLocal(transform);
        const Matrix4x4f actual = transform.GetWorldToLocalMatrix();
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(expected[i], actual[i]) << "level " << level << ", element " << i;
    }
}

// Writes that announce nothing (the physics step's write-back, the canvas's placement, loading, the
// animation's deferred setters) are still seen by the next read below them.
TEST(TransformWorldPoseTest, ReadsFollowWritesMadeWithoutAnnouncement)
{
    struct WriteRow
    {
        const char* name;
        std::function<void(Transform& middle, Transform& other)> write;
    };
    const Quaternionf turn = AxisAngleToQuaternion(Normalize(Vector3f(1.0f, 1.0f, 0.0f)), 0.8f);
    const WriteRow rows[] = {
        {"position without notification", [](Transform& t, Transform&) { t.SetPositionWithoutNotification({4.0f, 5.0f, 6.0f}); }},
        {"rotation without notification", [&](Transform& t, Transform&) { t.SetRotationWithoutNotification(turn); }},
        {"position and rotation silently", [&](Transform& t, Transform&) { t.SetPositionAndRotationSilently({-3.0f, 1.0f, 0.0f}, turn); }},
        {"deferred position", [](Transform& t, Transform&) { t.SetLocalPositionDeferred({0.0f, 7.0f, 0.0f}); }},
        {"deferred rotation", [&](Transform& t, Transform&) { t.SetLocalRotationDeferred(turn); }},
        {"deferred scale", [](Transform& t, Transform&) { t.SetLocalScaleDeferred({2.0f, 1.0f, 3.0f}); }},
        {"queued position", [](Transform& t, Transform&) { t.SetLocalPositionQueued({0.0f, 0.0f, 9.0f}); }},
        {"queued rotation", [&](Transform& t, Transform&) { t.SetLocalRotationQueued(turn); }},
        {"queued scale", [](Transform& t, Transform&) { t.SetLocalScaleQueued({0.5f, 0.5f, 2.0f}); }},
        {"local values as loaded", [&](Transform& t, Transform&) { t.SetLocalValuesInternal({1.0f, 1.0f, 1.0f}, turn, {3.0f, 3.0f, 3.0f}); }},
        {"world rotation and scale", [](Transform& t, Transform&) { t.SetWorldRotationAndScale(Matrix3x3f::identity); }},
        {"copied local values", [](Transform& t, Transform& other) { t.CopyLocalTRS(other); }},
        {"father set", [](Transform& t, Transform& other) { t.SetParent(&other); }},
        {"local position", [](Transform& t, Transform&) { t.SetLocalPosition({2.0f, 2.0f, 2.0f}); }},
    };
    for (const WriteRow& row : rows)
    {
        StandaloneTransforms transforms;
        const std::vector<Transform*> chain = transforms.MakeVariedChain(8);
        Transform& other = transforms.Make(nullptr, {10.0f, 0.0f, 0.0f}, AxisAngleToQuaternion({0.0f, 0.0f, 1.0f}, 1.0f), {2.0f, 2.0f, 2.0f});
        for (Transform* transform : chain)
            ASSERT_TRUE(PoseAndInversesMatchTheWalk(*transform, 1e-4f)) << row.name;
        row.write(*chain[3], other);
        for (size_t level = 3; level < chain.size(); ++level)
            EXPECT_TRUE(PoseAndInversesMatchTheWalk(*chain[level], 1e-4f)) << row.name << ", level " << level;
    }
}

// A world write deep in a chain whose poses were just read (a script placing the listener or the
// renderer it reads) takes the world value through the father's kept pose: one level, not the
// depth, and the transform lands where it was put.
TEST(TransformWorldPoseTest, WorldWritesAfterTheReadsCostOneLevel)
{
    struct WriteRow
    {
        const char* name;
        std::function<void(Transform&)> write;
    };
    const Vector3f target(3.0f, -1.0f, 2.0f);
    const Quaternionf turn = AxisAngleToQuaternion(Normalize(Vector3f(0.0f, 1.0f, 1.0f)), 0.4f);
    const WriteRow rows[] = {
        {"position", [&](Transform& t) { t.SetPosition(target); }},
        {"position and rotation", [&](Transform& t) { t.SetPositionAndRotation(target, turn); }},
        {"position without notification", [&](Transform& t) { t.SetPositionWithoutNotification(target); }},
    };
    for (const WriteRow& row : rows)
    {
        StandaloneTransforms transforms;
        const std::vector<Transform*> chain = transforms.MakeVariedChain(100);
        Transform& leaf = *chain.back();
        ASSERT_TRUE(PoseAndInversesMatchTheWalk(leaf, 1e-3f)) << row.name;
        const uint64_t before = Transform::GetWorldPoseStepCount();
        row.write(leaf);
        EXPECT_LE(Transform::GetWorldPoseStepCount() - before, 2u) << row.name;
        EXPECT_TRUE(VectorsNear(target, WalkedPosition(leaf), 1e-3f)) << row.name;
    }
}

// Another thread (a job reading a pose) walks the chain as the main thread's reads once did: the
// same floats as the walk, and no kept pose written, so it never races the main thread's.
TEST(TransformWorldPoseTest, AReadOnAnotherThreadWalksAndKeepsNothing)
{
    StandaloneTransforms transforms;
    const std::vector<Transform*> chain = transforms.MakeVariedChain(50);
    const Transform& leaf = *chain.back();
    const Vector3f point(0.5f, -2.0f, 1.5f);
    Vector3f position, inversePoint;
    Quaternionf rotation;
    Matrix4x4f worldToLocal;
    uint64_t steps = 0;
    uint64_t inverseSteps = 0;
    const uint64_t deepReads = Transform::GetDeepPoseReadsOffMainThread();
    std::thread reader([&] {
        leaf.GetPositionAndRotation(position, rotation);
        steps = Transform::GetWorldPoseStepCount();
        inversePoint = leaf.InverseTransformPoint(point);
        worldToLocal = leaf.GetWorldToLocalMatrix();
        inverseSteps = Transform::GetWorldPoseStepCount() - steps;
    });
    reader.join();
    EXPECT_EQ(WalkedPosition(leaf), position);
    EXPECT_EQ(WalkedRotation(leaf), rotation);
    EXPECT_EQ(steps, 49u) << "one walk up the 49 ancestors";
    EXPECT_EQ(WalkedInversePoint(leaf, point), inversePoint);
    EXPECT_TRUE(MatricesNear(WalkedWorldToLocal(leaf), worldToLocal, 0.0f));
    EXPECT_EQ(inverseSteps, 2u * 49u) << "each inverse one walk up the 49 ancestors";
    EXPECT_EQ(Transform::GetDeepPoseReadsOffMainThread() - deepReads, 3u) << "three reads walked off the main thread";

    // The main thread's first read then brings the whole chain's kept poses up to date.
    const uint64_t before = Transform::GetWorldPoseStepCount();
    EXPECT_TRUE(PoseMatchesTheWalk(leaf, 1e-4f));
    const uint64_t first = Transform::GetWorldPoseStepCount() - before;
    EXPECT_GE(first, 48u);
    const uint64_t again = Transform::GetWorldPoseStepCount();
    EXPECT_TRUE(PoseMatchesTheWalk(*chain[25], 1e-4f));
    EXPECT_LE(Transform::GetWorldPoseStepCount() - again, 3u) << "read through the kept poses";
}
