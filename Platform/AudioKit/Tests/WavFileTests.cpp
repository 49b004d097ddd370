// The WAV files the kit writes (the WAV writers' float mix, the OpenAL output's 16-bit copy) are
// standard files: their chunks are laid out as common readers expect, and sox reads them without
// a warning.
#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include <string>
#include "Platform/AudioKit/Tests/KitTestSupport.h"
#include "Platform/AudioKit/WavFile.h"

namespace
{
// What sox says on standard error when it reads the file (empty when it has nothing to say).
std::string SoxComplaints(const std::string& path)
{
    const std::string command = "sox '" + path + "' -n 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    std::string said;
    char buffer[512];
    while (pipe != nullptr && std::fgets(buffer, sizeof(buffer), pipe.get()) != nullptr)
        said += buffer;
    return said;
}

TEST(WavFiles, FloatAndSixteenBitFilesCarryTheChunksReadersExpect)
{
    const float floats[] = {0.5f, -0.5f, 0.25f, -0.25f, 1.0f, -1.0f};
    const int16_t shorts[] = {16384, -16384, 8192, -8192, 32767, -32768};
    struct Case
    {
        audiokit::WavFile::SampleFormat format;
        int tag;
        int bits;
        bool fact;
    };
    for (const Case& c : {Case{audiokit::WavFile::kFloat32, 3, 32, true}, Case{audiokit::WavFile::kPcm16, 1, 16, false}})
    {
        SCOPED_TRACE(c.bits);
        const std::string path = kittest::TemporaryPath("wav-" + std::to_string(c.bits)) + ".wav";
        {
            audiokit::WavFile file;
            ASSERT_TRUE(file.Open(path, 2, 44100, c.format));
            file.WriteFloat(floats, 3);
            file.WritePcm16(shorts, 3);
            file.WriteFloat(floats, 1);
            file.WritePcm16(shorts, 1);
        }
        const kittest::WavContents wav = kittest::ReadWav(path);
        EXPECT_EQ(wav.format, c.tag);
        EXPECT_EQ(wav.bits, c.bits);
        EXPECT_EQ(wav.channels, 2);
        EXPECT_EQ(wav.rate, 44100);
        ASSERT_EQ(wav.Frames(), 4u) << "only the calls of the file's own format write";
        EXPECT_EQ(wav.hasFact, c.fact);
        if (c.fact)
        {
            EXPECT_EQ(wav.factFrames, 4u);
        }
        EXPECT_FLOAT_EQ(wav.At(1, 0), 0.25f);
        EXPECT_FLOAT_EQ(wav.At(3, 1), -0.5f);
        EXPECT_EQ(SoxComplaints(path), "") << "sox reads it as it stands";
        std::remove(path.c_str());
    }
}
} // namespace
