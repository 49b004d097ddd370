/*
 * Writes GI data files with the content builder's functions and reads them back through the
 * runtime loaders. Each test builds a file's bytes, puts them under one fixed GUID in a temporary
 * folder or a memory archive, loads them, and checks the object, the log and the kit's allocation
 * count. Sound files must give the expected blocks or texels, damaged ones must give no object.
 * Loaded objects have to be released before a test ends, since the fixture compares the allocation
 * count with the one it took at the start.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/GIKit/GeoMemory.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/FileSystem/MemoryFileSystem.h"
#include "Runtime/GI/GIDataFiles.h"
#include "Runtime/GI/Tests/GIDataFileTestSupport.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Tools/ContentBuilder/GIDataFileWriter.h"

namespace
{
const Hash128 kSystem(0x1122334455667788ull, 0x99aabbccddeeff0aull);

// Counts up from the first value and wraps past 255, so a byte's position can be told from its
// value: Bytes(40, 3) ends in 3 + 39 = 42.
std::vector<uint8_t> Bytes(size_t count, uint8_t first)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(first + i);
    return bytes;
}

// Gives each block its own type, length and starting byte, so a loader that mixes blocks up is
// noticed. Block 3, for example, has type 13, length 8 + 3 = 11 and bytes that start at 48.
std::vector<GIDataBlockBytes> Blocks(int count)
{
    std::vector<GIDataBlockBytes> blocks;
    for (int i = 0; i < count; ++i)
        blocks.push_back({int16_t(10 + i), int16_t(i), Bytes(size_t(8 + i), uint8_t(i * 16))});
    return blocks;
}

// The scene's GI data folder on the local disk and an "archive:/" memory file system, with the
// kit's allocations counted across each test.
class GIDataFilesTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        GetFileSystem().Mount(&m_Archive);
        m_DataFolder = m_Folder.Join("GI/Scene");
        // Taken last, so that whatever the set-up itself allocated is not held against the test.
        m_Allocations = Geo::GetLiveAllocationCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(Geo::GetLiveAllocationCount(), m_Allocations) << "the kit's allocations were all released";
        GetFileSystem().Unmount(&m_Archive);
        FilesTest::TearDown();
    }
    // The GUID is fixed, so the folder and extension alone decide the path, and a second file of
    // the same kind takes the place of the first.
    void Put(const std::string& folder, const std::string& extension, const std::vector<uint8_t>& bytes)
    {
        WriteGIDataFile(folder, kSystem, extension, bytes);
    }

    MemoryFileSystem m_Archive{"archive:/"};
    std::string m_DataFolder;
    int64_t m_Allocations = 0;
};
} // namespace

TEST(GIDataFilePaths, TwoDigitFoldersAndSolverSuffixes)
{
    // The low byte of the first word is printed first: 0x0a leads the file name as 0a, and those
    // two digits also name the folder.
    const Hash128 guid(0x0a, 0);
    EXPECT_EQ(GetGIFileRelativePath(guid, "iws.neo"), "0a/0a000000000000000000000000000000.iws.neo");
    const char* const expected[] = {"ref", "sse", "nil", "ps3", "nil", "neo"};
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(GetGIFileSolverSuffix(i), expected[i]) << i;
    // The two ends differ: -1 falls back to the neo suffix while an index past the table gives
    // nil. The loads in this file pass -1 and so find the files stored with a neo extension.
    EXPECT_STREQ(GetGIFileSolverSuffix(-1), "neo");
    EXPECT_STREQ(GetGIFileSolverSuffix(6), "nil");
    EXPECT_EQ(MakeGIFilePath("/data", "0a/x.vis"), "/data/0a/x.vis");
}

TEST_F(GIDataFilesTest, KitObjectsKeepTheBlocksTheirMaskAsksFor)
{
    const std::vector<uint8_t> header16 = Bytes(16, 1);
    Put(m_DataFolder, "iws.neo", MakeGIKitObjectFile(15, header16, Blocks(6)));
    Enlighten::InputWorkspace* workspace = nullptr;
    ASSERT_TRUE(LoadInputWorkspaceFile(workspace, m_DataFolder, kSystem, -1, false));
    ASSERT_NE(workspace, nullptr);
    EXPECT_EQ(std::memcmp(workspace->header, header16.data(), 16), 0);
    // Blocks 0 and 3 are read; the others were skipped.
    for (int i = 0; i < 6; ++i)
    {
        // The type is filled in for skipped blocks too, so only the data pointer tells whether a
        // block was kept.
        const Enlighten::DataBlock& block = workspace->blocks[i];
        EXPECT_EQ(block.type, 10 + i);
        EXPECT_EQ(block.data != nullptr, i == 0 || i == 3) << i;
    }
    // Length 11 and second byte 49 identify block 3, the one made with 8 + 3 bytes counting up
    // from 48.
    EXPECT_EQ(workspace->ProjectedPointData().length, 11);
    EXPECT_EQ(static_cast<const uint8_t*>(workspace->ProjectedPointData().data)[1], 3 * 16 + 1);
    // A kept block's data must start on a 16-byte boundary, whatever the lengths of the blocks in
    // the file.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(workspace->InputWorkspacePrecomp().data) % 16, 0u);
    Enlighten::ReleasePrecomputedObject(workspace);

    // The version, header size and block count one kind of file is written with, and the indices
    // of the blocks its loader should keep.
    struct Kind
    {
        const char* extension;
        int version;
        size_t header;
        int blocks;
        std::vector<int> kept;
    };
    for (const Kind& kind : {Kind{"rsc.neo", 32, 48, 3, {0}}, Kind{"taw", 3, 16, 2, {0, 1}}, Kind{"rpc.neo", 27, 128, 5, {0, 1, 2, 3, 4}}})
    {
        SCOPED_TRACE(kind.extension);
        Put(m_DataFolder, kind.extension, MakeGIKitObjectFile(kind.version, Bytes(kind.header, 7), Blocks(kind.blocks)));
        // Generic because the three object types share member names but no base used here. A
        // failed ASSERT leaves only this lambda, and the object is released on the normal way out.
        auto check = [&](auto* object) {
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(object->header[0], 7);
            for (int i = 0; i < kind.blocks; ++i)
            {
                const bool kept = std::find(kind.kept.begin(), kind.kept.end(), i) != kind.kept.end();
                EXPECT_EQ(object->blocks[i].data != nullptr, kept) << i;
            }
            Enlighten::ReleasePrecomputedObject(object);
        };
        // The version numbers are distinct within the list, so they also serve to pick the loader.
        if (kind.version == 32)
        {
            Enlighten::RadSystemCore* core = nullptr;
            EXPECT_TRUE(LoadSystemCoreFile(core, m_DataFolder, kSystem, -1, false));
            check(core);
        }
        else if (kind.version == 3)
        {
            Enlighten::TextureAlbedoWorkspaceMaterialData* albedo = nullptr;
            EXPECT_TRUE(LoadAlbedoWorkspaceFile(albedo, m_DataFolder, kSystem, -1, false));
            check(albedo);
        }
        else
        {
            Enlighten::RadProbeSetCore* probes = nullptr;
            EXPECT_TRUE(LoadProbeSetCoreFile(probes, m_DataFolder, kSystem, -1, false));
            check(probes);
        }
    }
}

TEST_F(GIDataFilesTest, TexelFilesAndVisibility)
{
    Put(m_DataFolder, "rnt", MakeGITexelFile(2, 2, {1, 2, 3, 4}));
    RadiosityNormalTexture* normals = nullptr;
    ASSERT_TRUE(LoadNormalTextureFile(normals, m_DataFolder, kSystem, -1, false));
    ASSERT_NE(normals, nullptr);
    // The texels follow a 16-byte head within the same stretch of memory, so the object cannot be
    // copied or moved by its head alone.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(normals->texels) - reinterpret_cast<uint8_t*>(normals), 16);
    EXPECT_EQ(normals->texels[3], 4u);
    ReleaseNormalTexture(normals);

    Put(m_DataFolder, "ecm", MakeGITexelFile(0, 5, {}));
    ChartIdMap* charts = nullptr;
    ASSERT_TRUE(LoadChartIdMapFile(charts, m_DataFolder, kSystem, -1, false));
    ASSERT_NE(charts, nullptr);
    // A width of 0 makes 0 * 5 = 0 values. That is a valid file: the load succeeds with a null
    // pointer and still keeps the height.
    EXPECT_EQ(charts->values, nullptr);
    EXPECT_EQ(charts->height, 5);
    ReleaseChartIdMap(charts);

    Put(m_DataFolder, "vis", MakeGIVisibilityFile(Bytes(40, 3)));
    Enlighten::PrecomputedVisibilityData* visibility = nullptr;
    ASSERT_TRUE(LoadVisibilityFile(visibility, m_DataFolder, kSystem, -1, false));
    ASSERT_NE(visibility, nullptr);
    EXPECT_EQ(visibility->length, 40);
    EXPECT_EQ(static_cast<const uint8_t*>(visibility->data)[39], 42);
    Enlighten::ReleaseVisibilityData(visibility);
}

// Every damaged file fails with the reading message and leaves nothing allocated.
TEST_F(GIDataFilesTest, DamagedFilesFailWithoutKeepingAnything)
{
    std::vector<uint8_t> cutInBlock = MakeGIKitObjectFile(15, Bytes(16, 0), Blocks(6));
    cutInBlock.resize(cutInBlock.size() - 20);
    std::vector<uint8_t> negativeLength = MakeGIKitObjectFile(15, Bytes(16, 0), Blocks(1));
    const int32_t minusOne = -1;
    // The first block's length lies 28 bytes in: 8 bytes before the object header, 16 of header,
    // then 4 for the block's two 16-bit fields.
    std::memcpy(negativeLength.data() + 8 + 16 + 4, &minusOne, 4);
    std::vector<uint8_t> hugeLength = MakeGIKitObjectFile(15, Bytes(16, 0), Blocks(1));
    // The largest positive 32-bit value passes a sign check, so it has to be refused against the
    // bytes the file really has.
    const int32_t huge = 0x7fffffff;
    std::memcpy(hugeLength.data() + 8 + 16 + 4, &huge, 4);
    std::vector<uint8_t> shortAlbedo = MakeGIKitObjectFile(3, Bytes(16, 0), Blocks(2));
    // Both albedo blocks are kept, so the 3 missing bytes are ones the loader needs. The system
    // core further down loses bytes of a skipped block instead and still loads.
    shortAlbedo.resize(shortAlbedo.size() - 3);
    std::vector<uint8_t> wrongMagic = MakeGIKitObjectFile(15, Bytes(16, 0), Blocks(6));
    wrongMagic[0] ^= 1;
    std::vector<uint8_t> shortVisibility = MakeGIVisibilityFile(Bytes(40, 0));
    // 30 bytes in all cannot hold the 40 of data that the file announces.
    shortVisibility.resize(30);

    struct Case
    {
        const char* what;
        const char* extension;
        std::vector<uint8_t> bytes;
    };
    // Several sizes are chosen to defeat a check of the product alone. -1 by -1 is 1 and -4 by -4
    // is 16, exactly the number of values those files hold, so the sides must be tested for sign.
    // 0x7fffffff squared wraps to 1 in 32 bits, which two stored values would satisfy, so the
    // count needs wider arithmetic. The 4 by 4 chart needs 16 values and has 15.
    const Case cases[] = {
        {"an old version", "iws.neo", MakeGIKitObjectFile(14, Bytes(16, 0), Blocks(6))},
        {"the wrong magic", "iws.neo", wrongMagic},
        {"cut inside a kept block", "iws.neo", cutInBlock},
        {"a negative block length", "iws.neo", negativeLength},
        {"a block longer than the file", "iws.neo", hugeLength},
        {"an albedo workspace cut short", "taw", shortAlbedo},
        {"visibility cut short", "vis", shortVisibility},
        {"a negative width", "rnt", MakeGITexelFile(-1, -1, {7})},
        {"a texel count past the file", "rnt", MakeGITexelFile(0x7fffffff, 0x7fffffff, {1, 2})},
        {"charts one value short", "ecm", MakeGITexelFile(4, 4, std::vector<uint32_t>(15, 1))},
        {"charts of negative size", "ecm", MakeGITexelFile(-4, -4, std::vector<uint32_t>(16, 1))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Put(m_DataFolder, c.extension, c.bytes);
        LogCapture log;
        // The message names the path relative to the data folder, not the full one.
        const std::string message = "Failed reading from: '" + GetGIFileRelativePath(kSystem, c.extension) + "'.\n";
        bool loaded = true;
        // Starts as neither null nor a real object, so the null check below can pass only on what
        // a loader left behind.
        void* object = reinterpret_cast<void*>(1);
        if (std::string(c.extension) == "iws.neo")
        {
            // Each loader takes a reference to its own pointer type, which a void pointer cannot
            // bind to, hence a typed local in each branch.
            Enlighten::InputWorkspace* workspace = nullptr;
            loaded = LoadInputWorkspaceFile(workspace, m_DataFolder, kSystem, -1, false);
            object = workspace;
        }
        else if (std::string(c.extension) == "taw")
        {
            Enlighten::TextureAlbedoWorkspaceMaterialData* albedo = nullptr;
            loaded = LoadAlbedoWorkspaceFile(albedo, m_DataFolder, kSystem, -1, false);
            object = albedo;
        }
        else if (std::string(c.extension) == "vis")
        {
            Enlighten::PrecomputedVisibilityData* visibility = nullptr;
            loaded = LoadVisibilityFile(visibility, m_DataFolder, kSystem, -1, false);
            object = visibility;
        }
        else if (std::string(c.extension) == "rnt")
        {
            RadiosityNormalTexture* normals = nullptr;
            loaded = LoadNormalTextureFile(normals, m_DataFolder, kSystem, -1, false);
            object = normals;
        }
        else
        {
            ChartIdMap* charts = nullptr;
            loaded = LoadChartIdMapFile(charts, m_DataFolder, kSystem, -1, false);
            object = charts;
        }
        EXPECT_FALSE(loaded);
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(log.Count(message), 1) << log.Console();
        // Compared after each case, so a leak is reported under the case that caused it and not
        // only at tear-down.
        EXPECT_EQ(Geo::GetLiveAllocationCount(), m_Allocations);
    }

    // A skipped block cut short only moves the position: the system core still reads.
    std::vector<uint8_t> core = MakeGIKitObjectFile(32, Bytes(48, 0), Blocks(3));
    // The 4 bytes come off block 2, which has 10; the system core keeps only block 0.
    core.resize(core.size() - 4);
    Put(m_DataFolder, "rsc.neo", core);
    Enlighten::RadSystemCore* loaded = nullptr;
    EXPECT_TRUE(LoadSystemCoreFile(loaded, m_DataFolder, kSystem, -1, false));
    ASSERT_NE(loaded, nullptr);
    Enlighten::ReleasePrecomputedObject(loaded);
}

TEST_F(GIDataFilesTest, MissingFilesAreReportedUnlessQuietAndArchivesTryTheirLightmapsFolder)
{
    // One capture spans the whole test, so the counts add up from call to call.
    LogCapture log;
    Enlighten::PrecomputedVisibilityData* visibility = nullptr;
    EXPECT_FALSE(LoadVisibilityFile(visibility, m_DataFolder, kSystem, -1, false));
    const std::string missing = "Failed opening GI file: '" + GetGIFileRelativePath(kSystem, "vis") + "'.\n";
    EXPECT_EQ(log.Count(missing), 1);
    EXPECT_FALSE(LoadVisibilityFile(visibility, m_DataFolder, kSystem, -1, true));
    // Still 1: the quiet call failed in the same way but logged nothing.
    EXPECT_EQ(log.Count(missing), 1);

    // Quiet and damaged: true with no object.
    Put(m_DataFolder, "vis", {1, 2});
    // In quiet mode the result alone does not promise an object, so a caller has to test the
    // pointer as well. A missing file, by contrast, still returns false.
    EXPECT_TRUE(LoadVisibilityFile(visibility, m_DataFolder, kSystem, -1, true));
    EXPECT_EQ(visibility, nullptr);
    EXPECT_EQ(log.Count("Failed reading from: '" + GetGIFileRelativePath(kSystem, "vis") + "'.\n"), 0);

    // archive:/P/Q/R misses the file and finds it in archive:/P/Lightmaps.
    Put("archive:/P/Lightmaps", "vis", MakeGIVisibilityFile(Bytes(4, 9)));
    // The last two parts of the folder, Q and R, are dropped before Lightmaps is added.
    EXPECT_TRUE(LoadVisibilityFile(visibility, "archive:/P/Q/R", kSystem, -1, false));
    ASSERT_NE(visibility, nullptr);
    Enlighten::ReleaseVisibilityData(visibility);
    // Another folder gets no second try.
    Put(m_Folder.Join("P/Lightmaps"), "rnt", MakeGITexelFile(1, 1, {5}));
    RadiosityNormalTexture* normals = nullptr;
    // The file does exist under P/Lightmaps on disk, so this load fails only because the second
    // try is kept to archive paths.
    EXPECT_FALSE(LoadNormalTextureFile(normals, m_Folder.Join("P/Q/R"), kSystem, -1, false));
}
