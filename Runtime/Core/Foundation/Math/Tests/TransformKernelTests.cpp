/*
 * Compares the batch matrix, vertex transform, quad and skinning kernels with scalar matrix
 * arithmetic on the same data. Outputs go to a GuardedBuffer whose end touches a guard page, so a
 * write past the last record faults, and BytesBeforeUntouched then covers the bytes in front.
 * Empty ranges are run with pointers to the guard page itself. The kernels work on packed byte
 * records, so the helpers read and write fields by offset, and each test has to use the same
 * record layout as the kernel it calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Foundation/Math/BatchTransformKernels.h"
#include "Runtime/Core/Foundation/Math/MatrixArrayKernels.h"
#include "Runtime/Core/Foundation/Math/SkinningKernels.h"
#include "Runtime/Core/Foundation/Math/Tests/GuardedBuffer.h"
#include "Runtime/Testing/Foundation/MathTestHelpers.h"

namespace
{
// Fused multiply-adds may round once where the scalar reference rounds twice.
constexpr float kKernelTolerance = 1e-5f;

// Translation, rotation and y scale depend on the seed, so using the wrong matrix changes the
// result. Seed 1 gives translation (1, −2, 0.5) and scale (1.5, 1.5, 2).
Matrix4x4f SampleMatrix(float seed)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(seed, -2 * seed, 0.5f), Normalize(Quaternionf(0.1f * seed, 0.3f, -0.2f, 0.9f)), Vector3f(1.5f, 0.5f + seed, 2));
    return m;
}

// Copying through memcpy avoids aliasing and alignment demands on a pointer into a byte buffer.
Vector3f ReadVector3(const unsigned char* p)
{
    Vector3f v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

Vector4f ReadVector4(const unsigned char* p)
{
    Vector4f v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

// Copies the object representation, so T must be trivially copyable and free of padding for the
// record to stay packed.
template <typename T>
void WriteBytes(unsigned char* p, const T& value)
{
    std::memcpy(p, &value, sizeof(value));
}
}

TEST(MatrixArrayKernels, MultiplyMatrixArrayMatchesSingleProducts)
{
    // Five leaves a remainder for a loop that takes matrices in twos or fours.
    constexpr int kCount = 5;
    std::vector<Matrix4x4f> a, b;
    for (int i = 0; i < kCount; ++i)
    {
        a.push_back(SampleMatrix(float(i)));
        b.push_back(SampleMatrix(float(i) * 0.5f + 1));
    }
    GuardedBuffer buffer(kCount * sizeof(Matrix4x4f));
    Matrix4x4f* out = reinterpret_cast<Matrix4x4f*>(buffer.Data());
    MultiplyMatrixArray4x4(a.data(), b.data(), out, kCount);
    for (int i = 0; i < kCount; ++i)
        EXPECT_TRUE(MatricesNear(a[i] * b[i], out[i], kKernelTolerance)) << i;
    EXPECT_TRUE(buffer.BytesBeforeUntouched());
}

TEST(MatrixArrayKernels, WithBaseInPlaceEqualsSeparateOutput)
{
    constexpr int kCount = 4;
    const Matrix4x4f base = SampleMatrix(3);
    std::vector<Matrix4x4f> a, bindPoses;
    for (int i = 0; i < kCount; ++i)
    {
        a.push_back(SampleMatrix(float(i) + 0.25f));
        bindPoses.push_back(SampleMatrix(-float(i)));
    }
    std::vector<Matrix4x4f> separate(kCount);
    // The product order is base * a[i] * bindPoses[i]. Two chained products gather more rounding
    // error, and the comparison below allows 1e-4 for it.
    MultiplyMatrixArrayWithBase4x4(base, a.data(), bindPoses.data(), separate.data(), kCount);
    for (int i = 0; i < kCount; ++i)
        EXPECT_TRUE(MatricesNear(base * a[i] * bindPoses[i], separate[i], 1e-4f)) << i;

    // In place, with a ending at the guard page: nothing past a[count − 1] may be read.
    GuardedBuffer buffer(kCount * sizeof(Matrix4x4f));
    Matrix4x4f* inPlace = reinterpret_cast<Matrix4x4f*>(buffer.Data());
    std::memcpy(static_cast<void*>(inPlace), a.data(), kCount * sizeof(Matrix4x4f));
    // Input and output are the same array, so a[i] must be fully read before element i is stored.
    // The zero tolerance below asks for the same numbers as the separate output gave.
    MultiplyMatrixArrayWithBase4x4(base, inPlace, bindPoses.data(), inPlace, kCount);
    for (int i = 0; i < kCount; ++i)
        EXPECT_TRUE(MatricesNear(separate[i], inPlace[i], 0)) << i;
}

TEST(MatrixArrayKernels, CountZeroTouchesNothing)
{
    // Every pointer is the guard page itself: any access would fault.
    GuardedBuffer buffer(16);
    // The pointer is only passed on with count 0; the kernels must check the count before their
    // first load or store.
    Matrix4x4f* guard = reinterpret_cast<Matrix4x4f*>(buffer.GuardPage());
    MultiplyMatrixArray4x4(guard, guard, guard, 0);
    MultiplyMatrixArrayWithBase4x4(Matrix4x4f::identity, guard, guard, guard, 0);
    SUCCEED();
}

// Holds no state; the int parameter is an index into BatchTransformKernelTable.
class BatchTransformKernelTest : public ::testing::TestWithParam<int>
{
};

// Every member of the table against a scalar transform of the same vertices, with the output's
// end touching a guard page.
TEST_P(BatchTransformKernelTest, WritesExactlyItsRecordsAndNothingPast)
{
    // The index encodes the layout: below 6 position only, from 6 with normal, from 12 with normal
    // and tangent, and the remainder modulo 6 counts 4-byte extras. Entry 8 has a normal and 8
    // extra bytes; entry 17 has normal, tangent and 20.
    const int entry = GetParam();
    const bool hasNormal = entry >= 6;
    const bool hasTangent = entry >= 12;
    const int extraBytes = (entry % 6) * 4;
    // The table order and the lookup function must agree, or callers of the lookup would get a
    // kernel for another record size.
    ASSERT_EQ(BatchTransformKernelTable[entry], GetBatchTransformKernel(hasNormal, hasTangent, extraBytes));

    // Source vertex: position, normal, extra, tangent, then 4 bytes of something else, so the
    // stride is not the destination record size.
    const int sourceStride = 12 + 12 + extraBytes + 16 + 4;
    // Only the channels the entry supports are written, while the source always carries all of
    // them. Entry 0 reads with stride 44 and writes 12 bytes; entry 17 reads with stride 64 and
    // writes 60.
    const int outputStride = 12 + (hasNormal ? 12 : 0) + extraBytes + (hasTangent ? 16 : 0);
    constexpr int kCount = 3;
    std::vector<unsigned char> source(size_t(sourceStride) * kCount);
    for (int v = 0; v < kCount; ++v)
    {
        unsigned char* s = source.data() + v * sourceStride;
        WriteBytes(s, Vector3f(float(v) + 1, -2.0f * float(v), 0.5f));
        WriteBytes(s + 12, Normalize(Vector3f(0.3f, float(v) - 1, 0.8f)));
        // At most 20 extra bytes per vertex, so the values run 1–20, 41–60 and 81–100. None
        // repeats or is zero, and bytes taken from the wrong vertex or not copied are noticed.
        for (int b = 0; b < extraBytes; ++b)
            s[24 + b] = static_cast<unsigned char>(v * 40 + b + 1);
        WriteBytes(s + 24 + extraBytes, Vector4f(Normalize(Vector3f(1, 0.2f * float(v), 0)), v % 2 ? -1.0f : 1.0f));
    }

    const Matrix4x4f m = SampleMatrix(1.5f);
    GuardedBuffer buffer(size_t(outputStride) * kCount);
    // The range is given by begin and end pointers. Extra data and tangents have their own
    // pointers to the first vertex's field, and these advance by the same source stride.
    BatchTransformKernelTable[entry](source.data(), source.data() + source.size(), source.data() + 24, m, buffer.Data(), sourceStride,
                                     source.data() + 24 + extraBytes);

    for (int v = 0; v < kCount; ++v)
    {
        const unsigned char* s = source.data() + v * sourceStride;
        const unsigned char* d = buffer.Data() + v * outputStride;
        EXPECT_TRUE(VectorsNear(m.MultiplyPoint3(ReadVector3(s)), ReadVector3(d), kKernelTolerance)) << "vertex " << v;
        d += 12;
        if (hasNormal)
        {
            // The reference does not renormalise: the matrix scales, so the stored normal is the
            // plain matrix product and generally not of unit length. The tangent below is treated
            // the same way.
            EXPECT_TRUE(VectorsNear(m.MultiplyVector3(ReadVector3(s + 12)), ReadVector3(d), kKernelTolerance)) << "vertex " << v;
            d += 12;
        }
        EXPECT_EQ(0, std::memcmp(d, s + 24, size_t(extraBytes))) << "vertex " << v;
        d += extraBytes;
        if (hasTangent)
        {
            const Vector4f tangent = ReadVector4(s + 24 + extraBytes);
            const Vector4f result = ReadVector4(d);
            EXPECT_TRUE(VectorsNear(m.MultiplyVector3(tangent.xyz()), result.xyz(), kKernelTolerance)) << "vertex " << v;
            // The handedness in w is copied and not transformed, so it must match exactly.
            EXPECT_EQ(tangent.w, result.w) << "vertex " << v;
        }
    }
    EXPECT_TRUE(buffer.BytesBeforeUntouched());
}

// Range excludes its end, so the indices run from 0 to kBatchTransformKernelCount − 1.
INSTANTIATE_TEST_SUITE_P(AllEntries, BatchTransformKernelTest, ::testing::Range(0, kBatchTransformKernelCount));

TEST(BatchTransformKernels, EntrySeventeenWritesSixtyBytesPerVertex)
{
    constexpr int kStride = 12 + 12 + 20 + 16;
    constexpr int kCount = 2;
    unsigned char source[kStride * kCount];
    // Fills the 20 extra bytes with a pattern; the loop below overwrites the other fields with
    // proper floats, as arbitrary bytes could form values that do not survive arithmetic.
    for (size_t i = 0; i < sizeof(source); ++i)
        source[i] = static_cast<unsigned char>(i);
    for (int v = 0; v < kCount; ++v)
    {
        WriteBytes(source + v * kStride, Vector3f(1, 2, 3));
        WriteBytes(source + v * kStride + 12, Vector3f(0, 1, 0));
        WriteBytes(source + v * kStride + 44, Vector4f(1, 0, 0, -1));
    }
    GuardedBuffer buffer(60 * kCount);
    // The extras start at 24 and the tangent at 24 + 20 = 44. The byte comparison that follows is
    // stricter than a float one: −0 in place of 0 would fail.
    BatchTransformKernelTable[17](source, source + sizeof(source), source + 24, Matrix4x4f::identity, buffer.Data(), kStride, source + 44);
    // With the identity and a source laid out like the destination, the output is the source.
    EXPECT_EQ(0, std::memcmp(source, buffer.Data(), sizeof(source)));
    EXPECT_TRUE(buffer.BytesBeforeUntouched());
}

TEST(BatchTransformKernels, EmptyRangeTouchesNothing)
{
    GuardedBuffer buffer(16);
    unsigned char* guard = buffer.GuardPage();
    // Begin equals end, so the loop condition has to be tested before the first vertex is loaded.
    // Both source and destination would fault otherwise.
    for (int entry = 0; entry < kBatchTransformKernelCount; ++entry)
        BatchTransformKernelTable[entry](guard, guard, guard, Matrix4x4f::identity, guard, 40, guard);
    TransformQuadVertices(guard, guard, Matrix4x4f::identity, guard, 0);
    TransformQuadVerticesNormal(guard, guard, Matrix4x4f::identity, guard, 0);
    TransformQuadVerticesNormalTangent(guard, guard, Matrix4x4f::identity, guard, 0);
    SUCCEED();
}

TEST(QuadTransformKernels, RecordsOfEachMember)
{
    // The 20-byte input record of the quad kernels: position, then texture coordinates. The
    // static_assert guards against padding, which would shift the second vertex.
    struct QuadSource
    {
        Vector3f position;
        float u, v;
    };
    static_assert(sizeof(QuadSource) == 20);
    const QuadSource source[2] = {{Vector3f(1, 2, 3), 0.25f, 0.75f}, {Vector3f(-1, 0, 4), 1.0f, 0.0f}};
    // Four different bytes, so a reordered colour is detected.
    const uint32_t color = 0x11223344u;
    Matrix4x4f m;
    m.SetTRS(Vector3f(5, 6, 7), EulerToQuaternion(Vector3f(0.2f, 0.4f, 0.6f)), Vector3f(2, 2, 2));

    struct Member
    {
        void (*kernel)(const void*, const void*, const Matrix4x4f&, void*, uint32_t);
        int recordSize;
        bool normal, tangent;
    };
    // The base record is position 12, colour 4 and uv 8, together 24 bytes. The normal adds 12 for
    // 36, and the tangent another 16 for 52.
    const Member members[] = {{&TransformQuadVertices, 24, false, false},
                              {&TransformQuadVerticesNormal, 36, true, false},
                              {&TransformQuadVerticesNormalTangent, 52, true, true}};
    for (const Member& member : members)
    {
        GuardedBuffer buffer(size_t(member.recordSize) * 2);
        member.kernel(source, source + 2, m, buffer.Data(), color);
        for (int v = 0; v < 2; ++v)
        {
            const unsigned char* d = buffer.Data() + v * member.recordSize;
            EXPECT_TRUE(VectorsNear(m.MultiplyPoint3(source[v].position), ReadVector3(d), kKernelTolerance));
            d += 12;
            if (member.normal)
            {
                // The source has no normals. Each vertex gets the negated z axis of the matrix,
                // placed between position and colour, and the zero tolerance expects it unchanged.
                EXPECT_TRUE(VectorsNear(-m.GetAxisZ(), ReadVector3(d), 0));
                d += 12;
            }
            uint32_t storedColor;
            std::memcpy(&storedColor, d, 4);
            EXPECT_EQ(color, storedColor);
            float uv[2];
            std::memcpy(uv, d + 4, 8);
            EXPECT_EQ(source[v].u, uv[0]);
            EXPECT_EQ(source[v].v, uv[1]);
            d += 12;
            if (member.tangent)
            {
                // The tangent comes last and is likewise taken from the matrix: its x axis, with w
                // fixed at −1.
                EXPECT_EQ(Vector4f(m.GetAxisX(), -1.0f), ReadVector4(d));
            }
        }
        EXPECT_TRUE(buffer.BytesBeforeUntouched());
    }
}

TEST(QuadTransformKernels, IdentityGivesBackFacingNormalAndXTangent)
{
    // One vertex as plain floats, so source + 5 is the end pointer. In the 52-byte output the
    // normal is at 12, colour at 24, uv at 28 and the tangent at 36.
    const float source[5] = {1, 2, 3, 0.5f, 0.5f};
    GuardedBuffer buffer(52);
    TransformQuadVerticesNormalTangent(source, source + 5, Matrix4x4f::identity, buffer.Data(), 0xFFFFFFFFu);
    EXPECT_EQ(Vector3f(0, 0, -1), ReadVector3(buffer.Data() + 12));
    EXPECT_EQ(Vector4f(1, 0, 0, -1), ReadVector4(buffer.Data() + 36));
}

namespace
{
// The field order matters: PackSkinSource cuts shorter records off the front of this struct, and
// the checks read the normal at 12 and the tangent at 24.
struct SkinVertex
{
    Vector3f position;
    Vector3f normal;
    Vector4f tangent;
};
static_assert(sizeof(SkinVertex) == 40);

const SkinVertex kSkinSource[3] = {
    {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector4f(1, 0, 0, 1)},
    {Vector3f(0, 2, -1), Vector3f(0, 0, 1), Vector4f(0, 1, 0, -1)},
    {Vector3f(-3, 1, 2), Normalize(Vector3f(1, 1, 1)), Vector4f(0, 0, 1, -1)},
};

// Packs the first `channels` fields of each vertex into 12-, 24- or 40-byte records.
std::vector<unsigned char> PackSkinSource(int recordSize)
{
    std::vector<unsigned char> packed(size_t(recordSize) * 3);
    // Copying 12 bytes keeps just the position, 24 adds the normal and 40 takes the whole vertex.
    for (int v = 0; v < 3; ++v)
        std::memcpy(packed.data() + v * recordSize, &kSkinSource[v], size_t(recordSize));
    return packed;
}

// Takes the bone matrices, source begin and end, the influences and the output. No influence count
// is passed, so there must be one influence per source vertex.
typedef void (*SkinKernel)(const Matrix4x4f*, const void*, const void*, const void*, void*);

// recordSize must match the channels of the kernel, because it sizes both the packed source and
// the guarded output.
struct SkinMember
{
    SkinKernel kernel;
    int recordSize;
};

// kBones selects the influence layout the kernel reads. The order of the result is relied on:
// tests pair members of different bone counts by index and take element 0 as the position-only
// one.
template <int kBones>
std::vector<SkinMember> MembersOf()
{
    return {{&SkinVertices<kBones, kSkinPosition>, 12},
            {&SkinVertices<kBones, kSkinPositionNormal>, 24},
            {&SkinVertices<kBones, kSkinPositionNormalTangent>, 40}};
}

// Runs a member into a guarded output and returns the output records.
std::vector<unsigned char> RunSkin(const SkinMember& member, const Matrix4x4f* bones, const void* influences)
{
    const std::vector<unsigned char> source = PackSkinSource(member.recordSize);
    GuardedBuffer buffer(source.size());
    member.kernel(bones, source.data(), source.data() + source.size(), influences, buffer.Data());
    EXPECT_TRUE(buffer.BytesBeforeUntouched());
    // Copies the records out, since the guarded buffer ends with this function.
    return std::vector<unsigned char>(buffer.Data(), buffer.Data() + buffer.Size());
}

// Needs one matrix per vertex, already blended, and checks only the channels that recordSize
// includes. Normals and tangents are expected without renormalising, so they scale with the sum of
// the weights.
void ExpectSkinnedBy(const std::vector<Matrix4x4f>& perVertex, const SkinMember& member, const std::vector<unsigned char>& out)
{
    for (int v = 0; v < 3; ++v)
    {
        const unsigned char* d = out.data() + v * member.recordSize;
        const Matrix4x4f& b = perVertex[size_t(v)];
        EXPECT_TRUE(VectorsNear(b.MultiplyPoint3(kSkinSource[v].position), ReadVector3(d), kKernelTolerance)) << "vertex " << v;
        if (member.recordSize >= 24)
        {
            EXPECT_TRUE(VectorsNear(b.MultiplyVector3(kSkinSource[v].normal), ReadVector3(d + 12), kKernelTolerance)) << "vertex " << v;
        }
        if (member.recordSize == 40)
        {
            const Vector4f tangent = ReadVector4(d + 24);
            EXPECT_TRUE(VectorsNear(b.MultiplyVector3(kSkinSource[v].tangent.xyz()), tangent.xyz(), kKernelTolerance)) << "vertex " << v;
            EXPECT_EQ(kSkinSource[v].tangent.w, tangent.w) << "handedness of vertex " << v;
        }
    }
}

// Sums the matrices element by element and does not divide by the total weight. A single term {2,
// bone} therefore doubles every element, matching kernels that use weights as given.
Matrix4x4f Blend(std::initializer_list<std::pair<float, Matrix4x4f>> terms)
{
    Matrix4x4f sum;
    sum.SetZero();
    for (const auto& [weight, bone] : terms)
        for (int i = 0; i < 16; ++i)
            sum[i] += weight * bone[i];
    return sum;
}
}

TEST(SkinningKernels, OneBoneTransformsByItsBone)
{
    const Matrix4x4f bones[3] = {SampleMatrix(0), SampleMatrix(1), SampleMatrix(2)};
    // The indices are shuffled so that no vertex uses the bone of its own number: vertex 0 follows
    // bone 2, vertex 1 bone 0 and vertex 2 bone 1.
    const BoneInfluence1 influences[3] = {{2}, {0}, {1}};
    for (const SkinMember& member : MembersOf<1>())
        ExpectSkinnedBy({bones[2], bones[0], bones[1]}, member, RunSkin(member, bones, influences));
}

TEST(SkinningKernels, TwoBonesWithWeightsOneAndZeroEqualOneBone)
{
    const Matrix4x4f bones[3] = {SampleMatrix(0), SampleMatrix(1), SampleMatrix(2)};
    const BoneInfluence1 single[3] = {{2}, {0}, {1}};
    // Weights come first, then indices: {{1, 0}, {2, 1}} puts everything on bone 2 and nothing on
    // bone 1. The second bone is a real one each time, so a weight that was ignored would show.
    const BoneInfluence2 pairs[3] = {{{1, 0}, {2, 1}}, {{1, 0}, {0, 2}}, {{1, 0}, {1, 0}}};
    const std::vector<SkinMember> one = MembersOf<1>(), two = MembersOf<2>();
    for (size_t i = 0; i < one.size(); ++i)
    {
        const std::vector<unsigned char> a = RunSkin(one[i], bones, single);
        const std::vector<unsigned char> b = RunSkin(two[i], bones, pairs);
        ASSERT_EQ(a.size(), b.size());
        // The records consist of floats only, so the output can be compared in 4-byte steps: 9, 18
        // or 30 floats for the three members.
        for (size_t f = 0; f < a.size() / 4; ++f)
        {
            float x, y;
            std::memcpy(&x, a.data() + f * 4, 4);
            std::memcpy(&y, b.data() + f * 4, 4);
            EXPECT_NEAR(x, y, kKernelTolerance) << "float " << f;
        }
    }
}

TEST(SkinningKernels, BlendsTwoAndFourBonesWithUnnormalisedWeights)
{
    const Matrix4x4f bones[4] = {SampleMatrix(0), SampleMatrix(1), SampleMatrix(2), SampleMatrix(-1)};
    // Weights summing to 2 double every affine part, translation included.
    const BoneInfluence2 pairs[3] = {{{0.5f, 0.5f}, {0, 1}}, {{1, 1}, {3, 3}}, {{0.25f, 0.75f}, {2, 0}}};
    // The second vertex names bone 3 twice with weight 1, which must add up to 2 and not
    // overwrite. The third lists its bones in descending order.
    for (const SkinMember& member : MembersOf<2>())
        ExpectSkinnedBy({Blend({{0.5f, bones[0]}, {0.5f, bones[1]}}), Blend({{2.0f, bones[3]}}), Blend({{0.25f, bones[2]}, {0.75f, bones[0]}})},
                        member, RunSkin(member, bones, pairs));

    // The third vertex repeats indices: 0.5 + 0.5 on bone 1 and again on bone 2 gives a full
    // weight for each, 2 in total. The second has its whole weight in the first slot.
    const BoneInfluence4 quads[3] = {{{0.1f, 0.2f, 0.3f, 0.4f}, {0, 1, 2, 3}}, {{1, 0, 0, 0}, {3, 0, 0, 0}}, {{0.5f, 0.5f, 0.5f, 0.5f}, {1, 1, 2, 2}}};
    for (const SkinMember& member : MembersOf<4>())
        ExpectSkinnedBy({Blend({{0.1f, bones[0]}, {0.2f, bones[1]}, {0.3f, bones[2]}, {0.4f, bones[3]}}), bones[3],
                         Blend({{1.0f, bones[1]}, {1.0f, bones[2]}})},
                        member, RunSkin(member, bones, quads));

    // Doubled weights on one bone: the skinned position is twice the bone's (translation included).
    const SkinMember positionOnly = MembersOf<2>()[0];
    const std::vector<unsigned char> doubled = RunSkin(positionOnly, bones, pairs);
    // Vertex 1 starts at byte 12 of the position-only output. This check scales the transformed
    // point itself, so it does not depend on Blend.
    EXPECT_TRUE(VectorsNear(bones[3].MultiplyPoint3(kSkinSource[1].position) * 2.0f, ReadVector3(doubled.data() + 12), kKernelTolerance));
}

TEST(SkinningKernels, EmptyRangeTouchesNothing)
{
    GuardedBuffer buffer(16);
    unsigned char* guard = buffer.GuardPage();
    // The bone array and influences point at the guard page too, so a kernel must not load a
    // matrix or an influence ahead of its range check.
    const Matrix4x4f* bones = reinterpret_cast<const Matrix4x4f*>(guard);
    for (const auto& members : {MembersOf<1>(), MembersOf<2>(), MembersOf<4>()})
        for (const SkinMember& member : members)
            member.kernel(bones, guard, guard, guard, guard);
    SUCCEED();
}
