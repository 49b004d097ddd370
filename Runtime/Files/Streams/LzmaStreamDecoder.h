#pragma once
#include <cstddef>
#include <cstdint>

// A raw LZMA stream decoder over the engine allocator (the data of the stand-alone format after
// its 13-byte header). Each Decode produces at most the capacity given and keeps the decoder's
// state for the next call.
class LzmaStreamDecoder
{
public:
    // Result codes of Initialize, numbered as the LZMA SDK numbers them.
    enum InitializeResult
    {
        kInitializeOk = 0,
        kInitializeMemoryError = 2,
        kInitializeUnsupported = 4,
    };

    LzmaStreamDecoder();
    ~LzmaStreamDecoder();
    LzmaStreamDecoder(const LzmaStreamDecoder&) = delete;
    LzmaStreamDecoder& operator=(const LzmaStreamDecoder&) = delete;

    // The largest dictionary a header may ask for once it is cut to the decoded size: what the
    // encoder's strongest preset uses, four times over.
    static constexpr uint32_t kMaximumDictionarySize = 256u << 20;

    // Sets the decoder up from the 5 property bytes (lc/lp/pb and the dictionary size) for a
    // stream that decodes to decodedSize bytes; a dictionary beyond that size is cut to it.
    int Initialize(const uint8_t properties[5], uint64_t decodedSize);
    // Consumes from in[0, inSize) and writes out[0, produced). finishAtEnd tells that the stream
    // ends with this output; the decoder needs no mode for it, the capacity bounds the output.
    // False on corrupt data.
    bool Decode(const uint8_t* in, size_t inSize, size_t& consumed, uint8_t* out, size_t capacity, size_t& produced,
                bool finishAtEnd);

private:
    void* m_Stream = nullptr; // the library's stream, kept out of this header
    bool m_Ended = false;
};

// The one 8 MiB (0x800000) buffer that decoders reuse: a request of exactly that size takes it
// while it is free. Allocated on first use, released at engine shutdown.
inline constexpr size_t kReusableDecoderBufferSize = 0x800000;
void* AllocateDecoderMemory(size_t size);
void FreeDecoderMemory(void* pointer);
// Whether the reusable buffer exists and is taken (for tests).
bool IsReusableDecoderBufferInUse();
void ReleaseReusableDecoderBuffer();
