#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Memory/MemoryLabel.h"

// A fixed-length vector of bits in 32-bit words under one memory label, for bit matrices sized
// once (the message table's class-by-message matrix). Bit i is bit (i % 32) of word i / 32.
class BitVector
{
public:
    explicit BitVector(MemoryLabel label) : m_Label(label) {}
    BitVector(uint32_t bitCount, MemoryLabel label) : m_Label(label) { Resize(bitCount); }
    ~BitVector();
    BitVector(const BitVector&) = delete;
    BitVector& operator=(const BitVector&) = delete;

    // Gives the vector bitCount bits, all clear; the old bits are dropped.
    void Resize(uint32_t bitCount);
    void Set(uint32_t bit) { m_Words[bit >> 5] |= 1u << (bit & 31); }
    void Clear(uint32_t bit) { m_Words[bit >> 5] &= ~(1u << (bit & 31)); }
    void Set(uint32_t bit, bool value) { value ? Set(bit) : Clear(bit); }
    bool Test(uint32_t bit) const { return (m_Words[bit >> 5] >> (bit & 31)) & 1u; }
    void ClearAll();

    uint32_t GetBitCount() const { return m_BitCount; }
    uint32_t GetWordCount() const { return m_WordCount; }
    const uint32_t* GetWords() const { return m_Words; }
    MemoryLabel GetLabel() const { return m_Label; }

private:
    MemoryLabel m_Label;
    uint32_t* m_Words = nullptr;
    uint32_t m_BitCount = 0;
    uint32_t m_WordCount = 0;
};
