/*
 * Turns generated samples into sounds, lets a test mix them frame by frame and reads the result
 * back as floats to compare. A test derives from ManualSystem, whose SetUp points the process-wide
 * default output at a WAV file named after the test, then creates and starts the system. RawSound
 * hands samples to that system, mixFrames renders them, and Finish closes the output before it
 * parses the file, so it belongs after the last mix. The WAV image builder and the stdio callbacks
 * serve tests that load sounds from disk instead.
 */
#pragma once
// Tones, WAV files and a system on the manual WAV output for the kit's tests.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"

namespace kittest
{
// The phase comes from the frame index, not from a running sum, so long tones do not drift. A 1000
// Hz tone at 48000 repeats every 48 frames and starts at zero. Keep the amplitude within 0..1,
// since larger values would not fit the 16-bit cast.
inline std::vector<int16_t> SineTone(double frequency, int rate, size_t frames, double amplitude = 0.5)
{
    std::vector<int16_t> samples(frames);
    for (size_t frame = 0; frame < frames; ++frame)
        samples[frame] = int16_t(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * double(frame) / rate)));
    return samples;
}

// Writes the low byte first whatever the host's order, as RIFF fields need: 36 becomes 24 00 00 00
// in hex.
inline void PutWord(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(uint8_t(value >> shift));
}

inline void PutHalf(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}

// A 16-bit PCM WAV file's bytes.
inline std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int channels, int rate)
{
    std::vector<uint8_t> bytes;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's header make 36. For 4800 mono samples the data is 9600 bytes, this
    // field 9636 and the whole file 9644.
    PutWord(bytes, 36 + dataBytes);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutWord(bytes, 16);
    PutHalf(bytes, 1);
    PutHalf(bytes, uint16_t(channels));
    PutWord(bytes, uint32_t(rate));
    // Bytes per second, then bytes per frame: 48000 Hz mono gives 96000 and 2, stereo 192000 and
    // 4.
    PutWord(bytes, uint32_t(rate * channels * 2));
    PutHalf(bytes, uint16_t(channels * 2));
    PutHalf(bytes, 16);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    PutWord(bytes, dataBytes);
    // The samples go in as they lie in memory, which matches the format on a little-endian host.
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(samples.data());
    bytes.insert(bytes.end(), raw, raw + dataBytes);
    return bytes;
}

// The float WAV file the WAV writer leaves: its channel count, rate and samples.
// A WAV file's samples: float files as they are, 16-bit files both as read and scaled to -1..1.
struct WavContents
{
    int format = 0; // the format chunk's tag: 1 PCM, 3 IEEE float, 0xFFFE extensible
    int channels = 0;
    int rate = 0;
    int bits = 0;
    bool hasFact = false;
    uint32_t factFrames = 0;
    std::vector<float> samples;
    std::vector<int16_t> pcm16;
    // Samples are interleaved, so 9600 stereo samples are 4800 frames. The guard lets an empty
    // record answer 0 instead of dividing by zero.
    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    // There is no bounds check, so the frame must be below Frames(). Frame 100 of the right side
    // in stereo is sample 201.
    float At(size_t frame, int channel) const { return samples[frame * size_t(channels) + size_t(channel)]; }
};

// Walks the file's chunks; an empty record (no channels) when it is not a WAV file of 32-bit float
// or 16-bit samples.
inline WavContents ReadWav(const std::string& path)
{
    WavContents contents;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return contents;
    std::vector<uint8_t> bytes;
    uint8_t buffer[4096];
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + read);
    std::fclose(file);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0)
        return contents;
    // Fields are gathered here and returned at the very end, while each failure returns the
    // untouched record above. A file that breaks off halfway therefore never yields a partly
    // filled result.
    WavContents found;
    const uint8_t* data = nullptr;
    uint32_t dataBytes = 0;
    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        uint32_t size = 0;
        std::memcpy(&size, &bytes[at + 4], 4);
        // A chunk that claims more bytes than the file holds rejects the whole file, so the copies
        // below stay inside the buffer.
        if (at + 8 + size_t(size) > bytes.size())
            return contents;
        const uint8_t* chunk = &bytes[at + 8];
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16)
        {
            uint16_t tag, channels, bits;
            uint32_t rate;
            std::memcpy(&tag, chunk, 2);
            std::memcpy(&channels, chunk + 2, 2);
            std::memcpy(&rate, chunk + 4, 4);
            std::memcpy(&bits, chunk + 14, 2);
            found.format = tag;
            found.channels = channels;
            found.rate = int(rate);
            found.bits = bits;
        }
        else if (std::memcmp(&bytes[at], "fact", 4) == 0 && size >= 4)
        {
            found.hasFact = true;
            std::memcpy(&found.factFrames, chunk, 4);
        }
        else if (std::memcmp(&bytes[at], "data", 4) == 0)
        {
            data = chunk;
            dataBytes = size;
        }
        // Chunks are padded to an even length and the size field does not count the pad byte: a
        // 7-byte chunk moves on by 8 + 7 + 1 = 16.
        at += 8 + size_t(size) + (size & 1u);
    }
    if (data == nullptr || found.channels == 0)
        return contents;
    // An extensible file is taken as float on its 32-bit samples alone; its sub-format is not
    // looked at.
    if (found.bits == 32 && (found.format == 3 || found.format == 0xFFFE))
    {
        found.samples.resize(dataBytes / 4);
        std::memcpy(found.samples.data(), data, found.samples.size() * 4);
    }
    else if (found.bits == 16)
    {
        found.pcm16.resize(dataBytes / 2);
        std::memcpy(found.pcm16.data(), data, found.pcm16.size() * 2);
        // Dividing by 32768 maps -32768 to exactly -1 and 16384 to exactly 0.5, the scale the mix
        // tests expect.
        for (int16_t sample : found.pcm16)
            found.samples.push_back(float(sample) / 32768.0f);
    }
    else
        return contents;
    return found;
}

// The float mix the kit's WAV writer wrote.
inline WavContents ReadFloatWav(const std::string& path)
{
    WavContents contents = ReadWav(path);
    // Any other format tag, extensible included, gives the empty record, so a test that asserts
    // the channel or frame count fails there.
    return contents.format == 3 ? contents : WavContents();
}

inline std::string TemporaryPath(const std::string& name)
{
    // The process id keeps test runs side by side apart. Within one process the same name gives
    // the same path, and a second write replaces the first.
    return TemporaryDirectory() + "/audiokit-" + std::to_string(::getpid()) + "-" + name;
}

// File callbacks over stdio, as an engine would install its own.
inline FMOD_RESULT StdioOpen(const char* name, int, unsigned int* size, void** handle, void**)
{
    FILE* file = std::fopen(name, "rb");
    if (file == nullptr)
        return FMOD_ERR_FILE_NOTFOUND;
    // The size is found by seeking to the end, so the position must go back to the start or the
    // first read would find nothing.
    std::fseek(file, 0, SEEK_END);
    *size = unsigned(std::ftell(file));
    std::fseek(file, 0, SEEK_SET);
    *handle = file;
    return FMOD_OK;
}
inline FMOD_RESULT StdioClose(void* handle, void*)
{
    return std::fclose(static_cast<FILE*>(handle)) == 0 ? FMOD_OK : FMOD_ERR_FILE_BAD;
}
inline FMOD_RESULT StdioRead(void* handle, void* buffer, unsigned int size, unsigned int* read, void*)
{
    *read = unsigned(std::fread(buffer, 1, size, static_cast<FILE*>(handle)));
    // A short read still delivers its bytes along with the end-of-file code: asking for 4096 with
    // 100 left gives 100 and EOF. A read that ends exactly at the end is OK, and the next one
    // gives 0 and EOF.
    return *read < size ? FMOD_ERR_FILE_EOF : FMOD_OK;
}
inline FMOD_RESULT StdioSeek(void* handle, unsigned int position, void*)
{
    return std::fseek(static_cast<FILE*>(handle), long(position), SEEK_SET) == 0 ? FMOD_OK : FMOD_ERR_FILE_COULDNOTSEEK;
}

inline std::string WriteTemporaryFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    // The path comes back even when the file could not be created, so a failure shows up later,
    // when the sound is opened.
    const std::string path = TemporaryPath(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr)
    {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

// A raw 16-bit memory sound's creation info.
inline FMOD_CREATESOUNDEXINFO RawInfo(const std::vector<int16_t>& samples, int channels, int rate)
{
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof(info);
    // The length is in bytes over all channels, not in frames: 4800 mono samples are 9600.
    info.length = unsigned(samples.size() * 2);
    info.numchannels = channels;
    info.defaultfrequency = rate;
    info.format = FMOD_SOUND_FORMAT_PCM16;
    return info;
}

// A system mixing into a float WAV file only as the test asks (48 kHz stereo, 512-frame blocks).
class ManualSystem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Path = TemporaryPath(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".wav";
        FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_WAVWRITER_NRT, m_Path.c_str());
        ASSERT_EQ(FMOD::System_Create(&m_System), FMOD_OK);
        ASSERT_EQ(m_System->setSoftwareFormat(48000, FMOD_SOUND_FORMAT_PCMFLOAT, 0, 8, 1), FMOD_OK);
        ASSERT_EQ(m_System->setDSPBufferSize(512, 4), FMOD_OK);
        // The hook runs after the common format is set and before init, so a derived fixture can
        // override settings while the system still accepts them.
        Configure();
        ASSERT_EQ(m_System->init(MaxChannels(), 0, nullptr), FMOD_OK);
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even when an assertion in SetUp failed, so the system may not
        // exist yet. It is released before its output file is deleted.
        if (m_System != nullptr)
            m_System->release();
        // The default output belongs to the process, so leaving it set would send later tests'
        // systems into this test's file.
        FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_AUTODETECT, nullptr);
        std::remove(m_Path.c_str());
    }

    virtual int MaxChannels() const { return 32; }
    // Settings a test makes before init.
    virtual void Configure() {}

    FMOD::Sound* RawSound(const std::vector<int16_t>& samples, int channels = 1, int rate = 48000,
                          FMOD_MODE extra = FMOD_LOOP_OFF)
    {
        FMOD_CREATESOUNDEXINFO info = RawInfo(samples, channels, rate);
        FMOD::Sound* sound = nullptr;
        // Callers pass temporaries such as a fresh SineTone, so the tests rely on the sound not
        // needing the vector after this call. An EXPECT is used because ASSERT cannot return from
        // a function with a value.
        EXPECT_EQ(m_System->createSound(reinterpret_cast<const char*>(samples.data()),
                                        FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_SOFTWARE | extra, &info, &sound),
                  FMOD_OK);
        return sound;
    }

    // Closes the output and reads what it wrote.
    WavContents Finish()
    {
        // Closing comes first so that the file is complete when it is read. The system object
        // itself stays until TearDown releases it.
        m_System->close();
        return ReadFloatWav(m_Path);
    }

    FMOD::System* m_System = nullptr;
    std::string m_Path;
};
} // namespace kittest
