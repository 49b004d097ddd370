/*
 * Checks the CPU vertex transforms, which write tightly packed vertices and return the end of what
 * they wrote. The first tests compare small hand-worked vertices exactly. The others run a table
 * of layouts through CheckMeshTransformLayout, which calls TransformMeshVertices and
 * TransformMeshVerticesGeneral on the same input. It requires identical bytes from both and then
 * compares the values with a separate double-precision calculation. The table also states which
 * batching kernel a layout has to select, or that it has to select none.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Core/Foundation/Math/BatchTransformKernels.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Graphics/Meshes/VertexTransforms.h"

namespace
{
// The count is in floats and must not exceed a quarter of the byte size. Reading starts at byte 0,
// so callers that want a later part slice it out first.
std::vector<float> FloatsOf(const std::vector<uint8_t>& bytes, size_t count)
{
    std::vector<float> floats(count);
    std::memcpy(floats.data(), bytes.data(), count * 4);
    return floats;
}

// Scale x by 2, translate by (1, 2, 3).
Matrix4x4f ScaleAndMove()
{
    // Only four entries are set, so the rest must already be those of the identity matrix.
    Matrix4x4f matrix;
    matrix.Get(0, 0) = 2.0f;
    matrix.Get(0, 3) = 1.0f;
    matrix.Get(1, 3) = 2.0f;
    matrix.Get(2, 3) = 3.0f;
    return matrix;
}
} // namespace

TEST(VertexTransforms, MeshVerticesPackPositionNormalCopiedWordsAndTangent)
{
    // Position, normal, tangent: 40 bytes a vertex; two extra bytes copied per vertex.
    const float vertex[10] = {1, 1, 1, 1, 1, 0, 1, 0, 0, -1};
    const uint8_t extra[2] = {0xAB, 0xCD};
    std::vector<uint8_t> out(64, 0xEE);
    uint8_t* end = TransformMeshVertices(out.data(), ScaleAndMove(), 1, reinterpret_cast<const uint8_t*>(vertex), 12, 24, 40, extra, 2, 2, 0);
    // The two copied bytes take a full 4-byte word in the output, hence 12 + 12 + 4 + 16 = 44.
    EXPECT_EQ(end - out.data(), 12 + 12 + 4 + 16);
    // The position is scaled and moved: 2 * 1 + 1 = 3, 1 + 2 = 3, 1 + 3 = 4. The normal (1, 1, 0)
    // is scaled but not moved, and it is not brought back to unit length.
    EXPECT_EQ(FloatsOf(out, 6), (std::vector<float>{3, 3, 4, 2, 1, 0}));
    EXPECT_EQ(out[24], 0xAB);
    EXPECT_EQ(out[25], 0xCD);
    // The buffer was filled with 0xEE, so a zero here proves that the padding is written and not
    // skipped.
    EXPECT_EQ(out[26], 0);
    std::vector<uint8_t> tail(out.begin() + 28, out.begin() + 44);
    // The tangent's w passes through unchanged; it is a sign and not part of the direction.
    EXPECT_EQ(FloatsOf(tail, 4), (std::vector<float>{2, 0, 0, -1}));

    std::vector<uint8_t> inverse(24);
    TransformMeshVertices(inverse.data(), ScaleAndMove(), 1, reinterpret_cast<const uint8_t*>(vertex), 12, -1, 40, nullptr, 0, 0,
                          kTransformNormalsInverseTranspose);
    // The inverse transpose divides where the matrix multiplies: the normal's x is 1 / 2 instead
    // of 2. The position is not affected by the flag.
    EXPECT_EQ(FloatsOf(inverse, 6), (std::vector<float>{3, 3, 4, 0.5f, 1, 0}));
}

TEST(VertexTransforms, SpriteVerticesGetTheMatrixAxesAsNormalAndTangent)
{
    // Two vertices of five floats each, position then texture coordinate. The function takes the
    // begin and end of this array instead of a count.
    const float sprite[10] = {1, 0, 0, 0.25f, 0.75f, 0, 1, 0, 1, 1};
    const uint32_t color = 0x11223344u;
    // Position, normal, colour, texture coordinate, tangent: 52 bytes a vertex.
    std::vector<uint8_t> out(2 * 52);
    const Matrix4x4f matrix = ScaleAndMove();
    uint8_t* end = TransformVerticesStrided(reinterpret_cast<const uint8_t*>(sprite), reinterpret_cast<const uint8_t*>(sprite + 10), matrix,
                                            out.data(), color, true, true);
    EXPECT_EQ(end - out.data(), 2 * 52);
    // The position (1, 0, 0) lands at (3, 2, 3). The normal is the matrix's z axis negated, the
    // same for each vertex, since a sprite vertex carries none.
    EXPECT_EQ(FloatsOf(out, 6), (std::vector<float>{3, 2, 3, 0, 0, -1}));
    uint32_t written;
    std::memcpy(&written, out.data() + 24, 4);
    EXPECT_EQ(written, color);
    std::vector<uint8_t> rest(out.begin() + 28, out.begin() + 52);
    // After the texture coordinate comes the x axis of the matrix, (2, 0, 0), with its scale left
    // in, and a w of -1.
    EXPECT_EQ(FloatsOf(rest, 6), (std::vector<float>{0.25f, 0.75f, 2, 0, 0, -1}));
    // Without the normal the tangent is left out even though it is requested, leaving 12 + 4 + 8 =
    // 24 bytes a vertex.
    std::vector<uint8_t> plain(2 * 24);
    EXPECT_EQ(TransformVerticesStrided(reinterpret_cast<const uint8_t*>(sprite), reinterpret_cast<const uint8_t*>(sprite + 10), matrix,
                                       plain.data(), color, false, true) - plain.data(), 2 * 24) << "a tangent needs a normal";
}

namespace
{
// Translation, a non-uniform scale and a shear, with entries that are not round in binary, so
// the order of the sums shows in the last bits.
Matrix4x4f SkewedTransform()
{
    const float columns[16] = {1.3f, 0.2f, -0.7f, 0.0f, 0.45f, 0.9f, 0.1f, 0.0f, -0.3f, 0.6f, 1.7f, 0.0f, 10.1f, -3.3f, 0.77f, 1.0f};
    Matrix4x4f matrix;
    std::memcpy(matrix.m_Data, columns, sizeof(columns));
    return matrix;
}

std::vector<uint8_t> PatternedVertices(uint32_t stride, uint32_t count)
{
    // Rounded up to whole floats, so the copy below has enough to read when the byte size is not a
    // multiple of 4.
    std::vector<float> floats((stride * count + 3) / 4);
    uint32_t state = 12345;
    for (float& f : floats)
    {
        // Unsigned arithmetic wraps, so the fixed start value gives the same bytes on each run and
        // a failure can be repeated.
        state = state * 1664525u + 1013904223u;
        // The shift leaves at most 24 bits, so the conversion to int32_t stays non-negative and
        // the values run from -13 to about 14.4.
        f = float(int32_t(state >> 8) % 20000) * 0.00137f - 13.0f;
    }
    std::vector<uint8_t> bytes(stride * count);
    std::memcpy(bytes.data(), floats.data(), bytes.size());
    return bytes;
}

float FloatAt(const uint8_t* at)
{
    float f;
    std::memcpy(&f, at, 4);
    return f;
}

// The upper 3x3 (or its inverse transpose) times d, or with the translation, in double precision.
void ReferenceTransform(const Matrix4x4f& m, const uint8_t* at, bool point, bool inverseTranspose, double out[3])
{
    double a[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a[r][c] = m.Get(r, c);
    if (inverseTranspose)
    {
        // Rows of the inverse transpose: the cross products of the other two rows over the determinant.
        double rows[3][3];
        for (int r = 0; r < 3; ++r)
        {
            // Taking the other two rows in cyclic order gives the cofactors with the right signs,
            // so no alternating sign is needed.
            const double* p = a[(r + 1) % 3];
            const double* q = a[(r + 2) % 3];
            rows[r][0] = p[1] * q[2] - p[2] * q[1];
            rows[r][1] = p[2] * q[0] - p[0] * q[2];
            rows[r][2] = p[0] * q[1] - p[1] * q[0];
        }
        // The matrix must be invertible, since this is divided by. For a scale of (2, 1, 1) the
        // first row is (1, 0, 0) and the determinant 2, which gives the 0.5 expected of normals.
        const double det = a[0][0] * rows[0][0] + a[0][1] * rows[0][1] + a[0][2] * rows[0][2];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                a[r][c] = rows[r][c] / det;
    }
    for (int r = 0; r < 3; ++r)
    {
        // Only points take the translation; normals and tangents are directions.
        out[r] = point ? double(m.Get(r, 3)) : 0.0;
        for (int c = 0; c < 3; ++c)
            out[r] += a[r][c] * double(FloatAt(at + 4 * c));
    }
}

struct MeshTransformLayout
{
    const char* name;
    // Byte offset into the source vertex, or -1 when the layout has no normal. The tangent offset
    // works the same way.
    int normalOffset;
    int tangentOffset;
    uint32_t sourceStride;
    int copyOffset;       // into the vertex; -1: a separate array of copyStride records, -2: none
    uint32_t copySize;
    uint32_t copyStride;
    uint32_t flags;
    int kernelEntry;      // the batching kernel's table entry, -1 for the general loop
};

uint32_t OutputStrideOf(const MeshTransformLayout& layout)
{
    // Copied bytes are rounded up to whole words: 6 take 8 and 22 take 24. With a normal and a
    // tangent, 6 copied bytes give 12 + 12 + 8 + 16 = 48.
    const uint32_t copied = layout.copyOffset == -2 ? 0 : (layout.copySize + 3) / 4 * 4;
    return 12 + (layout.normalOffset != -1 ? 12 : 0) + copied + (layout.tangentOffset != -1 ? 16 : 0);
}

// The eighteen kernel layouts as a mesh lays them out: position, normal when present, the copied
// channels, then the tangent.
std::vector<MeshTransformLayout> KernelLayouts()
{
    static const char* const kNames[18] = {
        "position", "position+1 word", "position+2 words", "position+3 words", "position+4 words", "position+5 words",
        "normal", "normal+1 word", "normal+2 words", "normal+3 words", "normal+4 words", "normal+5 words",
        "tangent", "tangent+1 word", "tangent+2 words", "tangent+3 words", "tangent+4 words", "tangent+5 words"};
    std::vector<MeshTransformLayout> layouts;
    for (int block = 0; block < 3; ++block)
        for (int words = 0; words <= 5; ++words)
        {
            // Block 0 has positions only, block 1 adds the normal and block 2 the tangent as well,
            // so the copied words start at 12 or 24. Block 2 with 3 words has its tangent at 24 +
            // 12 = 36, a stride of 52 and table entry 2 * 6 + 3 = 15.
            const int copyOffset = block == 0 ? 12 : 24;
            const uint32_t copySize = uint32_t(words) * 4;
            const int tangentOffset = block == 2 ? copyOffset + int(copySize) : -1;
            const uint32_t stride = uint32_t(copyOffset) + copySize + (block == 2 ? 16 : 0);
            layouts.push_back({kNames[block * 6 + words], block == 0 ? -1 : 12, tangentOffset, stride, words == 0 ? -2 : copyOffset,
                               copySize, stride, 0, block * 6 + words});
        }
    return layouts;
}

const std::vector<MeshTransformLayout>& OddLayouts()
{
    // Each row departs from the kernel layouts in the way its name says and must select no kernel,
    // hence the -1 at the end.
    static const std::vector<MeshTransformLayout> layouts = {
        {"six copied bytes: not whole words", 12, 40, 56, 24, 6, 56, 0, -1},
        {"22 copied bytes: a tail past five words", 12, 48, 64, 24, 22, 64, 0, -1},
        {"24 copied bytes: six words", 12, 48, 64, 24, 24, 64, 0, -1},
        {"copied bytes on their own stride", 12, 24, 40, -1, 8, 8, 0, -1},
        {"normals through the inverse transpose", 12, 24, 40, -2, 0, 0, kTransformNormalsInverseTranspose, -1},
        {"a tangent without a normal", -1, 20, 36, 12, 8, 36, 0, -1},
        {"a normal not straight after the position", 16, -1, 28, 12, 4, 28, 0, -1},
        {"every vertex read from one place", 12, -1, 0, -2, 0, 0, 0, -1},
    };
    return layouts;
}

// Runs the layout over a few vertices through TransformMeshVertices and through the general loop;
// checks the dispatch, the end, the bytes past the output, and the values against double precision.
void CheckMeshTransformLayout(const MeshTransformLayout& layout)
{
    SCOPED_TRACE(layout.name);
    constexpr uint32_t kCount = 7;
    const Matrix4x4f matrix = SkewedTransform();
    // A stride of 0 would make an empty array, so that layout gets 40-byte vertices and reads the
    // first one each time.
    const std::vector<uint8_t> vertices = PatternedVertices(layout.sourceStride == 0 ? 40 : layout.sourceStride, kCount);
    const std::vector<uint8_t> separate = PatternedVertices(layout.copyStride * kCount + 64, 1);
    // The separate array is entered 5 bytes in, so its copied records start at an address that is
    // not a multiple of 4 from the array's start.
    const uint8_t* copyData = layout.copyOffset == -2 ? nullptr : layout.copyOffset == -1 ? separate.data() + 5 : vertices.data() + layout.copyOffset;

    const BatchTransformKernel kernel = ChooseMeshTransformKernel(layout.normalOffset, layout.tangentOffset, layout.sourceStride, copyData,
                                                                  layout.copySize, layout.copyStride, layout.flags);
    EXPECT_EQ(kernel, layout.kernelEntry < 0 ? nullptr : BatchTransformKernelTable[layout.kernelEntry]);

    const uint32_t outStride = OutputStrideOf(layout);
    // Room behind the output, so that an overrun lands in memory the test owns and can inspect.
    constexpr size_t kGuard = 64;
    std::vector<uint8_t> viaDispatch(outStride * kCount + kGuard, 0xEE);
    std::vector<uint8_t> viaLoop(outStride * kCount + kGuard, 0xEE);
    uint8_t* end = TransformMeshVertices(viaDispatch.data(), matrix, kCount, vertices.data(), layout.normalOffset, layout.tangentOffset,
                                         layout.sourceStride, copyData, layout.copySize, layout.copyStride, layout.flags);
    uint8_t* loopEnd = TransformMeshVerticesGeneral(viaLoop.data(), matrix, kCount, vertices.data(), layout.normalOffset,
                                                    layout.tangentOffset, layout.sourceStride, copyData, layout.copySize,
                                                    layout.copyStride, layout.flags);
    EXPECT_EQ(end - viaDispatch.data(), ptrdiff_t(outStride * kCount));
    EXPECT_EQ(loopEnd - viaLoop.data(), ptrdiff_t(outStride * kCount));
    // The guard bytes are part of this comparison, so the check of the dispatched output below
    // speaks for the general loop as well.
    EXPECT_TRUE(viaDispatch == viaLoop) << "the two paths differ in some byte";
    for (size_t i = outStride * kCount; i < viaDispatch.size(); ++i)
        ASSERT_EQ(viaDispatch[i], 0xEE) << "written past the output at byte " << i;

    const auto expectNear = [](float actual, double expected, const char* what, uint32_t v) {
        // The tolerance is absolute near zero and relative for large values: an expected 19 allows
        // 2e-4. It absorbs float rounding against the double reference, while the two paths had to
        // match exactly above.
        EXPECT_NEAR(actual, expected, 1e-5 * (1.0 + std::abs(expected))) << what << " of vertex " << v;
    };
    for (uint32_t v = 0; v < kCount; ++v)
    {
        const uint8_t* vertex = vertices.data() + v * layout.sourceStride;
        const uint8_t* out = viaDispatch.data() + v * outStride;
        double expected[3];
        ReferenceTransform(matrix, vertex, true, false, expected);
        for (int c = 0; c < 3; ++c)
            expectNear(FloatAt(out + 4 * c), expected[c], "position", v);
        out += 12;
        if (layout.normalOffset != -1)
        {
            // The inverse transpose is the only flag the layout tables use, so any non-zero value
            // stands for it here.
            ReferenceTransform(matrix, vertex + layout.normalOffset, false, layout.flags != 0, expected);
            for (int c = 0; c < 3; ++c)
                expectNear(FloatAt(out + 4 * c), expected[c], "normal", v);
            out += 12;
        }
        if (copyData != nullptr)
        {
            const uint8_t* copied = copyData + v * layout.copyStride;
            // Compared as raw bytes, because copied data has to arrive without being read as
            // floats.
            EXPECT_EQ(std::memcmp(out, copied, layout.copySize), 0) << "copied bytes of vertex " << v;
            // For 6 copied bytes this visits 6 and 7; for whole words it visits nothing.
            for (uint32_t b = layout.copySize; b % 4 != 0; ++b)
                EXPECT_EQ(out[b], 0) << "padding of the last copied word of vertex " << v;
            out += (layout.copySize + 3) / 4 * 4;
        }
        if (layout.tangentOffset != -1)
        {
            // Tangents go through the plain upper 3x3 even when the flag sends the normals through
            // the inverse transpose.
            ReferenceTransform(matrix, vertex + layout.tangentOffset, false, false, expected);
            for (int c = 0; c < 3; ++c)
                expectNear(FloatAt(out + 4 * c), expected[c], "tangent", v);
            EXPECT_EQ(std::memcmp(out + 12, vertex + layout.tangentOffset + 12, 4), 0) << "tangent w of vertex " << v;
        }
    }
}
} // namespace

TEST(VertexTransforms, EveryKernelLayoutMatchesTheGeneralLoopBitForBit)
{
    const std::vector<MeshTransformLayout> layouts = KernelLayouts();
    // The check stops the test before entries are used as indices into the table, and it fails
    // when the table grows without a matching layout.
    ASSERT_EQ(layouts.size(), size_t(kBatchTransformKernelCount));
    for (const MeshTransformLayout& layout : layouts)
        CheckMeshTransformLayout(layout);
}

TEST(VertexTransforms, OddLayoutsTakeTheGeneralLoop)
{
    for (const MeshTransformLayout& layout : OddLayouts())
        CheckMeshTransformLayout(layout);
}

TEST(VertexTransforms, NoVerticesWriteNothing)
{
    const std::vector<uint8_t> vertices = PatternedVertices(40, 1);
    // Smaller than one output vertex, which would take 12 + 12 + 16 = 40 bytes, so the eight bytes
    // are enough to reveal a write at the start.
    uint8_t guard[8];
    std::memset(guard, 0xEE, sizeof(guard));
    EXPECT_EQ(TransformMeshVertices(guard, SkewedTransform(), 0, vertices.data(), 12, 24, 40, nullptr, 0, 0, 0), guard);
    for (uint8_t b : guard)
        EXPECT_EQ(b, 0xEE);
}
