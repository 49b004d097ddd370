#pragma once
#include <atomic>
#include <memory>
#include "Runtime/Files/Streams/FileStream.h"

class LzmaStreamDecoder;

// A data stream that arrives as one LZMA stream: the 13-byte header of the stand-alone format (5
// property bytes, the uncompressed size as 8 bytes little-endian of which only the low four count),
// then the compressed bytes. Decoded in steps of at most 256 KiB; each step's output goes to
// ProcessDecompressedData before it counts as produced.
class CompressedFileStream : public FileStream
{
public:
    static constexpr uint64_t kLzmaHeaderSize = 13;

    CompressedFileStream();
    ~CompressedFileStream() override;

    void FeedData(const uint8_t* data, uint64_t size) override;
    void Cancel() override;
    uint64_t GetTotalBytes() const override { return m_TotalSize.load(std::memory_order_acquire); }
    uint64_t GetAvailableBytes() const override { return m_Produced.load(std::memory_order_acquire); }

protected:
    // One decoding step's output, window[0, size); its first byte is at data-stream offset
    // GetAvailableBytes().
    virtual void ProcessDecompressedData(uint64_t size) = 0;
    const uint8_t* GetWindow() const { return m_Window.get(); }
    // Whether the step being handed on is the one the decoder was told ends the stream.
    bool IsFinishingStep() const { return m_FinishingStep; }
    uint64_t ClampPiece(uint64_t position, uint64_t size) const override;
    uint64_t DataStreamLimit() const override;
    void FreeDecoder();

private:
    bool ReadLzmaHeader(const uint8_t*& data, uint64_t& size);

    bool m_DecoderReady = false;
    std::unique_ptr<LzmaStreamDecoder> m_Decoder;
    FileStreamBuffer m_Window;
    std::atomic<uint64_t> m_TotalSize{0};
    std::atomic<uint64_t> m_Produced{0};
    bool m_FinishingStep = false;
};
