#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Graphics/Textures/TextureFormat.h"

class ImageReference;

// Reads (user data, destination, byte count) → bytes read.
using ImageDecoderReadFunction = size_t (*)(void* userData, void* destination, size_t count);

// One decode of encoded image bytes: given a source it reads the header (width and height), then
// decodes once into pixels of one of a few byte formats. Any library error marks it failed with
// size 0; a failed decoder does nothing more. Lives on the stack of one load.
class ImageDecoder
{
public:
    virtual ~ImageDecoder() = default;

    // Null data fails at once.
    void SetMemorySource(const uint8_t* data, size_t size);
    virtual void SetSource(void* userData, ImageDecoderReadFunction read);
    virtual void ReadHeader() = 0;
    // Row i of the file goes to row height − 1 − i with flip.
    virtual void Decode(uint8_t* destination, int rowBytes, bool flipVertically, TextureFormat format) = 0;

    // Reads from the source given to SetSource (the libraries' callbacks).
    size_t ReadSource(void* destination, size_t count) { return m_Read(m_UserData, destination, count); }

    bool IsFailed() const { return m_Failed; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

protected:
    void Fail();

    bool m_Failed = false;
    int m_Width = 0;
    int m_Height = 0;
    void* m_UserData = nullptr;
    ImageDecoderReadFunction m_Read = nullptr;

private:
    static size_t ReadFromMemory(void* userData, void* destination, size_t count);

    const uint8_t* m_MemoryData = nullptr;
    uint32_t m_MemoryRemaining = 0;
};

// PNG through libpng: targets BGRA32, ARGB32 and RGBA32 (8 bits per channel, alpha 255 where the
// file has none). Palettes, grey images, tRNS and 16-bit samples are expanded or reduced.
class PngDecoder final : public ImageDecoder
{
public:
    PngDecoder() = default;
    ~PngDecoder() override;
    void ReadHeader() override;
    void Decode(uint8_t* destination, int rowBytes, bool flipVertically, TextureFormat format) override;
    // Colour channels the file stores after its palette and grey expansions: 3 or 4.
    int GetStoredChannelCount() const { return m_StoredChannels; }

private:
    void Close();

    void* m_ReadStruct = nullptr;
    void* m_InfoStruct = nullptr;
    bool m_StrictCRC = false;
    int m_StoredChannels = 0;
};

// JPEG through libjpeg-turbo: targets RGB24, RGBA32, ARGB32, BGR24 and BGRA32. A stream cut short
// decodes what is there.
class JpegDecoder final : public ImageDecoder
{
public:
    JpegDecoder() = default;
    ~JpegDecoder() override;
    void ReadHeader() override;
    void Decode(uint8_t* destination, int rowBytes, bool flipVertically, TextureFormat format) override;

private:
    void Close();

    struct JpegState;
    JpegState* m_State = nullptr;
};

// 8-bit PNG at zlib level 1: RGBA when the image's format has alpha, else RGB; the file's top row
// is the image's top row. False when the library fails.
bool EncodeImageToPNG(const ImageReference& image, dynamic_array<uint8_t>& bytes);
// Encodes and writes the bytes to the file; false when either step fails.
bool EncodeImageToBuffer(const ImageReference& image, const char* path);
// Baseline JPEG of an RGB24 image (its top row first) for tests and benchmarks that need JPEG bytes.
bool EncodeImageToJPEG(const ImageReference& image, int quality, dynamic_array<uint8_t>& bytes);
