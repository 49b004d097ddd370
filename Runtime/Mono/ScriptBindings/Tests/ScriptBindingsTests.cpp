/*
 * Drives the engine's native script bindings from managed code and compares what scripts see with
 * state the tests set up natively. The fixture's helpers go through one invoker that finds a
 * static C# method by name and argument count, and they turn its boxed or string result into a
 * native value. The tests share process-wide state, namely the frame's touch table and the input
 * manager slot. A test that fills either one empties it again at its end, because another test
 * needs the slot to be empty.
 */
#include <algorithm>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include "Runtime/iOS/TouchInput.h"

namespace
{
class ScriptBindings : public testing::Test
{
protected:
    // A fatal failure here makes the test framework skip the test body, so the helpers can count
    // on a running runtime and a loaded test image.
    void SetUp() override
    {
        ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr) << "the managed runtime did not start";
    }

    // Null comes back for a missing class, a missing method, or a method that gave nothing, so
    // callers must check before they unbox or cast.
    static ScriptingObjectPtr Call(const char* method, ScriptingArguments& arguments)
    {
        ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.Api", "InputCases");
        EXPECT_NE(klass, nullptr);
        // The lookup includes the argument count, so arguments must be filled before the call. A
        // missing class yields a default method, which the null check below handles like a missing
        // method.
        ScriptingMethod found = klass != nullptr ? FindScriptingMethod(klass, method, arguments.argumentCount) : ScriptingMethod{};
        EXPECT_FALSE(found.IsNull()) << method;
        if (found.IsNull())
            return nullptr;
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(found, nullptr, arguments, &thrown);
        // The streamed message is evaluated only when the check fails, so the exception text is
        // asked for only when there is an exception.
        EXPECT_EQ(thrown, nullptr) << method << " threw " << GetScriptingExceptionMessage(thrown);
        return result;
    }
    static std::string CallText(const char* method)
    {
        ScriptingArguments none;
        ScriptingObjectPtr text = Call(method, none);
        return text != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(text)) : std::string("no result");
    }
    static std::string DescribeTouch(int index)
    {
        ScriptingArguments arguments;
        arguments.AddInt(index);
        ScriptingObjectPtr text = Call("DescribeTouch", arguments);
        return text != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(text)) : std::string("no result");
    }
    static float AxisRaw(const char* name)
    {
        ScriptingArguments arguments;
        arguments.AddString(name);
        ScriptingObjectPtr boxed = Call("AxisRaw", arguments);
        // The cast is unchecked, so the managed method has to return a float. The fallback -99
        // equals no axis value expected here, which keeps a failed call apart from an axis at
        // rest.
        return boxed != nullptr ? *static_cast<float*>(GetScriptingObjectUnboxedData(boxed)) : -99.0f;
    }
    static std::string MouseButton(int button)
    {
        ScriptingArguments arguments;
        arguments.AddInt(button);
        ScriptingObjectPtr text = Call("MouseButton", arguments);
        return text != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(text)) : std::string("no result");
    }
};

// Run where every internal-call list of the build is registered.
TEST_F(ScriptBindings, EveryInternalCallOfTheEngineAssemblyResolvesAndEachRegisteredOneIsDeclared)
{
    const std::vector<std::string> declared = CollectEngineAssemblyInternalCalls();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(declared.empty());
    for (const std::string& name : declared)
        EXPECT_NE(ResolveScriptingInternalCall(name.c_str()), nullptr) << name << " has no native side";
    // The loop covers the way from declaration to native side. Comparing the counts covers the way
    // back, since an extra registered call would make the second list longer.
    EXPECT_EQ(declared.size(), CollectRegisteredEngineInternalCalls().size());
    for (const char* name : {"OrlenEngine.Input::GetTouch", "OrlenEngine.GameObject::CreatePrimitive", "OrlenEngine.Transform::GetChild"})
    {
        // A search limited to position 0 is a prefix test. The added parenthesis ends the name, so
        // GetChild does not also count a longer name that begins with it.
        const auto named = [name](const std::string& declaredName) { return declaredName.rfind(std::string(name) + "(", 0) == 0; };
        EXPECT_EQ(std::count_if(declared.begin(), declared.end(), named), 1) << name;
    }
}

TEST_F(ScriptBindings, ArgumentsOfTheInputCallsAreCheckedWithoutAnInputManager)
{
    // A manager left in the slot by another test would defeat the purpose of this one, so the test
    // stops here if there is one.
    ASSERT_EQ(GetInputManagerPtr(), nullptr);
    LogCapture capture;
    EXPECT_EQ(CallText("ArgumentChecks"), "");
    EXPECT_EQ(AxisRaw("Horizontal"), 0.0f);
    EXPECT_TRUE(capture.Entries().empty()) << capture.Console();
}

TEST_F(ScriptBindings, TouchesAreCopiedWholeAndIndicesOutsideTheTableAreRefused)
{
    // The table outlives a test, so it is emptied first to make index 0 an index outside it.
    ClearFrameTouches();
    EXPECT_EQ(DescribeTouch(0), "ArgumentException: Index out of bounds.");
    TouchRecord records[2] = {};
    records[0].value = {3, 10.5f, 20.0f, 1.0f, 2.0f, -1.5f, 0.25f, 0.125f, 2, 1, 0.5f, 6.0f};
    records[1].value = {7, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1, 3, 1.0f, 1.0f};
    PublishFrameTouches(records, 2);
    ScriptingArguments none;
    ScriptingObjectPtr count = Call("TouchCount", none);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(*static_cast<int*>(GetScriptingObjectUnboxedData(count)), 2);
    // The text does not follow the initializer's order. Counting the record's values from one, it
    // prints 1, 2, 3, 6, 7, 10, 9, 11, 12, 4, 5, 8.
    EXPECT_EQ(DescribeTouch(0), "3:10.5:20:-1.5:0.25:1:2:0.5:6:1:2:0.125");
    // In the first record the pair 10, 9 and the pair 4, 5 both print as 1:2. Here they print as
    // 3:1 and 0:0, so a mix-up between them shows.
    EXPECT_EQ(DescribeTouch(1), "7:0:0:0:0:3:1:1:1:0:0:0");
    // With two touches published, -1 lies just below the valid range, 2 is the first index past
    // it, and 128 is far beyond.
    for (int index : {-1, 2, 128})
        EXPECT_EQ(DescribeTouch(index), "ArgumentException: Index out of bounds.") << index;
    ClearFrameTouches();
    EXPECT_EQ(DescribeTouch(0), "ArgumentException: Index out of bounds.");
}

TEST_F(ScriptBindings, AxesButtonsPointerAndCompositionReadTheInputManager)
{
    auto* input = ObjectCast<InputManager>(CreateObjectOfClass(InputManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(input, nullptr);
    input->Reset();
    SetManagerInSlot(kInputManagerSlot, input);
    InputManager::AxisList& axes = input->GetAxes();
    ASSERT_FALSE(axes.empty());
    // A copy, not a reference, because the list is cleared next. It serves as the template for the
    // axes built below.
    InputAxis first = axes.front();
    axes.clear();
    struct AxisCase
    {
        float first;
        float second;
        float expected;
    };
    // Of two axes with the same name the value farther from zero wins: 0.5 and -1 give -1. On a
    // tie the earlier axis stays, so 0.5 and -0.5 give 0.5.
    for (const AxisCase& axisCase : {AxisCase{0.5f, -1.0f, -1.0f}, AxisCase{0.5f, -0.5f, 0.5f}, AxisCase{0.0f, 0.25f, 0.25f}})
    {
        axes.clear();
        for (float value : {axisCase.first, axisCase.second})
        {
            InputAxis axis = first;
            axis.SetName("Twice");
            axis.rawValue = value;
            axes.push_back(axis);
        }
        EXPECT_EQ(AxisRaw("Twice"), axisCase.expected) << axisCase.first << " and " << axisCase.second;
    }
    EXPECT_EQ(AxisRaw("Nobody"), 0.0f);

    input->SetKeyState(kFirstMouseButtonKey + 1, true);
    EXPECT_EQ(MouseButton(1), "110");
    EXPECT_EQ(MouseButton(6), "000");
    // Ends the frame of the press, so the release falls into a new one. The press had set the
    // first two digits; now only the third is set.
    input->EndFrame();
    input->SetKeyState(kFirstMouseButtonKey + 1, false);
    EXPECT_EQ(MouseButton(1), "001");

    input->mousePosition = Vector2f(10.0f, 20.0f);
    input->mouseScrollDelta = Vector2f(1.5f, -2.0f);
    input->compositionString = "compose";
    EXPECT_EQ(CallText("PointerAndComposition"), "");
    // This test sets neither the composition mode nor the cursor position itself; the script call
    // above is expected to have written them.
    EXPECT_EQ(input->imeCompositionMode, 1);
    EXPECT_EQ(input->compositionCursorPos.x, 3.0f);
    EXPECT_EQ(input->compositionCursorPos.y, 4.0f);

    // The slot is emptied before the object is destroyed, so it never points to a dead manager.
    SetManagerInSlot(kInputManagerSlot, nullptr);
    DestroyObject(input);
}

TEST_F(ScriptBindings, PrimitivesAreMadeForScriptsAndOtherKindsGiveNull)
{
    LogCapture capture;
    EXPECT_EQ(CallText("Primitives"), "");
}
} // namespace
