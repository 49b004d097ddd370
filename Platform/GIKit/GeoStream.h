#pragma once
#include <cstddef>
#include <cstdint>

namespace Geo
{
// The stream the kit reads its data files through (and could write them through). Sizes are an
// element size and an element count; answers count whole elements.
class IGeoStream
{
public:
    virtual ~IGeoStream();
    // Elements written; 0 on failure.
    virtual size_t Write(const void* data, size_t elementSize, size_t elementCount) = 0;
    // Whole elements read; fewer than asked at the end of the data or on failure.
    virtual size_t Read(void* destination, size_t elementSize, size_t elementCount) = 0;
    virtual uint64_t GetPosition() const = 0;
    // Always succeeds; reading beyond the end fails later.
    virtual bool SetPosition(uint64_t position) = 0;
    // A flag the kit asks for and no stream of the engine ever sets.
    virtual bool GetSecondFlag() const = 0;
    // True while no read or write has failed.
    virtual bool IsOk() const = 0;
};
} // namespace Geo
