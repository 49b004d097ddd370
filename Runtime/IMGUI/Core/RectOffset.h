#pragma once
#include <cstdint>
#include "Runtime/Serialization/Transfer/TransferKinds.h"

// Four signed distances in pixels, outward from a rectangle's edges (borders, margins, paddings
// and overflows of a style). Stored as "RectOffset": "m_Left", "m_Right", "m_Top", "m_Bottom"
// ("int"), 16 bytes with nothing between them.
struct RectOffset
{
    int32_t m_Left = 0;
    int32_t m_Right = 0;
    int32_t m_Top = 0;
    int32_t m_Bottom = 0;

    bool operator==(const RectOffset& other) const = default;

    static const char* GetTypeString() { return "RectOffset"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Left);
        TRANSFER(m_Right);
        TRANSFER(m_Top);
        TRANSFER(m_Bottom);
    }
};

template<>
struct SerializeTraits<RectOffset> : SerializeTraitsForPlainRecord<RectOffset, 16>
{
    static const char* GetTypeString() { return RectOffset::GetTypeString(); }
    template<class Kind>
    static void Transfer(RectOffset& data, Kind& transfer) { data.Transfer(transfer); }
};
