/*
 * Tests the asset catalog file system handler against a ten-byte asset in the main bundle, through
 * FileAccessor, through FileEntry and by calling the handler directly. The fixture registers the
 * asset and mounts the handler under "res:" before each test and undoes both afterwards, since the
 * bundle and the file system outlive a test. The asset's bytes are the digits 0 to 9, so the text
 * read shows the position it came from.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/Shell/Bundle.h"
#include "Runtime/Files/FileSystem/FileAccessor.h"
#include "Runtime/Files/FileSystem/FileEntry.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/iOS/AssetCatalogFileSystemHandler.h"

namespace
{
class AssetCatalogFileSystemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        plat::Bundle::Main().AddDataAssetForTesting("ten", {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'});
        GetFileSystem().Mount(&m_Handler);
    }
    void TearDown() override
    {
        // The file system was given a pointer to a fixture member, so it must let go of it before
        // the fixture is destroyed.
        GetFileSystem().Unmount(&m_Handler);
        plat::Bundle::Main().ClearDataAssetsForTesting();
    }

    AssetCatalogFileSystemHandler m_Handler{"res:"};
};
}

TEST_F(AssetCatalogFileSystemTest, ReadsInPiecesThenAtTheEndReadsNothingWithSuccess)
{
    FileAccessor file;
    ASSERT_TRUE(file.Open("res:/ten", kFileOpenRead, 0));
    EXPECT_EQ(file.GetEntry().handler, &m_Handler);
    EXPECT_EQ(file.Size(), 10u);
    char buffer[4];
    // A starting value no read here can produce shows that Read writes the count.
    uint64_t read = 99;
    std::string all;
    // Ten bytes through a four-byte buffer come as 4, 4 and 2; the fourth read is at the end and
    // must succeed with a count of 0.
    for (uint64_t expected : {4u, 4u, 2u, 0u})
    {
        ASSERT_TRUE(file.Read(sizeof(buffer), buffer, &read));
        EXPECT_EQ(read, expected);
        all.append(buffer, read);
    }
    EXPECT_EQ(all, "0123456789");
    // Only three bytes remain from position 7, so a request for four is cut short without failing.
    ASSERT_TRUE(file.ReadAt(7, 4, buffer, &read));
    EXPECT_EQ(std::string(buffer, read), "789");
    ASSERT_TRUE(file.ReadAt(3, 2, buffer, &read));
    // ReadAt moves the stream's own position: two bytes from 3 leave it at 5.
    EXPECT_EQ(m_Handler.Tell(&file.GetEntry()), 5u);
}

TEST_F(AssetCatalogFileSystemTest, SeeksWithinTheAssetAndRefusesTargetsOutsideIt)
{
    FileAccessor file;
    ASSERT_TRUE(file.Open("res:ten", kFileOpenRead, 0));
    FileEntry& entry = file.GetEntry();
    struct Case
    {
        int64_t offset;
        int origin;
        bool succeeds;
        uint64_t position; // after the seek
    };
    // The cases share one stream, so each starts where the one before left it and their order
    // matters. Offsets from the end count backwards: 4 gives 10 - 4 = 6, and -1 would be 11 and is
    // refused. From 6, a move of -7 would be -1 and is refused, while -2 gives 4. Position 10,
    // just past the last byte, is allowed. An unknown origin such as 99 succeeds and goes to 0,
    // ignoring the offset.
    const Case cases[] = {
        {0, kFileSeekEnd, true, 10},     {4, kFileSeekEnd, true, 6},       {11, kFileSeekBegin, false, 6},
        {-1, kFileSeekBegin, false, 6},  {-7, kFileSeekCurrent, false, 6}, {-2, kFileSeekCurrent, true, 4},
        {11, kFileSeekEnd, false, 4},    {-1, kFileSeekEnd, false, 4},     {10, kFileSeekBegin, true, 10},
        {5, 99, true, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(m_Handler.Seek(&entry, c.offset, c.origin), c.succeeds) << c.offset << " from " << c.origin;
        EXPECT_EQ(m_Handler.Tell(&entry), c.position) << c.offset << " from " << c.origin;
    }
    // After a refused negative seek the stream still reads from where it was.
    ASSERT_TRUE(m_Handler.Seek(&entry, 8, kFileSeekBegin));
    // From 8 this would reach -1; the following read must still start at 8 and find only two
    // bytes.
    EXPECT_FALSE(m_Handler.Seek(&entry, -9, kFileSeekCurrent));
    char buffer[4];
    uint64_t read = 0;
    ASSERT_TRUE(file.Read(4, buffer, &read));
    EXPECT_EQ(std::string(buffer, read), "89");
}

TEST_F(AssetCatalogFileSystemTest, PathFormsNamesAndRefusedOperations)
{
    EXPECT_STREQ(m_Handler.GetName(), "AssetCatalog");
    // Any number of slashes after the prefix names the same asset, while a slash before the
    // prefix, tested below, makes the path foreign to this handler.
    for (const char* path : {"res:ten", "res:/ten", "res:///ten"})
    {
        FileEntry entry(path);
        EXPECT_EQ(entry.handler, &m_Handler) << path;
        EXPECT_TRUE(entry.Exists()) << path;
        EXPECT_EQ(entry.GetSize(), 10u) << path;
        EXPECT_EQ(m_Handler.StripPathPrefix(path), "ten");
    }
    EXPECT_EQ(m_Handler.ToAbsolutePath("ten"), "res:/ten");
    EXPECT_TRUE(m_Handler.IsAbsolutePath("res:x"));
    EXPECT_FALSE(m_Handler.HandlesPath("/res:x"));

    FileEntry missing("res:/missing");
    EXPECT_FALSE(missing.Exists());
    EXPECT_EQ(missing.GetSize(), 0u);
    FileAccessor cannotOpen;
    EXPECT_FALSE(cannotOpen.Open("res:/missing", kFileOpenRead, 0));

    // The asset exists, so it is the mode that makes each open fail.
    for (uint32_t mode : {kFileOpenWrite, kFileOpenReadWrite, kFileOpenAppend})
    {
        FileAccessor writer;
        EXPECT_FALSE(writer.Open("res:/ten", mode, 0)) << mode;
    }
    FileEntry entry("res:/ten");
    EXPECT_FALSE(entry.CreateDirectory());
    EXPECT_FALSE(entry.Delete(false));
    // This entry was never opened, so Close, Read and Seek must fail and Tell must answer 0.
    EXPECT_FALSE(m_Handler.Close(&entry));
    EXPECT_EQ(m_Handler.Tell(&entry), 0u);
    uint64_t read = 0;
    char byte;
    EXPECT_FALSE(m_Handler.Read(&entry, 1, &byte, &read));
    EXPECT_FALSE(m_Handler.Seek(&entry, 0, kFileSeekBegin));
}

TEST_F(AssetCatalogFileSystemTest, AnAssetOfNoBytesHasNoDataSoItNeitherOpensNorExists)
{
    plat::Bundle::Main().AddDataAssetForTesting("empty", {});
    FileEntry entry("res:/empty");
    EXPECT_FALSE(m_Handler.Open(&entry, kFileOpenRead, 0));
    // A failed open must leave no handle behind on the entry.
    EXPECT_EQ(entry.handle, nullptr);
    EXPECT_FALSE(m_Handler.Exists(&entry));
    EXPECT_EQ(m_Handler.Size(&entry), 0u);
    FileEntry ten("res:/ten");
    // The asset with data is still found, so the refusal concerns the empty one alone.
    EXPECT_TRUE(m_Handler.Exists(&ten));
}
