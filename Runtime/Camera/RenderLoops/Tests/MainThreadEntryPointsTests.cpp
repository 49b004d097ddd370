/*
 * Runs one list of calls twice, first on the main thread and then on another, and compares what
 * was logged. The first pass must log nothing; the second must log one error per call, in list
 * order, with the function's name in it.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopsTestSupport.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Graphics/Renderers/GI/EnlightenSceneMapping.h"
#include "Runtime/Graphics/Renderers/LODGroupManager.h"
#include "Runtime/Lighting/ShadowMapCache.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
struct EntryPoint
{
    // The name expected in the error, so it has to match the reported one exactly.
    const char* function;
    std::function<void()> call;
};

// Has the signature Thread::Run takes. It borrows the vector, which must live until the thread has
// ended.
void* CallEntryPoints(void* userData)
{
    for (const EntryPoint& entry : *static_cast<std::vector<EntryPoint>*>(userData))
        entry.call();
    return nullptr;
}

class MainThreadEntryPointsTest : public RenderLoopsTest
{
};
} // namespace

// The renderers', lighting's and render loops' main-thread entry points report a call from
// another thread, by name, as an error, and carry on.
TEST_F(MainThreadEntryPointsTest, EachReportsACallFromAnotherThreadByName)
{
    ShadowMapCache* shadowMaps = ShadowMapCache::Create();
    LODGroupManager lodGroups;
    EnlightenSceneMapping giMapping;
    std::vector<EntryPoint> entryPoints = {
        {"Clear", [&] { shadowMaps->Clear(); }},
        {"ExpireCameraLODData", [&] { lodGroups.ExpireCameraLODData(0.0); }},
        {"ResetSceneRanges", [&] { giMapping.ResetSceneRanges(0); }},
        {"BatchRenderer", [] { BatchRenderer batch; }},
    };

    LogCapture capture;
    CallEntryPoints(&entryPoints);
    EXPECT_TRUE(capture.Entries().empty()) << "on the main thread nothing is reported";

    Thread thread;
    ASSERT_TRUE(thread.Run(&CallEntryPoints, &entryPoints));
    thread.WaitForExit();
    // Read only after WaitForExit. One thread makes the calls in order, so entry i belongs to call
    // i.
    ASSERT_EQ(capture.Entries().size(), entryPoints.size());
    for (size_t i = 0; i < entryPoints.size(); ++i)
    {
        EXPECT_EQ(capture.Entries()[i].message, std::string(entryPoints[i].function) + " must be called from the main thread.");
        EXPECT_EQ(capture.Entries()[i].mode, uint32_t(kLogModeError));
    }
    ShadowMapCache::Destroy(shadowMaps);
}
