/*
 * Checks how a transform turns its local position, rotation and scale into world values and back,
 * and how it classifies its scale. Most tests build a short chain in a StandaloneTransforms
 * holder, then compare two routes to the same value, such as the world matrix against a walk of
 * the chain, or compare a result with numbers worked out by hand. The setters are tested for what
 * they store, for the scale kind they leave behind and for their effect on the cached world
 * matrix. A tolerance of zero marks results that must be exact.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Testing/Foundation/MathTestHelpers.h"
#include "Runtime/Core/Foundation/Math/MatrixQuaternionConversion.h"
#include "Runtime/Core/ObjectModel/Transform/Tests/StandaloneTransforms.h"

namespace
{
// A quarter turn in radians. About a main axis it only swaps and negates the other two, which
// keeps the expected vectors easy to write down.
constexpr float kHalfPi = 1.57079632679f;

struct ScaleKindRow
{
    Vector3f scale;
    int expectedKind;
};

// An odd number of negative axes counts as mirrored, an even number does not: one or three give 6,
// two give 2. Three zeros are equal to each other and therefore uniform.
const ScaleKindRow kScaleKindRows[] = {
    {{1.0f, 1.0f, 1.0f}, 0},
    {{1.00005f, 1.0f, 1.0f}, 0},        // within 1e-4 of one: no scale
    {{2.0f, 2.0f, 2.00005f}, 1},        // within 1e-4 of each other: uniform
    {{3.0f, 3.0f, 3.0f}, 1},
    {{1.0f, 2.0f, 3.0f}, 2},
    {{-1.0f, -1.0f, -1.0f}, 6},         // uniform but mirrored counts as non-uniform and mirrored
    {{-1.0f, 1.0f, 1.0f}, 6},
    {{-1.0f, -1.0f, 1.0f}, 2},          // two mirrored axes are a rotation
    {{1.0f, 2.0f, -3.0f}, 6},
    {{0.0f, 0.0f, 0.0f}, 1},
};

Quaternionf RotationAbout(const Vector3f& axis, float angle)
{
    // Normalised here so that callers can pass axes such as (1, 0, 1), whose length is about
    // 1.414; an axis of other than unit length would not give a unit quaternion.
    return AxisAngleToQuaternion(Normalize(axis), angle);
}

// A rotated, translated and non-uniformly scaled three-level chain, the deepest returned.
Transform& MakeSkewedChain(StandaloneTransforms& transforms)
{
    // Rotations below non-uniform scales skew the leaf's axes, so its world matrix is no longer
    // one rotation times three axis scales. Code that ignores the skew gives visibly different
    // numbers here. The holder owns all three transforms and must outlive the returned reference.
    Transform& root = transforms.Make(nullptr, {1.0f, 2.0f, 3.0f}, RotationAbout({0.0f, 1.0f, 0.0f}, 0.7f), {2.0f, 1.0f, 0.5f});
    Transform& middle = transforms.Make(&root, {-2.0f, 0.5f, 1.0f}, RotationAbout({1.0f, 0.0f, 1.0f}, -1.1f), {1.0f, 3.0f, 1.0f});
    return transforms.Make(&middle, {0.25f, -1.0f, 4.0f}, RotationAbout({0.3f, 1.0f, -0.2f}, 2.0f), {1.5f, 1.5f, 1.5f});
}
} // namespace

TEST(TransformScaleKindTest, ClassifiesLocalScales)
{
    for (const ScaleKindRow& row : kScaleKindRows)
    {
        EXPECT_EQ(ComputeScaleKind(row.scale), row.expectedKind)
            << "scale (" << row.scale.x << ", " << row.scale.y << ", " << row.scale.z << ")";
    }
}

TEST(TransformScaleKindTest, SettersKeepTheKindCurrent)
{
    StandaloneTransforms transforms;
    Transform& transform = transforms.Make();
    // The kind is read after each setter, because it is stored state that every way of writing the
    // scale has to refresh, the deferred setter included.
    EXPECT_EQ(transform.GetScaleKind(), 0);
    transform.SetLocalScale({-1.0f, 1.0f, 1.0f});
    EXPECT_EQ(transform.GetScaleKind(), 6);
    transform.SetLocalTRS({}, Quaternionf::identity, {2.0f, 2.0f, 2.00005f});
    EXPECT_EQ(transform.GetScaleKind(), 1);
    transform.SetLocalScaleDeferred({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(transform.GetScaleKind(), 2);
}

TEST(TransformPoseTest, NewTransformHasPendingFullChangeAndInvalidCache)
{
    StandaloneTransforms transforms;
    // Created directly rather than through the holder, so that the state seen is that of creation
    // alone. The test has to destroy the object itself.
    Transform* fresh = ObjectCast<Transform>(CreateObjectOfClass(Transform::kClassID, 0, kMemTransform, kCreateObjectDefault));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetPendingChanges(), 11);
    EXPECT_FALSE(fresh->IsWorldMatrixCacheValid());
    EXPECT_FALSE(fresh->GetSendChangeMessage());
    EXPECT_EQ(fresh->GetParent(), nullptr);
    EXPECT_EQ(fresh->GetChildrenCount(), 0);
    EXPECT_EQ(fresh->GetChildrenInternal().get_label(), kMemTransform);
    EXPECT_EQ(fresh->GetLocalScale(), Vector3f::one);
    EXPECT_EQ(fresh->GetLocalRotation(), Quaternionf::identity);
    DestroyObject(fresh);
}

TEST(TransformPoseTest, WorldValuesAgreeWithTheWorldMatrix)
{
    StandaloneTransforms transforms;
    Transform& leaf = MakeSkewedChain(transforms);
    const Matrix4x4f world = leaf.GetLocalToWorldMatrix();

    EXPECT_TRUE(VectorsNear(world.GetPosition(), leaf.GetPosition(), 1e-4f));
    const Vector3f point(0.5f, -2.0f, 1.25f);
    EXPECT_TRUE(VectorsNear(world.MultiplyPoint3(point), leaf.TransformPoint(point), 1e-4f));
    EXPECT_TRUE(VectorsNear(point, leaf.InverseTransformPoint(leaf.TransformPoint(point)), 1e-4f));

    Matrix4x4f inverse;
    // A general matrix inversion serves as the independent reference for the transform's own
    // world-to-local matrix. ASSERT stops the test on failure, as the output would then mean
    // nothing.
    ASSERT_TRUE(InvertMatrix4x4Full(world, inverse));
    EXPECT_TRUE(MatricesNear(inverse, leaf.GetWorldToLocalMatrix(), 1e-4f));

    Vector3f position;
    Quaternionf rotation;
    leaf.GetPositionAndRotation(position, rotation);
    EXPECT_TRUE(VectorsNear(leaf.GetPosition(), position, 1e-6f));
    EXPECT_TRUE(SameRotation(leaf.GetRotation(), rotation, 1e-6f));

    // The rotation-and-scale matrix is the upper 3x3 of the world matrix.
    EXPECT_TRUE(Matrices3x3Near(Matrix3x3f(world), leaf.GetWorldRotationAndScale(), 1e-4f));
    const Vector3f direction(0.0f, 0.0f, 1.0f);
    // Directions are turned by the world rotation only: the scales of the chain must not change
    // their length.
    EXPECT_TRUE(VectorsNear(RotateVectorByQuat(leaf.GetRotation(), direction), leaf.TransformDirection(direction), 1e-6f));
    EXPECT_TRUE(VectorsNear(direction, leaf.InverseTransformDirection(leaf.TransformDirection(direction)), 1e-5f));
}

TEST(TransformPoseTest, NoScaleMatricesUseTheWorldPoseOnly)
{
    StandaloneTransforms transforms;
    Transform& leaf = MakeSkewedChain(transforms);
    Matrix4x4f expected;
    // Built from the world position and rotation alone, leaving out every scale in the chain.
    expected.SetTR(leaf.GetPosition(), leaf.GetRotation());
    EXPECT_TRUE(MatricesNear(expected, leaf.GetLocalToWorldMatrixNoScale(), 1e-5f));
    EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, leaf.GetLocalToWorldMatrixNoScale() * leaf.GetWorldToLocalMatrixNoScale(), 1e-4f));

    Matrix4x4f scaleOnly;
    const TransformType type = leaf.GetWorldScaleMatrix4x4(scaleOnly);
    EXPECT_EQ(type, kNonUniformScaleTransform);
    EXPECT_EQ(scaleOnly[12], 0.0f);
    // The world scale matrix is what remains of the world matrix once the world rotation is taken
    // out, skew included, so the product of the two has to give the full matrix back.
    Matrix4x4f rebuilt = leaf.GetLocalToWorldMatrixNoScale() * scaleOnly;
    rebuilt.SetPosition(leaf.GetPosition());
    EXPECT_TRUE(MatricesNear(leaf.GetLocalToWorldMatrix(), rebuilt, 1e-4f));

    Transform& unscaled = transforms.Make(nullptr, {1.0f, 2.0f, 3.0f}, RotationAbout({0.0f, 0.0f, 1.0f}, 0.3f), Vector3f::one);
    // scaleOnly still holds the skewed result from above, so this also shows that the call
    // overwrites the matrix when there is no scale.
    EXPECT_EQ(unscaled.GetWorldScaleMatrix4x4(scaleOnly), kNoScaleTransform);
    EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, scaleOnly, 0.0f));
}

TEST(TransformPoseTest, LossyScaleIsTheDiagonalOfTheWorldScale)
{
    StandaloneTransforms transforms;
    Transform& father = transforms.Make(nullptr, {}, Quaternionf::identity, {2.0f, 3.0f, 4.0f});
    // The quarter turn about z puts the child's x along the father's y and its y along the
    // father's x. The world scale is then 3 * 1, 2 * 1 and 4 * 0.5, that is (3, 2, 2).
    Transform& child = transforms.Make(&father, {}, RotationAbout({0.0f, 0.0f, 1.0f}, kHalfPi), {1.0f, 1.0f, 0.5f});
    // The child's x axis lies along the father's y axis, and so on.
    EXPECT_TRUE(VectorsNear({3.0f, 2.0f, 2.0f}, child.GetLossyScale(), 1e-5f));
}

TEST(TransformPoseTest, InverseOperationsTreatNearUnitScaleAsOneAndZeroScaleAsFlat)
{
    StandaloneTransforms transforms;
    // Only 5e-5 away from one, which is within the 1e-4 tolerance, so the inverse does not divide:
    // x stays exactly 2 instead of becoming about 1.9999.
    Transform& nearlyUnit = transforms.Make(nullptr, {}, Quaternionf::identity, {1.00005f, 1.0f, 1.0f});
    EXPECT_EQ(nearlyUnit.InverseTransformPoint({2.0f, 0.0f, 0.0f}).x, 2.0f);
    // The forward walk still multiplies by the stored value.
    EXPECT_EQ(nearlyUnit.TransformPoint({2.0f, 0.0f, 0.0f}).x, 2.0f * 1.00005f);

    // Axes with a zero or tiny scale invert to zero instead of to infinity or a huge number: 3 / 2
    // gives 1.5, while 7 and 9 are dropped. The matrix below must agree with this.
    Transform& flat = transforms.Make(nullptr, {}, Quaternionf::identity, {2.0f, 0.0f, 1e-6f});
    EXPECT_TRUE(VectorsNear({1.5f, 0.0f, 0.0f}, flat.InverseTransformPoint({3.0f, 7.0f, 9.0f}), 0.0f));
    const Matrix4x4f worldToLocal = flat.GetWorldToLocalMatrix();
    EXPECT_EQ(worldToLocal.Get(1, 1), 0.0f);
    EXPECT_EQ(worldToLocal.Get(2, 2), 0.0f);
    EXPECT_EQ(worldToLocal.Get(0, 0), 0.5f);
}

TEST(TransformPoseTest, WorldSettersPlaceTheTransformInWorldSpace)
{
    StandaloneTransforms transforms;
    // Moved, turned and scaled, so a setter that forgets to undo one of the three misses its world
    // target.
    Transform& father = transforms.Make(nullptr, {5.0f, 0.0f, 0.0f}, RotationAbout({0.0f, 1.0f, 0.0f}, kHalfPi), {2.0f, 2.0f, 2.0f});
    Transform& child = transforms.Make(&father);

    child.SetPosition({1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(VectorsNear({1.0f, 2.0f, 3.0f}, child.GetPosition(), 1e-5f));
    const Quaternionf wanted = RotationAbout({1.0f, 1.0f, 0.0f}, 0.4f);
    child.SetRotation(wanted);
    EXPECT_TRUE(SameRotation(wanted, child.GetRotation(), 1e-5f));

    child.SetPositionAndRotation({-1.0f, 0.0f, 4.0f}, wanted * 2.0f);
    EXPECT_TRUE(VectorsNear({-1.0f, 0.0f, 4.0f}, child.GetPosition(), 1e-5f));
    EXPECT_NEAR(Magnitude(child.GetLocalRotation()), 1.0f, 1e-6f); // normalised on the way in

    // A zero quaternion can't be normalised, so identity is stored instead, and as the local
    // rotation: in world space the child then has its father's quarter turn.
    child.SetRotationSafe(Quaternionf(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(SameRotation(Quaternionf::identity, child.GetLocalRotation(), 0.0f));

    // The unnotified setters leave a valid cache stale on purpose.
    const Matrix4x4f before = child.GetLocalToWorldMatrix();
    // The matrix read just above has filled the cache. Afterwards the matrix still shows the old
    // place while GetPosition, which follows the current local values, gives the new one.
    child.SetPositionWithoutNotification({9.0f, 9.0f, 9.0f});
    EXPECT_TRUE(child.IsWorldMatrixCacheValid());
    EXPECT_TRUE(MatricesNear(before, child.GetLocalToWorldMatrix(), 0.0f));
    EXPECT_TRUE(VectorsNear({9.0f, 9.0f, 9.0f}, child.GetPosition(), 1e-5f));
}

TEST(TransformPoseTest, SafeRotationSetterNormalisesAndPlainOneStoresAsGiven)
{
    StandaloneTransforms transforms;
    Transform& transform = transforms.Make();
    const Quaternionf zero(0.0f, 0.0f, 0.0f, 0.0f);
    // The plain setter does not check its input, so a caller has to pass a unit quaternion or use
    // the safe setter.
    transform.SetLocalRotation(zero);
    EXPECT_EQ(transform.GetLocalRotation(), zero);
    transform.SetLocalRotationSafe(zero);
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf::identity);
    // The length of (0, 0, 3, 4) is 5, so the safe setter stores (0, 0, 0.6, 0.8); the plain
    // setter below keeps the same input as it is.
    transform.SetLocalRotationSafe(Quaternionf(0.0f, 0.0f, 3.0f, 4.0f));
    EXPECT_TRUE(SameRotation(Quaternionf(0.0f, 0.0f, 0.6f, 0.8f), transform.GetLocalRotation(), 1e-6f));
    transform.SetLocalRotation(Quaternionf(0.0f, 0.0f, 3.0f, 4.0f));
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf(0.0f, 0.0f, 3.0f, 4.0f));
}

TEST(TransformPoseTest, RotateAroundTurnsAboutAWorldAxisAndIgnoresTinyAxes)
{
    StandaloneTransforms transforms;
    // The father's turn makes local and world axes differ. Taken in the father's space, the y axis
    // used below would be world z, and the child's x would end up along world y instead of -z.
    Transform& father = transforms.Make(nullptr, {}, RotationAbout({1.0f, 0.0f, 0.0f}, kHalfPi), Vector3f::one);
    Transform& child = transforms.Make(&father);
    child.SetLocalPosition({0.0f, 0.0f, 1.0f});
    const Vector3f positionBefore = child.GetPosition();

    child.RotateAround({0.0f, 0.001f, 0.0f}, 1.0f); // squared length 1e-6: below the threshold
    EXPECT_EQ(child.GetLocalRotation(), Quaternionf::identity);

    child.RotateAround({0.0f, 1.0f, 0.0f}, kHalfPi);
    // The origin stays put; the local x axis, along world x before, now points down world -z.
    EXPECT_TRUE(VectorsNear(positionBefore, child.GetPosition(), 1e-5f));
    EXPECT_TRUE(VectorsNear({0.0f, 0.0f, -1.0f}, child.TransformDirection({1.0f, 0.0f, 0.0f}), 1e-5f));
    EXPECT_NEAR(Magnitude(child.GetLocalRotation()), 1.0f, 1e-6f);
}

TEST(TransformPoseTest, WorldRotationAndScaleIsReproducedAsALocalScale)
{
    StandaloneTransforms transforms;
    Transform& father = transforms.Make(nullptr, {}, Quaternionf::identity, {2.0f, 4.0f, 8.0f});
    Transform& child = transforms.Make(&father);
    Matrix3x3f wanted;
    // Nothing is rotated here, so the local scale is the wanted one divided by the father's: 6 /
    // 2, 2 / 4 and 4 / 8 give (3, 0.5, 0.5).
    wanted.SetScale({6.0f, 2.0f, 4.0f});
    child.SetWorldRotationAndScale(wanted);
    EXPECT_TRUE(VectorsNear({3.0f, 0.5f, 0.5f}, child.GetLocalScale(), 1e-6f));
    EXPECT_EQ(child.GetScaleKind(), kNonUniformScaleTransform);

    // With one axis flattened the father's matrix has no inverse. The child's whole scale then
    // becomes zero, including x and z, whose father scale is one.
    Transform& flatFather = transforms.Make(nullptr, {}, Quaternionf::identity, {1.0f, 0.0f, 1.0f});
    Transform& flatChild = transforms.Make(&flatFather);
    flatChild.SetWorldRotationAndScale(wanted);
    EXPECT_EQ(flatChild.GetLocalScale(), Vector3f(0.0f, 0.0f, 0.0f));
}

TEST(TransformPoseTest, CopyLocalTRSTakesPoseAndScaleKind)
{
    StandaloneTransforms transforms;
    // Mirrored on one axis, so its kind is 6. The target starts with kind 0 and would keep it if
    // only the three local values were copied.
    Transform& source = transforms.Make(nullptr, {1.0f, 2.0f, 3.0f}, RotationAbout({0.0f, 1.0f, 0.0f}, 0.5f), {-1.0f, 1.0f, 1.0f});
    Transform& target = transforms.Make();
    target.CopyLocalTRS(source);
    EXPECT_EQ(target.GetLocalPosition(), source.GetLocalPosition());
    EXPECT_EQ(target.GetLocalRotation(), source.GetLocalRotation());
    EXPECT_EQ(target.GetLocalScale(), source.GetLocalScale());
    EXPECT_EQ(target.GetScaleKind(), 6);
}
