#pragma once
#include <cstddef>
#include <cstdint>

// CRC-32 of IEEE 802.3 (reflected, polynomial 0xEDB88320); carry-less multiplication where the
// processor has it, eight table lookups per eight bytes otherwise, the same result either way:
//   uint32_t crc = CRC32Begin(); crc = CRC32Update(crc, bytes, length); ... ; CRC32End(crc)
// CRC-32 of "123456789" is 0xCBF43926; of nothing, 0.
inline constexpr uint32_t CRC32Begin() { return 0xFFFFFFFFu; }
uint32_t CRC32Update(uint32_t crc, const void* bytes, size_t length);
inline constexpr uint32_t CRC32End(uint32_t crc) { return ~crc; }
