#pragma once
#include <atomic>
#include <memory>
#include "Runtime/Files/Streams/FileStream.h"

class MemoryFileSystem;

// A stored ("OrlenRaw") container unpacked into a folder of the memory file system. The data
// stream is copied through a 256 KiB buffer; each file is reserved in memory with its size first.
class UncompressedFileStream : public FileStream
{
public:
    // The size of the data stream when the header gives none (a version-1 container).
    static constexpr uint64_t kUnknownSize = UINT64_MAX;

    explicit UncompressedFileStream(uint64_t expectedSize);
    ~UncompressedFileStream() override;

    void FeedData(const uint8_t* data, uint64_t size) override;
    void FinishedFeeding() override;
    void Cancel() override { MarkCancelled(); }
    int GetStreamKind() const override { return kUncompressedFileStream; }
    // Without a known size the data stream is as long as what arrived.
    uint64_t GetTotalBytes() const override;
    uint64_t GetAvailableBytes() const override { return m_Processed.load(std::memory_order_acquire); }

protected:
    bool FinishCaching() override { return true; }
    bool PrepareDestination() override;
    virtual void ProcessData(const uint8_t* data, uint64_t size);
    bool CreateMemoryFile(const std::string& path, uint64_t size) override;
    uint64_t DataStreamLimit() const override { return m_ExpectedSize; }

private:
    uint64_t m_ExpectedSize;
    std::atomic<uint64_t> m_Processed{0};
    FileStreamBuffer m_CopyBuffer;
    MemoryFileSystem* m_MemoryFileSystem = nullptr;
};
