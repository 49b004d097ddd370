#pragma once
#include <cstdint>
#include <type_traits>
#include "Runtime/Serialization/Transfer/SerializeTraits.h"

// A 32-bit mask (layer masks), stored as "BitField" with one member "m_Bits".
struct BitField
{
    static constexpr uint32_t kVersion1EverythingBit = 0x20;
    static constexpr uint32_t kUpperLayerBits = 0xFFFF0000u;

    uint32_t m_Bits = 0;

    BitField() = default;
    explicit BitField(uint32_t bits) : m_Bits(bits) {}
    bool operator==(const BitField& o) const { return m_Bits == o.m_Bits; }
};

class MatchingRead;

// The shared transfer of a mask; bitsMetaFlags go on the "m_Bits" node of stored type trees.
template<class Kind>
void TransferBitField(BitField& data, Kind& transfer, uint32_t bitsMetaFlags)
{
    // Version 2 widened layer masks from 16 to 32 bits; in a version-1 mask bit 5 stood for every
    // layer, so it also sets the upper sixteen.
    transfer.SetVersion(2);
    transfer.Transfer(data.m_Bits, "m_Bits", bitsMetaFlags);
    if constexpr (std::is_same_v<Kind, MatchingRead>)
    {
        if (transfer.IsVersion(1) && (data.m_Bits & BitField::kVersion1EverythingBit) != 0)
            data.m_Bits |= BitField::kUpperLayerBits;
    }
}

template<>
struct SerializeTraits<BitField> : SerializeTraitsForPlainRecord<BitField, 4>
{
    static const char* GetTypeString() { return "BitField"; }
    template<class Kind>
    static void Transfer(BitField& data, Kind& transfer)
    {
        TransferBitField(data, transfer, 0);
    }
};

// A mask stored as "BitField" whose "m_Bits" node carries the given meta flags; the classes whose
// stored trees flag it use this form, every other mask the plain one.
template<uint32_t BitsMetaFlags>
struct FlaggedBitField : BitField
{
    FlaggedBitField() = default;
    explicit FlaggedBitField(uint32_t bits) : BitField(bits) {}
};

template<uint32_t BitsMetaFlags>
struct SerializeTraits<FlaggedBitField<BitsMetaFlags>> : SerializeTraitsForPlainRecord<FlaggedBitField<BitsMetaFlags>, 4>
{
    static const char* GetTypeString() { return "BitField"; }
    template<class Kind>
    static void Transfer(FlaggedBitField<BitsMetaFlags>& data, Kind& transfer)
    {
        TransferBitField(data, transfer, BitsMetaFlags);
    }
};
