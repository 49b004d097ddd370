#pragma once
#include <cstdint>
#include "Runtime/Serialization/SerializeTraits.h"

// A 32-bit mask (layer masks), stored as "BitField" with one member "m_Bits".
struct BitField
{
    uint32_t m_Bits = 0;

    BitField() = default;
    explicit BitField(uint32_t bits) : m_Bits(bits) {}
    bool operator==(const BitField& o) const { return m_Bits == o.m_Bits; }
};

template<>
struct SerializeTraits<BitField> : SerializeTraitsForPlainRecord<BitField, 4>
{
    static const char* GetTypeString() { return "BitField"; }
    template<class Kind>
    static void Transfer(BitField& data, Kind& transfer)
    {
        // Version 2 widened layer masks from 16 to 32 bits; a version-1 reader upgrades.
        transfer.SetVersion(2);
        transfer.Transfer(data.m_Bits, "m_Bits");
    }
};
