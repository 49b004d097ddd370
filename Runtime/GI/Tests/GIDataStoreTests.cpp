/*
 * Checks that a GI data store loads, commits, unloads and frees the records of a scene whose files
 * are written to a temporary folder at run time. The fixture writes a small system with known
 * sizes and material texels, and the tests load it in four steps, then look at the record both
 * before and after a commit. A live allocation count taken before each test body and compared
 * after it catches records that outlive the store. The last test goes one step further and colours
 * the emissive texels of a loaded record through the material runs in the same files.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/GIKit/AlbedoWorkspace.h"
#include "Platform/GIKit/GeoMemory.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/GI/GIDataStore.h"
#include "Runtime/GI/Tests/GIDataFileTestSupport.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Tools/ContentBuilder/GIDataFileWriter.h"

namespace
{
// The guids are distinct so that a lookup cannot succeed by finding another entry. The material
// guid is written into the albedo workspace and later passed to the emissive update, so both uses
// must keep the same value.
const Hash128 kSystemA(1, 0xA), kSystemB(2, 0xB), kProbeSet(3, 0xC), kMaterial(0x55, 0x66);

// Copies the elements' memory as it lies, padding included, so T must be trivially copyable. The
// result has the machine's own byte order and struct layout.
template<class T>
std::vector<uint8_t> BytesOf(const std::vector<T>& values)
{
    std::vector<uint8_t> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// A scene's GI data folder written by the content builder: whole systems (all six files, a core
// whose albedo image is 4 × 2 texels, an albedo workspace with one run of the material over texels
// 2-5) and probe sets.
class GIDataStoreTest : public FilesTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first because the data folder is built from its folder. The
        // allocation count is a baseline, so allocations already live before the test do not
        // disturb the comparison.
        FilesTest::SetUp();
        m_DataFolder = m_Folder.Join("GI/Scene");
        m_Allocations = Geo::GetLiveAllocationCount();
    }
    void TearDown() override
    {
        // A store declared in a test body is destroyed before this runs, so records that it frees
        // in its destructor count as released.
        EXPECT_EQ(Geo::GetLiveAllocationCount(), m_Allocations) << "every record was released";
        FilesTest::TearDown();
    }
    void Put(const Hash128& guid, const std::string& extension, const std::vector<uint8_t>& bytes)
    {
        WriteGIDataFile(m_DataFolder, guid, extension, bytes);
    }
    // Without charts the "ecm" file is left out and the rest are written, which is how a test
    // makes the core load fail while the other three loads can succeed.
    void PutSystem(const Hash128& system, bool withCharts = true)
    {
        const std::vector<GIDataBlockBytes> blocks(6, GIDataBlockBytes{1, 0, std::vector<uint8_t>(8, 1)});
        Put(system, "iws.neo", MakeGIKitObjectFile(15, std::vector<uint8_t>(16, 0), blocks));
        Put(system, "vis", MakeGIVisibilityFile(std::vector<uint8_t>(16, 2)));
        // The metadata block is 48 zero bytes with the size structure copied over its start, so
        // that structure may not grow past 48 bytes. Its last two values, 4 and 2, are the albedo
        // width and height that the texel buffer test reads back.
        std::vector<uint8_t> meta(48, 0);
        const Enlighten::SystemCoreMetaData size{{}, 8, 8, 4, 2};
        std::memcpy(meta.data(), &size, sizeof(size));
        Put(system, "rsc.neo", MakeGIKitObjectFile(32, meta, {blocks[0], blocks[1], blocks[2]}));
        Put(system, "rnt", MakeGITexelFile(2, 2, {1, 2, 3, 4}));
        if (withCharts)
            Put(system, "ecm", MakeGITexelFile(2, 2, {0, 0, 1, 1}));
        // The run starts at texel 2 and covers 4 texels, so it ends at texel 5 of the image's 8.
        // Texels 0, 1, 6 and 7 belong to no run.
        const std::vector<Enlighten::MaterialRun> runs = {{0, 2, 4}};
        const std::vector<Hash128> materials = {kMaterial};
        Put(system, "taw", MakeGIKitObjectFile(3, std::vector<uint8_t>(16, 0), {{7, 0, BytesOf(runs)}, {8, 0, BytesOf(materials)}}));
    }
    // The manager's order: all four loads whatever each answers.
    bool LoadSystem(GIDataStore& store, const Hash128& system)
    {
        // The results are joined with &=, which evaluates its right side even when the flag is
        // already false. With && a failed core would skip the albedo workspace, and the leftover
        // record that one test looks for would never arise.
        bool loaded = store.LoadInputWorkspace(m_DataFolder, system);
        loaded &= store.LoadVisibility(m_DataFolder, system);
        loaded &= store.LoadCore(m_DataFolder, system);
        loaded &= store.LoadAlbedoWorkspace(m_DataFolder, system);
        return loaded;
    }
    static SortedGuidSet SetOf(std::initializer_list<Hash128> keys)
    {
        SortedGuidSet set(kMemTempAlloc);
        for (const Hash128& key : keys)
            set.Append(key);
        return set;
    }

    std::string m_DataFolder;
    int64_t m_Allocations = 0;
};
} // namespace

TEST_F(GIDataStoreTest, WholeSystemsAndProbeSetsLoadCommitAndUnloadByDifference)
{
    PutSystem(kSystemA);
    PutSystem(kSystemB);
    Put(kProbeSet, "rpc.neo", MakeGIKitObjectFile(27, std::vector<uint8_t>(128, 0), std::vector<GIDataBlockBytes>(5, {5, 0, {1, 2}})));
    GIDataStore store;
    ASSERT_TRUE(LoadSystem(store, kSystemA));
    ASSERT_TRUE(LoadSystem(store, kSystemB));
    ASSERT_TRUE(store.LoadProbeSet(m_DataFolder, kProbeSet));
    EXPECT_EQ(store.GetSystemsLoadedThisPass().size(), 2u);
    EXPECT_TRUE(store.GetLoadedSystems().empty()) << "only a commit makes them loaded";
    // The second commit has nothing pending. It must neither drop the systems of the first nor add
    // them again, hence the count of 2 after both.
    store.Commit();
    store.Commit();
    EXPECT_EQ(store.GetLoadedSystems().size(), 2u);
    EXPECT_EQ(store.GetLoadedProbeSets().size(), 1u);
    EXPECT_TRUE(store.GetSystemsLoadedThisPass().empty());
    // Four loads fill six pointers, because the normal texture and the chart map have files but no
    // load call of their own.
    const RadiosityData* a = store.GetSystemData(kSystemA);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->inputWorkspace && a->visibility && a->systemCore && a->albedoWorkspace && a->normalTexture && a->chartMap);
    // The lookup returns a pointer to the stored core pointer: the first check proves that the
    // entry exists, the second that it holds a core.
    ASSERT_NE(store.GetProbeSetCore(kProbeSet), nullptr);
    EXPECT_NE(*store.GetProbeSetCore(kProbeSet), nullptr);

    // The scene wants B alone: A goes; asking again with the same set changes nothing.
    SortedGuidSet wanted = SetOf({kSystemB});
    store.UnloadSystemsNotIn(wanted);
    EXPECT_EQ(store.GetSystemData(kSystemA), nullptr);
    EXPECT_NE(store.GetSystemData(kSystemB), nullptr);
    ASSERT_EQ(store.GetLoadedSystems().size(), 1u);
    store.UnloadSystemsNotIn(wanted);
    EXPECT_EQ(store.GetLoadedSystems().size(), 1u);
    SortedGuidSet noProbeSets = SetOf({});
    store.UnloadProbeSetsNotIn(noProbeSets);
    EXPECT_EQ(store.GetProbeSetCore(kProbeSet), nullptr);
    // B's record goes with the store.
}

TEST_F(GIDataStoreTest, AFailedCoreReleasesTheRecordAndALeftoverRecordGoesWhenUnwanted)
{
    PutSystem(kSystemA, false);
    GIDataStore store;
    // The capture must exist before the load so that it sees the message. The count of 1 also
    // proves that the missing file is reported once, not again by a later step.
    LogCapture log;
    EXPECT_FALSE(LoadSystem(store, kSystemA));
    EXPECT_EQ(log.Count("Failed opening GI file: '" + GetGIFileRelativePath(kSystemA, "ecm") + "'.\n"), 1);
    // The core's failure took the workspace, visibility and core with it; the albedo workspace
    // loaded after it sits alone in a fresh record, never committed.
    const RadiosityData* record = store.GetSystemData(kSystemA);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->albedoWorkspace != nullptr && record->inputWorkspace == nullptr && record->systemCore == nullptr &&
                record->visibility == nullptr);
    // The record has an albedo workspace but no core, so the commit must pass it over although it
    // is still in the store.
    store.Commit();
    EXPECT_TRUE(store.GetLoadedSystems().empty());
    // Not wanted any more: the uncommitted record is released too.
    SortedGuidSet none = SetOf({});
    store.UnloadSystemsNotIn(none);
    EXPECT_EQ(store.GetSystemRecordCount(), 0u);
}

TEST_F(GIDataStoreTest, TexelBuffersAreMadeTogetherAndTheEmissiveColourReachesTheMaterialsTexels)
{
    PutSystem(kSystemA);
    GIDataStore store;
    ASSERT_TRUE(LoadSystem(store, kSystemA));
    RadiosityData* record = store.GetSystemData(kSystemA);
    ASSERT_NE(record, nullptr);
    // The size comes from the metadata in the core file. Asking for it must not create the
    // buffers: the albedo pointer is still null afterwards, and the first request for emissive
    // texels makes both.
    int32_t width = 0, height = 0;
    ASSERT_TRUE(record->GetAlbedoSize(width, height));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(record->albedoTexels, nullptr);
    uint8_t* emissive = record->GetEmissiveTexels();
    ASSERT_NE(emissive, nullptr);
    EXPECT_NE(record->albedoTexels, nullptr) << "both buffers are made together";
    // Four bytes a texel gives 4 × 2 × 4 = 32 bytes. They must start at zero, or the later check
    // that texels outside the run stay dark would read leftover memory.
    for (int i = 0; i < width * height * 4; ++i)
        ASSERT_EQ(emissive[i], 0) << i;

    // Gamma 0.5 is linear 0.214: texels 2-5 of the material take it, the others stay dark.
    EXPECT_TRUE(ApplyEmissiveColour(kMaterial, record, ColorRGBAf(0.5f, 1.0f, 0.0f, 1.0f)));
    // Red is 0.214 × 255 = 54.6, rounded to 55, and green is 1.0 × 255 = 255. With the run at
    // texels 2 to 5, the written bytes are 8 to 23.
    for (int texel = 0; texel < 8; ++texel)
    {
        const bool ofMaterial = texel >= 2 && texel < 6;
        EXPECT_EQ(emissive[texel * 4 + 0], ofMaterial ? 55 : 0) << texel;
        EXPECT_EQ(emissive[texel * 4 + 1], ofMaterial ? 255 : 0) << texel;
    }
    EXPECT_FALSE(ApplyEmissiveColour(Hash128(9, 9), record, ColorRGBAf(1, 1, 1, 1))) << "no texels of another material";
    EXPECT_FALSE(ApplyEmissiveColour(kMaterial, nullptr, ColorRGBAf(1, 1, 1, 1)));
    // Nothing was committed in this test, so clearing must free uncommitted records as well. The
    // record and emissive pointers are dangling from here on.
    store.Clear();
    EXPECT_EQ(store.GetSystemRecordCount(), 0u);
}
