/*
 * Checks the services scripts get from the engine: logging, scene loading, log callbacks, system
 * information and the handling of uncaught exceptions. Most tests run a static C# case through the
 * fixture, then compare the text it returns and the entries a log capture collected meanwhile. The
 * capability record and the managed log callback are process-wide, so the tests that change them
 * put them back before they end. The death test stands outside the fixture and does its own method
 * lookup, inside the statement that is expected to end the process.
 */
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ManagedLogCallback.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/CollectorHeldOff.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
class ScriptServices : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr) << "the managed runtime did not start";
    }

    // Invokes the static OrlenTests.Api.ServiceCases::<method> without arguments; a throw fails the test.
    static ScriptingObjectPtr Call(const char* method)
    {
        ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.Api", "ServiceCases");
        EXPECT_NE(klass, nullptr);
        ScriptingMethod found = klass != nullptr ? FindScriptingMethod(klass, method, 0) : ScriptingMethod{};
        EXPECT_FALSE(found.IsNull()) << method;
        // The failure is already recorded above; returning here keeps an empty method from being
        // invoked.
        if (found.IsNull())
            return nullptr;
        ScriptingArguments none;
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(found, nullptr, none, &thrown);
        EXPECT_EQ(thrown, nullptr) << method << " threw " << GetScriptingExceptionMessage(thrown);
        return result;
    }
    static std::string CallText(const char* method)
    {
        ScriptingObjectPtr text = Call(method);
        // A null result becomes a visible text, so a failed call shows up in the caller's
        // comparison instead of being read as a string.
        return text != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(text)) : std::string("no result");
    }
};

TEST_F(ScriptServices, ScriptLogLevelsBecomeModeWordsWithTheBindingsSourcePosition)
{
    LogCapture capture;
    EXPECT_EQ(CallText("LoggingAndApplication"), "");
    const std::vector<std::string> messages = {"log", "warning", "error", "Null", "Null"};
    // Matched by index with the messages: 0x4400 goes with log, 0x4200 with warning and 0x4100
    // with error. The two "Null" messages carry the log word and the error word.
    const std::vector<uint32_t> modes = {0x4400, 0x4200, 0x4100, 0x4400, 0x4100};
    // Fatal, because the loop below indexes the entries by the expected count.
    ASSERT_EQ(capture.Messages(), messages) << capture.Console();
    for (size_t i = 0; i < messages.size(); ++i)
    {
        const CapturedLogEntry& entry = capture.Entries()[i];
        EXPECT_EQ(entry.mode, modes[i]) << entry.message;
        // File and line are the same for all five entries, whatever their level: the position is
        // that of the binding, not of the script line that logged.
        EXPECT_EQ(entry.file, "artifacts/generated/common/runtime/OrlenEngineDebugBindings.gen");
        EXPECT_EQ(entry.line, 64);
        EXPECT_EQ(entry.instanceID, 0);
    }
}

TEST_F(ScriptServices, AnUnknownLevelGivesNoOperationAfterOneError)
{
    LogCapture capture;
    EXPECT_EQ(CallText("LoadUnknownLevel"), "");
    // Fatal, since the first entry is read right after.
    ASSERT_EQ(capture.Entries().size(), 1u) << capture.Console();
    // A search limited to position 0 tests only the beginning, so the wording after "To add a
    // scene" is free to change.
    EXPECT_EQ(capture.Entries()[0].message.rfind("Scene 'NoSuchScene' (-1) couldn't be loaded because it has not been added to the build "
                                                 "settings or the asset bundle has not been loaded.\nTo add a scene",
                                                 0),
              0u)
        << capture.Entries()[0].message;
}

TEST_F(ScriptServices, CallbacksDisplaysBundlesRequestsAndDataObjects)
{
    struct Table
    {
        const char* method;
        std::vector<std::string> logged;
    };
    const std::vector<Table> tables = {
        {"LogCallbacks", {}},
        {"Displays", {}},
        {"BundlesRequestsAndYields", {}},
    };
    for (const Table& table : tables)
    {
        // A new capture for each row keeps one case's messages out of the next row's comparison.
        LogCapture capture;
        EXPECT_EQ(CallText(table.method), "") << table.method;
        EXPECT_EQ(capture.Messages(), table.logged) << table.method << "\n" << capture.Console();
    }
    LogCapture capture;
    EXPECT_EQ(CallText("ScriptDataObjects"), "");
    // Only messages with this text are counted, so other entries would not fail the check.
    EXPECT_EQ(capture.CountContaining("must be instantiated using the ScriptableObject.CreateInstance method"), 1) << capture.Console();
}

TEST_F(ScriptServices, TheEngineLogReachesTheScriptsHandlersFromTheMainThreadOnly)
{
    // The callback must be in place and the script handlers listening before the first native
    // message, or that message would be missing from the text compared below.
    InstallManagedLogCallback();
    Call("ListenToLog");
    {
        LogCapture capture;
        LogString("native hello");
        WarningString("careful");
        std::thread worker([] { LogString("from a worker"); });
        // Joining before the check makes sure the worker's entry has arrived and fixes its place
        // as the last of the three.
        worker.join();
        EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"native hello", "careful", "from a worker"}))
            << "the console and the listeners still get every entry";
    }
    // Each main thread message appears twice, once from each handler, with 3 noted for the log and
    // 2 for the warning. The worker's message appears in neither handler's notes, although the
    // capture above did get it.
    EXPECT_EQ(CallText("StopListening"), "main:native hello:3;any:native hello;main:careful:2;any:careful;");
    RemoveManagedLogCallback();
    EXPECT_EQ(GetLogCallbackHook(), nullptr);
}

TEST_F(ScriptServices, SystemInformationReadsTheCapabilityRecord)
{
    // The whole record is copied, so new changes in this test need no restoring code of their own.
    // The checks below are not fatal, so a failed one still reaches the restore at the end.
    const GraphicsCaps saved = gGraphicsCaps;
    const std::string refusal = "ArgumentException: Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat";
    gGraphicsCaps.shaderLevel = 30;
    gGraphicsCaps.hasRenderToTexture = true;
    gGraphicsCaps.npotRenderTextures = 1;
    gGraphicsCaps.has3DTexture = true;
    gGraphicsCaps.hasComputeShaders = false;
    for (int format = 0; format < kRenderTextureFormatCount; ++format)
        gGraphicsCaps.supportsRenderTextureFormat[format] = format % 3 == 0 || format == 21;
    // The first five fields follow the shader level, render textures, render textures of any size,
    // 3D textures and compute shaders. In the row of digits, digit i stands for format i, with a 1
    // at 0, 3, 6 and so on up to 21. The refusal is expected twice at the end.
    EXPECT_EQ(CallText("SystemInformation"), "30:True:True:True:False:1001001001001001001001:" + refusal + ":" + refusal);
    gGraphicsCaps.npotRenderTextures = 0;
    EXPECT_EQ(CallText("SystemInformation"), "30:True:False:True:False:1001001001001001001001:" + refusal + ":" + refusal);
    // Without render textures no format is one, whatever the record says.
    gGraphicsCaps.hasRenderToTexture = false;
    // Set to a nonzero value on purpose: the third field must still read False once render
    // textures are gone.
    gGraphicsCaps.npotRenderTextures = 2;
    EXPECT_EQ(CallText("SystemInformation"), "30:False:False:True:False:0000000000000000000000:" + refusal + ":" + refusal);
    gGraphicsCaps = saved;
}

TEST_F(ScriptServices, AnUnhandledExceptionOnAWorkerLogsItsChainAndTheThreadGoesOn)
{
    LogCapture capture;
    {
        const CollectorHeldOffUnderThreadSanitizer heldOff; // the case starts a managed thread
        EXPECT_EQ(CallText("UnhandledOnWorker"), "");
    }
    const std::vector<CapturedLogEntry>& entries = capture.Entries();
    // One entry for each exception in the chain, outermost first. Fatal, because the loop below
    // reads three entries.
    ASSERT_EQ(entries.size(), 3u) << capture.Console();
    const char* expected[3] = {"Unhandled Exception: System.InvalidOperationException: outer",
                                "Inner Exception: System.ArgumentException: middle",
                                "Inner Exception: System.FormatException: innermost"};
    for (size_t i = 0; i < 3; ++i)
    {
        // Only the start of each message is compared; whatever follows the exception's own text is
        // left open.
        EXPECT_EQ(entries[i].message.rfind(expected[i], 0), 0u) << entries[i].message;
        EXPECT_EQ(entries[i].mode, 0x4100u) << entries[i].message;
    }
}

TEST(ScriptServicesDeathTest, AnUnhandledExceptionOnTheMainThreadStopsTheProcess)
{
    // In this style the child process runs the test binary afresh instead of continuing from a
    // bare fork, which would carry over only the calling thread of a runtime that may have
    // several.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit with 0 is reached only if the invocation returns. That differs from the expected
    // code 1, so an exception merely handed back to the caller fails the test.
    EXPECT_EXIT(
        {
            ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.Api", "ServiceCases");
            ScriptingMethod found = FindScriptingMethod(klass, "UnhandledOnMain", 0);
            ScriptingArguments none;
            ScriptingExceptionPtr thrown = nullptr;
            InvokeScriptingMethodNoConvert(found, nullptr, none, &thrown);
            std::exit(0);
        },
        testing::ExitedWithCode(1), "");
}
} // namespace
