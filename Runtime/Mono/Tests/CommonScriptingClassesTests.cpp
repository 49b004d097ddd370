/*
 * Tests the common class table, class lookup across assemblies and the binding of internal calls
 * against a running script runtime. The fixture's assemblies are expected in a fixed order: the
 * engine's at index 0, the test assembly at index 1 and nothing at index 2. Log output is part of
 * what is checked, so a capture is opened before the calls whose messages, or silence, matter.
 */
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Registration/InternalCallTable.h"
#include "Runtime/Mono/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager/MonoManager.h"
#include "Runtime/Mono/Tests/ScriptingRuntimeFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class CommonClasses : public ScriptingBackendTest
{
};

TEST_F(CommonClasses, TheEngineAssemblyCarriesEveryRequiredEntrySoFillingLogsNothing)
{
    // Opened before Initialize so that any complaint about a required entry is caught.
    LogCapture capture;
    CommonScriptingClasses classes;
    classes.Initialize();
    EXPECT_TRUE(capture.Entries().empty()) << capture.Console();

    ASSERT_NE(classes.engineObject, nullptr);
    EXPECT_EQ(classes.engineImage, GetScriptingAssemblyImage(0));
    // Array classes are compared by handle, so the table must hold the very class the runtime
    // gives for a one-dimensional float array.
    EXPECT_EQ(classes.floatArray, GetScriptingArrayClass(classes.floatSingle, 1));
    EXPECT_NE(classes.serializePrivateVariables, nullptr);
    for (ScriptingClassPtr klass : {classes.monoBehaviour, classes.asyncOperation, classes.gcScoreData, classes.sphericalHarmonicsL2,
                                    classes.iDictionary, classes.display})
        EXPECT_NE(klass, nullptr);
    for (const ScriptingMethod& method : {classes.extractStackTrace, classes.postprocessStacktrace, classes.invokeStatic,
                                          classes.cameraFireOnPostRender, classes.disposableDispose, classes.callLogCallback})
        EXPECT_FALSE(method.IsNull());
    // Optional entries the scripting API does not have stay null, silently.
    EXPECT_EQ(classes.terrain, nullptr);
    EXPECT_TRUE(classes.beginGUI.IsNull());
    EXPECT_EQ(classes.formerlySerializedAsAttribute, nullptr);
}

TEST_F(CommonClasses, MissingEntriesAreReportedWithTheirNames)
{
    LogCapture capture;
    EXPECT_EQ(RequireScriptingClass("OrlenEngine.dll", "OrlenEngine", "Terrain"), nullptr);
    EXPECT_TRUE(RequireScriptingMethod("OrlenEngine.dll", "OrlenEngine", "StackTraceUtility", "Nope").IsNull());
    EXPECT_TRUE(RequireScriptingMethod("OrlenEngine.dll", "OrlenEngine", "NoClass", "Nope").IsNull());
    // The second argument decides whether a miss is logged: this call is silent, and the next one
    // adds the fourth expected message.
    EXPECT_EQ(GetEngineClassByName("NoClass", false), nullptr);
    EXPECT_EQ(GetEngineClassByName("NoClass", true), nullptr);
    const std::vector<std::string> expected = {
        "Unable to find type [OrlenEngine.dll]OrlenEngine.Terrain",
        "Unable to find method Nope in [OrlenEngine.dll]OrlenEngine.StackTraceUtility",
        "Unable to find method Nope in [OrlenEngine.dll]OrlenEngine.NoClass",
        "Mono Class NoClass couldn't be found! This might lead to random crashes later on!",
    };
    // Compares the whole list, so an extra, missing or reordered message fails the test.
    EXPECT_EQ(capture.Messages(), expected);
    EXPECT_TRUE(FindScriptingMethodByNames("OrlenEngine.dll", "OrlenEngine", "NoClass", "Nope").IsNull());
}

TEST_F(CommonClasses, ClassLookupPrefersTheClassLibraryThenTheAssembliesInOrder)
{
    // The assembly name given is the engine's, yet the class library's System.Object is found, as
    // the name does not limit the search.
    EXPECT_EQ(FindScriptingClass("OrlenEngine.dll", "System", "Object"),
              GetScriptingClassFromName(GetScriptingCorlibImage(), "System", "Object"));
    EXPECT_EQ(GetScriptingClassImage(FindScriptingClass("", "OrlenEngine", "Object")), GetScriptingAssemblyImage(0));
    EXPECT_EQ(GetScriptingClassImage(FindScriptingClass("", "OrlenTests", "Calls")), GetScriptingAssemblyImage(1));
    EXPECT_EQ(GetScriptingAssemblyImageIndex(GetScriptingAssemblyImage(1)), 1);
    // The class library is searched by FindScriptingClass but is not in the list of opened
    // assemblies, so it has no index.
    EXPECT_EQ(GetScriptingAssemblyImageIndex(GetScriptingCorlibImage()), -1);
    EXPECT_EQ(GetScriptingAssemblyImage(2), nullptr);
}

TEST_F(CommonClasses, EveryInternalCallOfTheEngineAssemblyResolves)
{
    std::vector<ScriptingClassPtr> classes;
    CollectScriptingImageClasses(GetScriptingAssemblyImage(0), classes);
    // Guards the loops below, which would pass without checking anything if no class were
    // collected.
    ASSERT_FALSE(classes.empty());
    std::vector<std::string> names;
    for (ScriptingClassPtr klass : classes)
    {
        std::vector<ScriptingMethod> methods;
        CollectScriptingClassMethods(klass, methods);
        for (const ScriptingMethod& method : methods)
            if (IsScriptingMethodInternalCall(method.method))
                names.push_back(GetScriptingMethodResolutionName(method.method));
    }
    for (const std::string& name : names)
        EXPECT_NE(ResolveScriptingInternalCall(name.c_str()), nullptr) << name << " has no native side";
    // Each name the engine registers is one the assembly declares.
    size_t engineCalls = 0;
    // rfind with position 0 can match only at the start of the name, so this counts names
    // beginning with "OrlenEngine." and leaves out those that tests register under OrlenTests.
    for (size_t i = 0; i < GetInternalCallCount(); ++i)
        engineCalls += std::string(GetInternalCallName(i)).rfind("OrlenEngine.", 0) == 0 ? 1 : 0;
    // Together with the loop above this checks both directions: a declared call without a native
    // side fails there, and a registered name that the assembly no longer declares upsets the
    // count here.
    EXPECT_EQ(names.size(), engineCalls);
    EXPECT_NE(std::find(names.begin(), names.end(), "OrlenEngine.AsyncOperation::get_isDone()"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "OrlenEngine.Resources::UnloadUnusedAssets()"), names.end());
}

TEST_F(CommonClasses, ResolutionTriesTheFullSignatureBeforeThePlainName)
{
    // The two variables serve only as distinct addresses to register. They are static so the
    // addresses stay valid after the test returns, as nothing here removes the entries.
    static int full = 0;
    static int plain = 0;
    RegisterScriptingInternalCall("OrlenTests.Resolution::Pick(System.Int32)", &full);
    RegisterScriptingInternalCall("OrlenTests.Resolution::Pick", &plain);
    EXPECT_EQ(ResolveScriptingInternalCall("OrlenTests.Resolution::Pick(System.Int32)"), &full);
    // No entry has the Single signature, so resolution falls back to the name without its
    // parameter list.
    EXPECT_EQ(ResolveScriptingInternalCall("OrlenTests.Resolution::Pick(System.Single)"), &plain);
    // Neither the full signature nor the plain name is registered, which gives null.
    EXPECT_EQ(ResolveScriptingInternalCall("OrlenTests.Resolution::Other()"), nullptr);
}
} // namespace
