#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace plat
{
// Copies `rows` rows of `rowBytes` each, the source's last row first: between GL's bottom-first
// frames and top-first images, each side with its own pitch.
inline void CopyRowsFlipped(uint8_t* destination, size_t destinationPitch, const uint8_t* source, size_t sourcePitch, size_t rowBytes,
                            int rows)
{
    for (int row = 0; row < rows; ++row)
        std::memcpy(destination + static_cast<size_t>(row) * destinationPitch, source + static_cast<size_t>(rows - 1 - row) * sourcePitch,
                    rowBytes);
}
} // namespace plat
