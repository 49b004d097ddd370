// The make-and-release pairs of downloads, played N and 4N times in one process: a web stream of a
// local file (downloaded through the shell's URL connection from a file:// URL, its files read,
// the download released) and an asset bundle made of such a stream (assets loaded from it, a copy
// of its prefab made and destroyed, its plain file read through "archive:/", the bundle unloaded).
// After one repetition (which makes what the process keeps once: the chunk pool's buffers, the
// decoder's reusable buffer, the cache's folders) what is held after N more must equal what is held
// after 4N: counts exactly, bytes within a small slack.
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/Cloning/ObjectCloning.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/TextAssets/TextAsset.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Files/Bundles/AssetBundle.h"
#include "Runtime/Files/Bundles/AssetBundleManager.h"
#include "Runtime/Files/Bundles/AssetBundleStreamLoading.h"
#include "Runtime/Files/Bundles/Tests/DownloadTestSupport.h"
#include "Runtime/Files/Bundles/iPhoneWWW.h"
#include "Runtime/Files/FileSystem/AssetBundleFileSystem.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/Streams/DownloadCache.h"
#include "Runtime/Files/Streams/FileStream.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/Foundation/HeldResources.h"

namespace
{
// N; the second reading follows 4N repetitions.
constexpr int kRepetitions = 4;
// What two readings of the heaps' bytes may differ by: the C heap's bookkeeping and thread caches
// move by a kilobyte or two over the 3N repetitions between them; a repetition's own files, streams
// and download objects are larger than the slack's share of each.
constexpr int64_t kByteSlack = 16 * 1024;
} // namespace

class RepeatedDownloadTest : public LocalDownloadTest
{
protected:
    // Everything a download, a web stream or a bundle can keep, after a frame in which nothing
    // starts.
    HeldResources Held()
    {
        Frame();
        HeldResources held = HeldResources::OfProcess(kByteSlack);
        held.Add("live objects", int64_t(GetLiveObjectCount()));
        PersistentManager& persistent = GetPersistentManager();
        held.Add("open persistent streams", persistent.GetOpenStreamCount());
        held.Add("persistent stream slots", persistent.GetStreamCount());
        held.Add("mapped instance IDs", int64_t(persistent.GetRemapper().GetMappedCount()));
        MemoryFileSystem* memory = GetFileSystem().GetMemoryFileSystem();
        held.Add("memory files", memory != nullptr ? int64_t(memory->GetRecordCount()) : 0);
        held.Add("archive redirects", int64_t(GetAssetBundleFileSystem()->GetRedirectCount()));
        held.Add("live downloads", int64_t(iPhoneWWW::GetLiveDownloadCount()));
        held.Add("transfers", m_Transport->GetTransferCount());
        DownloadCache& cache = GetCachingManager().GetCache();
        held.Add("cache entries", int64_t(cache.GetEntries().size()));
        held.Add("cache bytes used", int64_t(cache.GetBytesUsed()));
        held.Add("cache folders in use", int64_t(cache.GetFoldersInUseCount()));
        std::set<std::string> temporary;
        GetFolderContentsAtPath(GetCachingPath(kCacheTempFolderName, false).c_str(), temporary);
        held.Add("cache temporary folders", int64_t(temporary.size()));
        return held;
    }

    // One repetition, then N, a reading, 3N more and a reading: the two readings must agree.
    void ExpectRepetitionsKeepNothing(const std::string& action, const std::function<void()>& repetition)
    {
        // A repetition that failed its own checks has left what it made: the pair stops there.
        auto failures = [] {
            const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
            int failed = 0;
            for (int i = 0; i < result.total_part_count(); ++i)
                failed += result.GetTestPartResult(i).failed() ? 1 : 0;
            return failed;
        };
        const int failedBefore = failures();
        auto repeat = [&](int count) {
            for (int i = 0; i < count && failures() == failedBefore; ++i)
                repetition();
            return failures() == failedBefore;
        };
        ASSERT_TRUE(repeat(1 + kRepetitions)) << action;
        const HeldResources atN = Held();
        ASSERT_TRUE(repeat(3 * kRepetitions)) << action;
        ExpectSameHeld(atN, Held(), action + ", " + std::to_string(kRepetitions) + " and " +
                                        std::to_string(4 * kRepetitions) + " times");
    }
};

TEST_F(RepeatedDownloadTest, AWebStreamOfALocalFileKeepsNothingOnceReleased)
{
    // More than a chunk, so that the decompression thread takes full chunks and the last partial one.
    const std::vector<WebStreamFile> files = {{"CAB-repeated", PatternOf(200000, 1)}, {"CAB-repeated.resource", PatternOf(9000, 2)}};
    for (const ContainerKind& kind : kContainerKinds)
    {
        WebStreamDescription description;
        description.compressed = kind.compressed;
        description.lzmaPreset = 0;
        const std::string url = WriteLocalFile("repeated.pack", WriteWebStream(description, files));
        ExpectRepetitionsKeepNothing(std::string("a web stream, ") + kind.name, [&] {
            WWW* www = Download(url, kind.cached, kind.checked ? CRCOfFiles(files) : 0);
            WebStream* stream = www->GetWebStream();
            ASSERT_NE(stream, nullptr);
            EXPECT_EQ(www->IsCached(), kind.cached);
            const std::vector<FileStream::DirectoryEntry> entries = stream->GetFileStream()->GetEntries();
            ASSERT_EQ(entries.size(), files.size());
            for (size_t i = 0; i < files.size(); ++i)
                EXPECT_EQ(ReadThroughFileLayer(entries[i].path), TextOfBytes(files[i].bytes)) << entries[i].path;
            www->Release();
        });
    }
}

TEST_F(RepeatedDownloadTest, AnAssetBundleOfADownloadKeepsNothingOnceUnloaded)
{
    const std::string text = "read me";
    const std::vector<uint8_t> resource = PatternOf(150000, 3);
    for (const ContainerKind& kind : kContainerKinds)
    {
        WebStreamDescription container;
        container.compressed = kind.compressed;
        container.lzmaPreset = 0;
        uint32_t crc = 0;
        const std::string url = WriteLocalFile("sample.bundle", WriteSampleBundle(container, text, resource, crc));
        ExpectRepetitionsKeepNothing(std::string("an asset bundle, ") + kind.name, [&] {
            WWW* www = Download(url, kind.cached, kind.checked ? crc : 0);
            WebStream* stream = www->GetWebStream();
            ASSERT_NE(stream, nullptr);
            // Made once the stream has finished (its CRC checked, its cache entry in place).
            ASSERT_TRUE(FramesUntil([&] { return stream->IsFinished(); }));
            AssetBundle* bundle = LoadAssetBundleFromStream(*stream);
            // The bundle keeps the stream, and with it the files.
            www->Release();
            ASSERT_NE(bundle, nullptr);
            EXPECT_EQ(GetAssetBundleManager().FindBundle("sample"), bundle);
            EXPECT_EQ(bundle->GetCacheLock() != nullptr, kind.cached);
            DownloadCache& cache = GetCachingManager().GetCache();
            EXPECT_EQ(cache.GetFoldersInUseCount(), kind.cached ? 1u : 0u);

            GameObject* figure = ObjectCast<GameObject>(AssetBundle::LoadAsset(*bundle, "figure", nullptr));
            ASSERT_NE(figure, nullptr);
            GameObject* copy = ObjectCast<GameObject>(CloneObject(*figure));
            ASSERT_NE(copy, nullptr);
            EXPECT_STREQ(copy->GetName(), "Figure(Clone)");
            ASSERT_NE(copy->GetTransformComponent(), nullptr);
            EXPECT_EQ(copy->GetTransformComponent()->GetChildrenCount(), 1);
            DestroyObjectImmediate(copy, false);
            TextAsset* readme = ObjectCast<TextAsset>(AssetBundle::LoadAsset(*bundle, "readme", nullptr));
            ASSERT_NE(readme, nullptr);
            EXPECT_EQ(std::string(readme->GetScriptText().c_str(), readme->GetScriptText().size()), text);
            EXPECT_EQ(ReadThroughFileLayer("archive:/CAB-sample/CAB-sample.resource"), TextOfBytes(resource));

            UnloadAssetBundle(*bundle, true);
            EXPECT_EQ(GetAssetBundleManager().FindBundle("sample"), nullptr);
            EXPECT_EQ(ReadThroughFileLayer("archive:/CAB-sample/CAB-sample.resource"), "<unreadable>");
            EXPECT_EQ(cache.GetFoldersInUseCount(), 0u);
        });
    }
}
