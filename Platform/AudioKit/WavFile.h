#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace audiokit
{
// A WAV file written as the sound is made, its sizes filled in when it is closed. Both sample
// formats are written the way common readers expect them: 16-bit integer PCM with the plain
// 16-byte format chunk; 32-bit IEEE float with the format chunk's size field (18 bytes, no extra
// data) and a "fact" chunk holding the frame count.
class WavFile
{
public:
    enum SampleFormat
    {
        kPcm16,
        kFloat32,
    };

    WavFile() = default;
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;
    ~WavFile() { Close(); }

    bool Open(const std::string& path, int channels, int rate, SampleFormat format);
    bool IsOpen() const { return m_File != nullptr; }
    // Interleaved frames of the file's channel count in its sample format.
    void WriteFloat(const float* samples, size_t frames);
    void WritePcm16(const int16_t* samples, size_t frames);
    void Close();

private:
    void WriteHeader();
    void Append(const void* samples, size_t frames, size_t sampleBytes);

    FILE* m_File = nullptr;
    SampleFormat m_Format = kFloat32;
    int m_Channels = 2;
    int m_Rate = 48000;
    uint32_t m_Frames = 0;
};
} // namespace audiokit
