// The interfaces through which a higher layer plugs behaviour into a lower one, all in one table:
// this library sits on top of every layer that declares one.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Image/ImageBlitter.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/Foundation/Utilities/BoolPreferences.h"
#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ScriptingWrapperHooks.h"
#include "Runtime/Core/ObjectModel/Cloning/ObjectCloning.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/BatchDelete.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentScripting.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransformManagedCall.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransformSprite.h"
#include "Runtime/Files/Loading/LoadingHooks.h"
#include "Runtime/Files/Loading/Unloading/UnloadScripting.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/RectTransformBindings.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptObjects/PreloadThreadScripting.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldServices.h"
#include "Runtime/Mono/Core/MonoBehaviour/BehaviourScriptingServices.h"
#include "Runtime/Mono/Core/Unloading/ManagedUnloadScripting.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Persistence/SerializedFile/BlockFileReadService.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// One interface slot with its type erased. startUpInstaller: what start-up calls to set the slot
// (the start-up list the scene destruction's immediate destroy, the managed runtime's start the
// unload pass's managed side, which this process has only where the runtime runs); every other slot
// is null until a test or a layer sets it.
struct InterfaceSlotRow
{
    // Doubles as the start of the message logged when the setter is called off the main thread, so
    // it must be the setter's exact name.
    std::string setterName;
    // Plain function pointers that trade in void*, so interfaces of unrelated types fit in one
    // table.
    void* (*get)();
    void (*set)(void*);
    // Null means the slot is expected to be empty when a test begins. Otherwise calling it must
    // put back the very object that was there.
    void (*startUpInstaller)();
};

// The accessors are template arguments and not function parameters, so the lambdas capture nothing
// and convert to plain function pointers. Each pointer goes from Interface* to void* and back to
// the same Interface*, which keeps the address unchanged.
template<class Interface, Interface* (*Get)(), void (*Set)(Interface*)>
InterfaceSlotRow MakeRow(const char* setterName, void (*startUpInstaller)())
{
    return InterfaceSlotRow{setterName, [] { return static_cast<void*>(Get()); },
                            [](void* implementation) { Set(static_cast<Interface*>(implementation)); },
                            startUpInstaller};
}

// Builds the accessor names from the interface's name: IImageBlitter gives GetIImageBlitter,
// SetIImageBlitter and the string "SetIImageBlitter". An interface whose functions do not follow
// this pattern fails to compile here.
#define ORLEN_INTERFACE_ROW(Interface, startUpInstaller) \
    MakeRow<Interface, &Get##Interface, &Set##Interface>("Set" #Interface, startUpInstaller)
// For slots whose setter ends in ForTesting. The getter keeps its plain name, and there is no
// installer, so such a slot must start out null.
#define ORLEN_TEST_INTERFACE_ROW(Interface) \
    MakeRow<Interface, &Get##Interface, &Set##Interface##ForTesting>("Set" #Interface "ForTesting", nullptr)

// The scripting test environment starts the persistent manager, which installs itself.
void ReinstallThePersistentManager()
{
    // Puts the running manager back after a test has cleared the slot. It creates nothing, so the
    // pointer equals the one found at the start.
    SetIPersistentManager(GetPersistentManagerPtr());
}

// The table is built anew on each call, and the installers that depend on the managed runtime are
// chosen by whether it runs at that moment. The order of the rows is fixed, which lets a test
// match saved values to rows by index. Five rows share InstallBehaviourScriptingServices, so
// running it for one row may set the others too. A new interface needs a row here to be covered by
// both tests.
std::vector<InterfaceSlotRow> InterfaceSlots()
{
    return {
        ORLEN_INTERFACE_ROW(IEffectiveColorSpace, nullptr),
        ORLEN_INTERFACE_ROW(IImageBlitter, nullptr),
        ORLEN_INTERFACE_ROW(IStringPreferenceStore, nullptr),
        ORLEN_INTERFACE_ROW(IPersistentManager, &ReinstallThePersistentManager),
        ORLEN_INTERFACE_ROW(IComponentScripting, IsScriptingRuntimeRunning() ? &InstallBehaviourScriptingServices : nullptr),
        ORLEN_INTERFACE_ROW(IScriptExecutionOrder, IsScriptingRuntimeRunning() ? &InstallBehaviourScriptingServices : nullptr),
        ORLEN_INTERFACE_ROW(IImmediateDestroy, &InstallImmediateDestroy),
        ORLEN_INTERFACE_ROW(ISpriteLayoutQuery, nullptr),
        ORLEN_INTERFACE_ROW(IRectTransformManagedCall, IsScriptingRuntimeRunning() ? &InstallRectTransformManagedCall : nullptr),
        ORLEN_INTERFACE_ROW(ICloneScriptSetup, IsScriptingRuntimeRunning() ? &InstallBehaviourScriptingServices : nullptr),
        ORLEN_INTERFACE_ROW(IScriptingWrapperHooks, IsScriptingRuntimeRunning() ? &InstallScriptingWrapperHooks : nullptr),
        ORLEN_TEST_INTERFACE_ROW(IBatchDeleteRecordObserver),
        ORLEN_INTERFACE_ROW(ILoadedBehaviourScriptBinder, IsScriptingRuntimeRunning() ? &InstallBehaviourScriptingServices : nullptr),
        ORLEN_TEST_INTERFACE_ROW(IBlockFileReadService),
        ORLEN_INTERFACE_ROW(ILoadingScriptingDomain, IsScriptingRuntimeRunning() ? &InstallPreloadThreadScripting : nullptr),
        ORLEN_INTERFACE_ROW(IPendingTextureUploads, nullptr),
        ORLEN_INTERFACE_ROW(IProceduralMaterialLoading, nullptr),
        ORLEN_INTERFACE_ROW(IUnloadScripting, IsScriptingRuntimeRunning() ? &InstallManagedUnloadScripting : nullptr),
        ORLEN_INTERFACE_ROW(IScriptFieldServices, IsScriptingRuntimeRunning() ? &InstallBehaviourScriptingServices : nullptr),
    };
}

#undef ORLEN_INTERFACE_ROW
#undef ORLEN_TEST_INTERFACE_ROW

// Only stored and compared, never called through.
int gStandInImplementation = 0;
void* StandIn() { return &gStandInImplementation; }

// Has the signature Thread::Run takes, so the argument and the result go unused. It builds its own
// table on the new thread, so each setter call happens off the main thread.
void* SetEverySlotToTheStandIn(void*)
{
    for (const InterfaceSlotRow& row : InterfaceSlots())
        row.set(StandIn());
    return nullptr;
}
} // namespace

TEST(InstallableInterfaces, EachStartsUnsetCanBeSetAndReadBackAndIsCleared)
{
    LogCapture capture;
    for (const InterfaceSlotRow& row : InterfaceSlots())
    {
        SCOPED_TRACE(row.setterName);
        // Kept for two purposes: to compare with what the installer puts back, and to restore the
        // slot when the row is done.
        void* const atStart = row.get();
        row.set(StandIn());
        EXPECT_EQ(row.get(), StandIn());
        row.set(nullptr);
        EXPECT_EQ(row.get(), nullptr);

        if (row.startUpInstaller != nullptr)
        {
            row.startUpInstaller();
            EXPECT_NE(row.get(), nullptr);
            // The installer has to give the same object as start-up did, not merely some object.
            EXPECT_EQ(row.get(), atStart) << "start-up set it";
        }
        else
        {
            EXPECT_EQ(atStart, nullptr);
        }
        row.set(atStart);
    }
    // All the setter calls above ran on the main thread, and none of them may log.
    EXPECT_TRUE(capture.Entries().empty()) << "set on the main thread";
}

TEST(InstallableInterfaces, SettingOffTheMainThreadIsReportedAndStillTakesEffect)
{
    std::vector<void*> atStart;
    for (const InterfaceSlotRow& row : InterfaceSlots())
        atStart.push_back(row.get());

    LogCapture capture;
    Thread thread;
    // If the thread cannot start, the test stops here with no slot changed, so nothing needs
    // restoring.
    ASSERT_TRUE(thread.Run(&SetEverySlotToTheStandIn, nullptr));
    // The slots and the log are read only after the thread has ended, so its writes are complete.
    thread.WaitForExit();

    const std::vector<InterfaceSlotRow> rows = InterfaceSlots();
    // One message for each row and nothing else, so a setter that stays silent or reports twice is
    // noticed.
    EXPECT_EQ(capture.Entries().size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(rows[i].setterName);
        // For IImageBlitter the text is "SetIImageBlitter must be called from the main thread.",
        // and it must occur exactly once.
        EXPECT_EQ(capture.Count(rows[i].setterName + " must be called from the main thread."), 1);
        // The report is only a message: the setter still stores the pointer.
        EXPECT_EQ(rows[i].get(), StandIn());
        // Restores the row on the main thread once its checks are done. The index fits because
        // both tables list the rows in the same order.
        rows[i].set(atStart[i]);
    }
}
