/*
 * Runs the managed mesh filter case through the shared case-table runner, where an empty string is
 * a pass and other text fails the comparison.
 */
#include <string>
#include <gtest/gtest.h>
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/ManagedCaseTables.h"

namespace
{
std::string RunMeshFilterCase(const char* method)
{
    return RunManagedCaseTable("OrlenTests.Renderers", "MeshFilterCases", method);
}
} // namespace

TEST(MeshFilterBindings, ScriptsSetTheSharedMeshAndGetOneOwnCopy)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
    LogCapture capture;
    EXPECT_EQ(RunMeshFilterCase("SharedAndOwnMeshes"), "");
}
