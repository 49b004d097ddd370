#pragma once
// The type-tolerant reads of the shared field types (strings, curves, 32-bit colours); their
// other kinds live beside the types in Runtime/Serialization/Transfer/Transfers. Object references
// are the object model's (Runtime/Core/ObjectModel/Serialization/TransferPPtr.h).
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingRead.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferAnimationCurve.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferColor.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferString.h"

// The "Array" of "char": read as one block when the stored characters are plain, else one
// character at a time (converted where the stored element type differs).
template<class String>
void TransferStringContent(String& text, MatchingRead& transfer)
{
    int32_t count = static_cast<int32_t>(text.size());
    if (transfer.BeginArrayField("Array", "Array", count) == kMatchingFieldNotStored)
        return;
    text.resize(static_cast<size_t>(count));
    if (count > 0)
    {
        const int32_t first = transfer.BeginField("data", "char", nullptr, 0);
        if (first == kMatchingFieldReadFixedSize && transfer.GetFieldNode().GetNode()->byteSize == 1)
        {
            transfer.ReadBytesAt(text.data(), transfer.GetFieldPosition(), static_cast<uint64_t>(count));
            transfer.EndField();
        }
        else if (first != kMatchingFieldNotStored)
        {
            transfer.EndField();
            for (int32_t i = 0; i < count; ++i)
                transfer.Transfer(text[static_cast<size_t>(i)], "data");
        }
    }
    transfer.EndArrayField();
}

inline void TransferAnimationCurveFields(AnimationCurve& curve, MatchingRead& transfer)
{
    transfer.SetVersion(2);
    dynamic_array<Keyframe> keys(curve.GetKeys());
    if (transfer.BeginField("m_Curve", "vector", nullptr, kMatchingIgnoreTypeName) != kMatchingFieldNotStored)
    {
        transfer.TransferArrayElements(keys, kMatchingIgnoreTypeName);
        transfer.EndField();
    }
    int32_t preInfinity = curve.GetPreInfinity();
    int32_t postInfinity = curve.GetPostInfinity();
    transfer.Transfer(preInfinity, "m_PreInfinity");
    transfer.Transfer(postInfinity, "m_PostInfinity");
    curve.Assign(keys.begin(), keys.end());
    curve.SetPreInfinity(preInfinity);
    curve.SetPostInfinity(postInfinity);
    curve.InvalidateCache();
}

// The four bytes in memory order, never swapped (as in every other kind); a word stored with
// another integer type is converted as a number.
inline void TransferColorRGBA32Word(ColorRGBA32& color, MatchingRead& transfer)
{
    ConversionFunction conversion = nullptr;
    const int32_t result = transfer.BeginField("rgba", "unsigned int", &conversion, 0);
    if (result == kMatchingFieldNotStored)
        return;
    if (result > 0)
    {
        transfer.ReadBytesAt(&color, transfer.GetFieldPosition(), 4);
    }
    else if (conversion != nullptr)
    {
        uint32_t word = 0;
        conversion(&word, transfer);
        std::memcpy(static_cast<void*>(&color), &word, 4);
    }
    transfer.EndField();
}
