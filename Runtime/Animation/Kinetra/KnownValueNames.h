#pragma once
#include <cstdint>

namespace kinetra
{
// A value the runtime itself reads or writes, named by the CRC-32 of its name.
struct KnownValueName
{
    uint32_t id = 0;
    const char* name = nullptr;
};

constexpr uint32_t kKnownValueNameCount = 103;
// Row of the gravity weight the binding step looks for among a controller's values.
constexpr uint32_t kGravityWeightKnownValue = 43;

// The table of all kKnownValueNameCount rows, built on first use from any thread; it lives as
// long as the process.
const KnownValueName* GetKnownValueNames();
// The ID of a row below kKnownValueNameCount.
uint32_t GetKnownValueNameID(uint32_t row);
} // namespace kinetra
