#include <gtest/gtest.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Files/Loading/PreloadManager.h"
#include "Runtime/Files/Scenes/LoadSceneOperation.h"
#include "Runtime/Files/Scenes/PendingSceneLoads.h"
#include "Runtime/Files/Scenes/SceneRegistry.h"
#include "Runtime/Files/Scenes/Tests/SceneTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
std::string RefusalMessage(const std::string& scene, int buildIndex)
{
    return Format("Scene '%s' (build index %d) is not loaded: %d scene loads are already pending, the most that may "
                  "wait; further loads asked for before these are done are refused without another message.",
                  scene.c_str(), buildIndex, kMaxPendingSceneLoads);
}

std::vector<std::string> Awakes()
{
    std::vector<std::string> awakes;
    for (const std::string& event : SceneEventLog())
    {
        if (event.rfind("awake:", 0) == 0)
            awakes.push_back(event);
    }
    return awakes;
}

// Holds the preload thread in its Perform until opened, so that whatever is queued meanwhile waits
// unstarted however busy the machine is.
class PreloadThreadGate final : public PreloadManagerOperation
{
public:
    void Perform() override
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Entered = true;
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return m_Open; });
    }

    // Main thread: queues it and returns once the preload thread is inside it.
    bool Close()
    {
        GetPreloadManager().AddToQueue(this);
        GetPreloadManager().UpdatePreloadingSingleStep(0, 0); // starts the thread if it is not running
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Changed.wait_for(lock, std::chrono::minutes(2), [this] { return m_Entered; });
    }

    void Open()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Open = true;
        m_Changed.notify_all();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Entered = false;
    bool m_Open = false;
};

class PendingSceneLoadsTest : public SceneLoadingThreadTest
{
protected:
    void SetUp() override
    {
        SceneLoadingThreadTest::SetUp();
        InstallBuildSettings({"Scenes/Title.dat", "Scenes/Game.dat", "Scenes/Bonus.dat"});
        WriteScene("level0", {{"Hero", -1, true}});
        WriteScene("level1", {{"Extra", -1, true}});
    }

    // Additive loads, Game by build index and Bonus by name in turn: the awakes tell their order.
    static std::vector<LoadSceneOperation*> AskForLoads(int count)
    {
        std::vector<LoadSceneOperation*> operations;
        for (int i = 0; i < count; ++i)
        {
            operations.push_back(i % 2 == 0 ? LoadLevelAsync(std::string(), 1, true, false)
                                            : LoadLevelAsync("Bonus", -1, true, false));
        }
        return operations;
    }

    static void ReleaseAll(const std::vector<LoadSceneOperation*>& operations)
    {
        for (LoadSceneOperation* operation : operations)
            operation->Release();
    }
};
}

TEST_F(PendingSceneLoadsTest, LoadsPastTheBoundAreRefusedDoneWithOneMessageAndTheWaitingOnesHoldNoQueueMemory)
{
    constexpr int kPastTheBound = 1000;
    const size_t scenesBefore = GetSceneRegistry().GetScenes().size();
    SceneEventLog().clear();
    PreloadThreadGate* gate = new PreloadThreadGate();
    ASSERT_TRUE(gate->Close());
    LogCapture capture;
    const std::vector<LoadSceneOperation*> operations = AskForLoads(kMaxPendingSceneLoads + kPastTheBound);
    ASSERT_EQ(operations.size(), static_cast<size_t>(kMaxPendingSceneLoads + kPastTheBound));

    // None has started: the waiting loads hold no integration block.
    EXPECT_EQ(GetPendingSceneLoadCount(), kMaxPendingSceneLoads);
    int64_t queueBytes = 0;
    int refused = 0;
    for (LoadSceneOperation* operation : operations)
    {
        ASSERT_NE(operation, nullptr);
        queueBytes += operation->GetIntegrationQueue().GetCapacityBytes();
        if (operation->IsDone())
        {
            ++refused;
            EXPECT_TRUE(operation->HasFailed());
            EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
            EXPECT_EQ(operation->GetScene(), nullptr);
        }
    }
    EXPECT_EQ(queueBytes, 0);
    EXPECT_EQ(refused, kPastTheBound);
    // A refusal costs no operation of its own, however many there are.
    EXPECT_EQ(operations[kMaxPendingSceneLoads], operations.back());
    for (int i = 0; i < kMaxPendingSceneLoads; ++i)
        EXPECT_FALSE(operations[static_cast<size_t>(i)]->IsDone()) << "load " << i;
    EXPECT_EQ(GetSceneRegistry().GetScenes().size(), scenesBefore + kMaxPendingSceneLoads);
    // The first refused one is Game's (asked for by build index), and only it is said.
    EXPECT_EQ(capture.Count(RefusalMessage("Game", 1)), 1);
    EXPECT_EQ(capture.Entries().size(), 1u) << capture.Console();

    // The loads within the bound happen, in the order asked.
    gate->Open();
    gate->Release();
    GetPreloadManager().WaitForAll();
    std::vector<std::string> expected;
    for (int i = 0; i < kMaxPendingSceneLoads; ++i)
    {
        EXPECT_TRUE(operations[static_cast<size_t>(i)]->IsDone());
        EXPECT_FALSE(operations[static_cast<size_t>(i)]->HasFailed());
        expected.push_back(i % 2 == 0 ? "awake:Hero:3" : "awake:Extra:3");
    }
    EXPECT_EQ(Awakes(), expected);
    EXPECT_EQ(GetPendingSceneLoadCount(), 0);
    ReleaseAll(operations);

    // Once the line has emptied, loads are queued again, and the next flood is said once more.
    gate = new PreloadThreadGate();
    ASSERT_TRUE(gate->Close());
    capture.Clear();
    const std::vector<LoadSceneOperation*> again = AskForLoads(kMaxPendingSceneLoads + 2);
    EXPECT_FALSE(again[kMaxPendingSceneLoads - 1]->IsDone());
    EXPECT_TRUE(again[kMaxPendingSceneLoads]->IsDone());
    EXPECT_EQ(capture.Count(RefusalMessage("Game", 1)), 1);
    EXPECT_EQ(capture.Entries().size(), 1u) << capture.Console();
    gate->Open();
    gate->Release();
    GetPreloadManager().WaitForAll();
    ReleaseAll(again);
}
