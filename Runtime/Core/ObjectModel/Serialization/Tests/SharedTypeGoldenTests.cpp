/*
 * Compares the streams of shared value types with bytes spelled out by hand. Each test passes a
 * value and a function that describes its layout to one template, which runs that function once
 * per byte order and checks writing, both ways of reading and the swap driven by the type tree. A
 * change to a type's field order, width or padding makes its test fail, and data already stored in
 * the old form would no longer match.
 */
#include <gtest/gtest.h>
#include <functional>
#include "Runtime/Testing/ObjectModel/SerializationTestTypes.h"
#include "Runtime/Testing/Transfer/StoredLayoutWalk.h"

// Each shared type's stream pinned byte by byte in both byte orders: written natively, read
// natively, read swapped from the other order, and the type tree's swap of the native bytes
// giving exactly the other order's bytes.
namespace
{
// The layout function is called twice and must give the same fields each time; the builder applies
// the byte order. Values that were read back are checked by writing them again, so T needs no
// equality operator. The returned byte count must equal the stream length, which catches a read
// that stops early or runs past the padding.
template<class T>
void ExpectGoldenLayout(T value, const std::function<void(ByteBuilder&)>& layout)
{
    ByteBuilder native(false);
    ByteBuilder other(true);
    layout(native);
    layout(other);

    EXPECT_EQ(WriteToVector(value), native.Bytes()) << "native stream";

    T fromNative{};
    EXPECT_EQ(ReadFromVector<LinearRead>(fromNative, native.Bytes()), native.Bytes().size());
    EXPECT_EQ(WriteToVector(fromNative), native.Bytes()) << "native read";

    T fromOther{};
    EXPECT_EQ(ReadFromVector<LinearReadSwapped>(fromOther, other.Bytes()), other.Bytes().size());
    EXPECT_EQ(WriteToVector(fromOther), native.Bytes()) << "swapped read";

    TypeTree tree;
    BuildTypeTreeOfValue(value, tree, 0);
    const std::vector<uint8_t> written = WriteToVector(value);
    EXPECT_EQ(SwapStreamByteOrder(tree, written.data(), written.size()), other.Bytes()) << "tree-driven swap";
}
} // namespace

TEST(SharedTypeGolden, ColorRGBA32KeepsItsFourBytesInBothOrders)
{
    // The type tree describes this colour as a single unsigned int, yet its four bytes are
    // expected in the same order on both sides.
    ExpectGoldenLayout(ColorRGBA32(0x11, 0x22, 0x33, 0x44), [](ByteBuilder& b) { b.U8(0x11).U8(0x22).U8(0x33).U8(0x44); });
}

TEST(SharedTypeGolden, ColorRGBAfIsFourFloats)
{
    ExpectGoldenLayout(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f),
                       [](ByteBuilder& b) { b.F32(0.25f).F32(0.5f).F32(0.75f).F32(1.0f); });
}

TEST(SharedTypeGolden, BitFieldIsOneWord)
{
    // Unlike the byte colour, this word is reversed between the orders: 01 02 03 04 on one side,
    // 04 03 02 01 on the other.
    ExpectGoldenLayout(BitField(0x01020304u), [](ByteBuilder& b) { b.U32(0x01020304u); });
}

TEST(SharedTypeGolden, VectorsAreTheirFloatsInOrder)
{
    ExpectGoldenLayout(Vector2f(1, 2), [](ByteBuilder& b) { b.F32(1).F32(2); });
    ExpectGoldenLayout(Vector3f(1, 2, 3), [](ByteBuilder& b) { b.F32(1).F32(2).F32(3); });
    ExpectGoldenLayout(Vector4f(1, 2, 3, 4), [](ByteBuilder& b) { b.F32(1).F32(2).F32(3).F32(4); });
    ExpectGoldenLayout(Quaternionf(1, 2, 3, 4), [](ByteBuilder& b) { b.F32(1).F32(2).F32(3).F32(4); });
}

TEST(SharedTypeGolden, MatrixIsStoredRowByRowWithTheTranslationAsE03E13E23)
{
    Matrix4x4f matrix;
    for (int i = 0; i < 16; ++i)
        matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f; // identity
    // Elements 12 to 14 hold the translation, as memory runs column by column. The stream runs row
    // by row, so each of them ends a row: element 12 is the fourth float written.
    matrix[12] = 5;
    matrix[13] = 6;
    matrix[14] = 7;
    ExpectGoldenLayout(matrix, [](ByteBuilder& b) {
        b.F32(1).F32(0).F32(0).F32(5);
        b.F32(0).F32(1).F32(0).F32(6);
        b.F32(0).F32(0).F32(1).F32(7);
        b.F32(0).F32(0).F32(0).F32(1);
    });
}

TEST(SharedTypeGolden, BoundsAreCentreThenExtent)
{
    ExpectGoldenLayout(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)),
                       [](ByteBuilder& b) { b.F32(1).F32(2).F32(3).F32(4).F32(5).F32(6); });
}

TEST(SharedTypeGolden, RectangleIsFourFloats)
{
    ExpectGoldenLayout(Rectf(1, 2, 3, 4), [](ByteBuilder& b) { b.F32(1).F32(2).F32(3).F32(4); });
}

TEST(SharedTypeGolden, StringIsLengthThenUtf8BytesThenAlignment)
{
    // The length counts bytes, not characters: five characters take six bytes here. Length and
    // text make 10 bytes, padded to 12. The four-byte text below ends at 8 and needs no padding.
    ExpectGoldenLayout(LabelledString("h\xC3\xA9llo"), [](ByteBuilder& b) { b.I32(6).Text("h\xC3\xA9llo").Pad(); });
    ExpectGoldenLayout(LabelledString("abcd"), [](ByteBuilder& b) { b.I32(4).Text("abcd"); });
    ExpectGoldenLayout(LabelledString(), [](ByteBuilder& b) { b.I32(0); });
}

TEST(SharedTypeGolden, ReferenceWithoutFileOptionCarriesTheInstanceIDAndPathZero)
{
    ExpectGoldenLayout(PPtr<Object>(1234), [](ByteBuilder& b) { b.I32(1234).I64(0); });
    ExpectGoldenLayout(PPtr<Object>(-12), [](ByteBuilder& b) { b.I32(-12).I64(0); });
}

TEST(SharedTypeGolden, AnimationCurveIsCountKeysAndModesWithoutAlignment)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 1.0f, 0.5f, -0.5f));
    curve.AddKey(Keyframe(2.0f, 3.0f, 1.0f, 2.0f));
    curve.SetPreInfinity(kWrapRepeat);
    curve.SetPostInfinity(kWrapClamp);
    // After the count come four floats per key, then the modes: kWrapRepeat is stored as 1 and
    // kWrapClamp as 2.
    ExpectGoldenLayout(curve, [](ByteBuilder& b) {
        b.I32(2);
        b.F32(0).F32(1).F32(0.5f).F32(-0.5f);
        b.F32(2).F32(3).F32(1).F32(2);
        b.I32(1).I32(2);
    });
}

TEST(SharedTypeGolden, GradientIsKeysTimesCountsThenOneAlignment)
{
    // Unset members keep their defaults, which the layout pins too: the first two keys are all
    // 0xFF, the other keys and times are zero, and the alpha key count is 2.
    GradientNEW gradient;
    gradient.m_Keys[2] = ColorRGBA32(9, 8, 7, 6);
    gradient.m_ColorTimes[1] = 0x1234;
    gradient.m_ColorTimes[2] = 0xFF00;
    gradient.m_AlphaTimes[1] = 0x5678;
    gradient.m_NumColorKeys = 3;
    ExpectGoldenLayout(gradient, [](ByteBuilder& b) {
        b.U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF);
        b.U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF);
        b.U8(9).U8(8).U8(7).U8(6);
        for (int i = 3; i < 8; ++i)
            b.U32(0);
        b.U16(0).U16(0x1234).U16(0xFF00);
        for (int i = 3; i < 8; ++i)
            b.U16(0);
        b.U16(0).U16(0x5678);
        for (int i = 2; i < 8; ++i)
            b.U16(0);
        b.U8(3).U8(2).Pad();
    });
    // Eight keys of 4 bytes, sixteen times of 2 and two counts of 1 make 66, and the single
    // alignment at the end brings that to 68.
    EXPECT_EQ(WriteToVector(gradient).size(), 68u);
}

TEST(SharedTypeGolden, Hash128IsItsSixteenBytesNeverSwapped)
{
    Hash128 hash;
    for (int i = 0; i < 16; ++i)
        hash.bytes[i] = static_cast<uint8_t>(i + 1);
    ExpectGoldenLayout(hash, [](ByteBuilder& b) {
        for (int i = 0; i < 16; ++i)
            b.U8(static_cast<uint8_t>(i + 1));
    });
}

TEST(SharedTypeGolden, ArraysOfShortElementsAlignAfterTheirElements)
{
    dynamic_array<uint16_t> shorts(kMemDefault);
    shorts.push_back(0x0102);
    shorts.push_back(0x0304);
    shorts.push_back(0x0506);
    // 4 bytes of count and 6 of elements make 10, padded to 12. The 32-bit element below ends at
    // 8, already aligned.
    ExpectGoldenLayout(shorts, [](ByteBuilder& b) { b.I32(3).U16(0x0102).U16(0x0304).U16(0x0506).Pad(); });

    dynamic_array<uint32_t> words(kMemDefault);
    words.push_back(0x0A0B0C0D);
    ExpectGoldenLayout(words, [](ByteBuilder& b) { b.I32(1).U32(0x0A0B0C0D); });
}
