// Downloads in the running player: nothing but the player loop moves the platform's transfers
// along, from a loopback server, in batch mode over the sample bundle.
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <string>
#include <vector>
#include "Platform/Shell/RunLoop.h"
#include "Runtime/Files/Bundles/WWW.h"
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Platform/LoopbackHttpServer.h"
#include "Tools/ContentBuilder/WebStreamWriter.h"

namespace
{
struct DoneRecord
{
    int calls = 0;
    int cleanups = 0;
    bool doneWhenCalled = false;
    WWW* www = nullptr;
};

void NoteDone(Object*, void* userData)
{
    DoneRecord& record = *static_cast<DoneRecord*>(userData);
    ++record.calls;
    record.doneWhenCalled = record.www->IsDone();
}

void NoteCleanup(void* userData) { ++static_cast<DoneRecord*>(userData)->cleanups; }

// Player frames until the condition holds, each after a pass of the main run loop as the shell
// runs them (downloads start from the main queue); false after ten seconds without it.
bool FramesUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        plat::RunLoop::Main().RunPass();
        PlayerLoop(true, true);
    }
    return true;
}

// Runs the body in a child with the batch-mode player started over a fresh sample bundle and its
// first scene loaded, then quits the player (and the runtime) and runs afterQuit; the server lives
// in the child, beside the player's transport, until the player has quit.
void ExpectInRunningPlayer(const std::function<void(LoopbackHttpServer& server)>& body,
                           const std::function<void()>& afterQuit = {})
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path());
    const std::string bundle = folder.Path();
    EXPECT_EXIT(
        {
            PlayerInitRuntime();
            ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
            EXPECT_TRUE(PlayerInitEngineNoGraphics((bundle + "/Data").c_str(), bundle.c_str()));
            EXPECT_TRUE(PlayerInitEngineGraphics());
            PlayerLoadFirstScene();
            {
                LoopbackHttpServer server;
                EXPECT_TRUE(server.IsListening());
                body(server);
                EXPECT_TRUE(PlayerCleanup(true));
                DecomposePlayer(PlayerSeamStage::kRuntime);
                PlayerCleanupRuntime();
                server.ReleaseHeldBodies();
            }
            if (afterQuit)
                afterQuit();
            EndTestChild(bundle);
        },
        testing::ExitedWithCode(0), "");
}
} // namespace

TEST(PlayerDownloadsDeathTest, ADownloadCompletesWhileThePlayerRunsItsFramesAndItsWaitIsAnswered)
{
    ExpectInRunningPlayer([](LoopbackHttpServer& server) {
        LoopbackHttpServer::Response response;
        for (int i = 0; i < 70000; ++i)
            response.body.push_back(char('a' + i % 23));
        response.holdAfter = 1000;
        server.SetResponse("/data.bin", response);
        WWW* www = WWW::Create(server.Url("/data.bin").c_str(), nullptr, 0, WWW::HeaderMap(), false, 0, 0, 0);
        DoneRecord record;
        record.www = www;
        // A wait no behaviour owns, as a native caller makes it.
        www->CallWhenDone(&NoteDone, nullptr, &record, &NoteCleanup);
        ASSERT_TRUE(FramesUntil([&] { return www->GetPartialSize() == 1000; }));
        for (int frame = 0; frame < 3; ++frame)
            PlayerLoop(true, true);
        EXPECT_FALSE(www->IsDone());
        EXPECT_EQ(record.calls, 0);

        server.ReleaseHeldBodies();
        ASSERT_TRUE(FramesUntil([&] { return record.calls > 0; }));
        EXPECT_TRUE(record.doneWhenCalled);
        EXPECT_EQ(record.cleanups, 1);
        EXPECT_EQ(www->GetError(), nullptr);
        ASSERT_EQ(www->GetSize(), int(response.body.size()));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(www->GetData()), size_t(www->GetSize())), response.body);
        const std::vector<LoopbackHttpServer::Request> requests = server.GetRequests();
        ASSERT_EQ(requests.size(), 1u);
        www->Release();
    });
}

TEST(PlayerDownloadsDeathTest, AContainerDownloadInFlightAtQuitEndsCleanly)
{
    // The download's web stream has its decompression thread running when the player quits.
    static WWW* s_Download = nullptr;
    ExpectInRunningPlayer([](LoopbackHttpServer& server) {
        WebStreamDescription description;
        description.compressed = true;
        const std::vector<uint8_t> container =
            WriteWebStream(description, std::vector<WebStreamFile>{{"CAB-quit", std::vector<uint8_t>(50000, 3)}});
        LoopbackHttpServer::Response response;
        response.body.assign(container.begin(), container.end());
        response.holdAfter = container.size() / 2;
        server.SetResponse("/quit.bundle", response);
        WWW* www = WWW::Create(server.Url("/quit.bundle").c_str(), nullptr, 0, WWW::HeaderMap(), false, 0, 0, 0);
        s_Download = www;
        ASSERT_TRUE(FramesUntil([&] { return www->GetWebStream() != nullptr; }));
        PlayerLoop(true, true);
        EXPECT_FALSE(www->IsDone());
        // The player quits with the download still held and unfinished.
    }, [] {
        // Its holder lets go only after the quit.
        s_Download->Release();
    });
}
