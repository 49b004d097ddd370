#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

// Values packed back to back, m_BitSize bits each, lowest bit first: stream bit k is bit k mod 8
// of byte k / 8. Bit sizes run from 0 to 32; with 0 there are no data bytes.

// The float form: quantised between m_Start and m_Start + m_Range.
struct PackedFloatVector
{
    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    dynamic_array<uint8_t> m_Data{kMemGeometry};
    uint8_t m_BitSize = 0;

    // Fills this (empty) vector from count elements of components floats each, element i at
    // values + i x stride bytes. With adjustBitSize the bit size grows by ceil(log2(range)).
    void PackFloats(const float* values, int components, uint32_t stride, uint32_t count, int bitSize, bool adjustBitSize);
    // Writes count x components floats from item firstItem on; count -1 means every element.
    void UnpackFloats(float* destination, int components, uint32_t stride, uint32_t firstItem, int32_t count) const;
    // The bit data holds every item and the bit size is at most 32.
    bool HasCompleteData() const;
};

// The integer form.
struct PackedIntVector
{
    uint32_t m_NumItems = 0;
    dynamic_array<uint8_t> m_Data{kMemGeometry};
    uint8_t m_BitSize = 0;

    void PackInts(const uint32_t* values, uint32_t count);
    void PackInts(const uint16_t* values, uint32_t count);
    // Writes all m_NumItems values; the 16-bit form keeps the low 16 bits.
    void UnpackInts(uint32_t* destination) const;
    void UnpackInts(uint16_t* destination) const;
    bool HasCompleteData() const;
};

// The bit length of value: 0 for 0, 32 for 2^32 - 1.
int BitLengthOfValue(uint32_t value);
