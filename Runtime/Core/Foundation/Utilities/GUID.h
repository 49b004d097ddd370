#pragma once
#include <cstdint>
#include <string>

// Fills 16 bytes from the platform's UUID generator (random or time-based, as it chooses).
void GenerateGUID(uint8_t out[16]);
// 32 lower-case hex digits: each word as eight digits, its least significant digit first.
std::string GUIDToString(const uint32_t words[4]);
