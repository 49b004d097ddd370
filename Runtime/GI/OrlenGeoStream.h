#pragma once
#include <cstdint>
#include "Platform/GIKit/GeoStream.h"

class FileAccessor;

// The kit's stream over an engine file, through a 4 KiB window: reads inside the window are
// copies, others refill it at the 4 KiB boundary below them or go to the file directly. The
// accessor is the caller's, open for the stream's lifetime. One thread at a time.
class OrlenGeoStream final : public Geo::IGeoStream
{
public:
    static constexpr uint64_t kWindowSize = 4096;

    explicit OrlenGeoStream(FileAccessor& accessor) : m_Accessor(&accessor) {}

    size_t Write(const void* data, size_t elementSize, size_t elementCount) override;
    // A read that comes up short clears ok, answers the whole elements that arrived and leaves the
    // position where it was.
    size_t Read(void* destination, size_t elementSize, size_t elementCount) override;
    uint64_t GetPosition() const override { return m_Position; }
    bool SetPosition(uint64_t position) override;
    bool GetSecondFlag() const override { return m_SecondFlag; }
    bool IsOk() const override { return m_Ok; }

    uint64_t GetWindowStart() const { return m_WindowStart; }
    uint64_t GetWindowLength() const { return m_WindowLength; }

private:
    bool InWindow(uint64_t size) const;
    bool FlushWindow();

    FileAccessor* m_Accessor;
    bool m_Ok = true;
    bool m_SecondFlag = false;
    uint64_t m_Position = 0;
    uint64_t m_WindowStart = 0;
    uint64_t m_WindowLength = 0;
    uint8_t m_Window[kWindowSize];
};
