#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include "Runtime/Files/FileSystem/FileAccessor.h"
#include "Runtime/Files/FileSystem/FileEntry.h"
#include "Runtime/GI/OrlenGeoStream.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"

namespace
{
// A 10,000-byte file of a known pattern, open through an engine accessor.
class GeoStreamTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        m_Bytes = PatternBytes(10000);
        m_Path = m_Folder.Join("data.bin");
        WriteFileDirectly(m_Path, m_Bytes);
        m_Opened = std::make_unique<FileAccessor>();
        ASSERT_TRUE(m_Opened->Open(m_Path.c_str(), kFileOpenReadWrite, 0));
    }
    // The accessor goes before the file system it was opened on.
    void TearDown() override
    {
        m_Opened.reset();
        FilesTest::TearDown();
    }
    std::string m_Bytes;
    std::string m_Path;
    std::unique_ptr<FileAccessor> m_Opened;
};
} // namespace

TEST_F(GeoStreamTest, ReadsInsideTheWindowCopyAndCrossingReadsGoToTheFile)
{
    OrlenGeoStream stream(*m_Opened);
    EXPECT_TRUE(stream.IsOk());
    EXPECT_FALSE(stream.GetSecondFlag());
    uint8_t four[4];
    ASSERT_TRUE(stream.SetPosition(100));
    EXPECT_EQ(stream.Read(four, 4, 1), 1u);
    EXPECT_EQ(std::memcmp(four, m_Bytes.data() + 100, 4), 0);
    EXPECT_EQ(stream.GetWindowStart(), 0u);
    EXPECT_EQ(stream.GetWindowLength(), 4096u);
    EXPECT_EQ(stream.GetPosition(), 104u);

    // Across the 4096 boundary: the window stays, the bytes come straight from the file.
    stream.SetPosition(4094);
    EXPECT_EQ(stream.Read(four, 2, 2), 2u);
    EXPECT_EQ(std::memcmp(four, m_Bytes.data() + 4094, 4), 0);
    EXPECT_EQ(stream.GetWindowStart(), 0u);

    // Inside the next window: it moves there and holds what the file has (the last one is short).
    stream.SetPosition(9000);
    EXPECT_EQ(stream.Read(four, 1, 4), 4u);
    EXPECT_EQ(std::memcmp(four, m_Bytes.data() + 9000, 4), 0);
    EXPECT_EQ(stream.GetWindowStart(), 8192u);
    EXPECT_EQ(stream.GetWindowLength(), 10000u - 8192u);

    // Larger than a window: read directly, in one go.
    std::string big(6000, '\0');
    stream.SetPosition(1000);
    EXPECT_EQ(stream.Read(big.data(), 1000, 6), 6u);
    EXPECT_EQ(big, m_Bytes.substr(1000, 6000));
    EXPECT_TRUE(stream.IsOk());
}

TEST_F(GeoStreamTest, AReadPastTheEndComesUpShortClearsOkAndKeepsThePosition)
{
    OrlenGeoStream stream(*m_Opened);
    uint32_t values[4];
    stream.SetPosition(9992);
    EXPECT_EQ(stream.Read(values, 4, 4), 2u);
    EXPECT_FALSE(stream.IsOk());
    EXPECT_EQ(stream.GetPosition(), 9992u);
    // Later reads still run; ok stays false.
    EXPECT_EQ(stream.Read(values, 4, 1), 1u);
    EXPECT_FALSE(stream.IsOk());
    // Beyond the end: the position is set, the read fails.
    EXPECT_TRUE(stream.SetPosition(20000));
    EXPECT_EQ(stream.Read(values, 4, 1), 0u);
    EXPECT_EQ(stream.Read(values, 4, 0), 0u);
}

TEST_F(GeoStreamTest, WritesCollectInTheWindowAndFlushWhenTheyLeaveIt)
{
    OrlenGeoStream stream(*m_Opened);
    const std::string first = "first part", second = "second";
    EXPECT_EQ(stream.Write(first.data(), 1, first.size()), first.size());
    EXPECT_EQ(stream.Write(second.data(), 2, 3), 3u);
    EXPECT_EQ(stream.GetWindowStart(), 0u);
    EXPECT_EQ(stream.GetWindowLength(), first.size() + second.size());
    // A write elsewhere flushes the window and starts a new one there.
    stream.SetPosition(5000);
    EXPECT_EQ(stream.Write("x", 1, 1), 1u);
    EXPECT_EQ(stream.GetWindowStart(), 5000u);
    EXPECT_EQ(stream.GetWindowLength(), 1u);
    // One larger than the window flushes, then goes straight to the file (over the "x").
    const std::string large(5000, 'L');
    stream.SetPosition(100);
    EXPECT_EQ(stream.Write(large.data(), 1, large.size()), large.size());
    EXPECT_EQ(stream.GetWindowLength(), 0u);
    EXPECT_EQ(stream.GetPosition(), 5100u);
    EXPECT_TRUE(stream.IsOk());

    m_Opened->Close();
    std::string expected = m_Bytes;
    expected.replace(0, first.size() + second.size(), first + second);
    expected.replace(100, large.size(), large);
    EXPECT_TRUE(ReadFileDirectly(m_Path) == expected);
}
