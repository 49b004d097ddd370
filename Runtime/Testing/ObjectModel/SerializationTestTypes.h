/*
 * Gives serialization tests a record covering many field types, and helpers that turn a value into
 * bytes and back. A test fills the record, writes it with WriteToVector and reads the bytes into
 * another value with ReadFromVector. One templated Transfer per type serves whichever transfer
 * kind is passed, so the order of its calls is the stored layout. Moving, adding or removing a
 * field there changes the bytes that tests see.
 */
#pragma once
#include <cstring>
#include <vector>
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Testing/Transfer/ByteBuilder.h"
#include "Runtime/Serialization/Transfer/ValueSerialization.h"

// Copies the bytes into a std::vector, which compares with an expected list in one assertion.
template<class T>
std::vector<uint8_t> WriteToVector(T& value, uint32_t options = 0)
{
    dynamic_array<uint8_t> bytes(kMemDefault);
    SaveValueToBytes(value, bytes, options);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Kind cannot be deduced, so the caller names it, as in ReadFromVector<Kind>(value, bytes); T
// follows from the value.
template<class Kind, class T>
uint64_t ReadFromVector(T& value, const std::vector<uint8_t>& bytes, uint32_t options = 0)
{
    return LoadValueFromMemory<Kind>(value, bytes.data(), bytes.size(), options);
}

// A small fixed-size element with its own alignment, for arrays of records.
struct AlignedElement
{
    uint8_t m_Tag = 0;
    float m_Weight = 0;

    static const char* GetTypeString() { return "AlignedElement"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TRANSFER(m_Tag);
        // The tag is a single byte, so padding is needed before the float can start on an aligned
        // position.
        transfer.Align();
        TRANSFER(m_Weight);
    }
};

// A base with one field of its own, so that a derived record also covers inherited data.
struct RecordBase
{
    int32_t m_BaseValue = 0;

    static const char* GetTypeString() { return "RecordBase"; }
    template<class Kind>
    void Transfer(Kind& transfer) { TRANSFER(m_BaseValue); }
};

// Every shared value and reference type in one record, with the alignment native routines use.
struct SharedTypesRecord : RecordBase
{
    bool m_Flag = false;
    ColorRGBAf m_Color;
    ColorRGBA32 m_Color32;
    BitField m_Layers;
    Vector2f m_Vector2;
    Vector3f m_Vector3;
    Vector4f m_Vector4;
    Quaternionf m_Rotation;
    Matrix4x4f m_Matrix;
    AABB m_Bounds;
    Rectf m_Rect;
    LabelledString m_Name;
    uint16_t m_Short = 0;
    dynamic_array<uint32_t> m_Indices{kMemDefault};
    dynamic_array<Vector3f> m_Points{kMemDefault};
    dynamic_array<uint16_t> m_Shorts{kMemDefault};
    dynamic_array<AlignedElement> m_Elements{kMemDefault};
    dynamic_array<PPtr<Object>> m_References{kMemDefault};
    dynamic_array<ColorRGBA32> m_Palette{kMemDefault};
    PPtr<Object> m_Target;
    AnimationCurve m_Curve;
    GradientNEW m_Gradient;
    Hash128 m_Hash;
    int64_t m_Wide = 0;
    double m_Precise = 0;
    uint8_t m_Byte = 0;

    static const char* GetTypeString() { return "SharedTypesRecord"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        // Called by its qualified name because this Transfer hides the base's. It comes first, so
        // m_BaseValue leads the stream.
        RecordBase::Transfer(transfer);
        TRANSFER(m_Flag);
        // Pads after the one-byte flag, so that the colour's floats start aligned.
        transfer.Align();
        TRANSFER(m_Color);
        TRANSFER(m_Color32);
        TRANSFER(m_Layers);
        TRANSFER(m_Vector2);
        TRANSFER(m_Vector3);
        TRANSFER(m_Vector4);
        TRANSFER(m_Rotation);
        TRANSFER(m_Matrix);
        TRANSFER(m_Bounds);
        TRANSFER(m_Rect);
        TRANSFER(m_Name);
        TRANSFER(m_Short);
        // The same for the two-byte m_Short, ahead of the arrays.
        transfer.Align();
        TRANSFER(m_Indices);
        TRANSFER(m_Points);
        TRANSFER(m_Shorts);
        TRANSFER(m_Elements);
        // Spelled out instead of using TRANSFER because this field carries a meta flag; the name
        // string must match the member.
        transfer.Transfer(m_References, "m_References", kMetaFollowReference);
        TRANSFER(m_Palette);
        TRANSFER(m_Target);
        TRANSFER(m_Curve);
        TRANSFER(m_Gradient);
        TRANSFER(m_Hash);
        TRANSFER(m_Wide);
        TRANSFER(m_Precise);
        TRANSFER(m_Byte);
        // Pads after the last byte, so whatever follows the record starts aligned.
        transfer.Align();
    }

    // Distinct, non-symmetric values in every field, so that a swapped or misplaced byte shows.
    void FillWithSampleValues();
};

// Meant for a fresh record: the arrays and the curve are appended to, so a second call would leave
// m_Indices with six entries instead of three.
inline void SharedTypesRecord::FillWithSampleValues()
{
    // Four different bytes: little-endian order stores 04 03 02 01, swapped order 01 02 03 04.
    m_BaseValue = 0x01020304;
    m_Flag = true;
    m_Color = ColorRGBAf(0.25f, 0.5f, 0.75f, 1.5f);
    m_Color32 = ColorRGBA32(0x11, 0x22, 0x33, 0x44);
    // Sets bits 0, 5 and 31, a pattern that reads differently when its bytes are reversed.
    m_Layers = BitField(0x80000021u);
    m_Vector2 = Vector2f(1.5f, -2.5f);
    m_Vector3 = Vector3f(3.0f, 4.0f, 5.0f);
    m_Vector4 = Vector4f(6.0f, 7.0f, 8.0f, 9.0f);
    m_Rotation = Quaternionf(0.1f, 0.2f, 0.3f, 0.9f);
    // The elements become 1 to 16 in index order, so a transposed matrix shows.
    for (int i = 0; i < 16; ++i)
        m_Matrix[i] = static_cast<float>(i + 1);
    m_Bounds = AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    m_Rect = Rectf(10, 20, 30, 40);
    m_Name = "héllo"; // UTF-8, 6 bytes
    m_Short = 0x1234;
    for (uint32_t i = 0; i < 3; ++i)
        m_Indices.push_back(0x10000000u + i);
    m_Points.push_back(Vector3f(-1, -2, -3));
    // Three two-byte values make six bytes, an odd fit that shows whether the data after the array
    // is aligned.
    m_Shorts.push_back(0xA1B2);
    m_Shorts.push_back(0xC3D4);
    m_Shorts.push_back(0xE5F6);
    AlignedElement element;
    element.m_Tag = 7;
    element.m_Weight = 0.125f;
    m_Elements.push_back(element);
    m_References.push_back(PPtr<Object>(42));
    // A negative ID beside the positive one checks that the sign survives.
    m_References.push_back(PPtr<Object>(-12));
    m_Palette.push_back(ColorRGBA32(1, 2, 3, 4));
    m_Target = PPtr<Object>(0x0A0B0C0D);
    m_Curve.AddKey(Keyframe(0.0f, 1.0f, 0.5f, -0.5f));
    m_Curve.AddKey(Keyframe(2.0f, 3.0f, 1.0f, 2.0f));
    m_Curve.SetPreInfinity(kWrapRepeat);
    m_Curve.SetPostInfinity(kWrapClamp);
    // Only a few gradient entries are set; the others keep their defaults.
    m_Gradient.m_Keys[2] = ColorRGBA32(9, 8, 7, 6);
    m_Gradient.m_ColorTimes[1] = 0x1234;
    m_Gradient.m_AlphaTimes[1] = 0x5678;
    m_Gradient.m_NumColorKeys = 3;
    // Gives the bytes 0xF0 to 0xFF; with i at most 15 the sum still fits in one byte.
    for (int i = 0; i < 16; ++i)
        m_Hash.bytes[i] = static_cast<uint8_t>(0xF0 + i);
    m_Wide = 0x0102030405060708;
    // One third has no exact binary form, so its low mantissa bits are set and a detour through
    // float would change the value.
    m_Precise = 1.0 / 3.0;
    m_Byte = 0x5A;
}

