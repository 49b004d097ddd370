#pragma once
#include <cstdint>

// A file's modification time in eight stored bytes: bits 32-47 of the seconds, a zero word, and
// the low 32 bits. Times beyond 48 bits of seconds do not fit.
struct FileTimestamp
{
    FileTimestamp() = default;

    uint16_t secondsHigh = 0;
    uint16_t reserved = 0;
    uint32_t secondsLow = 0;
};
static_assert(sizeof(FileTimestamp) == 8, "FileTimestamp is stored as eight bytes");

FileTimestamp FileTimestampFromSeconds(int64_t seconds);
