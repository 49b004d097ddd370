#pragma once
#include <cstdint>

// FNV-1a over the bytes of a C string followed by a final avalanche. Input-manager names are keyed
// by it, so the value must not change: bytes are taken as signed char, and one at or above 0x80
// enters the xor sign-extended. ComputeFNVHash("") = 0x5902879e.
uint32_t ComputeFNVHash(const char* text);
