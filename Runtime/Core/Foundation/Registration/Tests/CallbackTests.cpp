#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Registration/CallbackArray.h"
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Registration/StaticModuleCallbacks.h"
#include "Runtime/Core/Foundation/Registration/RegistrationLists.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
std::vector<int> gCalls;
void CallbackOne() { gCalls.push_back(1); }
void CallbackTwo() { gCalls.push_back(2); }
void CallbackThree() { gCalls.push_back(3); }
void SceneCallback(int scene) { gCalls.push_back(scene); }

using NoArgumentArray = CallbackArray<void (*)()>;

class CallbackArrayTest : public testing::Test
{
protected:
    void SetUp() override { gCalls.clear(); }
};
} // namespace

TEST_F(CallbackArrayTest, SameFunctionTwiceGivesTwoEntriesAndUnregisterRemovesTheFirst)
{
    NoArgumentArray array;
    array.Register(&CallbackOne);
    array.Register(&CallbackTwo);
    array.Register(&CallbackOne);
    array.Unregister(&CallbackOne);
    ASSERT_EQ(array.GetCount(), 2u);
    EXPECT_EQ(array[0], &CallbackTwo);
    EXPECT_EQ(array[1], &CallbackOne);
}

TEST_F(CallbackArrayTest, UnregisteringTheMiddleKeepsTheOthersInOrder)
{
    NoArgumentArray array;
    array.Register(&CallbackOne);
    array.Register(&CallbackTwo);
    array.Register(&CallbackThree);
    array.Unregister(&CallbackTwo);
    array.Unregister(&CallbackTwo); // absent: ignored
    array.Invoke();
    EXPECT_EQ(gCalls, (std::vector<int>{1, 3}));
}

TEST_F(CallbackArrayTest, The33rdRegistrationIsRefusedWithAnError)
{
    NoArgumentArray array;
    for (uint32_t i = 0; i < kMaxCallback; ++i)
        ASSERT_TRUE(array.Register(&CallbackOne));
    LogCapture capture;
    EXPECT_FALSE(array.Register(&CallbackTwo));
    EXPECT_EQ(capture.Count("Callback registration failed. Increase kMaxCallback."), 1);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].mode, kLogModeError);
    EXPECT_EQ(array.GetCount(), 32u);
    EXPECT_FALSE(array.IsRegistered(&CallbackTwo));
}

TEST_F(CallbackArrayTest, ListsPassTheirArgumentsInRegistrationOrder)
{
    CallbackArray<void (*)(int)> array;
    array.Register(&SceneCallback);
    array.Register(&SceneCallback);
    array.Invoke(7);
    EXPECT_EQ(gCalls, (std::vector<int>{7, 7}));
}

TEST_F(CallbackArrayTest, RegistryHoldsThirtySixListsAtTheirNumbers)
{
    CallbackListRegistry& registry = GetCallbackListRegistry();
    const char* base = reinterpret_cast<const char*>(&registry);
    const size_t stride = sizeof(NoArgumentArray);
    auto number = [&](const void* list) { return (reinterpret_cast<const char*>(list) - base) / stride; };
    EXPECT_EQ(sizeof(CallbackListRegistry), 36 * stride);
    EXPECT_EQ(number(&registry.afterSingleSceneActivation), 0u);
    EXPECT_EQ(number(&registry.resetScriptCaches), 1u);
    EXPECT_EQ(number(&registry.sceneUnloaded), 2u);
    EXPECT_EQ(number(&registry.afterSceneObjectsUnloaded), 3u);
    EXPECT_EQ(number(&registry.preloadThreadLoop), 4u);
    EXPECT_EQ(number(&registry.beforeSceneAwake), 5u);
    EXPECT_EQ(number(&registry.afterSceneAwake), 6u);
    EXPECT_EQ(number(&registry.afterSceneLoadIntegrated), 7u);
    EXPECT_EQ(number(&registry.afterGlobalManagersPreloaded), 9u);
    EXPECT_EQ(number(&registry.beforeGraphicsDeviceCreation), 10u);
    EXPECT_EQ(number(&registry.afterGraphicsInitialized), 11u);
    EXPECT_EQ(number(&registry.beforeShutdownDestroyObjects), 12u);
    EXPECT_EQ(number(&registry.beforeCameraRender), 13u);
    EXPECT_EQ(number(&registry.standaloneCameraRender), 14u);
    EXPECT_EQ(number(&registry.playerCleanup), 17u);
    EXPECT_EQ(number(&registry.endOfPlayMode), 20u);
    EXPECT_EQ(number(&registry.afterCulling), 23u);
    for (int type = 0; type < CallbackListRegistry::kRendererTypeCount; ++type)
        EXPECT_EQ(number(&registry.visibleRenderers[type]), 24u + type);
    EXPECT_EQ(number(&registry.graphicsDeviceEvents), 35u);

    // Each list is a full array of 32 with its own failure behaviour.
    for (uint32_t i = 0; i < kMaxCallback; ++i)
        registry.afterGraphicsInitialized.Register(&CallbackOne);
    {
        LogCapture capture;
        registry.afterGraphicsInitialized.Register(&CallbackOne);
        EXPECT_EQ(capture.Count("Callback registration failed. Increase kMaxCallback."), 1);
    }
    registry.afterGraphicsInitialized.Clear();
    EXPECT_TRUE(registry.afterGraphicsInitialized.IsEmpty());
}

TEST(StaticModuleCallbacksTest, ModulesRegisterOnceInTheirOrder)
{
    StaticModuleCallbacks& record = GetStaticModuleCallbacks();
    InitializeStaticModules();
    InitializeStaticModules();
    EnsureStaticModulesRegistered(record);
    EXPECT_TRUE(record.registered);
    EXPECT_EQ(record.perModule.GetCount(), 8u);
    EXPECT_EQ(record.initialize.GetCount(), 8u);
    EXPECT_EQ(record.cleanup.GetCount(), 8u);
    EXPECT_EQ(record.onFirstEnsure.GetCount(), 0u);
    for (uint32_t i = 0; i < 8; ++i)
    {
        for (uint32_t j = i + 1; j < 8; ++j)
            EXPECT_NE(record.initialize[i], record.initialize[j]);
    }
    CleanupStaticModules();
    EXPECT_EQ(record.cleanup.GetCount(), 8u);

    int count = 0;
    const char* const* names = GetStaticModuleNames(count);
    const std::vector<std::string> expected = {"Animation", "Audio", "Particles", "Physics",
                                               "Physics2D", "TextRendering", "UI", "IMGUI"};
    ASSERT_EQ(count, 8);
    EXPECT_EQ(std::vector<std::string>(names, names + count), expected);
}

static int gLibraryRegistrationRuns = 0;
static void FirstLibraryRegistration() { gLibraryRegistrationRuns += 1; }
static void SecondLibraryRegistration() { gLibraryRegistrationRuns += 10; }

TEST(StaticModuleCallbacksTest, AHandedOverRegistrationRunsInPlaceOfTheStandIn)
{
    gLibraryRegistrationRuns = 0;
    EXPECT_FALSE(RunLibraryModuleRegistration("ProbeModule"));
    SetLibraryModuleRegistration("ProbeModule", &FirstLibraryRegistration);
    EXPECT_TRUE(RunLibraryModuleRegistration("ProbeModule"));
    EXPECT_EQ(gLibraryRegistrationRuns, 1);
    // A second hand-over replaces the first.
    SetLibraryModuleRegistration("ProbeModule", &SecondLibraryRegistration);
    EXPECT_TRUE(RunLibraryModuleRegistration("ProbeModule"));
    EXPECT_EQ(gLibraryRegistrationRuns, 11);
    EXPECT_FALSE(RunLibraryModuleRegistration("OtherModule"));
}

TEST(ModuleInterfacesTest, InterfacesAreNullUntilSetAndClearedAgain)
{
    EXPECT_EQ(GetIAnimation(), nullptr);
    EXPECT_EQ(GetIEnlighten(), nullptr);
    EXPECT_EQ(GetIIMGUI(), nullptr);
    EXPECT_EQ(GetIPhysics2D(), nullptr);
    EXPECT_EQ(GetIPhysics(), nullptr);
    EXPECT_EQ(GetITextRendering(), nullptr);
    EXPECT_EQ(GetIRaycast(), nullptr);
    EXPECT_EQ(GetIAudio(), nullptr);
    EXPECT_EQ(GetIParticleSystem(), nullptr);

    int audioModule = 0;
    SetIAudio(reinterpret_cast<IAudio*>(&audioModule));
    EXPECT_EQ(GetIAudio(), reinterpret_cast<IAudio*>(&audioModule));
    EXPECT_EQ(GetIPhysics(), nullptr);
    SetIAudio(nullptr);
    EXPECT_EQ(GetIAudio(), nullptr);
}
