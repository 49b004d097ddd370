#include "Runtime/Graphics/Meshes/PackedBitVector.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
uint64_t LargestPackedValue(int bitSize)
{
    return bitSize >= 32 ? 0xFFFFFFFFull : (uint64_t(1) << bitSize) - 1;
}

uint32_t PackedDataBytes(uint32_t items, int bitSize)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(items) * static_cast<uint64_t>(bitSize) + 7) / 8);
}

// Writes and reads the bit stream one byte at a time.
class PackedBitWriter
{
public:
    explicit PackedBitWriter(uint8_t* data) : m_Data(data) {}
    void Write(uint64_t value, int bits)
    {
        for (int written = 0; written < bits;)
        {
            const int room = 8 - m_BitIndex;
            const int take = std::min(room, bits - written);
            const uint32_t part = static_cast<uint32_t>((value >> written) & ((1u << take) - 1));
            m_Data[m_ByteIndex] = static_cast<uint8_t>(m_Data[m_ByteIndex] | (part << m_BitIndex));
            written += take;
            m_BitIndex += take;
            if (m_BitIndex == 8)
            {
                m_BitIndex = 0;
                ++m_ByteIndex;
            }
        }
    }

private:
    uint8_t* m_Data;
    uint64_t m_ByteIndex = 0;
    int m_BitIndex = 0;
};

// Bytes enter a 64-bit window one at a time, only as far as the value being read needs, so the
// reader never touches a byte past the last value's bits.
class PackedBitReader
{
public:
    PackedBitReader(const uint8_t* data, uint64_t firstBit) : m_Data(data), m_ByteIndex(firstBit / 8)
    {
        const int skip = static_cast<int>(firstBit % 8);
        if (skip != 0)
        {
            m_Window = static_cast<uint64_t>(m_Data[m_ByteIndex++]) >> skip;
            m_Available = 8 - skip;
        }
    }
    uint64_t Read(int bits)
    {
        while (m_Available < bits)
        {
            m_Window |= static_cast<uint64_t>(m_Data[m_ByteIndex++]) << m_Available;
            m_Available += 8;
        }
        const uint64_t value = m_Window & ((uint64_t(1) << bits) - 1);
        m_Window >>= bits;
        m_Available -= bits;
        return value;
    }

private:
    const uint8_t* m_Data;
    uint64_t m_ByteIndex;
    uint64_t m_Window = 0;
    int m_Available = 0;
};

template<class Value>
void PackIntValues(PackedIntVector& vector, const Value* values, uint32_t count)
{
    uint32_t largest = 0;
    for (uint32_t i = 0; i < count; ++i)
        largest = std::max(largest, static_cast<uint32_t>(values[i]));
    vector.m_NumItems = count;
    vector.m_BitSize = static_cast<uint8_t>(BitLengthOfValue(largest));
    vector.m_Data.clear();
    vector.m_Data.resize_initialized(PackedDataBytes(count, vector.m_BitSize), 0);
    if (vector.m_BitSize == 0)
        return;
    PackedBitWriter writer(vector.m_Data.data());
    for (uint32_t i = 0; i < count; ++i)
        writer.Write(static_cast<uint32_t>(values[i]), vector.m_BitSize);
}

template<class Value>
void UnpackIntValues(const PackedIntVector& vector, Value* destination)
{
    const int bits = std::min<int>(vector.m_BitSize, 32);
    if (bits == 0)
    {
        std::fill(destination, destination + vector.m_NumItems, Value(0));
        return;
    }
    PackedBitReader reader(vector.m_Data.data(), 0);
    for (uint32_t i = 0; i < vector.m_NumItems; ++i)
        destination[i] = static_cast<Value>(reader.Read(bits) & LargestPackedValue(bits));
}
} // namespace

int BitLengthOfValue(uint32_t value)
{
    int bits = 0;
    while (value != 0)
    {
        ++bits;
        value >>= 1;
    }
    return bits;
}

void PackedFloatVector::PackFloats(const float* values, int components, uint32_t stride, uint32_t count, int bitSize, bool adjustBitSize)
{
    float smallest = std::numeric_limits<float>::infinity();
    float largest = -std::numeric_limits<float>::infinity();
    const auto* bytes = reinterpret_cast<const uint8_t*>(values);
    for (uint32_t e = 0; e < count; ++e)
    {
        const auto* element = reinterpret_cast<const float*>(bytes + static_cast<uint64_t>(e) * stride);
        for (int c = 0; c < components; ++c)
        {
            smallest = std::min(smallest, element[c]);
            largest = std::max(largest, element[c]);
        }
    }
    m_Range = largest - smallest;
    m_Start = smallest;
    m_NumItems = static_cast<uint32_t>(components) * count;

    int bits = bitSize;
    if (adjustBitSize && m_Range > 0.0f)
    {
        // An infinite range (from infinite values) asks for every bit.
        const float adjustment = std::ceil(std::log2(m_Range));
        bits += std::isfinite(adjustment) ? static_cast<int>(adjustment) : 32;
    }
    // A tiny range can take the size below zero: such values all decode as m_Start.
    bits = std::clamp(bits, 0, 32);
    if (smallest == largest)
        bits = 0;
    m_BitSize = static_cast<uint8_t>(bits);
    m_Data.clear();
    m_Data.resize_initialized(PackedDataBytes(m_NumItems, bits), 0);
    if (bits == 0)
        return;

    const float scale = m_Range > 0.0f ? 1.0f / m_Range : 0.0f;
    const uint64_t largestValue = LargestPackedValue(bits);
    const float largestFloat = static_cast<float>(largestValue);
    PackedBitWriter writer(m_Data.data());
    for (uint32_t e = 0; e < count; ++e)
    {
        const auto* element = reinterpret_cast<const float*>(bytes + static_cast<uint64_t>(e) * stride);
        for (int c = 0; c < components; ++c)
        {
            // NaN (a NaN value, or an infinite one against an infinite range) packs as 0.
            const float offset = (element[c] - m_Start) * scale;
            const float t = offset > 0.0f ? std::min(offset, 1.0f) : 0.0f;
            const float scaled = largestFloat * t + 0.5f;
            const uint64_t q = std::min<uint64_t>(static_cast<uint64_t>(scaled), largestValue);
            writer.Write(q, bits);
        }
    }
}

void PackedFloatVector::UnpackFloats(float* destination, int components, uint32_t stride, uint32_t firstItem, int32_t count) const
{
    if (components <= 0)
        return;
    const uint32_t elements = count < 0 ? m_NumItems / static_cast<uint32_t>(components) : static_cast<uint32_t>(count);
    const int bits = std::min<int>(m_BitSize, 32);
    const double step = bits == 0 ? static_cast<double>(m_Range) : static_cast<double>(m_Range) / static_cast<double>(LargestPackedValue(bits));
    PackedBitReader reader(m_Data.data(), static_cast<uint64_t>(firstItem) * static_cast<uint64_t>(bits));
    auto* out = reinterpret_cast<uint8_t*>(destination);
    for (uint32_t e = 0; e < elements; ++e)
    {
        auto* element = reinterpret_cast<float*>(out + static_cast<uint64_t>(e) * stride);
        for (int c = 0; c < components; ++c)
        {
            const uint64_t q = bits == 0 ? 0 : reader.Read(bits);
            element[c] = static_cast<float>(step * static_cast<double>(q) + static_cast<double>(m_Start));
        }
    }
}

bool PackedFloatVector::HasCompleteData() const
{
    return m_BitSize <= 32 && m_Data.size() >= PackedDataBytes(m_NumItems, m_BitSize);
}

void PackedIntVector::PackInts(const uint32_t* values, uint32_t count)
{
    PackIntValues(*this, values, count);
}

void PackedIntVector::PackInts(const uint16_t* values, uint32_t count)
{
    PackIntValues(*this, values, count);
}

void PackedIntVector::UnpackInts(uint32_t* destination) const
{
    UnpackIntValues(*this, destination);
}

void PackedIntVector::UnpackInts(uint16_t* destination) const
{
    UnpackIntValues(*this, destination);
}

bool PackedIntVector::HasCompleteData() const
{
    return m_BitSize <= 32 && m_Data.size() >= PackedDataBytes(m_NumItems, m_BitSize);
}
