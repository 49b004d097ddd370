/*
 * Checks that GUIStyle and RectOffset keep their stored bytes, type tree and object references
 * through the transfer kinds. Bytes builds the expected stream by hand, so the transfer code is
 * compared with a separate description of the layout and not with its own output. Write and Read
 * run SerializeTraits<T>::Transfer over memory, MakeFilledStyle supplies the sample and
 * ExpectedStyleBytes spells out its layout. A change to the stored fields has to be carried into
 * those two helpers, ExpectStylesEqual and the tree test together.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/IMGUI/Core/GUIStyle.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/MemoryCacheWriter.h"
#include "Runtime/Testing/Transfer/TypeTreeDescription.h"

namespace
{
// An expected stream in either byte order: values wider than a byte reversed when swapped.
class Bytes
{
public:
    // Swapped is relative to the machine running the test: false keeps the order a value has in
    // memory, true reverses it.
    explicit Bytes(bool swapped) : m_Swapped(swapped) {}
    Bytes& U8(uint8_t value) { m_Data.push_back(value); return *this; }
    Bytes& I32(int32_t value) { return Value(value); }
    Bytes& F32(float value) { return Value(value); }
    // Pads with zeros to the next multiple of 4, counted from the start of the stream: 7 bytes
    // become 8, and 8 stay 8.
    Bytes& Align()
    {
        while (m_Data.size() % 4 != 0)
            m_Data.push_back(0);
        return *this;
    }
    // A reference takes 12 bytes, the 4-byte instance ID and a 64-bit zero. The cast matters
    // because Value writes sizeof(T) bytes, and a plain 0 would add only 4.
    Bytes& Reference(int32_t instanceID) { return I32(instanceID).Value(int64_t(0)); }
    Bytes& Text(const std::string& text)
    {
        // The length counts the characters without the padding. "box" gives 4 + 3 bytes and one
        // zero, 8 in all; an empty text is just the 4-byte length.
        I32(static_cast<int32_t>(text.size()));
        m_Data.insert(m_Data.end(), text.begin(), text.end());
        return Align();
    }
    Bytes& Offset(const RectOffset& offset) { return I32(offset.m_Left).I32(offset.m_Right).I32(offset.m_Top).I32(offset.m_Bottom); }
    const std::vector<uint8_t>& Data() const { return m_Data; }
    dynamic_array<uint8_t> ToArray() const
    {
        dynamic_array<uint8_t> array(kMemDefault);
        array.assign(m_Data.data(), m_Data.data() + m_Data.size());
        return array;
    }

private:
    // The argument's type decides the width in the stream. On a little-endian machine the int32_t
    // 1 goes out as 01 00 00 00, or as 00 00 00 01 when swapped.
    template<class T>
    Bytes& Value(T value)
    {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        for (size_t i = 0; i < sizeof(T); ++i)
            m_Data.push_back(m_Swapped ? raw[sizeof(T) - 1 - i] : raw[i]);
        return *this;
    }

    bool m_Swapped;
    std::vector<uint8_t> m_Data;
};

// Pointers to members let one loop run over the eight states. The order of the entries is the
// stored order: MakeFilledStyle numbers the backgrounds by it and ExpectedStyleBytes writes the
// states by it, so moving an entry changes the expected stream.
GUIStyleState GUIStyle::* const kStates[8] = {&GUIStyle::m_Normal,   &GUIStyle::m_Hover,   &GUIStyle::m_Active,
                                                  &GUIStyle::m_Focused,  &GUIStyle::m_OnNormal, &GUIStyle::m_OnHover,
                                                  &GUIStyle::m_OnActive, &GUIStyle::m_OnFocused};

// The four bools are the opposite of the defaults checked in DefaultStyleHasTheStoredDefaults, so
// a bool that a read leaves out shows up as a difference.
GUIStyle MakeFilledStyle(const char* name)
{
    GUIStyle style;
    style.m_Name = name;
    for (int i = 0; i < 8; ++i)
    {
        GUIStyleState& state = style.*kStates[i];
        // The IDs 100 to 107 tell the remap test which state was visited and when; the font's 200
        // stays clear of them.
        state.m_Background.SetInstanceID(100 + i);
        // Red tells the states apart, from 0 for the first to 0.875 for the last.
        state.m_TextColor = ColorRGBAf(0.125f * static_cast<float>(i), 0.5f, 0.25f, 1.0f);
    }
    style.m_Border = RectOffset{1, 2, 3, 4};
    style.m_Margin = RectOffset{5, 6, 7, 8};
    // Negative distances are legal, and these show that the sign survives the transfer.
    style.m_Padding = RectOffset{-1, -2, -3, -4};
    style.m_Overflow = RectOffset{9, 10, 11, 12};
    style.m_Font.SetInstanceID(200);
    style.m_FontSize = 14;
    style.m_FontStyle = 2;
    style.m_Alignment = 4;
    style.m_WordWrap = true;
    style.m_RichText = false;
    style.m_TextClipping = 1;
    style.m_ImagePosition = 3;
    style.m_ContentOffset = Vector2f(1.5f, -2.5f);
    style.m_FixedWidth = 64.0f;
    style.m_FixedHeight = 32.0f;
    style.m_StretchWidth = false;
    style.m_StretchHeight = true;
    return style;
}

// With an empty name the parts add up to 4 + 8 * 28 + 4 * 16 + 12 + 12 + 4 + 8 + 16 + 4 = 348
// bytes; "box" makes it 352.
Bytes ExpectedStyleBytes(const GUIStyle& style, bool swapped)
{
    Bytes bytes(swapped);
    bytes.Text(std::string(style.m_Name.data(), style.m_Name.size()));
    for (int i = 0; i < 8; ++i)
    {
        const GUIStyleState& state = style.*kStates[i];
        bytes.Reference(state.m_Background.GetInstanceID());
        bytes.F32(state.m_TextColor.r).F32(state.m_TextColor.g).F32(state.m_TextColor.b).F32(state.m_TextColor.a);
    }
    bytes.Offset(style.m_Border).Offset(style.m_Margin).Offset(style.m_Padding).Offset(style.m_Overflow);
    bytes.Reference(style.m_Font.GetInstanceID());
    bytes.I32(style.m_FontSize).I32(style.m_FontStyle).I32(style.m_Alignment);
    // The padding follows the pair and not each bool: the stream stands at a multiple of 4 here,
    // so two bools and two zeros fill 4 bytes.
    bytes.U8(style.m_WordWrap).U8(style.m_RichText).Align();
    bytes.I32(style.m_TextClipping).I32(style.m_ImagePosition);
    bytes.F32(style.m_ContentOffset.x).F32(style.m_ContentOffset.y).F32(style.m_FixedWidth).F32(style.m_FixedHeight);
    bytes.U8(style.m_StretchWidth).U8(style.m_StretchHeight).Align();
    return bytes;
}

// The value is a non-const reference because one Transfer serves both directions and may write to
// its argument.
template<class T>
std::vector<uint8_t> Write(T& value)
{
    dynamic_array<uint8_t> bytes(kMemDefault);
    MemoryCacheWriter writer(bytes);
    LinearWrite transfer;
    transfer.GetCursor().InitWrite(writer);
    SerializeTraits<T>::Transfer(value, transfer);
    // The writer is ended before the bytes are copied out. A failure is reported here, but the
    // copy still goes ahead.
    EXPECT_TRUE(transfer.GetCursor().EndWrite());
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Kind comes first so that a caller names only the transfer and T is deduced from the value.
template<class Kind, class T>
void Read(const dynamic_array<uint8_t>& bytes, T& value)
{
    MemoryCacheReader reader(bytes);
    Kind transfer;
    transfer.GetCursor().InitRead(reader, 0, bytes.size());
    SerializeTraits<T>::Transfer(value, transfer);
    EXPECT_FALSE(transfer.GetCursor().IsOutOfBounds());
    // A read that takes too few fields never leaves the bounds, so the check above would miss it;
    // comparing the end position catches it.
    EXPECT_EQ(transfer.GetCursor().GetPosition(), bytes.size()) << "the whole stream is consumed";
    transfer.GetCursor().EndRead();
}

// Uses EXPECT throughout, so a single run reports each compared field that differs instead of
// stopping at the first.
void ExpectStylesEqual(const GUIStyle& a, const GUIStyle& b)
{
    EXPECT_EQ(ToStdString(a.m_Name), ToStdString(b.m_Name));
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ((a.*kStates[i]).m_Background.GetInstanceID(), (b.*kStates[i]).m_Background.GetInstanceID()) << "state " << i;
        EXPECT_EQ((a.*kStates[i]).m_TextColor.r, (b.*kStates[i]).m_TextColor.r) << "state " << i;
        EXPECT_EQ((a.*kStates[i]).m_TextColor.a, (b.*kStates[i]).m_TextColor.a) << "state " << i;
    }
    EXPECT_EQ(a.m_Border, b.m_Border);
    EXPECT_EQ(a.m_Margin, b.m_Margin);
    EXPECT_EQ(a.m_Padding, b.m_Padding);
    EXPECT_EQ(a.m_Overflow, b.m_Overflow);
    EXPECT_EQ(a.m_Font.GetInstanceID(), b.m_Font.GetInstanceID());
    EXPECT_EQ(a.m_FontSize, b.m_FontSize);
    EXPECT_EQ(a.m_FontStyle, b.m_FontStyle);
    EXPECT_EQ(a.m_Alignment, b.m_Alignment);
    EXPECT_EQ(a.m_WordWrap, b.m_WordWrap);
    EXPECT_EQ(a.m_RichText, b.m_RichText);
    EXPECT_EQ(a.m_TextClipping, b.m_TextClipping);
    EXPECT_EQ(a.m_ImagePosition, b.m_ImagePosition);
    EXPECT_EQ(a.m_ContentOffset.x, b.m_ContentOffset.x);
    EXPECT_EQ(a.m_ContentOffset.y, b.m_ContentOffset.y);
    EXPECT_EQ(a.m_FixedWidth, b.m_FixedWidth);
    EXPECT_EQ(a.m_FixedHeight, b.m_FixedHeight);
    EXPECT_EQ(a.m_StretchWidth, b.m_StretchWidth);
    EXPECT_EQ(a.m_StretchHeight, b.m_StretchHeight);
}

// Records the IDs and flags in the order of the calls, which lets a test check the visiting order
// as well as the set of references.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        seen.push_back(instanceID);
        flags.push_back(metaFlags);
        // The shift by 1000 keeps new IDs apart from the sample's 100 to 107 and 200, so a
        // written-back ID can't be mistaken for an old one.
        return instanceID + 1000;
    }
    std::vector<int32_t> seen;
    std::vector<uint32_t> flags;
};
} // namespace

TEST(RectOffsetTransfer, IsFourIntsInEveryKind)
{
    RectOffset offset{1, -2, 3, -4};
    EXPECT_EQ(Write(offset), Bytes(false).Offset(offset).Data());

    // Each line holds depth, name, type, byte size, flags in hexadecimal and version.
    const std::vector<std::string> tree = {"0 Base RectOffset 16 0x0 v1", "1 m_Left int 4 0x0 v1", "1 m_Right int 4 0x0 v1",
                                           "1 m_Top int 4 0x0 v1", "1 m_Bottom int 4 0x0 v1"};
    TypeTree built;
    BuildTypeTreeOfValue(offset, built, 0);
    EXPECT_EQ(DescribeTypeTree(built), tree);

    for (const bool swapped : {false, true})
    {
        RectOffset read;
        if (swapped)
            Read<LinearReadSwapped>(Bytes(true).Offset(offset).ToArray(), read);
        else
            Read<LinearRead>(Bytes(false).Offset(offset).ToArray(), read);
        EXPECT_EQ(read, offset) << (swapped ? "swapped" : "native");
    }
}

TEST(GUIStyleTransfer, DefaultStyleHasTheStoredDefaults)
{
    const GUIStyle style;
    EXPECT_TRUE(style.m_Name.empty());
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_TRUE((style.*kStates[i]).m_Background.IsNull());
        const ColorRGBAf& color = (style.*kStates[i]).m_TextColor;
        EXPECT_EQ(color.r, 0.0f);
        EXPECT_EQ(color.a, 1.0f);
    }
    EXPECT_TRUE(style.m_Font.IsNull());
    EXPECT_FALSE(style.m_WordWrap);
    EXPECT_TRUE(style.m_RichText);
    EXPECT_TRUE(style.m_StretchWidth);
    EXPECT_FALSE(style.m_StretchHeight);
}

TEST(GUIStyleTransfer, LinearWriteFollowsTheStoredLayoutByteForByte)
{
    // The name lengths 0, 3, 6 and 16 need 0, 1, 2 and 0 padding bytes, which covers the empty,
    // the padded and the exactly fitting name.
    for (const char* name : {"", "box", "button", "horizontalslider"})
    {
        GUIStyle style = MakeFilledStyle(name);
        const std::vector<uint8_t> written = Write(style);
        EXPECT_EQ(written, ExpectedStyleBytes(style, false).Data()) << "name '" << name << "'";
        // The computed size has to include the name's padding: 348, 352, 356 and 364 bytes for the
        // four names.
        EXPECT_EQ(written.size(), GUIStyleStoredSize(static_cast<uint32_t>(std::strlen(name)))) << "name '" << name << "'";
    }
}

TEST(GUIStyleTransfer, ReadsBackFromEitherByteOrder)
{
    const GUIStyle original = MakeFilledStyle("label");
    for (const bool swapped : {false, true})
    {
        GUIStyle read;
        // The stream comes from the hand-written layout and not from Write, so the same mistake in
        // writing and reading can't cancel out.
        const dynamic_array<uint8_t> stored = ExpectedStyleBytes(original, swapped).ToArray();
        if (swapped)
            Read<LinearReadSwapped>(stored, read);
        else
            Read<LinearRead>(stored, read);
        // The comparisons sit in a shared helper, so without the trace a failure would not tell
        // which byte order it belongs to.
        SCOPED_TRACE(swapped ? "swapped" : "native");
        ExpectStylesEqual(read, original);
    }
}

TEST(GUIStyleTransfer, TreeDescribesNameStatesOffsetsFontAndAlignedBools)
{
    GUIStyle style;
    TypeTree tree;
    BuildTypeTreeOfValue(style, tree, 0);
    const std::vector<std::string> lines = DescribeTypeTree(tree);
    // A size of -1 marks nodes whose length varies, here the name and whatever contains it. The
    // flag 0x4000 sits on m_RichText and m_StretchHeight, the second bool of each pair, exactly
    // where ExpectedStyleBytes pads.
    const std::vector<std::string> head = {
        "0 Base GUIStyle -1 0x8000 v1",
        "1 m_Name string -1 0xc000 v1",
        "2 Array Array -1 0x4001 v1 array",
        "3 size int 4 0x1 v1",
        "3 data char 1 0x1 v1",
        "1 m_Normal GUIStyleState 28 0x0 v1",
        "2 m_Background PPtr<Texture2D> 12 0x0 v1",
        "3 m_FileID int 4 0x1 v1",
        "3 m_PathID SInt64 8 0x1 v1",
        "2 m_TextColor ColorRGBA 16 0x200000 v1",
        "3 r float 4 0x1 v1",
        "3 g float 4 0x1 v1",
        "3 b float 4 0x1 v1",
        "3 a float 4 0x1 v1",
    };
    // Ends the test when the tree is too short, because the iterator range below would otherwise
    // run past the end of lines.
    ASSERT_GT(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(head.size())), head);

    const std::vector<std::string> tail = {
        "1 m_Font PPtr<Font> 12 0x0 v1",
        "2 m_FileID int 4 0x1 v1",
        "2 m_PathID SInt64 8 0x1 v1",
        "1 m_FontSize int 4 0x0 v1",
        "1 m_FontStyle int 4 0x0 v1",
        "1 m_Alignment int 4 0x0 v1",
        "1 m_WordWrap bool 1 0x0 v1",
        "1 m_RichText bool 1 0x4000 v1",
        "1 m_TextClipping int 4 0x0 v1",
        "1 m_ImagePosition int 4 0x0 v1",
        "1 m_ContentOffset Vector2f 8 0x200000 v1",
        "2 x float 4 0x0 v1",
        "2 y float 4 0x0 v1",
        "1 m_FixedWidth float 4 0x0 v1",
        "1 m_FixedHeight float 4 0x0 v1",
        "1 m_StretchWidth bool 1 0x0 v1",
        "1 m_StretchHeight bool 1 0x4000 v1",
    };
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);

    // Between the name and the font: eight states of 9 nodes, four offsets of 5.
    EXPECT_EQ(lines.size(), 5u + 8u * 9u + 4u * 5u + tail.size());
    const char* const stateNames[8] = {"m_Normal", "m_Hover", "m_Active", "m_Focused", "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};
    // Five lines precede the states (root, name, array, size, data), so m_Normal is at 5 and
    // m_Hover at 14.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(lines[5 + 9 * i], std::string("1 ") + stateNames[i] + " GUIStyleState 28 0x0 v1");
    const char* const offsetNames[4] = {"m_Border", "m_Margin", "m_Padding", "m_Overflow"};
    // The eight states take 72 lines, so m_Border is at 77 and m_Overflow at 92; its five lines
    // end at 96, just before the 17 lines of the tail.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines[5 + 72 + 5 * i], std::string("1 ") + offsetNames[i] + " RectOffset 16 0x0 v1");
}

TEST(GUIStyleTransfer, IdRemapVisitsTheEightBackgroundsThenTheFont)
{
    for (const bool writeBack : {false, true})
    {
        // Each pass needs a fresh style, since the pass that writes back changes the IDs.
        GUIStyle style = MakeFilledStyle("x");
        RecordingFunctor functor;
        IdRemap transfer(0, writeBack);
        transfer.SetGenerateIDFunctor(&functor);
        transfer.PushMetaFlags(0x800);
        SerializeTraits<GUIStyle>::Transfer(style, transfer);
        transfer.PopMetaFlags();

        const std::vector<int32_t> expected = {100, 101, 102, 103, 104, 105, 106, 107, 200};
        EXPECT_EQ(functor.seen, expected);
        // The flags pushed around the transfer must reach the functor with all nine references.
        EXPECT_EQ(functor.flags, std::vector<uint32_t>(9, 0x800u));
        // Without write-back the functor is still asked, but its answers are dropped and the IDs
        // stay as they were; with it 100 becomes 1100 and 200 becomes 1200.
        const int32_t shift = writeBack ? 1000 : 0;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ((style.*kStates[i]).m_Background.GetInstanceID(), 100 + i + shift);
        EXPECT_EQ(style.m_Font.GetInstanceID(), 200 + shift);
    }
}
