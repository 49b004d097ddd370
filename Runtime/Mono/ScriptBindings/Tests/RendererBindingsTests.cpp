/*
 * Calls static managed methods through the scripting backend and checks what they leave on the
 * native side. One test reads a text report, where empty means passed. The other gets back the
 * wrapper of a renderer and follows the native object through a scene update.
 */
#include <string>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// Looks up a method without parameters by name and runs it. A missing class, a missing method or a
// throw fails the test but does not end it, and a missing method gives null, so callers check the
// result.
ScriptingObjectPtr CallRendererCases(const char* method)
{
    ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.Renderers", "RendererCases");
    EXPECT_NE(klass, nullptr);
    ScriptingArguments none;
    ScriptingMethod found = klass != nullptr ? FindScriptingMethod(klass, method, 0) : ScriptingMethod{};
    EXPECT_FALSE(found.IsNull()) << method;
    if (found.IsNull())
        return nullptr;
    ScriptingExceptionPtr thrown = nullptr;
    // No instance is passed, so the managed method has to be static.
    ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(found, nullptr, none, &thrown);
    EXPECT_EQ(thrown, nullptr) << method << " threw " << GetScriptingExceptionMessage(thrown);
    return result;
}
} // namespace

TEST(RendererBindings, ScriptsReadTheirOwnMaterialCopiesAndWriteTheSharedOnes)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
    LogCapture capture;
    ScriptingObjectPtr report = CallRendererCases("Materials");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(report)), "");
}

TEST(RendererBindings, ARendererDisabledByAScriptNeverJoinsTheScene)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
    ScriptingObjectPtr wrapper = CallRendererCases("Disabled");
    // A wrapper around any other kind of object gives null here and stops the test at the next
    // line.
    auto* renderer = dynamic_cast<Renderer*>(GetCachedPtrFromScriptingWrapper(wrapper));
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->GetEnabled());
    // -1 means that the renderer has no place in the scene.
    EXPECT_EQ(renderer->GetSceneHandle(), -1);
    // Queued when it was made, it is dropped by the next update instead of joining the scene.
    ProcessPendingRendererUpdates(true);
    EXPECT_FALSE(renderer->IsQueuedForSceneUpdate());
    EXPECT_EQ(renderer->GetSceneHandle(), -1);
    // The script made this game object and nothing else here removes it, so the test destroys it,
    // reaching it through its renderer.
    DestroyObjectImmediate(&renderer->GetGameObject(), false);
}
