/*
 * Exercises the 4x4 and 3x3 matrices: storage order, products, inverses, projections, building and
 * splitting transforms, and rotations. Results are compared either with literal entries or with a
 * relation that must hold by definition, such as inverse times matrix being the identity. Inputs
 * come from the setters, from MatrixFromRows or from SampleTRS, and no test depends on another. A
 * tolerance of 0 marks places where two routes must agree element for element, notably when output
 * and input are the same object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Runtime/Core/Foundation/Math/MatrixQuaternionConversion.h"
#include "Runtime/Testing/Foundation/MathTestHelpers.h"

namespace
{
// An affine matrix with rotation and unequal scales, so mistakes in order or transposition show
// up. Its determinant is the product of the scales, 2 · 0.5 · 3 = 3.
Matrix4x4f SampleTRS()
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, -2, 3), Normalize(Quaternionf(0.2f, -0.4f, 0.1f, 0.9f)), Vector3f(2, 0.5f, 3));
    return m;
}

// The textbook sum over k of a(r, k) · b(k, c), accumulated in double and rounded to float once,
// as a reference for the real product.
Matrix4x4f NaiveProduct(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += double(a.Get(r, k)) * b.Get(k, c);
            out.Get(r, c) = float(sum);
        }
    return out;
}
}

TEST(Matrix4x4, ElementRowColumnLivesAtColumnTimesFourPlusRow)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(5, 6, 7));
    // Row 0, column 3 is index 3 · 4 + 0 = 12, so the translation fills elements 12 to 14.
    EXPECT_EQ(5.0f, m[12]);
    EXPECT_EQ(6.0f, m[13]);
    EXPECT_EQ(7.0f, m[14]);
    EXPECT_EQ(7.0f, m.Get(2, 3));
    EXPECT_TRUE(VectorsNear(Vector3f(6, 6, 6), m.MultiplyPoint3(Vector3f(1, 0, -1)), 0));
}

TEST(Matrix4x4, InverseTimesMatrixIsIdentity)
{
    Matrix4x4f perspective;
    perspective.SetPerspective(60, 1.5f, 0.3f, 1000);
    Matrix4x4f ortho;
    ortho.SetOrtho(-4, 6, -2, 3, 0.1f, 50);
    // The perspective matrix and the last row do not end in (0, 0, 0, 1), so an inverse that
    // assumed an affine matrix would fail on them.
    const Matrix4x4f rows[] = {
        SampleTRS(),
        perspective,
        ortho,
        MatrixFromRows({0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}), // permutation: needs the pivot swaps
        MatrixFromRows({2, -1, 0, 4, 1, 3, -2, 0, 0, 5, 1, -1, 3, 0, 2, 1}),
    };
    for (const Matrix4x4f& m : rows)
    {
        Matrix4x4f inverse;
        ASSERT_TRUE(InvertMatrix4x4Full(m, inverse));
        // Both orders are tried; matrix times inverse is allowed ten times the error.
        EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, inverse * m, 2e-5f));
        EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, m * inverse, 2e-4f));
    }
}

TEST(Matrix4x4, InvertFullMayOverwriteItsSource)
{
    const Matrix4x4f m = SampleTRS();
    Matrix4x4f separate;
    ASSERT_TRUE(InvertMatrix4x4Full(m, separate));
    Matrix4x4f inPlace = m;
    ASSERT_TRUE(InvertMatrix4x4Full(inPlace, inPlace));
    // Tolerance 0: overwriting the source may not change the result at all, so no element may be
    // replaced while it is still to be read.
    EXPECT_TRUE(MatricesNear(separate, inPlace, 0));
}

TEST(Matrix4x4, SingularMatrixIsRefusedWithZeros)
{
    const Matrix4x4f singular[] = {
        MatrixFromRows({1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 0, 1}), // two proportional rows
        MatrixFromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), // a zero axis
        Matrix4x4f().SetZero(),
    };
    for (const Matrix4x4f& m : singular)
    {
        // Starting from the identity shows that the zeros are written by the failing call. Callers
        // cannot count on the old content of out surviving a refusal.
        Matrix4x4f out = Matrix4x4f::identity;
        EXPECT_FALSE(InvertMatrix4x4Full(m, out));
        EXPECT_TRUE(MatricesNear(Matrix4x4f().SetZero(), out, 0));
    }
}

TEST(Matrix4x4, AffineInverseRefusesTinyDeterminant)
{
    struct Row
    {
        float determinant;
        bool inverts;
    };
    // d² is compared with 1e-25: 1e-13 gives 1e-26 and is refused, 1e-12 gives 1e-24 and inverts.
    const Row rows[] = {{1e-13f, false}, {1e-12f, true}, {1.0f, true}, {0.0f, false}};
    for (const Row& row : rows)
    {
        Matrix4x4f m;
        // Scaling only x makes the determinant equal to the row's value; the translation set next
        // does not affect it.
        m.SetScale(Vector3f(row.determinant, 1, 1));
        m.SetPosition(Vector3f(1, 2, 3));
        Matrix4x4f out = Matrix4x4f::identity;
        EXPECT_EQ(row.inverts, InvertMatrix4x4General3D(m, out)) << row.determinant;
        if (row.inverts)
            EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, out * m, 1e-5f)) << row.determinant;
        else
            EXPECT_TRUE(MatricesNear(Matrix4x4f().SetZero(), out, 0)) << row.determinant;
    }
}

// For an affine matrix the 3D inverse has to agree with the full one up to rounding, and inverting
// in place must give the same elements as inverting into a separate matrix.
TEST(Matrix4x4, AffineInverseMatchesFullInverseAndKeepsBottomRow)
{
    const Matrix4x4f m = SampleTRS();
    Matrix4x4f full, affine;
    ASSERT_TRUE(InvertMatrix4x4Full(m, full));
    Matrix4x4f aliased = m;
    ASSERT_TRUE(InvertMatrix4x4General3D(aliased, aliased));
    ASSERT_TRUE(InvertMatrix4x4General3D(m, affine));
    EXPECT_TRUE(MatricesNear(full, affine, 1e-5f));
    EXPECT_TRUE(MatricesNear(affine, aliased, 0));
    EXPECT_EQ(Vector4f(0, 0, 0, 1), affine.GetRow(3));
}

TEST(Matrix4x4, MultiplyMatchesDefinitionAndAppliesRightOperandFirst)
{
    const Matrix4x4f a = SampleTRS();
    const Matrix4x4f b = MatrixFromRows({2, -1, 0, 4, 1, 3, -2, 0, 0, 5, 1, -1, 3, 0, 2, 1});
    EXPECT_TRUE(MatricesNear(NaiveProduct(a, b), a * b, 1e-4f));

    Matrix4x4f translate, scale;
    translate.SetTranslate(Vector3f(10, 0, 0));
    // (1, 1, 1) is scaled to (2, 2, 2) and then moved to (12, 2, 2); the opposite order would give
    // (22, 2, 2).
    scale.SetScale(Vector3f(2, 2, 2));
    // Scale first, then translate.
    EXPECT_TRUE(VectorsNear(Vector3f(12, 2, 2), (translate * scale).MultiplyPoint3(Vector3f(1, 1, 1)), 0));

    Matrix4x4f inPlace = a;
    // The in-place form puts its argument on the right, a * b, so b is applied to a point before
    // a.
    inPlace *= b;
    EXPECT_TRUE(MatricesNear(a * b, inPlace, 0));
}

TEST(Matrix4x4, Multiply3x4IgnoresBottomRows)
{
    Matrix4x4f a = SampleTRS();
    Matrix4x4f b = MatrixFromRows({2, -1, 0, 4, 1, 3, -2, 0, 0, 5, 1, -1, 0, 0, 0, 1});
    // Has to be computed while both bottom rows are still (0, 0, 0, 1). The sevens and nines
    // written afterwards would disturb the result if the 3x4 product read them.
    const Matrix4x4f expected = a * b;
    a.SetRow(3, Vector4f(7, 7, 7, 7));
    b.SetRow(3, Vector4f(9, 9, 9, 9));
    Matrix4x4f out;
    MultiplyMatrices3x4(a, b, out);
    EXPECT_TRUE(MatricesNear(expected, out, 1e-5f));
}

TEST(Matrix4x4, TransposeAndCopy)
{
    // Sixteen different values, so any misplaced element is noticed.
    const Matrix4x4f m = MatrixFromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    Matrix4x4f transposed;
    TransposeMatrix4x4(m, transposed);
    EXPECT_TRUE(MatricesNear(MatrixFromRows({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}), transposed, 0));
    Matrix4x4f inPlace = m;
    inPlace.Transpose();
    EXPECT_TRUE(MatricesNear(transposed, inPlace, 0));
    Matrix4x4f copy;
    CopyMatrix4x4(m, copy);
    EXPECT_TRUE(MatricesNear(m, copy, 0));
}

TEST(Matrix4x4, DeterminantByCofactors)
{
    struct Row
    {
        Matrix4x4f m;
        double determinant;
    };
    // Expanding the third matrix along its first row gives 2 · 19 + 1 · 9 - 4 · 49 = -149. The
    // fourth has a second row twice its first, hence 0.
    const Row rows[] = {
        {Matrix4x4f::identity, 1.0},
        {Matrix4x4f().SetScale(Vector3f(2, 3, 4)), 24.0},
        {MatrixFromRows({2, -1, 0, 4, 1, 3, -2, 0, 0, 5, 1, -1, 3, 0, 2, 1}), -149.0},
        {MatrixFromRows({1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 0, 1}), 0.0},
        {SampleTRS(), 3.0},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(row.determinant, row.m.GetDeterminant(), 1e-5);
}

TEST(Matrix4x4, IsIdentityWithinTolerance)
{
    Matrix4x4f m;
    // A default-constructed matrix is the identity; other tests here rely on that when they set
    // only some elements.
    EXPECT_TRUE(m.IsIdentity());
    // The tolerance applies to single elements: an error of 0.000009 passes at 0.00001, while
    // 0.00002 needs the wider 0.0001.
    m.Get(2, 1) = 0.000009f;
    EXPECT_TRUE(m.IsIdentity(0.00001f));
    m.Get(2, 1) = 0.00002f;
    EXPECT_FALSE(m.IsIdentity(0.00001f));
    EXPECT_TRUE(m.IsIdentity(0.0001f));
}

TEST(Matrix4x4, ClassifyMatrixScale)
{
    struct Row
    {
        Matrix4x4f m;
        int expected;
    };
    Matrix4x4f rotation;
    rotation.SetTR(Vector3f(4, 5, 6), EulerToQuaternion(Vector3f(0.3f, 1.1f, -0.7f)));
    Matrix4x4f rotatedUniform = rotation;
    rotatedUniform.Scale(Vector3f(0.5f, 0.5f, 0.5f));
    // 0 stands for no scale, 1 for uniform and 2 for non-uniform. The rotated uniform row shows
    // that the diagonal alone does not decide. Scale (-1, -1, -1) gives 0, so the result cannot be
    // used to detect mirroring.
    const Row rows[] = {
        {rotation, 0},
        {Matrix4x4f().SetScale(Vector3f(2, 2, 2)), 1},
        {rotatedUniform, 1},
        {Matrix4x4f().SetScale(Vector3f(1, 1, 0)), 2},
        {Matrix4x4f().SetScale(Vector3f(1, 2, 1)), 2},
        {Matrix4x4f().SetScale(Vector3f(-1, -1, -1)), 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(rows[i].expected, ClassifyMatrixScale(rows[i].m, 0.00001f)) << "row " << i;
}

TEST(Matrix4x4, PerspectiveEntries)
{
    Matrix4x4f m;
    m.SetPerspective(60, 1, 0.5f, 100);
    // The angle is the full vertical field of view in degrees, so the entries use the cotangent of
    // its half: 60 / 2 = 30.
    const float cot30 = 1.7320508f;
    const float n = 0.5f, f = 100;
    const Matrix4x4f expected = MatrixFromRows({cot30, 0, 0, 0, 0, cot30, 0, 0, 0, 0, (n + f) / (n - f), 2 * n * f / (n - f), 0, 0, -1, 0});
    EXPECT_TRUE(MatricesNear(expected, m, 1e-6f));

    Matrix4x4f wide;
    // Aspect divides only the x entry: cot 45 = 1 stays in y and becomes 1 / 2 = 0.5 in x.
    wide.SetPerspective(90, 2, 1, 10);
    EXPECT_NEAR(0.5f, wide.Get(0, 0), 1e-6f);
    EXPECT_NEAR(1.0f, wide.Get(1, 1), 1e-6f);
}

TEST(Matrix4x4, ProjectionsMapNearAndFarToMinusOneAndOne)
{
    struct Row
    {
        const char* name;
        Matrix4x4f m;
    };
    const float n = 0.3f, f = 50;
    Row rows[4] = {{"perspective", {}}, {"cotan", {}}, {"frustum", {}}, {"ortho", {}}};
    rows[0].m.SetPerspective(45, 1.3f, n, f);
    rows[1].m.SetPerspectiveCotan(2.0f, n, f);
    // The frustum takes top (0.25) before bottom (-0.1), whereas the ortho call below takes bottom
    // (-2) before top (4).
    rows[2].m.SetFrustum(-0.2f, 0.3f, 0.25f, -0.1f, n, f);
    rows[3].m.SetOrtho(-3, 5, -2, 4, n, f);
    // MultiplyPoint has to divide by w here: for the perspective matrices a point at z = -n gets
    // clip z = -n and w = n, which gives -1. In the ortho matrix w stays 1.
    for (const Row& row : rows)
    {
        // The camera looks down −Z.
        EXPECT_NEAR(-1.0f, row.m.MultiplyPoint(Vector3f(0, 0, -n)).z, 1e-5f) << row.name;
        EXPECT_NEAR(1.0f, row.m.MultiplyPoint(Vector3f(0, 0, -f)).z, 1e-4f) << row.name;
    }
    // The frustum's edges land on the clip-space edges (top given before bottom).
    EXPECT_TRUE(VectorsNear(Vector3f(1, 1, -1), rows[2].m.MultiplyPoint(Vector3f(0.3f, 0.25f, -n)), 1e-5f));
    EXPECT_TRUE(VectorsNear(Vector3f(-1, -1, -1), rows[2].m.MultiplyPoint(Vector3f(-0.2f, -0.1f, -n)), 1e-5f));
    EXPECT_TRUE(VectorsNear(Vector3f(-1, 1, 1), rows[3].m.MultiplyPoint(Vector3f(-3, 4, -f)), 1e-5f));
}

TEST(Matrix4x4, TRSBuildsTranslationRotationScaleAndDecomposes)
{
    const Vector3f position(1, -2, 3);
    const Quaternionf rotation = Normalize(Quaternionf(0.2f, -0.4f, 0.1f, 0.9f));
    Matrix4x4f trs;
    trs.SetTRS(position, rotation, Vector3f(2, 0.5f, 3));

    Matrix4x4f t, r, s;
    t.SetTranslate(position);
    QuaternionToMatrix4x4(rotation, r);
    s.SetScale(Vector3f(2, 0.5f, 3));
    // Reading from the right, a point is scaled, then rotated, then moved; SetTRS must equal this
    // product.
    EXPECT_TRUE(MatricesNear(t * r * s, trs, 1e-6f));

    Matrix4x4f tr;
    // Decomposition is tried on a matrix without scale, as it returns only a position and a
    // rotation.
    tr.SetTR(position, rotation);
    Vector3f decomposedPosition;
    Quaternionf decomposedRotation;
    tr.DecomposeTR(decomposedPosition, decomposedRotation);
    EXPECT_TRUE(VectorsNear(position, decomposedPosition, 0));
    // Compared as rotations and not by component, since a quaternion and its negation describe the
    // same turn.
    EXPECT_TRUE(SameRotation(rotation, decomposedRotation, 1e-6f));

    // The scale of a TRS matrix is the length of its first three columns.
    EXPECT_NEAR(2.0f, Magnitude(trs.GetAxisX()), 1e-6f);
    EXPECT_NEAR(0.5f, Magnitude(trs.GetAxisY()), 1e-6f);
    EXPECT_NEAR(3.0f, Magnitude(trs.GetAxisZ()), 1e-6f);
}

TEST(Matrix4x4, TRInverseUndoesTR)
{
    const Vector3f position(4, 0.5f, -7);
    const Quaternionf rotation = EulerToQuaternion(Vector3f(0.4f, -1.2f, 2.0f));
    Matrix4x4f tr, inverse;
    tr.SetTR(position, rotation);
    // Takes the position and rotation of the forward transform as they are; the caller does not
    // negate or invert them first.
    inverse.SetTRInverse(position, rotation);
    EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, inverse * tr, 1e-5f));
}

// Both calls change the matrix as base * S or base * T, so the new step acts before the existing
// transform. The offset (3, -4, 5) is therefore itself scaled and rotated by base.
TEST(Matrix4x4, ScaleAndTranslateMultiplyOnTheRight)
{
    const Matrix4x4f base = SampleTRS();
    Matrix4x4f scaled = base, translated = base, s, t;
    scaled.Scale(Vector3f(2, -1, 0.5f));
    translated.Translate(Vector3f(3, -4, 5));
    s.SetScale(Vector3f(2, -1, 0.5f));
    t.SetTranslate(Vector3f(3, -4, 5));
    EXPECT_TRUE(MatricesNear(base * s, scaled, 1e-6f));
    EXPECT_TRUE(MatricesNear(base * t, translated, 1e-5f));
}

TEST(Matrix4x4, BasisAndTransposedBasis)
{
    // Unit vectors at right angles, which is what makes the transposed basis also the inverse in
    // the check below.
    const Vector3f x = Normalize(Vector3f(1, 1, 0)), y = Normalize(Vector3f(-1, 1, 0)), z(0, 0, 1);
    Matrix4x4f basis, transposed, withOrigin;
    basis.SetBasis(x, y, z);
    transposed.SetBasisTransposed(x, y, z);
    withOrigin.SetPositionAndBasis(Vector3f(1, 2, 3), x, y, z);
    // The axes become columns, so the basis takes the unit x vector to x; stored as rows, it would
    // take x to the unit vector instead.
    EXPECT_TRUE(VectorsNear(x, basis.MultiplyVector3(Vector3f::xAxis), 0));
    EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, transposed * basis, 1e-6f));
    EXPECT_TRUE(VectorsNear(Vector3f(1, 2, 4), withOrigin.MultiplyPoint3(z), 0));
}

TEST(Matrix3x3, InvertAndInvertTranspose)
{
    // Conversion from the 4x4 keeps only rotation and scale; the translation is dropped.
    const Matrix3x3f m{SampleTRS()};
    // Invert works on the object itself, so m is copied to stay available for the check.
    Matrix3x3f inverse = m;
    ASSERT_TRUE(inverse.Invert());
    EXPECT_TRUE(Matrices3x3Near(Matrix3x3f::identity, inverse * m, 1e-5f));

    Matrix3x3f normalMatrix = m;
    ASSERT_TRUE(normalMatrix.InvertTranspose());
    // InvertTranspose must equal inverting and then transposing, with no difference in any
    // element.
    EXPECT_TRUE(Matrices3x3Near(inverse.Transpose(), normalMatrix, 0));
}

TEST(Matrix3x3, InvertTransposeOfSingularGivesFalseAndZeros)
{
    // Two proportional triples make the determinant 0 whichever way the arguments fill the matrix.
    // As with the 4x4 inverse, the refused matrix ends up as zeros, so its former content is lost.
    Matrix3x3f singular(1, 2, 3, 2, 4, 6, 0, 1, 5);
    EXPECT_FALSE(singular.InvertTranspose());
    EXPECT_TRUE(Matrices3x3Near(Matrix3x3f::zero, singular, 0));
    Matrix3x3f alsoSingular(1, 0, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_FALSE(alsoSingular.Invert());
    EXPECT_TRUE(Matrices3x3Near(Matrix3x3f::zero, alsoSingular, 0));
}

TEST(Matrix3x3, AxisAngleTurnsByTheRightHandRule)
{
    struct Row
    {
        Vector3f axis, input, expected;
    };
    // The cyclic order x, y, z: a quarter turn about z takes x to y, about x takes y to z, about y
    // takes z to x. The opposite sense of rotation would give the negated vectors.
    const Row rows[] = {
        {Vector3f::zAxis, Vector3f::xAxis, Vector3f::yAxis},
        {Vector3f::xAxis, Vector3f::yAxis, Vector3f::zAxis},
        {Vector3f::yAxis, Vector3f::zAxis, Vector3f::xAxis},
    };
    for (const Row& row : rows)
    {
        const Matrix3x3f m = AxisAngleToMatrix3x3(row.axis, std::numbers::pi_v<float> / 2);
        EXPECT_TRUE(VectorsNear(row.expected, m.MultiplyPoint3(row.input), 1e-6f));
        // The same rotation as the quaternion of that axis and angle.
        Matrix3x3f fromQuaternion;
        QuaternionToMatrix3x3(AxisAngleToQuaternion(row.axis, std::numbers::pi_v<float> / 2), fromQuaternion);
        EXPECT_TRUE(Matrices3x3Near(fromQuaternion, m, 1e-6f));
    }
}

TEST(Matrix3x3, FromToRotationMapsFromOntoTo)
{
    struct Row
    {
        Vector3f from, to;
    };
    // The rows cover equal, perpendicular, general and opposite directions. For equal or opposite
    // vectors the cross product is zero and gives no axis; with opposite ones any half turn about
    // a perpendicular axis is a correct answer.
    const Row rows[] = {
        {Vector3f::xAxis, Vector3f::xAxis},
        {Vector3f::xAxis, Vector3f::yAxis},
        {Normalize(Vector3f(1, 2, 3)), Normalize(Vector3f(-2, 0.5f, 1))},
        {Vector3f::xAxis, -Vector3f::xAxis},
        {Vector3f::yAxis, -Vector3f::yAxis},
        {Normalize(Vector3f(1, 1, 1)), -Normalize(Vector3f(1, 1, 1))},
    };
    for (const Row& row : rows)
    {
        Matrix3x3f m;
        m.SetFromToRotation(row.from, row.to);
        EXPECT_TRUE(VectorsNear(row.to, m.MultiplyPoint3(row.from), 1e-5f));
        // A proper rotation: orthonormal with determinant +1.
        EXPECT_NEAR(1.0, Matrix4x4f(m).GetDeterminant(), 1e-5);
        // Transpose times matrix is the identity only if the columns are unit length and mutually
        // perpendicular.
        EXPECT_TRUE(Matrices3x3Near(Matrix3x3f::identity, Matrix3x3f(m).Transpose() * m, 1e-5f));
    }
}

TEST(Matrix3x3, FromToOppositeXUsesTheYFallbackAxis)
{
    // from × (1, 0, 0) vanishes; the fallback a = from × (0, 1, 0) = z gives u = a × from = y,
    // and a half turn about y is diag(−1, 1, −1).
    Matrix3x3f m;
    m.SetFromToRotation(Vector3f::xAxis, -Vector3f::xAxis);
    // Fixes which half turn is chosen: diag(-1, -1, 1), the one about z, also takes x to -x and
    // would pass the general test above.
    EXPECT_TRUE(Matrices3x3Near(Matrix3x3f(-1, 0, 0, 0, 1, 0, 0, 0, -1), m, 1e-6f));
}
