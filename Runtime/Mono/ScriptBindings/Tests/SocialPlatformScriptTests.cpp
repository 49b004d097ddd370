/*
 * Runs the C# case tables of the social platform and expects no failed case from any of them. The
 * helper turns a missing method, a thrown exception and a null result into texts of their own, so
 * the one comparison in the test reports these as well.
 */
#include <string>
#include <gtest/gtest.h>
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Testing/ObjectModel/ObjectsMadeInScope.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// The social platform's records in C#: each table answers its failed cases, empty when all held.
std::string RunSocialCases(const char* method)
{
    ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.Social", "SocialCases");
    EXPECT_NE(klass, nullptr);
    ScriptingArguments none;
    ScriptingMethod found = klass != nullptr ? FindScriptingMethod(klass, method, 0) : ScriptingMethod{};
    // A missing class ends up here too, through the default method chosen above.
    if (found.IsNull())
        return std::string("no method ") + method;
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingObjectPtr report = InvokeScriptingMethodNoConvert(found, nullptr, none, &thrown);
    if (thrown != nullptr)
        return std::string("threw ") + GetScriptingExceptionMessage(thrown);
    return report != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(report)) : std::string("no report");
}
}

TEST(SocialPlatformScripts, RecordsDefaultsConversionsAndTextForms)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr) << "the managed runtime did not start";
    // Declared before the loop so that its scope spans all three tables.
    ObjectsMadeInScope made(Texture2D::kClassID); // the profiles' default images
    for (const char* table : {"Defaults", "Conversions", "TextForms"})
        EXPECT_EQ(RunSocialCases(table), "") << table;
}
