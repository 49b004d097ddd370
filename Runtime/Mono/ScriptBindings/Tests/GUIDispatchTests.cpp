/*
 * Tests how GUI events travel from the input queue through the dispatcher to the OnGUI callbacks
 * of managed behaviours and windows. The fixture starts the GUI module, creates behaviours through
 * managed helpers and reads back a text log in which 0 is a press, 1 a release, 7 a repaint and 8
 * a layout pass. Taking the log also empties it, so each check sees just what happened since the
 * last one. The window tests build on the same fixture, and a final test runs the managed layout
 * tables without it.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/IMGUI/Module/GUIState.h"
#include "Runtime/IMGUI/Module/GUIWindows.h"
#include "Runtime/IMGUI/Module/IMGUIModule.h"
#include "Runtime/IMGUI/Module/OnGUIDispatcher.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/ScriptBindings/GUIEventBindings.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"
#include "Runtime/Player/Input/GUIEventManager.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/ManagedCaseTables.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// What the test scripts' layout passes leave as their layer depth.
void SetGUIDepth(int32_t depth) { GetGUIState().depth = depth; }

// The default position suits tests in which the pointer's place does not matter; the window tests
// pass their own.
InputEvent MakeEvent(int64_t type, Vector2f position = Vector2f(10.0f, 10.0f))
{
    InputEvent event;
    event.type = type;
    event.mousePosition = position;
    return event;
}

// The GUI module as the player runs it, over behaviours of the test scripts that log each event
// their OnGUI sees as "name:type".
class GUIDispatch : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr) << "the managed runtime did not start";
        // Connects the managed depth setter to the native function above, so it has to be
        // registered before a test script's OnGUI runs.
        RegisterScriptingInternalCall("OrlenTests.IMGUI.GUIDepth::Set", reinterpret_cast<const void*>(&SetGUIDepth));
        InitializeIMGUIModule();
        GetGUIEventManager().Clear();
        // Discards entries that an earlier test may have left in the managed log.
        TakeLog();
    }
    void TearDown() override
    {
        // Objects go before the module is cleaned up, while the dispatcher that lists their
        // behaviours still exists.
        for (GameObject* object : made)
            DestroyObjectImmediate(object, false);
        GetGUIEventManager().Clear();
        // The dialog behaviour may just have been destroyed, so the global pointer to it is
        // cleared as well.
        SetUserAuthorizationDialogBehaviourForTesting(nullptr);
        CleanupIMGUIModule();
    }

    // Invokes a static method of the managed GUICases class, chosen by name and by the number of
    // arguments added. A missing class or method is reported and gives null, and an exception
    // fails the test with its message.
    static ScriptingObjectPtr Call(const char* method, ScriptingArguments& arguments)
    {
        ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.IMGUI", "GUICases");
        ScriptingMethod found = klass != nullptr ? FindScriptingMethod(klass, method, arguments.argumentCount) : ScriptingMethod{};
        EXPECT_FALSE(found.IsNull()) << method;
        if (found.IsNull())
            return nullptr;
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(found, nullptr, arguments, &thrown);
        EXPECT_EQ(thrown, nullptr) << method << " threw " << GetScriptingExceptionMessage(thrown);
        return result;
    }

    // A behaviour that uses events of `useType` (-1: none) and throws as `throwKind` says.
    MonoBehaviour& Behaviour(const char* name, int useType = -1, int throwKind = 0, int depth = 1, bool layout = true)
    {
        // The order of these arguments must match the managed MakeBehaviour: name, used event
        // type, kind of throw, depth.
        ScriptingArguments arguments;
        arguments.AddString(name);
        arguments.AddInt(useType);
        arguments.AddInt(throwKind);
        arguments.AddInt(depth);
        auto* object = static_cast<GameObject*>(GetCachedPtrFromScriptingWrapper(Call("MakeBehaviour", arguments)));
        // Registered at once, so that TearDown destroys the object even if the test ends early.
        made.push_back(object);
        auto* behaviour = static_cast<MonoBehaviour*>(object->FindComponentByExactClass(MonoBehaviour::kClassID));
        behaviour->SetUseGUILayout(layout);
        return *behaviour;
    }

    // Returns the entries since the last call, parted by spaces. A missing result gives "no log",
    // which cannot be mistaken for an empty log.
    static std::string TakeLog()
    {
        ScriptingArguments none;
        ScriptingObjectPtr log = Call("TakeLog", none);
        return log != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(log)) : "no log";
    }

    static OnGUIDispatcher& Dispatcher() { return *GetOnGUIDispatcherPtr(); }

    // The objects TearDown has to destroy. A test that destroys one itself must also take it out
    // of this list, or it would be destroyed twice.
    std::vector<GameObject*> made;
};

TEST_F(GUIDispatch, BehavioursWithOnGUIJoinTheListOnce)
{
    Behaviour("A");
    Behaviour("B");
    EXPECT_EQ(Dispatcher().CountBehaviours(), 2);
    ASSERT_NE(GetIIMGUI(), nullptr);
    DestroyObjectImmediate(made.back(), false);
    made.pop_back();
    EXPECT_EQ(Dispatcher().CountBehaviours(), 1);
}

TEST_F(GUIDispatch, LayoutRunsFirstAndBehavioursWithoutLayoutGetInputBeforeTheLayeredOnes)
{
    Behaviour("Layered");
    Behaviour("Plain", -1, 0, 1, false);
    InputEvent down = MakeEvent(InputEvent::kMouseDown);
    Dispatcher().DispatchEvent(down, true);
    // The plain behaviour at once, then the layout pass (8) and the event (0) for the layered one.
    EXPECT_EQ(TakeLog(), "Plain:0 Layered:8 Layered:0");
    // Neither behaviour uses the event, so the caller's copy keeps its type.
    EXPECT_EQ(down.type, InputEvent::kMouseDown);
}

TEST_F(GUIDispatch, AUsedEventStopsTheWalkAndLeavesTheQueueAlone)
{
    // The last argument is the depth. User, in the middle layer, uses presses; Back lies behind it
    // and must therefore miss the press but still get the release.
    Behaviour("Front", -1, 0, 0);
    Behaviour("User", InputEvent::kMouseDown, 0, 5);
    Behaviour("Back", -1, 0, 9);
    GUIEventManager& queue = GetGUIEventManager();
    queue.QueueEvent(MakeEvent(InputEvent::kMouseDown));
    queue.QueueEvent(MakeEvent(InputEvent::kMouseMove));
    queue.QueueEvent(MakeEvent(InputEvent::kMouseUp));
    Dispatcher().SendQueuedInputEvents();
    // Layers run front (lowest depth) to back; the user's press ends the walk. Pointer moves never
    // reach GUI callbacks; only the used press leaves the queue.
    EXPECT_EQ(TakeLog(), "Front:8 User:8 Back:8 Front:0 User:0 Front:8 User:8 Back:8 Front:1 User:1 Back:1");
    ASSERT_EQ(queue.GetEventCount(), 2);
    EXPECT_EQ(queue.GetEventAt(0).type, InputEvent::kMouseMove);
    EXPECT_EQ(queue.GetEventAt(1).type, InputEvent::kMouseUp);
    // The last event is remembered even though it stayed in the queue.
    EXPECT_EQ(Dispatcher().GetLastInputEvent().type, InputEvent::kMouseUp);
    EXPECT_TRUE(Dispatcher().IsMouseOverGUI()); // the used press had the pointer
    ScriptingArguments none;
    ScriptingObjectPtr told = Call("TakeMouseUsedByGUI", none);
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(*static_cast<bool*>(GetScriptingObjectUnboxedData(told))) << "the scene's mouse events hear of it";

    // The repaint walks back to front with the newest pointer.
    Dispatcher().SendRepaint();
    // The layout pass still runs front to back; just the repaint is reversed, so that the front
    // layer is drawn last and ends up on top.
    EXPECT_EQ(TakeLog(), "Front:8 User:8 Back:8 Back:7 User:7 Front:7");
    EXPECT_FALSE(Dispatcher().IsMouseOverGUI());
}

TEST_F(GUIDispatch, ThrowingCallbacksAreLoggedUnlessTheyOnlyLeaveTheGUI)
{
    struct Case
    {
        int throwKind;
        int expectedLogs;
    };
    // The first number selects how the script throws and the second how many log entries must
    // follow. Kind 1 is a real error; kinds 2 and 3 merely leave the GUI and stay silent.
    for (const Case& c : {Case{1, 1}, Case{2, 0}, Case{3, 0}})
    {
        // Created without layout, so that the press calls OnGUI once and an error is logged once.
        MonoBehaviour& thrower = Behaviour("Thrower", -1, c.throwKind, 1, false);
        LogCapture log;
        InputEvent down = MakeEvent(InputEvent::kMouseDown);
        Dispatcher().DispatchEvent(down, true);
        EXPECT_EQ(log.CountContaining("thrown from OnGUI"), c.expectedLogs) << c.throwKind;
        EXPECT_EQ(log.CountContaining("Exception"), c.expectedLogs) << c.throwKind;
        // The callback's clips went with it and its state was closed.
        EXPECT_TRUE(GetGUIState().clip.GetStack().empty());
        EXPECT_EQ(GetGUIState().guiDepth, 0);
        // Empties the managed log before the next round.
        TakeLog();
        DestroyObjectImmediate(&thrower.GetGameObject(), false);
        made.pop_back();
    }
}

TEST_F(GUIDispatch, AnUnusedPressClearsTheKeyboardControlAndTabMovesIt)
{
    Behaviour("A");
    GUIState& state = GetGUIState();
    // A made-up control ID, set so that the reset to 0 can be seen.
    Dispatcher().GetPersistentState().keyboardControl = 42;
    InputEvent down = MakeEvent(InputEvent::kMouseDown);
    Dispatcher().DispatchEvent(down, true);
    EXPECT_EQ(Dispatcher().GetPersistentState().keyboardControl, 0);

    // No control asks for an ID: Tab finds nothing to focus.
    Dispatcher().GetPersistentState().keyboardControl = 42;
    InputEvent tab = MakeEvent(InputEvent::kKeyDown);
    // Character 9 is the tab character.
    tab.character = 9;
    Dispatcher().DispatchEvent(tab, true);
    EXPECT_EQ(Dispatcher().GetPersistentState().keyboardControl, 0);
    EXPECT_EQ(state.guiDepth, 0);
}

TEST_F(GUIDispatch, TheLayoutTreesOfADestroyedBehaviourGoAtTheNextRepaint)
{
    // Reads the number of layout trees kept on the managed side from a boxed 32-bit integer; -1
    // marks a failed call.
    auto storedLayouts = [] {
        ScriptingArguments none;
        ScriptingObjectPtr count = Call("StoredLayoutCount", none);
        return count != nullptr ? *static_cast<int32_t*>(GetScriptingObjectUnboxedData(count)) : -1;
    };
    MonoBehaviour& laidOut = Behaviour("LaidOut");
    // The managed store may already hold trees, so the checks below count from this number.
    const int before = storedLayouts();
    InputEvent down = MakeEvent(InputEvent::kMouseDown);
    Dispatcher().DispatchEvent(down, true);
    EXPECT_EQ(Dispatcher().CountLaidOutBehaviours(), 1);
    EXPECT_EQ(storedLayouts(), before + 1);
    DestroyObjectImmediate(&laidOut.GetGameObject(), false);
    made.clear();
    // The repaint is what drops the trees. Both the dispatcher's own count and the managed store
    // must shrink, or the trees of dead behaviours would pile up.
    Dispatcher().SendRepaint();
    EXPECT_EQ(Dispatcher().CountLaidOutBehaviours(), 0);
    EXPECT_EQ(storedLayouts(), before);
}

TEST_F(GUIDispatch, TheAuthorizationDialogAloneReceivesEvents)
{
    Behaviour("Ordinary", -1, 0, 1, false);
    // The dialog uses layout, so it gets the layout pass and then the press. Ordinary is passed
    // over for both, even though a behaviour without layout would normally be served first.
    MonoBehaviour& dialog = Behaviour("Dialog");
    SetUserAuthorizationDialogBehaviourForTesting(&dialog);
    InputEvent down = MakeEvent(InputEvent::kMouseDown);
    Dispatcher().DispatchEvent(down, true);
    EXPECT_EQ(TakeLog(), "Dialog:8 Dialog:0");
}

TEST_F(GUIDispatch, ManagedEventsParseKeysCompareAndGuardTheirRecords)
{
    EXPECT_EQ(RunManagedCaseTable("OrlenTests.IMGUI", "GUICases", "KeyboardEvents"), "");
    EXPECT_EQ(RunManagedCaseTable("OrlenTests.IMGUI", "GUICases", "EventValues"), "");
    EXPECT_EQ(RunManagedCaseTable("OrlenTests.IMGUI", "GUICases", "SkinLookups"), "");
    // A pointer a script made up is not a record.
    InputEvent stranger;
    EXPECT_FALSE(IsHandedOutEventRecord(&stranger));
    // The address is compared, not the contents: the refused call must leave the current event
    // pointing at the same record.
    InputEvent* before = &GetGUIState().GetCurrentEvent();
    Event_CUSTOM_Internal_SetNativeEvent(&stranger);
    EXPECT_EQ(&GetGUIState().GetCurrentEvent(), before);
}
} // namespace

namespace
{
// Scripts' windows through the dispatcher: input goes to the window under the pointer, front
// first, a press focuses and raises a window, and windows not registered again go.
class GUIWindows : public GUIDispatch
{
protected:
    // Does what Call does, but for the managed GUIWindowCases class.
    static ScriptingObjectPtr CallWindows(const char* method, ScriptingArguments& arguments)
    {
        ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.IMGUI", "GUIWindowCases");
        ScriptingMethod found = klass != nullptr ? FindScriptingMethod(klass, method, arguments.argumentCount) : ScriptingMethod{};
        EXPECT_FALSE(found.IsNull()) << method;
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr result = found.IsNull() ? nullptr : InvokeScriptingMethodNoConvert(found, nullptr, arguments, &thrown);
        EXPECT_EQ(thrown, nullptr) << method << " threw " << GetScriptingExceptionMessage(thrown);
        return result;
    }
    void MakeWindows()
    {
        ScriptingArguments none;
        // The managed side returns the object that shows the windows; it joins the list so that
        // the inherited TearDown destroys it.
        made.push_back(static_cast<GameObject*>(GetCachedPtrFromScriptingWrapper(CallWindows("MakeWindows", none))));
    }
    static void SetFlag(const char* method, bool value)
    {
        ScriptingArguments arguments;
        arguments.AddBoolean(value);
        CallWindows(method, arguments);
    }
    // Sends one press straight to the dispatcher, past the queue, and returns the callbacks it
    // caused. The log is empty again afterwards, so presses can be checked one by one.
    static std::string Press(Vector2f at)
    {
        InputEvent down = MakeEvent(InputEvent::kMouseDown, at);
        Dispatcher().DispatchEvent(down, true);
        return TakeLog();
    }
    static int FocusedWindow()
    {
        GUIWindowState* windows = Dispatcher().GetPersistentState().windows;
        // Gives -2 while no window state exists yet, which keeps that case apart from -1, the
        // value for no focused window.
        return windows != nullptr ? windows->focusedWindowID : -2;
    }
};

TEST_F(GUIWindows, APressGoesToTheFrontWindowUnderItAndRaisesTheOneItFocuses)
{
    MakeWindows();
    // The layout pass runs both windows' functions; the press in the overlap reaches the front one.
    EXPECT_EQ(Press(Vector2f(75.0f, 75.0f)), "w1:8 w2:8 w1:0");
    EXPECT_EQ(FocusedWindow(), 1);
    // A press only window 2 covers focuses it and brings it to the front...
    EXPECT_EQ(Press(Vector2f(140.0f, 140.0f)), "w1:8 w2:8 w2:0");
    EXPECT_EQ(FocusedWindow(), 2);
    // ...so the overlap now belongs to it; a press outside every window drops the focus.
    EXPECT_EQ(Press(Vector2f(75.0f, 75.0f)), "w2:8 w1:8 w2:0");
    // Both windows get their layout pass, but no entry of type 0 follows because the point hits
    // neither.
    EXPECT_EQ(Press(Vector2f(400.0f, 400.0f)), "w2:8 w1:8");
    EXPECT_EQ(FocusedWindow(), -1);
}

TEST_F(GUIWindows, AWindowNotRegisteredInALayoutPassGoesWithItsFocus)
{
    MakeWindows();
    Press(Vector2f(140.0f, 140.0f));
    ASSERT_EQ(FocusedWindow(), 2);
    // From now on the managed side registers window 1 alone, so the next layout pass finds window
    // 2 missing.
    SetFlag("SetRegisterSecond", false);
    // The point belonged to window 2. Its record goes in the layout pass, before the press is
    // delivered, so the press reaches no window.
    EXPECT_EQ(Press(Vector2f(140.0f, 140.0f)), "w1:8");
    EXPECT_EQ(FocusedWindow(), -1);
    EXPECT_EQ(Dispatcher().GetPersistentState().windows->windows.size(), 1u);
}

TEST_F(GUIWindows, AWindowOpenedInsideAnotherWindowsFunctionIsRefused)
{
    MakeWindows();
    SetFlag("SetNested", true);
    LogCapture log;
    // The point lies outside both windows; the layout pass alone runs their functions and with
    // them the nested call.
    Press(Vector2f(400.0f, 400.0f));
    // At least one message, not an exact number, since a window function may run more than once
    // for a press.
    EXPECT_GE(log.CountContaining("GUI Error: You called GUI.Window inside a another window's function."), 1);
    ScriptingArguments none;
    ScriptingObjectPtr width = CallWindows("NestedResultWidth", none);
    ASSERT_NE(width, nullptr);
    // The refused call hands the script an empty rectangle, so its width is 0.
    EXPECT_EQ(*static_cast<float*>(GetScriptingObjectUnboxedData(width)), 0.0f);
    // The nested window must not have been added beside the two real ones.
    EXPECT_EQ(Dispatcher().GetPersistentState().windows->windows.size(), 2u);
}
} // namespace

// A plain test without the fixture: the tables run in managed code, and no GUI module is started
// for them.
TEST(GUILayout, GroupsMeasureAndPlaceTheirChildren)
{
    ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr) << "the managed runtime did not start";
    // The table's name is added to a failure, since the checks share one line. A failing table
    // does not keep the later ones from running.
    for (const char* table : {"RowsShareWidthByInterpolationAndStretch", "MarginsCollapseAndBecomeTheGroupsOwn", "PlacementRoundsHalvesToEven",
                              "OptionsFixAndBoundSizes", "ScrollGroupsKeepTheirContentAndNeedBars"})
        EXPECT_EQ(RunManagedCaseTable("OrlenTests.IMGUI", "GUILayoutCases", table), "") << table;
}
