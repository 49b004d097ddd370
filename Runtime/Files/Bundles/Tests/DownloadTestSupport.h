#pragma once
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Shell/HttpTransport.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Files/FileSystem/AssetBundleFileSystem.h"
#include "Runtime/Files/Streams/DownloadCache.h"
#include "Runtime/Files/Bundles/WWW.h"
#include "Runtime/Files/Streams/WebStream.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/ObjectModel/FrameManagersInSlots.h"
#include "Runtime/Testing/Platform/LoopbackHttpServer.h"
#include "Tools/ContentBuilder/WebStreamWriter.h"

// How a container travels: stored or LZMA-compressed, unpacked into memory or into the cache, with
// a CRC to check (the download is done once the stream has finished) or without (a memory stream's
// download is done once its files are written, and may be released while its thread still ends).
struct ContainerKind
{
    const char* name;
    bool compressed;
    bool cached;
    bool checked;
};
inline const ContainerKind kContainerKinds[] = {
    {"stored", false, false, true},
    {"compressed", true, false, false},
    {"stored, cached", false, true, false},
    {"compressed, cached", true, true, true},
};

// PatternBytes as bytes.
std::vector<uint8_t> PatternOf(size_t size, uint32_t seed);

// CRC-32 of the files' bytes in order, as a web stream computes it over what it writes.
uint32_t CRCOfFiles(const std::vector<WebStreamFile>& files);
// The bytes of a file read through the file layer (memory, local and "archive:/" names alike), or
// "<unreadable>".
std::string ReadThroughFileLayer(const std::string& path);
std::string TextOfBytes(const std::vector<uint8_t>& bytes);

// A bundle "sample" of a container of the described kind: in its serialised file "CAB-sample" the
// bundle object, a prefab "assets/figure.prefab" (a game object "Figure" with a transform and a
// child "Arm" with its own), a text asset "assets/readme.txt" holding `text` and a script; beside
// it the plain file "CAB-sample.resource" holding `resource`. crc: of both files.
std::vector<uint8_t> WriteSampleBundle(const WebStreamDescription& container, const std::string& text,
                                       const std::vector<uint8_t>& resource, uint32_t& crc);

// Downloads from a loopback server or of local files (file:// URLs), with the time and delayed-call
// managers a frame needs.
class WWWTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(m_Server.IsListening());
        ASSERT_TRUE(m_Managers.Install());
        m_Time = m_Managers.time;
        m_Calls = m_Managers.calls;
        plat::SetHttpTransport(m_Transport.get());
    }

    void TearDown() override
    {
        plat::SetHttpTransport(nullptr);
        m_Managers.Remove();
        FilesTest::TearDown();
    }

    // One frame: the transport, the web streams and the delayed calls of the Update pass.
    void Frame()
    {
        plat::RunLoop::Main().RunPass();
        m_Transport->Pump(5);
        WebStream::UpdateWebStreams();
        m_Time->SetFrameCount(++m_FrameCount);
        m_Calls->Update(DelayedCallManager::kRunUpdate);
    }

    bool FramesUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Frame();
        }
        return true;
    }

    WWW* Get(const std::string& path, const WWW::HeaderMap& headers = {})
    {
        return WWW::Create(m_Server.Url(path).c_str(), nullptr, 0, headers, false, 0, 0, 0);
    }

    LoopbackHttpServer m_Server;
    std::unique_ptr<plat::HttpTransport> m_Transport = plat::CreateCurlHttpTransport();
    FrameManagersInSlots m_Managers;
    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    int m_FrameCount = 0;
};

// Downloads of local files into memory or into a cache of the test's own.
class LocalDownloadTest : public WWWTest
{
protected:
    void SetUp() override
    {
        WWWTest::SetUp();
        // A cache of this test's Library folder, and the archive file system, made before anything
        // that a test may compare readings around.
        DestroyCachingManager();
        GetCachingManager().GetCache().WaitForIndex();
        GetAssetBundleFileSystem();
        // The cache's line for every entry it writes stays off the test's output; other lines pass.
        m_PreviousConsoleHook = GetConsoleHook();
        SetConsoleHook(&PassAllButCacheReports);
    }

    void TearDown() override
    {
        SetConsoleHook(m_PreviousConsoleHook);
        DestroyCachingManager();
        WWWTest::TearDown();
    }

    static int PassAllButCacheReports(int, const char* format, va_list)
    {
        return std::strcmp(format, "%s cached to %s\n") != 0;
    }

    // The container written as a local file of the test's folder, and its file:// URL.
    std::string WriteLocalFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        WriteFileDirectly(m_Folder.Join(name), TextOfBytes(bytes));
        return "file://" + m_Folder.Join(name);
    }

    // A download of the URL through the shell's URL connection, done (with a CRC to check, done
    // means unpacked and checked).
    WWW* Download(const std::string& url, bool cached, uint32_t crc)
    {
        WWW* www = WWW::Create(url.c_str(), nullptr, 0, {}, cached, 0, 0, crc);
        EXPECT_TRUE(FramesUntil([&] { return www->IsDone(); })) << url;
        EXPECT_EQ(www->GetError(), nullptr) << www->GetError();
        return www;
    }

private:
    ConsoleOutputHook m_PreviousConsoleHook = nullptr;
};
