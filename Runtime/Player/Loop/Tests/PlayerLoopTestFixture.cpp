/*
 * Builds and removes the surroundings in which PlayerLoop runs under test. SetUp creates the
 * managers, points the global subsystem interfaces at the fixture's recorders, creates the screen
 * and texture pool, and clears the log last, so set-up calls are not seen by the test. TearDown
 * takes this apart again, and the pair may also be called by hand to start afresh within one test.
 */
#include "Runtime/Player/Loop/Tests/PlayerLoopTestFixture.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerLoopTimings.h"

namespace
{
// Typed pointer to the screen the factory made last. The screen manager functions create and
// release the object; this only gives tests access to its recorder fields.
RecordingScreenManager* gRecordingScreen = nullptr;

ScreenManager* MakeRecordingScreen()
{
    gRecordingScreen = new RecordingScreenManager();
    return gRecordingScreen;
}

// The cast is unchecked, so T must be the class registered under T::kClassID, and the slot must be
// the one meant for T.
template<class T>
T* MakeManager(int slot)
{
    T* manager = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    SetManagerInSlot(slot, manager);
    return manager;
}
} // namespace

// Usable only between SetUp and TearDown, and not after a test has installed a screen from another
// factory.
RecordingScreenManager& GetRecordingScreen()
{
    return *gRecordingScreen;
}

void PlayerLoopTest::SetUp()
{
    m_Time = MakeManager<TimeManager>(kTimeManagerSlot);
    // The hand-moved clock goes in before the reset, so the manager starts from the test's time.
    m_Time->SetRealtimeClock(&m_Clock);
    m_Time->ResetTime(true);
    m_Input = MakeManager<InputManager>(kInputManagerSlot);
    m_BuildSettings = MakeManager<BuildSettings>(kBuildSettingsSlot);
    // CreateObjectOfClass builds by class ID and cannot produce this test subclass, so memory,
    // construction and instance ID registration are done by hand here.
    void* memory = MallocWithLabel(sizeof(RecordingDelayedCalls), 16, kMemBaseObject, kAllocateOptionNone, __FILE__, __LINE__);
    m_DelayedCalls = new (memory) RecordingDelayedCalls(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateInstanceIDAndRegister(m_DelayedCalls);
    SetManagerInSlot(kDelayedCallManagerSlot, m_DelayedCalls);

    InstallPlayerGfxDevice(&m_Device);
    SetIPlayerRendering(&m_Rendering);
    SetISceneRendering(&m_SceneRendering);
    SetIPlayerShaders(&m_Shaders);
    SetIPlayerPlatform(&m_Platform);
    SetIPlayerScripting(&m_Scripting);
    SetIAudio(&m_Audio);
    SetScreenManagerFactory(&MakeRecordingScreen);
    CreateScreenManager();
    CreateTempTexturePool();
    SetRecordingPlayerLoopHooks();
    // Present state and timings are global and would otherwise carry over from the previous test.
    ResetPlayerPresentState();
    GetPlayerLoopTimings() = PlayerLoopTimings();
    PlayerEventLog().clear();
}

void PlayerLoopTest::TearDown()
{
    ClearPlayerLoopHooks();
    DestroyTempTexturePool();
    ReleaseScreenManager();
    SetScreenManagerFactory(nullptr);
    gRecordingScreen = nullptr;
    // The recorders are members of the fixture, so the global pointers to them must be cleared
    // before the fixture goes away.
    SetIAudio(nullptr);
    SetIPlayerScripting(nullptr);
    SetIPlayerPlatform(nullptr);
    SetIPlayerShaders(nullptr);
    SetISceneRendering(nullptr);
    SetIPlayerRendering(nullptr);
    InstallPlayerGfxDevice(nullptr);
    for (Object* manager : {static_cast<Object*>(m_DelayedCalls), static_cast<Object*>(m_BuildSettings),
                            static_cast<Object*>(m_Input), static_cast<Object*>(m_Time)})
        DestroyObject(manager);
    PlayerEventLog().clear();
}

void PlayerLoopTest::RunFrame(double seconds, bool batchMode, bool performRendering)
{
    m_Clock.now += seconds;
    PlayerLoop(batchMode, performRendering);
}

void PlayerLoopTest::WarmUp()
{
    RunFrame();
    RunFrame();
    PlayerEventLog().clear();
}
