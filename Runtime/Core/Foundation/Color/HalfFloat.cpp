#include "Runtime/Core/Foundation/Color/HalfFloat.h"

#include <bit>
#include <cstring>
#include <mutex>

void FloatToHalfTable::Build()
{
    for (int exponentField = 0; exponentField < 256; ++exponentField)
    {
        const int e = exponentField - 127;
        if (exponentField == 255)
        {
            // Infinity stays infinity; NaN keeps the top ten bits of its payload.
            base[exponentField] = 0x7C00;
            shift[exponentField] = 13;
        }
        else if (e < -24)
        {
            // Too small even for a half subnormal: signed zero.
            base[exponentField] = 0x0000;
            shift[exponentField] = 24;
        }
        else if (e <= -15)
        {
            // Half subnormals: the implicit leading one becomes an explicit mantissa bit.
            base[exponentField] = uint16_t(0x0400 >> (-e - 14));
            shift[exponentField] = uint8_t(-e - 1);
        }
        else if (e <= 15)
        {
            base[exponentField] = uint16_t((e + 15) << 10);
            shift[exponentField] = 13;
        }
        else
        {
            // Too large for a half: infinity.
            base[exponentField] = 0x7C00;
            shift[exponentField] = 24;
        }
    }
}

void FloatToHalfTable::ConvertWithTable(float value, uint16_t& half) const
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const uint32_t exponentField = (bits >> 23) & 0xFF;
    const uint32_t sign = (bits >> 16) & 0x8000;
    const uint32_t mantissa = bits & 0x007FFFFF;
    uint32_t result = base[exponentField] | sign | (mantissa >> shift[exponentField]);
    // A NaN whose payload lies wholly in the 13 bits that do not fit would read back as infinity;
    // keep it a NaN by setting the quiet bit.
    if (exponentField == 255 && mantissa != 0 && (result & 0x03FF) == 0)
        result |= 0x0200;
    half = uint16_t(result);
}

FloatToHalfTable& GetFloatToHalfTable()
{
    static FloatToHalfTable table;
    return table;
}

void InitFloatToHalfTables()
{
    // Any thread may convert first. A plain rebuild would write the same values, but two threads
    // writing the same memory is still a data race; build exactly once and publish with the flag.
    static std::once_flag once;
    FloatToHalfTable& table = GetFloatToHalfTable();
    std::call_once(once, [&table] {
        table.Build();
        table.built.store(true, std::memory_order_release);
    });
}

void FloatToHalfTable::Convert(float value, uint16_t& half)
{
    FloatToHalfTable& table = GetFloatToHalfTable();
    if (!table.built.load(std::memory_order_acquire))
        InitFloatToHalfTables();
    table.ConvertWithTable(value, half);
}

float HalfToFloat(uint16_t half)
{
    const uint32_t sign = uint32_t(half & 0x8000) << 16;
    const uint32_t exponent = (half >> 10) & 0x1F;
    uint32_t mantissa = half & 0x03FF;
    uint32_t bits;
    if (exponent == 0x1F)
    {
        bits = sign | 0x7F800000u | (mantissa << 13);
    }
    else if (exponent != 0)
    {
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    }
    else if (mantissa == 0)
    {
        bits = sign;
    }
    else
    {
        // Shift the leading one of the subnormal into the implicit place.
        int shift = 0;
        while ((mantissa & 0x0400) == 0)
        {
            mantissa <<= 1;
            ++shift;
        }
        bits = sign | uint32_t(113 - shift) << 23 | ((mantissa & 0x03FF) << 13);
    }
    return std::bit_cast<float>(bits);
}
