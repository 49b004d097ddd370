/*
 * Feeds encoded bytes to a decoder through a read callback, and writes an encoded image to a file.
 * A memory source is just one such callback, with the decoder itself as user data and a cursor
 * that moves forward as the codec asks for bytes.
 */
#include "Runtime/Graphics/Textures/Decoding/ImageDecoder.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Files/FileSystem/FileFunctions.h"

void ImageDecoder::SetMemorySource(const uint8_t* data, size_t size)
{
    if (data == nullptr)
    {
        Fail();
        return;
    }
    m_MemoryData = data;
    m_MemoryRemaining = static_cast<uint32_t>(size);
    // The cursor must be set by now, because SetSource reads the header at once.
    SetSource(this, &ImageDecoder::ReadFromMemory);
}

void ImageDecoder::SetSource(void* userData, ImageDecoderReadFunction read)
{
    m_UserData = userData;
    m_Read = read;
    ReadHeader();
}

void ImageDecoder::Fail()
{
    m_Failed = true;
    m_Width = 0;
    m_Height = 0;
}

size_t ImageDecoder::ReadFromMemory(void* userData, void* destination, size_t count)
{
    ImageDecoder& decoder = *static_cast<ImageDecoder*>(userData);
    // A request past the end is cut short: 100 bytes wanted with 30 left returns 30, then 0.
    const size_t copied = std::min<size_t>(count, decoder.m_MemoryRemaining);
    if (copied > 0)
        std::memcpy(destination, decoder.m_MemoryData, copied);
    decoder.m_MemoryData += copied;
    decoder.m_MemoryRemaining -= static_cast<uint32_t>(copied);
    return copied;
}

bool EncodeImageToBuffer(const ImageReference& image, const char* path)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    if (!EncodeImageToPNG(image, bytes))
        return false;
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}
