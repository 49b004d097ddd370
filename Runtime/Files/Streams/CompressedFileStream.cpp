/*
 * Unpacks an LZMA stream piece by piece as it is fed in. The first piece supplies the header,
 * which sets the total size and creates the decoder and window; each decoded window then goes to
 * the subclass before the produced count moves on. An error, a cancel or a freed decoder makes
 * later feeding do nothing.
 */
#include "Runtime/Files/Streams/CompressedFileStream.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Files/Streams/LzmaStreamDecoder.h"

CompressedFileStream::CompressedFileStream() = default;

CompressedFileStream::~CompressedFileStream() = default;

void CompressedFileStream::FreeDecoder()
{
    m_Decoder.reset();
    m_Window.reset();
}

void CompressedFileStream::Cancel()
{
    MarkCancelled();
    FreeDecoder();
}

bool CompressedFileStream::ReadLzmaHeader(const uint8_t*& data, uint64_t& size)
{
    // The header is not gathered across calls, so the first piece must hold all 13 bytes.
    if (size < kLzmaHeaderSize)
    {
        SetError(Format("Invalid Orlen Web File (LZMA header to short, got %d, needed %d).", int(size),
                        int(kLzmaHeaderSize)));
        return false;
    }
    // Only the low four bytes of the 8-byte size count.
    const uint32_t totalSize = uint32_t(data[5]) | (uint32_t(data[6]) << 8) | (uint32_t(data[7]) << 16) |
                               (uint32_t(data[8]) << 24);
    m_Decoder = std::make_unique<LzmaStreamDecoder>();
    const int result = m_Decoder->Initialize(data, totalSize);
    if (result != LzmaStreamDecoder::kInitializeOk)
    {
        SetError(Format("Invalid Orlen Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)",
                        result, data[0], data[1], data[2], data[3], data[4]));
        m_Decoder.reset();
        return false;
    }
    m_TotalSize.store(totalSize, std::memory_order_release);
    m_Window = AllocateFileStreamBuffer(kWindowSize);
    // The caller's pointer and size move past the header, so FeedData goes straight on with the
    // compressed bytes.
    data += kLzmaHeaderSize;
    size -= kLzmaHeaderSize;
    m_DecoderReady = true;
    return true;
}

void CompressedFileStream::FeedData(const uint8_t* data, uint64_t size)
{
    if (IsCancelled() || HasError())
        return;
    if (!m_DecoderReady && !ReadLzmaHeader(data, size))
        return;
    // The ready flag stays set after FreeDecoder, so late data ends here and is not parsed as a
    // new header.
    if (!m_Decoder)
        return;
    for (;;)
    {
        const uint64_t produced = m_Produced.load(std::memory_order_relaxed);
        const uint64_t remaining = m_TotalSize.load(std::memory_order_relaxed) - produced;
        // Full windows while more than one remains; the last step asks for exactly the rest and
        // tells the decoder that the stream ends there.
        const bool finishing = remaining < kWindowSize;
        // A total of 600 KiB is asked for as 256, 256 and then 88 KiB, the last one finishing.
        const uint64_t capacity = finishing ? remaining : kWindowSize;
        size_t consumed = 0;
        size_t output = 0;
        if (!m_Decoder->Decode(data, size_t(size), consumed, m_Window.get(), size_t(capacity), output, finishing))
        {
            SetError("Invalid Orlen Web File (Decompression Failure).");
            return;
        }
        data += consumed;
        size -= consumed;
        // No output means that the decoder needs more input or has nothing left to give.
        if (output == 0)
            return;
        m_FinishingStep = finishing;
        ProcessDecompressedData(output);
        // Stored after the subclass has handled the window, which still needs the old count as its
        // offset. The release order lets a reader that sees the new count see those bytes too.
        m_Produced.store(produced + output, std::memory_order_release);
        if (HasError())
            return;
    }
}

uint64_t CompressedFileStream::ClampPiece(uint64_t position, uint64_t size) const
{
    const uint64_t total = GetTotalBytes();
    // Testing the position first keeps the unsigned subtraction from wrapping. With a total of
    // 100, 20 bytes at 90 become 10.
    return position >= total ? 0 : std::min(size, total - position);
}

uint64_t CompressedFileStream::DataStreamLimit() const
{
    return GetTotalBytes();
}
