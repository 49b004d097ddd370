/*
 * Writes a WAV file in one pass: Open puts down a header with a zero frame count, Append adds
 * samples and counts frames, and Close goes back to the start to write the header again with the
 * final count. The header's length depends on the format alone, so the second copy covers the
 * first exactly. After Close the object can be opened again.
 */
#include "Platform/AudioKit/WavFile.h"

namespace audiokit
{
namespace
{
// Spelled out low byte first, as RIFF requires, whatever the machine's own byte order.
void PutWord(FILE* file, uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    std::fwrite(bytes, 1, 4, file);
}

void PutHalf(FILE* file, uint16_t value)
{
    const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    std::fwrite(bytes, 1, 2, file);
}
} // namespace

bool WavFile::Open(const std::string& path, int channels, int rate, SampleFormat format)
{
    // Finishes any file still open, so its header is completed before the settings change.
    Close();
    m_File = std::fopen(path.c_str(), "wb");
    if (m_File == nullptr)
        return false;
    m_Format = format;
    m_Channels = channels;
    m_Rate = rate;
    m_Frames = 0;
    WriteHeader();
    return true;
}

void WavFile::WriteFloat(const float* samples, size_t frames)
{
    if (m_Format == kFloat32)
        Append(samples, frames, sizeof(float));
}

void WavFile::WritePcm16(const int16_t* samples, size_t frames)
{
    if (m_Format == kPcm16)
        Append(samples, frames, sizeof(int16_t));
}

void WavFile::Append(const void* samples, size_t frames, size_t sampleBytes)
{
    if (m_File == nullptr)
        return;
    std::fwrite(samples, sampleBytes, frames * size_t(m_Channels), m_File);
    m_Frames += uint32_t(frames);
}

void WavFile::Close()
{
    if (m_File == nullptr)
        return;
    std::fseek(m_File, 0, SEEK_SET);
    WriteHeader();
    std::fclose(m_File);
    m_File = nullptr;
}

void WavFile::WriteHeader()
{
    const bool floating = m_Format == kFloat32;
    const uint32_t sampleBytes = floating ? 4 : 2;
    const uint32_t dataBytes = m_Frames * uint32_t(m_Channels) * sampleBytes;
    const uint32_t formatBytes = floating ? 18 : 16;
    const uint32_t factBytes = floating ? 12 : 0;
    std::fwrite("RIFF", 1, 4, m_File);
    // The RIFF size leaves out its own 8-byte heading. Four stereo float frames give 32 data
    // bytes, so 4 + 26 + 12 + 40 = 82 in a file of 90.
    PutWord(m_File, 4 + (8 + formatBytes) + factBytes + (8 + dataBytes));
    std::fwrite("WAVEfmt ", 1, 8, m_File);
    PutWord(m_File, formatBytes);
    PutHalf(m_File, floating ? 3 : 1); // IEEE float, or integer PCM
    PutHalf(m_File, uint16_t(m_Channels));
    PutWord(m_File, uint32_t(m_Rate));
    PutWord(m_File, uint32_t(m_Rate) * uint32_t(m_Channels) * sampleBytes);
    PutHalf(m_File, uint16_t(uint32_t(m_Channels) * sampleBytes));
    PutHalf(m_File, uint16_t(sampleBytes * 8));
    if (floating)
    {
        PutHalf(m_File, 0); // no extension to the format
        std::fwrite("fact", 1, 4, m_File);
        PutWord(m_File, 4);
        PutWord(m_File, m_Frames);
    }
    std::fwrite("data", 1, 4, m_File);
    PutWord(m_File, dataBytes);
}
} // namespace audiokit
