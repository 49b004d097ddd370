/*
 * Checks how native code finds managed classes, methods and internal calls by name. The tests fill
 * a fresh CommonScriptingClasses, look up names that exist and names that do not, and compare the
 * log with the exact messages expected. Lookups depend on the order in which the assemblies were
 * loaded, so several tests refer to images by index. The internal call tests compare the names
 * registered natively with those the engine assembly declares, then check how a name with a
 * signature is resolved.
 */
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
class CommonClasses : public ScriptingBackendTest
{
};

TEST_F(CommonClasses, TheEngineAssemblyCarriesEveryRequiredEntrySoFillingLogsNothing)
{
    // Capturing has to begin before Initialize, since a required entry that is missing would be
    // logged while the table is filled.
    LogCapture capture;
    // A local table is filled again from scratch, so the messages of a complete fill can be seen
    // without touching the shared one.
    CommonScriptingClasses classes;
    classes.Initialize();
    EXPECT_TRUE(capture.Entries().empty()) << capture.Console();

    ASSERT_NE(classes.engineObject, nullptr);
    EXPECT_EQ(classes.engineImage, GetScriptingAssemblyImage(0));
    // The array class is made from the element class and rank 1, and both routes must give the
    // same pointer.
    EXPECT_EQ(classes.floatArray, GetScriptingArrayClass(classes.floatSingle, 1));
    EXPECT_NE(classes.serializePrivateVariables, nullptr);
    // Script fields carry the former-name attribute of the serialisation namespace.
    EXPECT_NE(classes.serializationFormerName, nullptr);
    for (ScriptingClassPtr klass : {classes.monoBehaviour, classes.asyncOperation, classes.gcScoreData, classes.sphericalHarmonicsL2,
                                    classes.iDictionary, classes.display})
        EXPECT_NE(klass, nullptr);
    for (const ScriptingMethod& method : {classes.extractStackTrace, classes.postprocessStacktrace, classes.invokeStatic,
                                          classes.cameraFireOnPostRender, classes.disposableDispose, classes.callLogCallback,
                                          classes.beginGUI, classes.endGUI, classes.endGUIFromException, classes.makeMasterEventCurrent,
                                          classes.callWindowDelegate})
        EXPECT_FALSE(method.IsNull());
    // Optional entries the scripting API does not have stay null, silently.
    EXPECT_EQ(classes.terrain, nullptr);
    // A method entry is a value and not a pointer, so its absence is read through IsNull.
    EXPECT_TRUE(classes.bannerWasClicked.IsNull());
    EXPECT_EQ(classes.formerlySerializedAsAttribute, nullptr);
}

TEST_F(CommonClasses, MissingEntriesAreReportedWithTheirNames)
{
    LogCapture capture;
    // Five failing lookups leave four messages, in call order. GetEngineClassByName logs only when
    // its second argument is true, so the call with false adds none.
    EXPECT_EQ(RequireScriptingClass("OrlenEngine.dll", "OrlenEngine", "Terrain"), nullptr);
    EXPECT_TRUE(RequireScriptingMethod("OrlenEngine.dll", "OrlenEngine", "StackTraceUtility", "Nope").IsNull());
    // When the class itself is missing, the message still speaks of the method, with the class
    // name in the path.
    EXPECT_TRUE(RequireScriptingMethod("OrlenEngine.dll", "OrlenEngine", "NoClass", "Nope").IsNull());
    EXPECT_EQ(GetEngineClassByName("NoClass", false), nullptr);
    EXPECT_EQ(GetEngineClassByName("NoClass", true), nullptr);
    const std::vector<std::string> expected = {
        "Unable to find type [OrlenEngine.dll]OrlenEngine.Terrain",
        "Unable to find method Nope in [OrlenEngine.dll]OrlenEngine.StackTraceUtility",
        "Unable to find method Nope in [OrlenEngine.dll]OrlenEngine.NoClass",
        "Mono Class NoClass couldn't be found! This might lead to random crashes later on!",
    };
    EXPECT_EQ(capture.Messages(), expected);
    EXPECT_TRUE(FindScriptingMethodByNames("OrlenEngine.dll", "OrlenEngine", "NoClass", "Nope").IsNull());
}

TEST_F(CommonClasses, ClassLookupPrefersTheClassLibraryThenTheAssembliesInOrder)
{
    // The engine assembly is named, yet System.Object comes from the class library, which is
    // searched first whatever assembly is given.
    EXPECT_EQ(FindScriptingClass("OrlenEngine.dll", "System", "Object"),
              GetScriptingClassFromName(GetScriptingCorlibImage(), "System", "Object"));
    // An empty assembly name searches the loaded assemblies in order, and the image of the class
    // found shows which one answered. Indices 0, 1, 2, 4 and 5 are reached this way.
    EXPECT_EQ(GetScriptingClassImage(FindScriptingClass("", "OrlenEngine", "Object")), GetScriptingAssemblyImage(0));
    EXPECT_EQ(GetScriptingClassImage(FindScriptingClass("", "OrlenTests", "Calls")), GetScriptingAssemblyImage(1));
    EXPECT_EQ(GetScriptingAssemblyImageIndex(GetScriptingAssemblyImage(1)), 1);
    // The class library is not in the indexed list, so it has no position and gives -1.
    EXPECT_EQ(GetScriptingAssemblyImageIndex(GetScriptingCorlibImage()), -1);
    EXPECT_EQ(GetScriptingClassImage(FindScriptingClass("", "OrlenEngine.UI", "EventSystem")), GetScriptingAssemblyImage(2));
    EXPECT_EQ(GetScriptingClassImage(FindScriptingClass("", "ArKit", "TrackableBehaviour")), GetScriptingAssemblyImage(4));
    EXPECT_EQ(GetScriptingClassImage(FindScriptingClass("", "", "ArMainBehaviour")), GetScriptingAssemblyImage(5));
    // Six assemblies take the indices 0 to 5, so 6 is the first one past the end. Loading another
    // assembly, or a different order, changes the numbers in this test.
    EXPECT_EQ(GetScriptingAssemblyImage(6), nullptr)
        << "the engine, the test scripts, the UI library and its test scripts, the AR kit and the app's scripts";
}

// The calls whose native sides lie above this library (input, touches, primitives, objects kept
// across loads) are registered by the script bindings library, whose tests check the whole set.
TEST_F(CommonClasses, EveryInternalCallThisLibraryRegistersIsOneTheEngineAssemblyDeclares)
{
    const std::vector<std::string> declared = CollectEngineAssemblyInternalCalls();
    ASSERT_FALSE(declared.empty());
    std::vector<std::string> plainDeclared;
    // Declared names carry their parameter list and registered ones are compared without it, so
    // the text from the bracket on is cut off: "OrlenEngine.Time::get_deltaTime()" becomes
    // "OrlenEngine.Time::get_deltaTime". Overloads then give the same name twice, which does not
    // disturb the search.
    for (const std::string& name : declared)
        plainDeclared.push_back(name.substr(0, name.find('(')));
    const std::vector<std::string> registered = CollectRegisteredEngineInternalCalls();
    // The check runs one way only. A registered name that no script declares is an error, while a
    // declared name may lack a native side here.
    for (const std::string& name : registered)
        EXPECT_NE(std::find(plainDeclared.begin(), plainDeclared.end(), name), plainDeclared.end()) << name << " is not declared";
    // Strictly fewer, because some declared calls get their native sides from a higher library.
    EXPECT_LT(registered.size(), declared.size());
    EXPECT_NE(std::find(declared.begin(), declared.end(), "OrlenEngine.AsyncOperation::get_isDone()"), declared.end());
    EXPECT_NE(std::find(declared.begin(), declared.end(), "OrlenEngine.Resources::UnloadUnusedAssets()"), declared.end());
    // These names include a signature, so they also resolve when just the plain name was
    // registered.
    for (const char* name : {"OrlenEngine.AsyncOperation::get_isDone()", "OrlenEngine.Object::ToString()",
                             "OrlenEngine.Time::get_deltaTime()", "OrlenEngine.Transform::get_childCount()"})
        EXPECT_NE(ResolveScriptingInternalCall(name), nullptr) << name;
    // The input calls resolve only where the script bindings library registers them.
    EXPECT_EQ(ResolveScriptingInternalCall("OrlenEngine.Input::get_touchCount()"), nullptr);
}

TEST_F(CommonClasses, ResolutionTriesTheFullSignatureBeforeThePlainName)
{
    // Only the addresses matter: they stand for two functions that are never called. The variables
    // are static because the registrations stay in the table after the test has ended.
    static int full = 0;
    static int plain = 0;
    RegisterScriptingInternalCall("OrlenTests.Resolution::Pick(System.Int32)", &full);
    RegisterScriptingInternalCall("OrlenTests.Resolution::Pick", &plain);
    // The Int32 form has an entry of its own and wins. The Single form has none and falls back to
    // the plain name. Other matches neither and gives null.
    EXPECT_EQ(ResolveScriptingInternalCall("OrlenTests.Resolution::Pick(System.Int32)"), &full);
    EXPECT_EQ(ResolveScriptingInternalCall("OrlenTests.Resolution::Pick(System.Single)"), &plain);
    EXPECT_EQ(ResolveScriptingInternalCall("OrlenTests.Resolution::Other()"), nullptr);
}
} // namespace
