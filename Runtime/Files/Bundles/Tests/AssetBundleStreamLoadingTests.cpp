/*
 * Takes a sample bundle along its whole route: written to a local file, downloaded into a web
 * stream, turned into an asset bundle by LoadAssetBundleFromStream and taken down again by
 * UnloadAssetBundle. The tests watch the state these steps share from several sides: the
 * persistent manager's loaded streams, the bundle manager's lookup by name, the stream's reference
 * count, the cache folders in use and the instance ID map. Every load of the sample uses the same
 * archive paths, and a second load is refused while the first is in place, so each bundle has to
 * be unloaded before the sample can be loaded again.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/TextAssets/TextAsset.h"
#include "Runtime/Files/Bundles/AssetBundle.h"
#include "Runtime/Files/Bundles/AssetBundleManager.h"
#include "Runtime/Files/Bundles/AssetBundleStreamLoading.h"
#include "Runtime/Files/Bundles/Tests/DownloadTestSupport.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/Streams/FileStream.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Tools/ContentBuilder/BundleWriter.h"

namespace
{
const char* const kSampleFile = "archive:/CAB-sample/CAB-sample";
const char* const kSampleResource = "archive:/CAB-sample/CAB-sample.resource";

// The length goes along with the pointer, so a zero byte inside the script text would not cut the
// comparison short.
std::string TextOf(const TextAsset& asset)
{
    return std::string(asset.GetScriptText().c_str(), asset.GetScriptText().size());
}
} // namespace

class AssetBundleStreamLoadingTest : public LocalDownloadTest
{
protected:
    // A download of the sample bundle, finished.
    WWW* DownloadSample(bool cached)
    {
        uint32_t crc = 0;
        WebStreamDescription container;
        container.compressed = false;
        const std::string url = WriteLocalFile("sample.bundle", WriteSampleBundle(container, "read me", m_Resource, crc));
        WWW* www = Download(url, cached, 0);
        // The stream may not exist in the first frames, so the null check has to come before
        // IsFinished. This is an EXPECT because an ASSERT cannot be used in a function that
        // returns a value; after a timeout the caller still gets the download and has to check
        // what it needs. The caller also ends it with Release.
        EXPECT_TRUE(FramesUntil([&] { return www->GetWebStream() != nullptr && www->GetWebStream()->IsFinished(); }));
        return www;
    }

    // Every download in a test carries these same 5000 bytes, so whatever is read back through the
    // archive path can be compared with them.
    const std::vector<uint8_t> m_Resource = PatternOf(5000, 4);
};

TEST_F(AssetBundleStreamLoadingTest, ABundleReachesItsFilesUnderArchiveUntilItIsUnloaded)
{
    // Both passes use the same archive paths, so the second one can load only if the unload in the
    // first has cleared everything. The cached pass also has a cache lock to check.
    for (bool cached : {false, true})
    {
        WWW* www = DownloadSample(cached);
        WebStream* stream = www->GetWebStream();
        ASSERT_NE(stream, nullptr);
        AssetBundle* bundle = LoadAssetBundleFromStream(*stream);
        ASSERT_NE(bundle, nullptr) << cached;
        EXPECT_EQ(bundle->GetArchiveFileNames(), (std::vector<std::string>{kSampleFile, kSampleResource}));
        EXPECT_EQ(GetAssetBundleManager().FindBundle("sample"), bundle);
        EXPECT_EQ(bundle->GetStream(), stream);
        // One reference belongs to the download and one to the bundle; the unload below gives back
        // the bundle's.
        EXPECT_EQ(stream->GetRefCount(), 2);
        PersistentManager& persistent = GetPersistentManager();
        EXPECT_TRUE(persistent.IsStreamLoaded(kSampleFile));
        EXPECT_EQ(ReadThroughFileLayer(kSampleResource), TextOfBytes(m_Resource));
        DownloadCache& cache = GetCachingManager().GetCache();
        // Kept as a copy, since the checks after the unload ask whether this folder is still on
        // disk.
        const std::string folder = stream->GetFileStream()->GetDestinationFolder();
        if (cached)
        {
            ASSERT_NE(bundle->GetCacheLock(), nullptr);
            EXPECT_EQ(bundle->GetCacheLock()->GetFolder(), folder);
            EXPECT_EQ(bundle->GetCacheLock()->GetNames(), (std::vector<std::string>{"CAB-sample", "CAB-sample.resource"}));
            EXPECT_EQ(cache.GetFoldersInUseCount(), 1u);
            // Out of eviction while the bundle uses it: no byte can be freed.
            cache.SetMaximumBytes(cache.GetBytesUsed());
            // The limit now equals the bytes in use, so room for even one more byte would need an
            // eviction, and the folder in use must not be evicted.
            EXPECT_FALSE(cache.FreeSpace(1));
            EXPECT_TRUE(DirectoryExists(folder.c_str()));
        }
        else
        {
            EXPECT_EQ(bundle->GetCacheLock(), nullptr);
        }

        TextAsset* readme = ObjectCast<TextAsset>(AssetBundle::LoadAsset(*bundle, "readme", nullptr));
        ASSERT_NE(readme, nullptr);
        EXPECT_EQ(TextOf(*readme), "read me");
        // What the load brought in: the text and the script of its preload slice.
        std::vector<int> loaded;
        // Asks the map for each ID instead of resolving the reference, so the list holds what the
        // load itself created.
        for (const PPtr<Object>& object : bundle->GetPreloadTable())
            if (FindInstanceIDInMap(object.GetInstanceID()) != nullptr)
                loaded.push_back(object.GetInstanceID());
        EXPECT_EQ(loaded.size(), 3u); // the script twice, the text

        // Without its objects: they stay, cut off from their file.
        UnloadAssetBundle(*bundle, false);
        EXPECT_EQ(GetAssetBundleManager().FindBundle("sample"), nullptr);
        EXPECT_FALSE(persistent.IsStreamLoaded(kSampleFile));
        EXPECT_FALSE(persistent.HasOpenStream(kSampleFile));
        EXPECT_EQ(ReadThroughFileLayer(kSampleResource), "<unreadable>");
        // Only the download's reference is left, which shows that the unload gave back exactly
        // one.
        EXPECT_EQ(stream->GetRefCount(), 1);
        EXPECT_EQ(cache.GetFoldersInUseCount(), 0u);
        for (int instanceID : loaded)
            EXPECT_NE(FindInstanceIDInMap(instanceID), nullptr);
        // The text lives in the object, so it stays readable although the archive it came from is
        // gone.
        EXPECT_EQ(TextOf(*readme), "read me");
        // The unload left these objects alive, so the test has to destroy them. The script's ID is
        // in the list twice, so its second lookup comes after the object is already destroyed.
        for (int instanceID : loaded)
            DestroyObject(FindInstanceIDInMap(instanceID));
        if (cached)
        {
            // Evictable again.
            EXPECT_TRUE(cache.FreeSpace(1));
            EXPECT_FALSE(DirectoryExists(folder.c_str()));
            // The cache still had the lowered limit, which the eviction check just above relied
            // on; it is lifted before anything else uses the cache.
            cache.SetMaximumBytes(kUnlimitedCacheBytes);
        }
        www->Release();
    }
}

TEST_F(AssetBundleStreamLoadingTest, ABundleLoadedAgainAfterItsUnloadIsWholeAgain)
{
    std::vector<int> bundleIDs;
    for (int load = 0; load < 3; ++load)
    {
        WWW* www = DownloadSample(false);
        AssetBundle* bundle = LoadAssetBundleFromStream(*www->GetWebStream());
        // The bundle holds its own reference to the stream, so the asset loads below work without
        // the download. Releasing before the ASSERT also means that a failed load does not leave
        // the download behind.
        www->Release();
        ASSERT_NE(bundle, nullptr) << load;
        bundleIDs.push_back(bundle->GetInstanceID());
        TextAsset* readme = ObjectCast<TextAsset>(AssetBundle::LoadAsset(*bundle, "readme", nullptr));
        ASSERT_NE(readme, nullptr) << load;
        EXPECT_EQ(TextOf(*readme), "read me");
        std::vector<Object*> all;
        AssetBundle::LoadAssetWithSubAssets(*bundle, "", nullptr, all);
        EXPECT_EQ(all.size(), 2u);
        // The ID has to be read now: the unload with true destroys the object, and the pointer
        // must not be used after it.
        const int readmeID = readme->GetInstanceID();
        UnloadAssetBundle(*bundle, true);
        EXPECT_EQ(FindInstanceIDInMap(readmeID), nullptr);
        EXPECT_EQ(FindInstanceIDInMap(bundleIDs.back()), nullptr);
    }
    // Each load made a new bundle object: the one destroyed before is not offered again.
    EXPECT_NE(bundleIDs[0], bundleIDs[1]);
    EXPECT_NE(bundleIDs[1], bundleIDs[2]);
}

// Each refusal is checked in the same way: a null result, the exact log message and a stream whose
// reference count is back at one, so that a failed load leaves nothing registered.
TEST_F(AssetBundleStreamLoadingTest, AStreamThatGivesNoBundleMakesNoneAndKeepsNothing)
{
    PersistentManager& persistent = GetPersistentManager();

    // A serialised file without a bundle object.
    SerializedFileWriter file;
    TextAsset text(kMemDefault, kCreateObjectFromNonMainThread);
    file.AddObject(2, text);
    BundleDescription description;
    description.serializedFileName = "CAB-nobundle";
    description.plainFiles = {{"CAB-nobundle.resource", {1, 2, 3}}};
    description.container.compressed = false;
    WWW* noBundle = Download(WriteLocalFile("nobundle.bundle", WriteBundleContainer(description, file)), false, 0);
    ASSERT_TRUE(FramesUntil([&] { return noBundle->GetWebStream()->IsFinished(); }));
    {
        LogCapture capture;
        EXPECT_EQ(LoadAssetBundleFromStream(*noBundle->GetWebStream()), nullptr);
        // Messages are compared letter for letter here and below, so rewording one in the loader
        // means changing it here too.
        EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"The web stream's serialised files hold no AssetBundle object."}));
    }
    // Neither the serialised file nor the plain file beside it may stay reachable after the
    // refusal.
    EXPECT_FALSE(persistent.IsStreamLoaded("archive:/CAB-nobundle/CAB-nobundle"));
    EXPECT_EQ(ReadThroughFileLayer("archive:/CAB-nobundle/CAB-nobundle.resource"), "<unreadable>");
    EXPECT_EQ(noBundle->GetWebStream()->GetRefCount(), 1);
    noBundle->Release();

    // A stream still arriving, and one that failed.
    uint32_t crc = 0;
    WebStreamDescription stored;
    stored.compressed = false;
    const std::vector<uint8_t> sample = WriteSampleBundle(stored, "read me", m_Resource, crc);
    WebStream* arriving = new WebStream(nullptr, 0, 0, 0);
    // Half of a good bundle, so this stream can neither finish nor fail. The garbage below is fed
    // whole, and its failure shows only after some frames, hence the wait.
    arriving->FeedData(sample.data(), sample.size() / 2, false);
    WebStream* failed = new WebStream(nullptr, 0, 0, 0);
    const std::vector<uint8_t> garbage = PatternOf(1000, 5);
    failed->FeedData(garbage.data(), garbage.size(), true);
    ASSERT_TRUE(FramesUntil([&] { return failed->IsFailed(); }));
    for (WebStream* stream : {arriving, failed})
    {
        LogCapture capture;
        EXPECT_EQ(LoadAssetBundleFromStream(*stream), nullptr);
        EXPECT_EQ(capture.Messages(),
                  (std::vector<std::string>{"An asset bundle is made only of a web stream that has finished unpacking without an error."}));
        EXPECT_EQ(stream->GetRefCount(), 1);
        stream->Release();
    }
    EXPECT_FALSE(persistent.IsStreamLoaded(kSampleFile));

    // The same bundle twice: the second is refused, the first stays whole.
    WWW* first = DownloadSample(false);
    // Both downloads are finished before either is loaded, so the refusal can only come from the
    // paths already being taken.
    WWW* second = DownloadSample(false);
    AssetBundle* bundle = LoadAssetBundleFromStream(*first->GetWebStream());
    ASSERT_NE(bundle, nullptr);
    {
        LogCapture capture;
        EXPECT_EQ(LoadAssetBundleFromStream(*second->GetWebStream()), nullptr);
        EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"Tryng to load a stream which is already loaded."}));
    }
    EXPECT_EQ(second->GetWebStream()->GetRefCount(), 1);
    EXPECT_EQ(GetAssetBundleManager().FindBundle("sample"), bundle);
    EXPECT_TRUE(persistent.IsStreamLoaded(kSampleFile));
    // Both streams name the same paths, so backing out of the second load must not remove the
    // files that the first one registered.
    EXPECT_EQ(ReadThroughFileLayer(kSampleResource), TextOfBytes(m_Resource));
    EXPECT_NE(AssetBundle::LoadAsset(*bundle, "readme", nullptr), nullptr);
    UnloadAssetBundle(*bundle, true);
    first->Release();
    second->Release();
}
