#pragma once
#include <atomic>
#include <cstdint>

// Float to IEEE 754 half conversion by the exponent-indexed table method: one table read per
// conversion and no branches. The mantissa is truncated, not rounded (65520.0 gives 0x7BFF, the
// largest finite half, not infinity); values below the smallest half subnormal give signed zero.
struct FloatToHalfTable
{
    uint16_t base[256];  // indexed by the float's 8-bit exponent field
    uint8_t shift[256];
    std::atomic<bool> built{false};

    // Converts with the process-wide table, building it on first use.
    static void Convert(float value, uint16_t& half);
    // Converts with this table, which must be built.
    void ConvertWithTable(float value, uint16_t& half) const;
    // Fills base and shift. Every build writes the same values.
    void Build();
};

// The process-wide table; built by the first conversion or by InitFloatToHalfTables.
FloatToHalfTable& GetFloatToHalfTable();
void InitFloatToHalfTables();

// The exact float of an IEEE 754 half: subnormals become normal floats, infinities and NaNs stay.
float HalfToFloat(uint16_t half);
