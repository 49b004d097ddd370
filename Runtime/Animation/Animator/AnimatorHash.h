#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Utilities/CRC32.h"

// The animation system's name hash: zlib's CRC-32 over a name's UTF-8 bytes. Parameter, state,
// path and attribute identifiers all use it. A running value continues a hash across the pieces
// of a path; FinishStringHash turns it into the hash.
inline constexpr uint32_t kStringHashSeed = CRC32Begin();
uint32_t ContinueStringHash(uint32_t running, const char* text);
inline uint32_t FinishStringHash(uint32_t running) { return CRC32End(running); }
// Null and "" hash to 0.
uint32_t AnimatorStringToHash(const char* name);
