/*
 * Tests managed objects that each own a native record: culling groups, gradients and touch screen
 * keyboards. Managed helper methods, called by name, create and use the objects, and the tests
 * then look at the native pointer in the wrapper, the log and the native side. A record is given
 * up either by an explicit call or by a finaliser, and the pointer is cleared so that a later
 * release finds nothing. Culling groups finalised off the main thread add a step: their
 * destruction is posted and happens only when ExecuteMainThreadTasks runs. The keyboards differ in
 * that their records all refer to one shared shell keyboard.
 */
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "Platform/Shell/KeyboardDelegate.h"
#include "Runtime/Mono/Core/Bindings/TouchScreenKeyboardBindings.h"
#include "Runtime/Core/Foundation/Color/Gradient.h"
#include "Runtime/Core/Foundation/Jobs/MainThreadTasks.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/CullingGroupBindings.h"
#include "Runtime/Mono/Core/Bindings/NativePeers.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/Core/Tests/BindingTestNatives.h"
#include "Runtime/Mono/Core/Tests/MathScriptingSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"

namespace
{
// The tests search the captured log for this text, so it has to agree with the message the binding
// writes.
const char kNotDisposed[] =
    "Culling group was not disposed. You have to call Dispose explicitly from the main thread. This will likely result in a crash.";

// Stands in for the culling library: records which groups it destroyed and on which thread.
class RecordingCullingGroups final : public ICullingGroups
{
public:
    struct Destruction
    {
        CullingGroup* group;
        bool onMainThread;
    };

    void DestroyCullingGroup(CullingGroup* group) override
    {
        // The lock keeps the list sound even if a destruction arrives on another thread, which is
        // the very mistake onMainThread is recorded to reveal.
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Destroyed.push_back({group, CurrentThreadIsMainThread()});
    }
    // Returns a copy taken under the lock, so a caller can index and iterate it while further
    // destructions are added. Each call is a new snapshot, which lets a wait loop poll it.
    std::vector<Destruction> Destroyed()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Destroyed;
    }

private:
    std::mutex m_Lock;
    std::vector<Destruction> m_Destroyed;
};

// The address only serves as an identity: the recorder stores and compares it and never reads
// through it, so no real group is needed.
CullingGroup* FakeGroup(uintptr_t address)
{
    return reinterpret_cast<CullingGroup*>(address);
}

// Installs the recorder as the culling library for the length of a test and offers the calls into
// the managed CullingCases helpers.
class CullingGroupBinding : public MathScriptingTest
{
protected:
    void SetUp() override
    {
        MathScriptingTest::SetUp();
        SetICullingGroups(&m_Groups);
    }
    void TearDown() override
    {
        // Destructions still waiting must run while the recorder is installed. Clearing the
        // interface first would hide them from it, and leaving them queued would carry them into a
        // later test.
        ExecuteMainThreadTasks();
        SetICullingGroups(nullptr);
        for (ScriptingGCHandle handle : m_Kept)
            FreeScriptingGCHandle(handle);
    }

    // A managed group holding the fake record, kept alive until the test ends.
    ScriptingObjectPtr MakeGroup(uintptr_t record)
    {
        // A record of 0 makes a group without a native side, which is enough for the event tests
        // and leaves nothing to destroy.
        ScriptingArguments arguments;
        arguments.AddIntPtr(reinterpret_cast<void*>(record));
        ScriptingObjectPtr group = CallCases("CullingCases", "WithRecord", arguments);
        // Without the handle the collector could finalise the group in the middle of a test and
        // add a log entry or a destruction that the test does not expect.
        m_Kept.push_back(NewScriptingGCHandle(group));
        return group;
    }
    void CallWithGroup(const char* method, ScriptingObjectPtr group)
    {
        ScriptingArguments arguments;
        arguments.AddObject(group);
        CallCases("CullingCases", method, arguments);
    }
    // The engine's call of a batch of events, by name through the common classes.
    ScriptingExceptionPtr SendEvents(ScriptingObjectPtr group, const std::vector<CullingGroupEvent>& events)
    {
        ScriptingArguments arguments;
        arguments.AddObject(group);
        // The managed side gets a bare pointer and a count, so the vector must stay alive and
        // unchanged until the call returns. An empty vector may give a null pointer, which goes
        // with the count 0.
        arguments.AddIntPtr(const_cast<CullingGroupEvent*>(events.data()));
        arguments.AddInt(static_cast<int>(events.size()));
        ScriptingExceptionPtr thrown = nullptr;
        // An exception raised by the managed code comes back through the last argument, so a test
        // can check for it as a result; null means that none was raised.
        InvokeScriptingMethodNoConvert(GetCommonScriptingClasses().cullingGroupSendEvents, nullptr, arguments, &thrown);
        return thrown;
    }
    // Registers a recording callback on the group. With -1 it stays in place; with 1 it is cleared
    // after the first event, which the test of a callback cleared midway depends on.
    void Listen(ScriptingObjectPtr group, int stopAfter)
    {
        ScriptingArguments arguments;
        arguments.AddObject(group);
        arguments.AddInt(stopAfter);
        CallCases("CullingCases", "Listen", arguments);
    }
    // The events the callback has recorded so far, as text. Reading does not reset it: a second
    // read without new events gives the same string.
    std::string Seen()
    {
        ScriptingArguments none;
        return ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(CallCases("CullingCases", "Seen", none)));
    }
    static void CollectAndFinalize()
    {
        ScriptingArguments none;
        ScriptingExceptionPtr thrown = nullptr;
        CallBindingStatic("Operations", "CollectAndFinalize", none, &thrown);
        EXPECT_EQ(thrown, nullptr);
    }
    static bool IsNullReference(ScriptingExceptionPtr thrown)
    {
        // The null check comes first because the class of a null object cannot be asked for. It
        // also makes a missing exception count as a failed expectation instead of a crash.
        return thrown != nullptr && std::string(GetScriptingClassName(GetScriptingObjectClass(thrown))) == "NullReferenceException";
    }

    RecordingCullingGroups m_Groups;
    std::vector<ScriptingGCHandle> m_Kept;
};

TEST_F(CullingGroupBinding, DisposeDestroysTheGroupOnceAndClearsThePointer)
{
    ScriptingObjectPtr group = MakeGroup(0x1000);
    CallWithGroup("Dispose", group);
    EXPECT_EQ(GetNativePointerFromScriptingWrapper(group), nullptr);
    // The first call cleared the pointer, and that is how the second one knows there is nothing
    // left to destroy.
    CallWithGroup("Dispose", group);
    const auto destroyed = m_Groups.Destroyed();
    ASSERT_EQ(destroyed.size(), 1u) << "a second Dispose frees nothing";
    EXPECT_EQ(destroyed[0].group, FakeGroup(0x1000));
    EXPECT_TRUE(destroyed[0].onMainThread);

    // The capture starts only after both disposals, so an entry in it can only come from the
    // finaliser call below.
    LogCapture capture;
    CallWithGroup("Finalise", group);
    EXPECT_TRUE(capture.Entries().empty()) << "a disposed group finalises quietly: " << capture.Console();
}

TEST_F(CullingGroupBinding, AGroupLeftToTheFinaliserIsReportedAndDestroyed)
{
    ScriptingObjectPtr group = MakeGroup(0x2000);
    LogCapture capture;
    // Runs the finaliser's path by hand on the test's own thread, which makes the outcome
    // independent of when the collector runs.
    CallWithGroup("Finalise", group);
    // Stops the test if the message is absent, since the next line reads the first log entry.
    ASSERT_EQ(capture.Count(kNotDisposed), 1) << capture.Console();
    EXPECT_EQ(LogTypeForMode(capture.Entries()[0].mode), kLogTypeError);
    EXPECT_EQ(GetNativePointerFromScriptingWrapper(group), nullptr);
    // No ExecuteMainThreadTasks was needed: a finaliser that already runs on the main thread
    // destroys the group directly instead of posting it.
    ASSERT_EQ(m_Groups.Destroyed().size(), 1u) << "on the main thread at once";
    EXPECT_EQ(m_Groups.Destroyed()[0].group, FakeGroup(0x2000));
}

TEST_F(CullingGroupBinding, WithoutTheCullingLibraryThePointerIsOnlyCleared)
{
    // Undoes the installation made in SetUp. The recorder still exists, so its empty list shows
    // that no destruction got through to it.
    SetICullingGroups(nullptr);
    ScriptingObjectPtr group = MakeGroup(0x3000);
    CallWithGroup("Dispose", group);
    EXPECT_EQ(GetNativePointerFromScriptingWrapper(group), nullptr);
    EXPECT_TRUE(m_Groups.Destroyed().empty());
}

TEST_F(CullingGroupBinding, GroupsCollectedByTheRuntimeAreDestroyedOnTheMainThread)
{
    LogCapture capture;
    ScriptingArguments abandon;
    // Twenty groups get records 16 apart, from 0x40000 up to 0x40000 + 19 * 16 = 0x40130, so each
    // one can be told from the others later.
    abandon.AddIntPtr(reinterpret_cast<void*>(uintptr_t(0x40000)));
    abandon.AddInt(20);
    CallCases("CullingCases", "Abandon", abandon);
    CollectAndFinalize();
    // The number of messages tells how many groups were finalised. It may be below twenty, as a
    // collection need not find every abandoned object, so the rest of the test is measured against
    // this number.
    const size_t reported = static_cast<size_t>(capture.Count(kNotDisposed));
    EXPECT_GT(reported, 0u) << "the collector found none of twenty abandoned groups";
    EXPECT_TRUE(m_Groups.Destroyed().empty()) << "the finaliser thread only posts the destruction";
    // The runtime may answer the wait for its finalisers while the last one is still posting:
    // drain until every reported group's destruction has arrived (or long enough to say it never
    // will).
    ExecuteMainThreadTasks();
    // At most 500 waits of 10 ms, about five seconds. The loop ends early once the count is
    // reached, so a normal run hardly waits.
    for (int wait = 0; wait < 500 && m_Groups.Destroyed().size() < reported; ++wait)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ExecuteMainThreadTasks();
    }
    // Checked before the survivors are disposed, because their destructions land in the same list.
    EXPECT_EQ(m_Groups.Destroyed().size(), reported);
    ScriptingArguments none;
    // Groups the collector missed are disposed here, so finalised and disposed ones must add up to
    // twenty: 17 reported would leave 3 survivors.
    const size_t survivors = static_cast<size_t>(UnboxInt(CallCases("CullingCases", "DisposeSurvivors", none)));
    const auto destroyed = m_Groups.Destroyed();
    ASSERT_EQ(destroyed.size(), 20u) << reported << " finalised, " << survivors << " disposed";
    std::vector<uintptr_t> seen;
    for (const auto& destruction : destroyed)
    {
        EXPECT_TRUE(destruction.onMainThread);
        seen.push_back(reinterpret_cast<uintptr_t>(destruction.group));
    }
    // Finalisers run in no fixed order, so the addresses are sorted before the comparison. A group
    // destroyed twice would repeat an address and shift those after it away from their expected
    // values.
    std::sort(seen.begin(), seen.end());
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], 0x40000u + i * 16) << "each group once";
}

TEST_F(CullingGroupBinding, SendEventsDeliversEachEventToTheCallback)
{
    ScriptingObjectPtr group = MakeGroup(0);
    // Each event holds an index, the previous state and the new state. The top bit of a state is
    // visibility and the lower bits are the distance band: {3, 0x01, 0x82} goes from hidden in
    // band 1 to visible in band 2 and is recorded as "3:-v:1>2".
    const std::vector<CullingGroupEvent> events = {{3, 0x01, 0x82}, {7, 0x80, 0x00}, {11, 0x05, 0x86}};
    EXPECT_EQ(SendEvents(group, events), nullptr) << "no callback: nothing to do";
    Listen(group, -1);
    EXPECT_EQ(SendEvents(group, events), nullptr);
    EXPECT_EQ(Seen(), "3:-v:1>2;7:v-:0>0;11:-v:5>6;");
    EXPECT_EQ(SendEvents(group, {}), nullptr);
    EXPECT_EQ(Seen(), "3:-v:1>2;7:v-:0>0;11:-v:5>6;") << "count 0 delivers nothing";
}

TEST_F(CullingGroupBinding, SendEventsRaisesForANullGroupAndForACallbackClearedMidway)
{
    // The group is checked before the count, so an empty batch does not hide a null group.
    EXPECT_TRUE(IsNullReference(SendEvents(nullptr, {}))) << "even with count 0";
    ScriptingObjectPtr group = MakeGroup(0);
    Listen(group, 1);
    const std::vector<CullingGroupEvent> events = {{0, 0, 0x80}, {1, 0, 0x80}, {2, 0, 0x80}};
    // The callback is looked at again for each event. Event 0 clears it, event 1 then finds null
    // and raises, and event 2 is never reached.
    EXPECT_TRUE(IsNullReference(SendEvents(group, events)));
    EXPECT_EQ(Seen(), "0:-v:0>0;") << "raised before event 1";
}

// Called straight from a foreign thread, as the runtime's finaliser thread calls it.
class CullingGroupFinalizerThread : public CullingGroupBinding
{
};

TEST_F(CullingGroupFinalizerThread, DestructionIsPostedToTheMainThread)
{
    ScriptingObjectPtr group = MakeGroup(0x5000);
    LogCapture capture;
    // The binding function is called directly, not through a managed method, so that it runs on a
    // thread that is not the main one.
    std::thread finaliser([group] { CullingGroup_CUSTOM_FinalizerFailure(group); });
    // Joined before anything is checked, so the finaliser's writes are complete and visible to
    // this thread.
    finaliser.join();
    EXPECT_EQ(capture.Count(kNotDisposed), 1);
    // The pointer is cleared at once on the finaliser's thread, while the destruction itself waits
    // for the main thread. The posted task therefore has to carry the group's address with it.
    EXPECT_EQ(GetNativePointerFromScriptingWrapper(group), nullptr);
    EXPECT_TRUE(m_Groups.Destroyed().empty());
    ExecuteMainThreadTasks();
    ASSERT_EQ(m_Groups.Destroyed().size(), 1u);
    EXPECT_EQ(m_Groups.Destroyed()[0].group, FakeGroup(0x5000));
    EXPECT_TRUE(m_Groups.Destroyed()[0].onMainThread);
}
class GradientBinding : public MathScriptingTest
{
protected:
    static ScriptingExceptionPtr Cleanup(ScriptingObjectPtr gradient)
    {
        // Looks up the managed Cleanup without parameters and calls it on the object, so the tests
        // go through the same method the managed class has.
        ScriptingMethod cleanup = FindScriptingMethod(GetCommonScriptingClasses().gradient, "Cleanup", 0);
        EXPECT_FALSE(cleanup.IsNull());
        ScriptingArguments none;
        ScriptingExceptionPtr thrown = nullptr;
        InvokeScriptingMethodNoConvert(cleanup, gradient, none, &thrown);
        return thrown;
    }
};

TEST_F(GradientBinding, AManagedGradientOwnsOneNativeGradientUntilItsCleanup)
{
    // Other tests may have left peers attached, so the test compares with this count and not with
    // zero.
    const int attachedBefore = GetAttachedNativePeerCount();
    ScriptingArguments none;
    ScriptingObjectPtr gradient = CallCases("GradientCases", "Make", none);
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(GetAttachedNativePeerCount(), attachedBefore + 1) << "known, so the runtime's shutdown frees it if nothing else does";
    // Keeps the gradient from being finalised while the test still reads its native record through
    // a plain pointer.
    const ScriptingGCHandle keep = NewScriptingGCHandle(gradient);
    const auto* native = static_cast<const GradientNEW*>(GetNativePointerFromScriptingWrapper(gradient));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->m_NumColorKeys, 2);
    EXPECT_EQ(native->m_NumAlphaKeys, 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(native->m_Keys[i].AsUInt32(), 0xFFFFFFFFu) << "opaque white, key " << i;
        // The two default keys sit at the ends of the 16-bit range, 0 and 65535.
        EXPECT_EQ(native->m_ColorTimes[i], i == 0 ? 0 : 65535);
        EXPECT_EQ(native->m_AlphaTimes[i], i == 0 ? 0 : 65535);
    }
    EXPECT_EQ(Cleanup(gradient), nullptr);
    EXPECT_EQ(GetAttachedNativePeerCount(), attachedBefore);
    EXPECT_EQ(GetNativePointerFromScriptingWrapper(gradient), nullptr) << "cleared, so a second cleanup frees nothing";
    EXPECT_EQ(Cleanup(gradient), nullptr);

    // A finaliser that runs after the shutdown let go of the record finds the record no longer
    // attached: the field is cleared and nothing is freed twice (a stack record would crash here).
    GradientNEW alreadyReleased;
    SetNativePointerOnScriptingWrapper(gradient, &alreadyReleased);
    EXPECT_EQ(Cleanup(gradient), nullptr);
    EXPECT_EQ(GetNativePointerFromScriptingWrapper(gradient), nullptr);
    // The pointer is null by now, so when the gradient is collected later its finaliser has no
    // record to look for, and the stack record can go out of scope.
    FreeScriptingGCHandle(keep);
}

TEST_F(GradientBinding, AbandonedGradientsAreFreedByTheirFinalisers)
{
    LogCapture capture;
    ScriptingArguments count;
    count.AddInt(50);
    CallCases("GradientCases", "Abandon", count);
    ScriptingArguments none;
    ScriptingExceptionPtr thrown = nullptr;
    CallBindingStatic("Operations", "CollectAndFinalize", none, &thrown);
    EXPECT_EQ(thrown, nullptr);
    // Unlike a culling group, a gradient may be left to its finaliser: fifty of them go without a
    // single log entry.
    EXPECT_TRUE(capture.Entries().empty()) << capture.Console();
}

// Gives each test a fresh shell keyboard and tracks the managed keyboards it opens, so that their
// records can be released at the end.
class TouchScreenKeyboardBinding : public MathScriptingTest
{
protected:
    void SetUp() override
    {
        MathScriptingTest::SetUp();
        // The shell has one keyboard for the whole process, so text, flags or an open input from
        // an earlier test would otherwise carry over into this one.
        plat::KeyboardDelegate::DestroyForTesting();
    }
    void TearDown() override
    {
        // The records go now: the runtime may not finalise the keyboards before the process ends.
        for (ScriptingGCHandle handle : m_Kept)
        {
            // The handle is the way to the object, so the record is destroyed before the handle is
            // freed. This also runs for a keyboard whose record is already gone, as in the last
            // test.
            TouchScreenKeyboard_CUSTOM_Destroy(GetScriptingGCHandleTarget(handle));
            FreeScriptingGCHandle(handle);
        }
        plat::KeyboardDelegate::DestroyForTesting();
        plat::ShowPendingKeyboard(); // clears a pending show
        MathScriptingTest::TearDown();
    }

    ScriptingObjectPtr Keep(ScriptingObjectPtr keyboard)
    {
        EXPECT_NE(keyboard, nullptr);
        m_Kept.push_back(NewScriptingGCHandle(keyboard));
        return keyboard;
    }
    ScriptingObjectPtr OpenFull(const char* text, int type, bool autocorrection, bool multiline, bool secure, bool alert,
                                const char* placeholder)
    {
        ScriptingArguments arguments;
        // The arguments are passed by position, so their order here has to follow the parameters
        // of the managed method.
        arguments.AddString(text);
        arguments.AddInt(type);
        arguments.AddBoolean(autocorrection);
        arguments.AddBoolean(multiline);
        arguments.AddBoolean(secure);
        arguments.AddBoolean(alert);
        arguments.AddString(placeholder);
        return Keep(CallCases("KeyboardCases", "OpenFull", arguments));
    }
    // The form names the managed method to call, "OpenFive" or "OpenFour"; the helper itself fills
    // in the options, and only the text comes from the test.
    ScriptingObjectPtr Open(const char* form, const char* text)
    {
        ScriptingArguments arguments;
        arguments.AddString(text);
        return Keep(CallCases("KeyboardCases", form, arguments));
    }
    ScriptingObjectPtr Call(const char* method, ScriptingObjectPtr keyboard)
    {
        ScriptingArguments arguments;
        arguments.AddObject(keyboard);
        return CallCases("KeyboardCases", method, arguments);
    }
    bool Flag(const char* method, ScriptingObjectPtr keyboard) { return UnboxBool(Call(method, keyboard)); }
    std::string Text(ScriptingObjectPtr keyboard)
    {
        return ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(Call("Text", keyboard)));
    }
    // The shell's one keyboard and the input it opened.
    static plat::KeyboardDelegate& Keyboard() { return plat::KeyboardDelegate::Instance(); }
    // Valid only after a keyboard has been opened. Opening another one may change the input, so
    // the tests ask for it anew each time and do not keep the reference.
    static plat::TextInput& Input() { return *Keyboard().GetInputView(); }

    std::vector<ScriptingGCHandle> m_Kept;
};

TEST_F(TouchScreenKeyboardBinding, OpeningHandsTheFiveArgumentsTextAndPlaceholderToTheShell)
{
    // The last two columns are the expected shell values: autocorrection on gives 0 and off gives
    // 1, while the appearance is 1 with alert and 0 without.
    const struct
    {
        int type;
        bool autocorrection;
        bool multiline;
        bool secure;
        bool alert;
        int64_t autocorrectionType;
        int64_t appearance;
    } rows[] = {
        {0, false, false, false, true, 1, 1},
        {7, true, true, true, false, 0, 0},
        {3, true, false, true, true, 0, 1},
    };
    // The shell keyboard is not reset between rows, so each opening must also overwrite what the
    // previous row had set.
    for (const auto& row : rows)
    {
        ScriptingObjectPtr keyboard = OpenFull("hello", row.type, row.autocorrection, row.multiline, row.secure, row.alert, "name");
        const auto* record = static_cast<const TouchKeyboardState*>(GetNativePointerFromScriptingWrapper(keyboard));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->keyboardType, row.type);
        EXPECT_EQ(record->placeholder, "name");
        EXPECT_EQ(record->multiline, row.multiline);
        EXPECT_EQ(Input().GetKeyboardType(), row.type);
        EXPECT_EQ(Input().GetAutocorrectionType(), row.autocorrectionType);
        EXPECT_EQ(Input().GetKeyboardAppearance(), row.appearance);
        EXPECT_EQ(Keyboard().IsMultiline(), row.multiline);
        EXPECT_EQ(Input().IsSecureTextEntry(), row.secure);
        EXPECT_EQ(Input().GetText(), "hello");
        // The placeholder is read from the single-line text field, so it is checked in the shell
        // only for rows that use that field; the record above holds it in either case.
        if (!row.multiline)
        {
            EXPECT_EQ(Keyboard().GetTextField()->GetPlaceholder(), "name");
        }
        EXPECT_TRUE(plat::IsKeyboardShowPending()) << "shown at the shell's next repaint";
        // Opening only notes that the keyboard should appear. The input does not take the focus
        // until the pending show is carried out.
        EXPECT_FALSE(Input().IsFirstResponder());
    }
}

TEST_F(TouchScreenKeyboardBinding, TheShorterOpensPassFalseAndAnEmptyPlaceholder)
{
    Open("OpenFive", "five");
    EXPECT_EQ(Input().GetKeyboardType(), 3);
    EXPECT_EQ(Input().GetAutocorrectionType(), 0);
    EXPECT_FALSE(Keyboard().IsMultiline());
    EXPECT_TRUE(Input().IsSecureTextEntry());
    EXPECT_EQ(Input().GetKeyboardAppearance(), 0);
    EXPECT_EQ(Keyboard().GetTextField()->GetPlaceholder(), "");

    // The secure flag is left out here and must arrive as false. The opening before had set it to
    // true, so a value that was merely not written would show.
    Open("OpenFour", "four");
    EXPECT_EQ(Input().GetKeyboardType(), 4);
    EXPECT_EQ(Input().GetAutocorrectionType(), 1);
    EXPECT_TRUE(Keyboard().IsMultiline());
    EXPECT_FALSE(Input().IsSecureTextEntry());
    EXPECT_EQ(Input().GetText(), "four");
}

TEST_F(TouchScreenKeyboardBinding, EveryKeyboardReadsAndSteersTheOneShellKeyboard)
{
    ScriptingObjectPtr first = OpenFull("one", 0, true, false, false, false, "");
    ScriptingObjectPtr second = OpenFull("two", 0, true, false, false, false, "");
    // Opened with "one", the first keyboard still reads "two": the text comes from the shell's
    // current input and not from the keyboard's own record.
    EXPECT_EQ(Text(first), "two");
    // Does by hand what the shell does at its next repaint, so the keyboard is up from here on.
    plat::ShowPendingKeyboard();
    EXPECT_TRUE(Input().IsFirstResponder());
    EXPECT_TRUE(Flag("Active", second));

    ScriptingArguments setText;
    setText.AddObject(first);
    // The two bytes are the UTF-8 form of one accented letter, so the text also has to survive the
    // conversion to a managed string and back.
    setText.AddString("typed \xC3\xA9");
    CallCases("KeyboardCases", "SetText", setText);
    EXPECT_EQ(Input().GetText(), "typed \xC3\xA9");
    EXPECT_EQ(Text(second), "typed \xC3\xA9");

    ScriptingArguments hide;
    hide.AddObject(second);
    // Hidden through the second keyboard and then observed through the first, the reverse of the
    // text change above.
    hide.AddBoolean(false);
    CallCases("KeyboardCases", "SetActive", hide);
    EXPECT_FALSE(Flag("Active", first));
    EXPECT_TRUE(Flag("Done", first)) << "hiding finishes the input";
    EXPECT_FALSE(Flag("WasCanceled", second));

    // Cancel after typing: the opening text comes back, done and cancelled both.
    ScriptingObjectPtr third = OpenFull("start", 0, true, false, false, false, "");
    plat::ShowPendingKeyboard();
    Input().InsertText(" more");
    // Shows that the typed text really arrived; without this the return to "start" after the
    // cancel would prove nothing.
    EXPECT_EQ(Text(third), "start more");
    Keyboard().TextInputCancel();
    EXPECT_EQ(Text(third), "start");
    EXPECT_TRUE(Flag("Done", third));
    EXPECT_TRUE(Flag("WasCanceled", third));

    ScriptingArguments hideInput;
    hideInput.AddBoolean(true);
    // Takes no keyboard object: the request belongs to the shell as a whole and is read back from
    // a static function.
    CallCases("KeyboardCases", "HideInput", hideInput);
    EXPECT_TRUE(plat::KeyboardDelegate::GetInputHiddenRequest());
}

TEST_F(TouchScreenKeyboardBinding, AKeyboardWhoseRecordIsGoneIsNeutral)
{
    ScriptingObjectPtr keyboard = OpenFull("kept", 0, true, false, false, false, "");
    // The keyboard has to be up first, otherwise the check that it stays up after the record is
    // destroyed would have no meaning.
    plat::ShowPendingKeyboard();
    ScriptingObjectPtr answer = Call("AfterDestroy", keyboard);
    // The text stands between the brackets and is empty, followed by three flags that are all
    // false. Without a record the properties give these neutral answers, although the shell still
    // holds "kept".
    EXPECT_EQ(ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(answer)), "[]FalseFalseFalse");
    EXPECT_EQ(GetNativePointerFromScriptingWrapper(keyboard), nullptr);
    EXPECT_EQ(Input().GetText(), "kept") << "the keyboard itself stays as it was";
    EXPECT_TRUE(Input().IsFirstResponder()) << "and stays up";
}
} // namespace
