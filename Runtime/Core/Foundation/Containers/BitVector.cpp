/*
 * Manages the word storage of the bit vector; Resize frees the old block before it allocates and
 * clears the new one.
 */
#include "Runtime/Core/Foundation/Containers/BitVector.h"
#include <cstring>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

BitVector::~BitVector()
{
    if (m_Words != nullptr)
        FreeWithLabel(m_Words, m_Label);
}

void BitVector::Resize(uint32_t bitCount)
{
    if (m_Words != nullptr)
        FreeWithLabel(m_Words, m_Label);
    m_Words = nullptr;
    m_BitCount = bitCount;
    // Rounds up: 33 bits take 2 words, and 0 bits take none and leave m_Words null.
    m_WordCount = (bitCount + 31) / 32;
    if (m_WordCount != 0)
    {
        m_Words = static_cast<uint32_t*>(ORLEN_MALLOC_ALIGNED(m_Label, m_WordCount * sizeof(uint32_t), alignof(uint32_t)));
        ClearAll();
    }
}

void BitVector::ClearAll()
{
    if (m_Words != nullptr)
        std::memset(m_Words, 0, m_WordCount * sizeof(uint32_t));
}
