#include <string>
#include <gtest/gtest.h>
#include "Runtime/Mono/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Backend/ScriptingBackendApi.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
std::string RunMeshFilterCase(const char* method)
{
    ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.Renderers", "MeshFilterCases");
    EXPECT_NE(klass, nullptr);
    ScriptingMethod found = klass != nullptr ? FindScriptingMethod(klass, method, 0) : ScriptingMethod{};
    EXPECT_FALSE(found.IsNull()) << method;
    if (found.IsNull())
        return "missing";
    ScriptingArguments none;
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(found, nullptr, none, &thrown);
    EXPECT_EQ(thrown, nullptr) << method << " threw " << GetScriptingExceptionMessage(thrown);
    return result != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(result)) : "no report";
}
} // namespace

TEST(MeshFilterBindings, ScriptsSetTheSharedMeshAndGetOneOwnCopy)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
    LogCapture capture;
    EXPECT_EQ(RunMeshFilterCase("SharedAndOwnMeshes"), "");
}
