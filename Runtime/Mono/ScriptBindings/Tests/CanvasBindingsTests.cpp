/*
 * Runs three managed case tables and expects an empty report from each, with the captured console
 * text shown when a check fails.
 */
#include <gtest/gtest.h>
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/ManagedCaseTables.h"

namespace
{
std::string RunCanvasCase(const char* method) { return RunManagedCaseTable("OrlenTests.UI", "CanvasBindingCases", method); }

TEST(CanvasBindings, VertexStreamsSplitAndMergeBackEqualAndBadIndicesAreRefused)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
    LogCapture log;
    EXPECT_EQ(RunCanvasCase("StreamsSplitAndMergeBackEqual"), "") << log.Console();
}

TEST(CanvasBindings, CanvasesGroupsAndRenderersForwardToTheirComponents)
{
    LogCapture log;
    EXPECT_EQ(RunCanvasCase("CanvasGroupAndRendererForwardToTheEngine"), "") << log.Console();
    // The out-of-bounds message is an expected part of this table, so it must appear exactly once;
    // none or a second one fails the test.
    EXPECT_EQ(log.Count("Failed setting material. Index is out of bounds."), 1) << log.Console();
}
TEST(CanvasBindings, LayoutsFlipAndScreenPointsMeetRectangles)
{
    LogCapture log;
    EXPECT_EQ(RunCanvasCase("LayoutsFlipAndScreenPointsMeetRectangles"), "") << log.Console();
}
} // namespace
