/*
 * Stores float and integer arrays as streams of values 0 to 32 bits wide and reads them back.
 * Packing scans the input for its extent, settles the width, then sends each value through
 * PackedBitWriter. Floats are stored as fractions of the range between the smallest and the
 * largest value, integers as they are. Reading goes through UnpackPackedValues, which decodes
 * eight values at a time where it can and single values elsewhere. A width of 0 stores no data:
 * integers read back as 0 and floats as m_Start.
 */
#include "Runtime/Graphics/Meshes/PackedBitVector.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace
{
uint64_t LargestPackedValue(int bitSize)
{
    return bitSize >= 32 ? 0xFFFFFFFFull : (uint64_t(1) << bitSize) - 1;
}

// Rounds up to whole bytes: 3 items of 10 bits make 30 bits, so 4 bytes.
uint32_t PackedDataBytes(uint32_t items, int bitSize)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(items) * static_cast<uint64_t>(bitSize) + 7) / 8);
}

// Writes and reads the bit stream one byte at a time.
class PackedBitWriter
{
public:
    explicit PackedBitWriter(uint8_t* data) : m_Data(data) {}
    // Appends the low bits of value, lowest first, filling each byte from its bottom bit. Writing
    // 0x2AB in 10 bits to an empty stream puts 0xAB in byte 0 and 2 in the low bits of byte 1,
    // where the next value continues from bit 2.
    void Write(uint64_t value, int bits)
    {
        for (int written = 0; written < bits;)
        {
            const int room = 8 - m_BitIndex;
            const int take = std::min(room, bits - written);
            const uint32_t part = static_cast<uint32_t>((value >> written) & ((1u << take) - 1));
            // Bits are ORed in, so the buffer must start zeroed; both packers resize it with zeros
            // first.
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

// Little-endian 64-bit load from any address.
inline uint64_t LoadPackedWord(const uint8_t* at)
{
    uint64_t word;
    std::memcpy(&word, at, sizeof(word));
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// Eight values of Bits bits take exactly Bits bytes, so within a group every value's byte offset
// and shift are constants: one unaligned 64-bit load, a shift and a mask each, no branch. A value
// spans at most 32 + 7 bits, which one load always covers.
template<int Bits>
void UnpackPackedGroups(const uint8_t* data, uint32_t groups, uint32_t* out)
{
    constexpr uint64_t mask = (uint64_t(1) << Bits) - 1;
    for (uint32_t g = 0; g < groups; ++g, data += Bits, out += 8)
    {
        // The fold expands into eight assignments. For Bits = 10 and K = 3 the value starts at bit
        // 30, so it is loaded from byte 3 and shifted right by 6.
        [&]<int... K>(std::integer_sequence<int, K...>) {
            ((out[K] = static_cast<uint32_t>((LoadPackedWord(data + (K * Bits) / 8) >> ((K * Bits) % 8)) & mask)), ...);
        }(std::make_integer_sequence<int, 8>{});
    }
}

using PackedGroupUnpacker = void (*)(const uint8_t*, uint32_t, uint32_t*);

// Entry bits - 1 unpacks width bits; width 0 has no entry, so callers must handle it before
// decoding.
constexpr auto kPackedGroupUnpackers = []<int... B>(std::integer_sequence<int, B...>) {
    return std::array<PackedGroupUnpacker, sizeof...(B)>{&UnpackPackedGroups<B + 1>...};
}(std::make_integer_sequence<int, 32>{});

// Decodes values [first, first + count) of a stream of bits-bit values (1 to 32) held in size
// bytes. Bits past the data read as 0, so no byte past the data is touched.
void UnpackPackedValues(const uint8_t* data, uint64_t size, int bits, uint64_t first, uint32_t count, uint32_t* out)
{
    const uint64_t mask = LargestPackedValue(bits);
    // One value at a time through a zero-padded copy of the bytes it spans: the values before the
    // first whole group and those whose group load would run past the data.
    const auto unpackOne = [&](uint64_t item) {
        const uint64_t bit = item * static_cast<uint64_t>(bits);
        const uint64_t byte = bit / 8;
        uint8_t window[8] = {};
        if (byte < size)
            std::memcpy(window, data + byte, static_cast<size_t>(std::min<uint64_t>(8, size - byte)));
        return static_cast<uint32_t>((LoadPackedWord(window) >> (bit % 8)) & mask);
    };
    uint32_t done = 0;
    // Only an item number divisible by 8 is sure to start on a byte boundary for every width,
    // which the group decoder requires.
    while (done < count && (first + done) % 8 != 0)
    {
        out[done] = unpackOne(first + done);
        ++done;
    }
    // A group starting at byte b reads up to byte b + bits - 1 + 8.
    const uint64_t groupByte = (first + done) / 8 * static_cast<uint64_t>(bits);
    const uint64_t safeBytes = size >= static_cast<uint64_t>(bits) + 8 ? size - static_cast<uint64_t>(bits) - 8 : 0;
    const uint64_t safeGroups = groupByte <= safeBytes ? (safeBytes - groupByte) / static_cast<uint64_t>(bits) + 1 : 0;
    const uint32_t groups = static_cast<uint32_t>(std::min<uint64_t>(safeGroups, (count - done) / 8));
    kPackedGroupUnpackers[static_cast<size_t>(bits - 1)](data + groupByte, groups, out + done);
    done += groups * 8;
    for (; done < count; ++done)
        out[done] = unpackOne(first + done);
}

// Values are decoded in blocks this long before they are converted and placed.
constexpr uint32_t kPackedBlockItems = 1024;

template<class Value>
void PackIntValues(PackedIntVector& vector, const Value* values, uint32_t count)
{
    // The width fits the largest value: 300 needs 9 bits, so five such items take 45 bits, 6
    // bytes. If all values are 0 the width is 0 and no data is kept.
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
    // 32-bit output is decoded straight into the destination; 16-bit output goes through block and
    // keeps the low half of each value.
    if constexpr (sizeof(Value) == sizeof(uint32_t))
    {
        UnpackPackedValues(vector.m_Data.data(), vector.m_Data.size(), bits, 0, vector.m_NumItems, reinterpret_cast<uint32_t*>(destination));
        return;
    }
    uint32_t block[kPackedBlockItems];
    for (uint32_t done = 0; done < vector.m_NumItems;)
    {
        // The block length is a multiple of 8, so each block starts on a group boundary and needs
        // no lead-in values.
        const uint32_t count = std::min(kPackedBlockItems, vector.m_NumItems - done);
        UnpackPackedValues(vector.m_Data.data(), vector.m_Data.size(), bits, done, count, block);
        for (uint32_t i = 0; i < count; ++i)
            destination[done + i] = static_cast<Value>(block[i]);
        done += count;
    }
}
} // namespace

// Position of the highest set bit counted from 1: 0 gives 0, 5 gives 3 and 256 gives 9.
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

// Quantises count elements of components floats, stride bytes apart. With adjustBitSize, bitSize
// is the width for a range of 1 and is changed to keep about the same step: 10 bits with a range
// of 6 add ceil(log2 6) = 3 and give 13, while a range of 0.25 gives 8.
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
            // std::min and std::max keep their first argument when the second is NaN, so NaN
            // values do not affect the range.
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
    // Equal values need no bits: the range is 0 and m_Start alone restores them.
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
            // Adding 0.5 makes the cast round to nearest. With 8 bits over the range 0 to 2, the
            // value 0.5 gives 255 * 0.25 + 0.5 = 64.25, stored as 64 and read back as about 0.502.
            const float scaled = largestFloat * t + 0.5f;
            // As a float, the largest 32-bit value rounds up to 4294967296, one too many to store,
            // so the 64-bit result is capped.
            const uint64_t q = std::min<uint64_t>(static_cast<uint64_t>(scaled), largestValue);
            writer.Write(q, bits);
        }
    }
}

// Rebuilds each float as m_Start plus step times the stored value. count is in elements, and a
// negative one means as many as m_NumItems holds; firstItem counts single packed values, so with 3
// components element 10 begins at item 30.
void PackedFloatVector::UnpackFloats(float* destination, int components, uint32_t stride, uint32_t firstItem, int32_t count) const
{
    if (components <= 0)
        return;
    const uint32_t elements = count < 0 ? m_NumItems / static_cast<uint32_t>(components) : static_cast<uint32_t>(count);
    const int bits = std::min<int>(m_BitSize, 32);
    // Doubles are used because a float cannot hold every 32-bit value. With 0 bits the stored
    // values are taken as 0, which leaves m_Start.
    const double step = bits == 0 ? static_cast<double>(m_Range) : static_cast<double>(m_Range) / static_cast<double>(LargestPackedValue(bits));
    const double start = static_cast<double>(m_Start);
    const uint64_t items = static_cast<uint64_t>(elements) * static_cast<uint64_t>(components);
    const bool packedOutput = stride == static_cast<uint32_t>(components) * sizeof(float);
    auto* out = reinterpret_cast<uint8_t*>(destination);
    uint32_t block[kPackedBlockItems];
    for (uint64_t done = 0; done < items;)
    {
        const uint32_t blockItems = static_cast<uint32_t>(std::min<uint64_t>(kPackedBlockItems, items - done));
        if (bits == 0)
            std::fill(block, block + blockItems, 0u);
        else
            UnpackPackedValues(m_Data.data(), m_Data.size(), bits, firstItem + done, blockItems, block);
        if (packedOutput && bits < 32)
        {
            // Below 32 bits every value fits a signed 32-bit integer, whose conversion vectorises.
            float* floats = destination + done;
            for (uint32_t i = 0; i < blockItems; ++i)
                floats[i] = static_cast<float>(step * static_cast<double>(static_cast<int32_t>(block[i])) + start);
        }
        else if (packedOutput)
        {
            float* floats = destination + done;
            for (uint32_t i = 0; i < blockItems; ++i)
                floats[i] = static_cast<float>(step * static_cast<double>(block[i]) + start);
        }
        else
        {
            // A block can end inside an element: with 3 components, item 1024 is component 1 of
            // element 341, so both positions are worked out again for each block.
            uint64_t element = done / static_cast<uint32_t>(components);
            int component = static_cast<int>(done % static_cast<uint32_t>(components));
            for (uint32_t i = 0; i < blockItems; ++i)
            {
                const float value = static_cast<float>(step * static_cast<double>(block[i]) + start);
                std::memcpy(out + element * stride + static_cast<uint32_t>(component) * sizeof(float), &value, sizeof(value));
                if (++component == components)
                {
                    component = 0;
                    ++element;
                }
            }
        }
        done += blockItems;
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
