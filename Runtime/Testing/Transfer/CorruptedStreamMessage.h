#pragma once

// What a read past the end of a memory stream logs, once per read.
inline constexpr const char* kCorruptedMemoryStream =
    "The file 'MemoryStream' is corrupted! Remove it and launch orlen again!\n[Position out of bounds!]";
