// The player's managed runtime: a bundle whose "Managed" folder holds the engine's scripting API
// and a script assembly runs the behaviours of its first scene, in batch mode and as the shell's
// program; without the scripting API the same bundle runs without scripts.
#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <opencv2/imgcodecs.hpp>
#include "Platform/ARTracking/Dataset.h"
#include "Platform/ARTracking/SyntheticFeed.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Samples/SampleApp/SampleScene.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"

namespace
{
std::string ScriptedBundleOptions(const char* scriptClass, bool withAssemblies = true)
{
    std::string options;
    if (withAssemblies)
        options = std::string("-assembly '") + ORLEN_ENGINE_ASSEMBLY_PATH + "' -assembly '" + ORLEN_MONO_TEST_ASSEMBLY_PATH + "' ";
    return options + "-script OrlenMonoTestScripts.dll OrlenTests " + scriptClass;
}

// Empty when every line is in the output in this order, else the first one missing there.
std::string FirstMissingInOrder(const std::string& output, const std::vector<std::string>& lines)
{
    size_t from = 0;
    for (const std::string& line : lines)
    {
        const size_t at = output.find(line + "\n", from);
        if (at == std::string::npos)
            return line;
        from = at + line.size();
    }
    return std::string();
}

// The script manager resolves its classes in a full scripting API without a complaint.
void ExpectNoScriptingErrors(const std::string& output)
{
    EXPECT_EQ(output.find("Unable to find"), std::string::npos) << output;
    EXPECT_EQ(output.find("couldn't be found"), std::string::npos) << output;
    EXPECT_EQ(output.find("is missing"), std::string::npos) << output;
}

// The sample bundle's options for an app scene: the engine's, the UI library's and the AR kit's
// assemblies with the app's scripts and the test scripts, and the test script class that builds
// the scene (in the UI test scripts).
std::string AppSceneBundleOptions(const std::string& extraOptions, const char* sceneScript)
{
    return extraOptions + " -assembly '" + ORLEN_ENGINE_ASSEMBLY_PATH + "' -assembly '" + ORLEN_MONO_TEST_ASSEMBLY_PATH +
           "' -assembly '" + ORLEN_UI_ASSEMBLY_PATH + "' -assembly '" + ORLEN_UI_TEST_ASSEMBLY_PATH + "' -assembly '" +
           ORLEN_ARKIT_ASSEMBLY_PATH + "' -assembly '" + ORLEN_APP_SCRIPTS_ASSEMBLY_PATH +
           "' -script OrlenUITestScripts.dll OrlenTests.UI " + sceneScript;
}

// The AR cases' poster as the bundle's dataset ("Posters.xml") and six frames of it in view, 0.3
// away and a little turned, over a table top ("ArFeed"); the table top, for comparing.
cv::Mat WriteArFeedIntoBundle(const std::string& data)
{
    ark::Dataset dataset;
    dataset.targets.push_back(ark::MakeDatasetTarget({"Poster", 0.2f, 0.15f}, ark::MakeTargetImage(7, 640, 480)));
    std::string error;
    EXPECT_TRUE(ark::SaveDataset(data + "/Posters.xml", dataset, error)) << error;
    const ark::CameraModel camera = ark::CameraModel::FromVerticalFieldOfView(640, 480, 50.0);
    const cv::Mat background = ark::MakeBackground(3, 640, 480);
    std::filesystem::create_directories(data + "/ArFeed");
    for (uint32_t frame = 0; frame < 6; ++frame)
    {
        const cv::Mat image = ark::RenderFeedFrame(dataset.targets[0], ark::MakeViewPose(0.3, 10, -15, 5), frame, camera, background);
        char name[32];
        std::snprintf(name, sizeof(name), "/ArFeed/frame%03u.png", frame);
        EXPECT_TRUE(cv::imwrite(data + name, image));
    }
    return background;
}
} // namespace

TEST(PlayerScriptingProgram, RunsTheLifeOfASceneBehaviourInBothKindsOfPlayer)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), ScriptedBundleOptions("PlayerLifeScript"));
    const std::vector<std::string> life = {
        "PlayerLifeScript.Awake",    "PlayerLifeScript.Start",    "PlayerLifeScript.Update 1",
        "PlayerLifeScript.Update 2", "PlayerLifeScript.Update 3", "Player ran 3 frames",
        "PlayerLifeScript.OnApplicationQuit", "PlayerLifeScript.OnDestroy",
    };
    const struct
    {
        const char* label;
        std::string command;
    } cases[] = {
        {"batch mode", std::string("'") + ORLEN_PLAYER_PROGRAM + "' -batchmode -frames 3 -bundle '" + folder.Path() + "'"},
        {"the shell's program", ShellPlayerCommand("-frames 3 -bundle '" + folder.Path() + "'")},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.label);
        const ProgramRun run = RunProgram(test.command);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(FirstMissingInOrder(run.output, life), "") << run.output;
        // One update per frame, no more.
        EXPECT_EQ(run.output.find("PlayerLifeScript.Update 4"), std::string::npos) << run.output;
        ExpectNoScriptingErrors(run.output);
    }
}

TEST(PlayerScriptingProgram, ATextureHeldOnlyByACoroutineSurvivesUnloadingUntilItIsLetGo)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), ScriptedBundleOptions("PlayerUnloadScript"));
    const ProgramRun run = RunProgram(std::string("'") + ORLEN_PLAYER_PROGRAM + "' -batchmode -frames 6 -bundle '" + folder.Path() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(FirstMissingInOrder(run.output, {"PlayerUnloadScript.kept True", "PlayerUnloadScript.freed True"}), "") << run.output;
    ExpectNoScriptingErrors(run.output);
}

TEST(PlayerScriptingProgram, AScriptThatQuitsEndsThePlayerAfterThatFrame)
{
    // Application.Quit is one of the script bindings' internal calls: it reaches the player only
    // when that list was registered before the runtime started.
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), ScriptedBundleOptions("PlayerQuitScript"));
    const ProgramRun run = RunProgram(std::string("'") + ORLEN_PLAYER_PROGRAM + "' -batchmode -frames 50 -bundle '" + folder.Path() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Player ran 2 frames\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("MissingMethodException"), std::string::npos) << run.output;
    ExpectNoScriptingErrors(run.output);
}

TEST(PlayerScriptingProgram, SIGTERMEndsTheShellsPlayerWhoseFrameNeverReturns)
{
    // The end asked for waits for the frame in progress, but not for ever: the signal's own action
    // ends the process after a grace period.
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), ScriptedBundleOptions("PlayerHangScript"));
    ProgramWatch watch;
    watch.signalAfterOutput = "PlayerHangScript hangs\n";
    watch.signal = SIGTERM;
    watch.deadlineSeconds = 120;
    const ProgramRun run = RunProgram(ShellPlayerCommand("-bundle '" + folder.Path() + "'"), watch);
    ASSERT_NE(run.output.find(watch.signalAfterOutput), std::string::npos) << run.output;
    EXPECT_FALSE(run.outlivedDeadline) << run.output;
    // Ended by the signal, not by an orderly shutdown the frame never reached.
    EXPECT_EQ(run.status, -1) << run.output;
    EXPECT_EQ(run.output.find("Player ran"), std::string::npos) << run.output;
}

TEST(PlayerScriptingProgram, WithoutTheScriptingAPIABundleRunsWithoutScriptsAndSaysNothing)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), ScriptedBundleOptions("PlayerLifeScript", false));
    const ProgramRun run = RunProgram(std::string("'") + ORLEN_PLAYER_PROGRAM + "' -batchmode -frames 2 -bundle '" + folder.Path() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(MaskThreadIDs(run.output), PlayerStartupOutput() + "Player ran 2 frames\n");
}

// A bundle whose scripts lost the engine's assembly says so, naming the file, and runs on.
TEST(PlayerScriptingProgram, AMissingEngineAssemblyIsNamedAndThePlayerRunsOnWithoutScripts)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), ScriptedBundleOptions("PlayerLifeScript"));
    const std::string engine = folder.Path() + "/Data/Managed/OrlenEngine.dll";
    ASSERT_TRUE(std::filesystem::remove(engine));
    const ProgramRun run = RunProgram(std::string("'") + ORLEN_PLAYER_PROGRAM + "' -batchmode -frames 2 -bundle '" + folder.Path() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("The engine's assembly " + engine + " is missing: the scripts of this player will not run."), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Player ran 2 frames\n"), std::string::npos) << run.output;
}

TEST(PlayerScriptingProgram, ADamagedEngineAssemblyIsRefusedAndThePlayerRunsOnWithoutScripts)
{
    // The scripting API's string heap made four bytes long: every name in its tables lies outside
    // it, which the runtime would trust on opening.
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), ScriptedBundleOptions("PlayerLifeScript"));
    const std::string engine = folder.Path() + "/Data/Managed/OrlenEngine.dll";
    std::string bytes = ReadFileDirectly(engine);
    const size_t strings = bytes.find(std::string("#Strings\0", 9));
    ASSERT_NE(strings, std::string::npos);
    const char four[4] = {4, 0, 0, 0};
    bytes.replace(strings - 4, 4, four, 4);
    WriteFileDirectly(engine, bytes);

    const ProgramRun run = RunProgram(std::string("'") + ORLEN_PLAYER_PROGRAM + "' -batchmode -frames 2 -bundle '" + folder.Path() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("is damaged and is not loaded: a name lies outside the string heap."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("could not be loaded: scripts will not run."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("OrlenMonoTestScripts.dll' is not loaded: the assembly it needs, '" + engine + "', is damaged: a name lies outside the string heap."), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("PlayerLifeScript.Awake"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Player ran 2 frames\n"), std::string::npos) << run.output;
}

// The GUI skin's list of its styles, built as a new object[20] filled field by field: its first store
// made a store of a byte. The file stays well-formed; only its types no longer hold, which the
// compiled code would act on, writing a byte over a reference.
TEST(PlayerScriptingProgram, AnIllTypedEngineAssemblyIsRefusedNamingTheMethod)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), ScriptedBundleOptions("PlayerLifeScript"));
    const std::string engine = folder.Path() + "/Data/Managed/OrlenEngine.dll";
    std::string bytes = ReadFileDirectly(engine);
    // ldc.i4.s 20, newarr <type>, dup, ldc.i4.0, ldarg.0, ldfld <field>, stelem.ref
    size_t store = std::string::npos;
    for (size_t at = 0; at + 16 <= bytes.size() && store == std::string::npos; ++at)
        if (bytes.compare(at, 3, "\x1f\x14\x8d", 3) == 0 && bytes.compare(at + 7, 4, "\x25\x16\x02\x7b", 4) == 0 &&
            bytes[at + 14] == '\x04' && bytes[at + 15] == '\xa2')
            store = at + 15;
    ASSERT_NE(store, std::string::npos);
    bytes[store] = '\x9c'; // stelem.i1
    WriteFileDirectly(engine, bytes);

    const ProgramRun run = RunProgram(std::string("'") + ORLEN_PLAYER_PROGRAM + "' -batchmode -frames 2 -bundle '" + folder.Path() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string problem = "the code of the method 'OrlenEngine.GUISkin.SlotsInOrder' is ill-typed (";
    EXPECT_NE(run.output.find("The assembly '" + engine + "' is damaged and is not loaded: " + problem), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("could not be loaded: scripts will not run."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("OrlenMonoTestScripts.dll' is not loaded: the assembly it needs, '" + engine + "', is damaged: " + problem),
              std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("PlayerLifeScript.Awake"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Player ran 2 frames\n"), std::string::npos) << run.output;
}

TEST(PlayerScriptingProgram, AScriptOpensTheShellsKeyboardAndFinishesItByHidingIt)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), ScriptedBundleOptions("PlayerKeyboardScript"));
    // The shell's repaint shows the keyboard after the first frame, and hiding it takes the system
    // keyboard down; a batch-mode player has no shell to show it, so it stays opened, not shown.
    const struct
    {
        const char* label;
        std::string command;
        std::vector<std::string> answers;
    } cases[] = {
        {"batch mode",
         std::string("'") + ORLEN_PLAYER_PROGRAM + "' -batchmode -frames 3 -bundle '" + folder.Path() + "'",
         {"PlayerKeyboardScript 1: start active True done False canceled False",
          "PlayerKeyboardScript 2: typed active True done True canceled False"}},
        {"the shell's program", ShellPlayerCommand("-frames 3 -bundle '" + folder.Path() + "'"),
         {"PlayerKeyboardScript 1: start active True done False canceled False",
          "PlayerKeyboardScript 2: typed active False done True canceled False",
          "PlayerKeyboardScript 3: typed active False done True canceled False"}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.label);
        const ProgramRun run = RunProgram(test.command);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(FirstMissingInOrder(run.output, test.answers), "") << run.output;
        EXPECT_EQ(run.output.find("Assertion failed"), std::string::npos) << run.output;
    }
}

TEST(PlayerScriptingProgram, ATouchScriptDrivesTheFramesTouchesAndTheEmulatedMouse)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), ScriptedBundleOptions("PlayerTouchScript"));
    const std::string script = folder.Join("touches.txt");
    WriteFileDirectly(script, "# a tap, then a drag of a second finger\n"
                              "1 7 began 100 200\n"
                              "2 7 ended 100 200\n"
                              "3 2 began 10 20\n"
                              "4 2 moved 30 40\n"
                              "5 2 ended 30 40\n");
    const ProgramRun run = RunProgram(ShellPlayerCommand("-frames 6 -bundle '" + folder.Path() + "' -touches '" + script + "'"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(FirstMissingInOrder(run.output, {"PlayerTouchScript 1: 0 Began 100,200 mouse True",
                                               "PlayerTouchScript 2: 0 Ended 100,200 mouse False",
                                               "PlayerTouchScript 3: 0 Began 10,20 mouse True",
                                               "PlayerTouchScript 4: 0 Moved 30,40 mouse True",
                                               "PlayerTouchScript 5: 0 Ended 30,40 mouse False",
                                               "PlayerTouchScript 6: mouse False"}),
              "")
        << run.output;

    WriteFileDirectly(script, "1 7 moved 1 1\n");
    const ProgramRun refused = RunProgram(ShellPlayerCommand("-frames 1 -bundle '" + folder.Path() + "' -touches '" + script + "'"));
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.output.find("-touches: " + script + ": line 1: finger 7 is not down"), std::string::npos) << refused.output;
}

TEST(PlayerScriptingProgram, TheSampleScenesEventSystemTakesTapsThroughTheTouchModule)
{
    TemporaryFolder folder;
    const std::string options = std::string("-assembly '") + ORLEN_ENGINE_ASSEMBLY_PATH + "' -assembly '" + ORLEN_MONO_TEST_ASSEMBLY_PATH +
                                "' -assembly '" + ORLEN_UI_ASSEMBLY_PATH + "' -assembly '" + ORLEN_UI_TEST_ASSEMBLY_PATH +
                                "' -uievents -script OrlenUITestScripts.dll OrlenTests.UI PlayerTapTarget";
    WriteSampleBundleWithProgram(folder.Path(), std::string(), options);
    const std::string script = folder.Join("touches.txt");
    WriteFileDirectly(script, "# two taps of one finger\n"
                              "2 1 began 100 200\n"
                              "3 1 ended 100 200\n"
                              "4 1 began 100 200\n"
                              "5 1 ended 100 200\n");
    const ProgramRun run = RunProgram(ShellPlayerCommand("-frames 6 -bundle '" + folder.Path() + "' -touches '" + script + "'"));
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectNoScriptingErrors(run.output);
    // Behaviours of scripts with and without fields load from one file, each by its own layout.
    EXPECT_EQ(run.output.find("is corrupted"), std::string::npos) << run.output;
    // Screen pixels count from the bottom of the 720-pixel screen; each tap is a new finger's record.
    EXPECT_EQ(FirstMissingInOrder(run.output, {"PlayerTapTarget down at 100,520 by TouchInputModule", "PlayerTapTarget clicked 1",
                                               "PlayerTapTarget down at 100,520 by TouchInputModule", "PlayerTapTarget clicked 1"}),
              "")
        << run.output;

    // Without the UI library among the assemblies the sample data refuses the event system and the canvas.
    TemporaryFolder refused;
    EXPECT_NE(RunProgram(std::string("'") + ORLEN_SAMPLE_DATA_PROGRAM + "' '" + refused.Path() + "' -assembly '" + ORLEN_ENGINE_ASSEMBLY_PATH +
                         "' -uievents")
                  .status,
              0);
    EXPECT_NE(RunProgram(std::string("'") + ORLEN_SAMPLE_DATA_PROGRAM + "' '" + refused.Path() + "' -assembly '" + ORLEN_ENGINE_ASSEMBLY_PATH +
                         "' -uicanvas")
                  .status,
              0);
}

TEST(PlayerScriptingProgram, TapsOnTheSampleBadgeReachItThroughTheCanvasGraphicRaycaster)
{
    TemporaryFolder folder;
    const std::string options = std::string("-assembly '") + ORLEN_ENGINE_ASSEMBLY_PATH + "' -assembly '" + ORLEN_MONO_TEST_ASSEMBLY_PATH +
                                "' -assembly '" + ORLEN_UI_ASSEMBLY_PATH + "' -assembly '" + ORLEN_UI_TEST_ASSEMBLY_PATH +
                                "' -uievents -uicanvas -script OrlenUITestScripts.dll OrlenTests.UI PlayerBadgeListener";
    WriteSampleBundleWithProgram(folder.Path(), std::string(), options);
    const std::string script = folder.Join("touches.txt");
    // Touch rows count from the top of the 720-pixel screen: the first tap is on the badge, the
    // second in the middle of the screen.
    WriteFileDirectly(script, "2 1 began 30 690\n"
                              "3 1 ended 30 690\n"
                              "4 1 began 640 360\n"
                              "5 1 ended 640 360\n");
    const ProgramRun run = RunProgram(ShellPlayerCommand("-frames 7 -bundle '" + folder.Path() + "' -touches '" + script + "'"));
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectNoScriptingErrors(run.output);
    EXPECT_EQ(FirstMissingInOrder(run.output, {"Badge clicked at 30,30 depth 0 by GraphicRaycaster"}), "") << run.output;
    EXPECT_EQ(run.output.find("Badge clicked at 640"), std::string::npos) << run.output;
}

// One of each control in the sample canvas, tapped and dragged by a touch script: the button
// clicks, the toggle turns on, the slider jumps to the tapped point of its track, the scrollbar
// pages towards the tap and the scroll view follows the drag.
TEST(PlayerScriptingProgram, EveryControlAnswersItsTouchesInTheRunningPlayer)
{
    TemporaryFolder folder;
    const std::string options = std::string("-assembly '") + ORLEN_ENGINE_ASSEMBLY_PATH + "' -assembly '" + ORLEN_MONO_TEST_ASSEMBLY_PATH +
                                "' -assembly '" + ORLEN_UI_ASSEMBLY_PATH + "' -assembly '" + ORLEN_UI_TEST_ASSEMBLY_PATH +
                                "' -uievents -uicanvas -script OrlenUITestScripts.dll OrlenTests.UI PlayerControlsPanel";
    WriteSampleBundleWithProgram(folder.Path(), std::string(), options);
    const std::string script = folder.Join("touches.txt");
    // Rows count from the top of the 720-pixel screen; the controls sit 100 pixels above its bottom.
    WriteFileDirectly(script, "2 1 began 150 600\n3 1 ended 150 600\n"
                              "4 1 began 270 600\n5 1 ended 270 600\n"
                              "6 1 began 500 610\n7 1 ended 500 610\n"
                              "8 1 began 780 610\n9 1 ended 780 610\n"
                              "10 1 began 1000 520\n11 1 moved 1000 480\n12 1 moved 1000 440\n13 1 ended 1000 440\n");
    const ProgramRun run = RunProgram(ShellPlayerCommand("-frames 15 -bundle '" + folder.Path() + "' -touches '" + script + "'"));
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectNoScriptingErrors(run.output);
    EXPECT_EQ(FirstMissingInOrder(run.output, {"Button clicked", "Toggle on=True", "Slider value=0.75",
                                               "Scrollbar value=0.20", "Scroll view at 0.40"}),
              "")
        << run.output;
}

// A tap on a standard input field opens the on-screen keyboard for it in the next late update, and
// what is typed there reaches the field.
TEST(PlayerScriptingProgram, ATapOnAFieldOpensTheKeyboardAndItsTextReachesTheField)
{
    TemporaryFolder folder;
    const std::string options = std::string("-assembly '") + ORLEN_ENGINE_ASSEMBLY_PATH + "' -assembly '" + ORLEN_MONO_TEST_ASSEMBLY_PATH +
                                "' -assembly '" + ORLEN_UI_ASSEMBLY_PATH + "' -assembly '" + ORLEN_UI_TEST_ASSEMBLY_PATH +
                                "' -uievents -uicanvas -script OrlenUITestScripts.dll OrlenTests.UI PlayerFieldPanel";
    WriteSampleBundleWithProgram(folder.Path(), std::string(), options);
    const std::string script = folder.Join("touches.txt");
    // The field's 160 × 30 sits 100 pixels from the lower left corner of the 720-pixel screen.
    WriteFileDirectly(script, "2 1 began 180 605\n3 1 ended 180 605\n");
    const ProgramRun run = RunProgram(ShellPlayerCommand("-frames 8 -bundle '" + folder.Path() + "' -touches '" + script + "'"));
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectNoScriptingErrors(run.output);
    EXPECT_EQ(FirstMissingInOrder(run.output, {"Keyboard opened for the field", "Field value=hello"}), "") << run.output;
}

TEST(PlayerScriptingProgram, TheSampleRowLaysOutAScriptsCaptionBesideItsImages)
{
    TemporaryFolder folder;
    const std::string options = std::string("-assembly '") + ORLEN_ENGINE_ASSEMBLY_PATH + "' -assembly '" + ORLEN_MONO_TEST_ASSEMBLY_PATH +
                                "' -assembly '" + ORLEN_UI_ASSEMBLY_PATH + "' -assembly '" + ORLEN_UI_TEST_ASSEMBLY_PATH +
                                "' -uicanvas -script OrlenUITestScripts.dll OrlenTests.UI PlayerCaptionWriter";
    WriteSampleBundleWithProgram(folder.Path(), std::string(), options);
    const ProgramRun run = RunProgram(ShellPlayerCommand("-frames 6 -bundle '" + folder.Path() + "'"));
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectNoScriptingErrors(run.output);
    const size_t at = run.output.find("Caption Orlen preferred ");
    ASSERT_NE(at, std::string::npos) << run.output;
    int preferred = 0, swatchA = 0, swatchB = 0, caption = 0, vertices = 0;
    ASSERT_EQ(std::sscanf(run.output.c_str() + at, "Caption Orlen preferred %d in a row of widths %d,%d,%d drawn with %d generated vertices",
                          &preferred, &swatchA, &swatchB, &caption, &vertices),
              5)
        << run.output;
    // Five glyphs and the generator's closing quad; every child counts as flexible 1, so the
    // images share what the caption's preferred width leaves of the row.
    EXPECT_EQ(vertices, 24);
    EXPECT_GT(preferred, 20);
    EXPECT_EQ(swatchA, swatchB);
    EXPECT_NEAR(swatchA + swatchB + caption, int(SampleScene::kRowWidth), 1);
    EXPECT_NEAR(caption - swatchA, preferred, 1);
}

// A script's OnGUI draws a label and a button in white text through the GUI module, straight on
// the screen and inside a window; glyphs land inside the two rectangles only, and a tap on the
// button reaches the script as its click.
TEST(PlayerScriptingProgram, AScriptsGUILabelAndButtonDrawTheirTextAndTheButtonClicks)
{
    struct Case
    {
        const char* script;
        Rectf label;  // on the screen, rows from the top
        Rectf button;
        const char* click;
    };
    const Case cases[] = {
        {"PlayerGUIButton", Rectf(20, 20, 200, 40), Rectf(20, 80, 200, 40), "PlayerGUIButton clicked\n"},
        {"PlayerGUIWindow", Rectf(30, 50, 200, 30), Rectf(30, 100, 200, 30), "PlayerGUIWindow clicked in window 7\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        TemporaryFolder folder;
        const std::string options = std::string("-assembly '") + ORLEN_ENGINE_ASSEMBLY_PATH + "' -assembly '" + ORLEN_MONO_TEST_ASSEMBLY_PATH +
                                    "' -script OrlenMonoTestScripts.dll OrlenTests.IMGUI " + c.script;
        WriteSampleBundleWithProgram(folder.Path(), std::string(), options);
        const std::string touches = folder.Join("touches.txt");
        const int tapX = int(c.button.x + 30.0f);
        const int tapY = int(c.button.y + c.button.height / 2.0f);
        WriteFileDirectly(touches, "3 1 began " + std::to_string(tapX) + " " + std::to_string(tapY) + "\n4 1 ended " +
                                       std::to_string(tapX) + " " + std::to_string(tapY) + "\n6 1 began 600 600\n7 1 ended 600 600\n");
        const std::string png = folder.Join("gui.png");
        const ProgramRun run =
            RunProgram(ShellPlayerCommand("-frames 8 -bundle '" + folder.Path() + "' -touches '" + touches + "' -screenshot '" + png + "'"));
        EXPECT_EQ(run.status, 0) << run.output;
        ExpectNoScriptingErrors(run.output);
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        // The press and release over the button click it once; the tap far from it does nothing.
        const size_t click = run.output.find(c.click);
        EXPECT_NE(click, std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(c.click, click + 1), std::string::npos) << run.output;

        ProgramPicture picture;
        ASSERT_TRUE(ReadProgramPicture(png, picture));
        // GUI rows count from the top; the picture's from the bottom.
        auto brightness = [&](int x, int guiY) {
            const uint8_t* p = picture.At(x, picture.height - 1 - guiY);
            return int(p[0]) + int(p[1]) + int(p[2]);
        };
        const int background = brightness(600, 5);
        auto countBright = [&](const Rectf& r) {
            int count = 0;
            for (int y = int(r.y); y < int(r.y + r.height); ++y)
                for (int x = int(r.x); x < int(r.x + r.width); ++x)
                    count += brightness(x, y) > background + 150 ? 1 : 0;
            return count;
        };
        EXPECT_GT(countBright(c.label), 20) << "the label's glyphs";
        EXPECT_GT(countBright(c.button), 20) << "the button's glyphs";
        // Around and between the two rectangles the screen keeps its clear colour.
        const float right = c.label.x + c.label.width;
        EXPECT_EQ(countBright(Rectf(0, c.label.y + c.label.height, 480, c.button.y - c.label.y - c.label.height)), 0);
        EXPECT_EQ(countBright(Rectf(0, c.button.y + c.button.height, 480, 60)), 0);
        EXPECT_EQ(countBright(Rectf(right, 0, 480 - right, 180)), 0);
        EXPECT_EQ(countBright(Rectf(0, c.label.y, c.label.x, 100)), 0);
    }
}

// The AR scene in the shell player on Mesa: the kit starts on the bundle's image feed and dataset,
// the scripts' render event 101 sets up the kit's renderer, the poster is detected and then
// tracked, the camera image is drawn behind the sample cube and the cube's wireframe in green
// over it.
TEST(PlayerScriptingProgram, TheArKitTracksTheFeedAndDrawsItBehindTheScene)
{
    TemporaryFolder folder;
    const std::string options = AppSceneBundleOptions("", "PlayerArScene");
    WriteSampleBundleWithProgram(folder.Path(), std::string(), options);

    const std::string data = folder.Join("Data");
    const cv::Mat background = WriteArFeedIntoBundle(data);
    const std::string png = folder.Join("ar.png");
    const ProgramRun run = RunProgram(ShellPlayerCommand("-frames 6 -bundle '" + folder.Path() + "' -screenshot '" + png + "'"));
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectNoScriptingErrors(run.output);
    EXPECT_EQ(run.output.find("AR start-up failed"), std::string::npos) << run.output;
    EXPECT_EQ(FirstMissingInOrder(run.output, {"Trackable Poster lost", "Trackable Poster found"}), "") << run.output;
    EXPECT_NE(run.output.find("AR renderer ready\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Poster status 2 in the camera at 0.000 0.000 0.300"), std::string::npos) << "detected straight ahead: " << run.output;
    EXPECT_NE(run.output.find("Poster status 3 "), std::string::npos) << "then tracked: " << run.output;

    // The corners of the screen show the feed's table top, not the camera's clear colour.
    ProgramPicture picture;
    ASSERT_TRUE(ReadProgramPicture(png, picture));
    for (const auto& [fx, fy] : {std::pair{0.03, 0.05}, std::pair{0.97, 0.05}, std::pair{0.03, 0.95}, std::pair{0.97, 0.95}})
    {
        // Feed rows count from the top, the picture's from the bottom.
        const cv::Vec3b feed = background.at<cv::Vec3b>(int(fy * 480), int(fx * 640));
        const uint8_t* shown = picture.At(int(fx * picture.width), picture.height - 1 - int(fy * picture.height));
        SCOPED_TRACE(testing::Message() << "corner " << fx << ", " << fy);
        EXPECT_NEAR(shown[0], feed[2], 16); // the feed is BGR
        EXPECT_NEAR(shown[1], feed[1], 16);
        EXPECT_NEAR(shown[2], feed[0], 16);
    }
    int green = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            const uint8_t* p = picture.At(x, y);
            green += p[1] > 200 && p[0] < 60 && p[2] < 60 ? 1 : 0;
        }
    EXPECT_GT(green, 500) << "the wireframe's green lines along the cube's edges";
    EXPECT_EQ(run.output.find("Shader is not supported"), std::string::npos) << run.output;
}

// The AR camera stopped and started again: the stop releases the kit's renderer (its GL objects
// deleted where the graphics device runs), the start sets it up again.
TEST(PlayerScriptingProgram, TheArCamerasStopReleasesTheKitsRendererAndItsStartSetsItUpAgain)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), AppSceneBundleOptions("", "PlayerArRestartScene"));
    WriteArFeedIntoBundle(folder.Join("Data"));
    const ProgramRun run = RunProgram(ShellPlayerCommand("-frames 4 -bundle '" + folder.Path() + "'"));
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectNoScriptingErrors(run.output);
    EXPECT_EQ(run.output.find("AR start-up failed"), std::string::npos) << run.output;
    EXPECT_EQ(FirstMissingInOrder(run.output, {"AR renderer after the camera's stop: 0", "AR renderer after the camera's start: 1"}), "")
        << run.output;
}

// A folder where one of the app's files should be: the bundle's Info file (read at launch), either
// file of the AR scene's dataset (read as the kit starts) or the user defaults (read at launch and
// written at exit). Each is said once, naming the path; the run plays all its frames and ends
// cleanly, and the folder is left as it was.
TEST(PlayerScriptingProgram, AFolderInAFilesPlaceIsSaidOnceAndTheRunPlaysOn)
{
    const struct
    {
        const char* file; // below the run's folder
        std::string message;
    } cases[] = {
        {"bundle/Info.json", "Info file '<path>' cannot be read (it is a folder); the app starts without its values."},
        {"bundle/Data/Posters.xml", "AR start-up failed (-4): dataset: cannot read '<path>' (it is a folder)"},
        {"bundle/Data/Posters.dat", "AR start-up failed (-4): dataset: cannot read '<path>' (it is a folder)"},
        {"data/Orlen/UserDefaults.json", "User defaults file '<path>' cannot be opened as a file (it is a folder); it is not read, "
                                         "the app starts with empty preferences and the file is left as it is."},
    };
    const std::string options = AppSceneBundleOptions("", "PlayerArScene");
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.file);
        TemporaryFolder folder;
        const std::string bundle = folder.Join("bundle");
        WriteSampleBundleWithProgram(bundle, std::string(), options);
        WriteArFeedIntoBundle(bundle + "/Data");
        const std::string path = folder.Join(row.file);
        std::filesystem::remove(path);
        std::filesystem::create_directories(path);
        // The user defaults of this run alone, in its own folder.
        const ProgramRun run = RunProgram("XDG_DATA_HOME='" + folder.Join("data") + "' " +
                                          ShellPlayerCommand("-frames 6 -bundle '" + bundle + "'"));
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("Player ran 6 frames\n"), std::string::npos) << run.output;
        std::string message = row.message;
        message.replace(message.find("<path>"), 6, path);
        const size_t said = run.output.find(message + "\n");
        EXPECT_NE(said, std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(message, said + 1), std::string::npos) << "said once: " << run.output;
        EXPECT_EQ(run.output.find("Uncaught exception"), std::string::npos) << run.output;
        EXPECT_TRUE(std::filesystem::is_directory(path) && std::filesystem::is_empty(path)) << "left as it was";
    }
}

// The AR start-up error window in the shell player: over the whole 1280 × 720 screen the message
// sits at (10, 25) and the quit button 150 × 50 centred 60 pixels above the bottom; a tap on the
// button quits the application.
TEST(PlayerScriptingProgram, TheArStartUpErrorWindowShowsItsMessageAndItsButtonQuits)
{
    TemporaryFolder folder;
    const std::string options = AppSceneBundleOptions("", "PlayerArErrorScene");
    WriteSampleBundleWithProgram(folder.Path(), std::string(), options);
    const std::string png = folder.Join("error.png");
    const ProgramRun shown = RunProgram(ShellPlayerCommand("-frames 5 -bundle '" + folder.Path() + "' -screenshot '" + png + "'"));
    EXPECT_EQ(shown.status, 0) << shown.output;
    ExpectNoScriptingErrors(shown.output);
    EXPECT_NE(shown.output.find("AR start-up error: The camera setting names no known camera.\n"), std::string::npos) << shown.output;

    ProgramPicture picture;
    ASSERT_TRUE(ReadProgramPicture(png, picture));
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    // GUI rows count from the top; the picture's from the bottom.
    auto brightness = [&](int x, int guiY) {
        const uint8_t* p = picture.At(x, picture.height - 1 - guiY);
        return int(p[0]) + int(p[1]) + int(p[2]);
    };
    // The default skin writes dark text on the dark blue-grey screen without backgrounds.
    const int background = brightness(300, 400);
    auto countGlyphPixels = [&](const Rectf& r) {
        int count = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x)
                count += std::abs(brightness(x, y) - background) > 40 ? 1 : 0;
        return count;
    };
    EXPECT_GT(countGlyphPixels(Rectf(10, 25, 600, 30)), 50) << "the message at the label's top left";
    EXPECT_GT(countGlyphPixels(Rectf(565, 660, 150, 50)), 20) << "the button's caption";
    EXPECT_EQ(countGlyphPixels(Rectf(200, 660, 300, 50)), 0) << "nothing beside the button";
    EXPECT_EQ(countGlyphPixels(Rectf(10, 100, 400, 500)), 0) << "nothing below the message on the left";

    const std::string touches = folder.Join("touches.txt");
    WriteFileDirectly(touches, "3 1 began 640 685\n4 1 ended 640 685\n");
    const ProgramRun quit = RunProgram(ShellPlayerCommand("-frames 40 -bundle '" + folder.Path() + "' -touches '" + touches + "'"));
    EXPECT_EQ(quit.status, 0) << quit.output;
    const size_t ran = quit.output.find("Player ran ");
    ASSERT_NE(ran, std::string::npos) << quit.output;
    int frames = 0;
    ASSERT_EQ(std::sscanf(quit.output.c_str() + ran, "Player ran %d frames", &frames), 1) << quit.output;
    EXPECT_GE(frames, 4) << "the tap ends on frame 4";
    EXPECT_LT(frames, 10) << "the button quits the application soon after the tap: " << quit.output;
}

// The app's scene scripts in the shell player on the AR kit's feed: the first found target takes
// the sample cube with its sound, and a horizontal drag turns it.
TEST(PlayerScriptingProgram, TheFoundTargetCarriesTheContentAndADragTurnsIt)
{
    TemporaryFolder folder;
    const std::string options = AppSceneBundleOptions("-audio", "PlayerAppScene");
    WriteSampleBundleWithProgram(folder.Path(), std::string(), options);
    WriteArFeedIntoBundle(folder.Join("Data"));
    const std::string touches = folder.Join("touches.txt");
    WriteFileDirectly(touches, "5 1 began 400 360\n6 1 moved 500 360\n7 1 moved 600 360\n8 1 moved 700 360\n9 1 ended 700 360\n");
    const ProgramRun run = RunProgram(ShellPlayerCommand("-frames 12 -bundle '" + folder.Path() + "' -touches '" + touches + "'"));
    EXPECT_EQ(run.status, 0) << run.output;
    ExpectNoScriptingErrors(run.output);
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Can not play a disabled audio source"), std::string::npos) << run.output;
    EXPECT_EQ(FirstMissingInOrder(run.output, {"Content on target 0 under Poster", "Content turned"}), "") << run.output;
}

// The menu scene in the shell player: the splash fades out, the click plays, scene 1 loads behind
// the faded-in panel while the spinner turns, and the heading is rewritten unless the system
// language is Hungarian.
TEST(PlayerScriptingProgram, TheMenuFadesLoadsTheNextSceneAndSwitchesTheLanguage)
{
    TemporaryFolder folder;
    const std::string options = AppSceneBundleOptions("-audio -uicanvas", "PlayerMenuScene");
    WriteSampleBundleWithProgram(folder.Path(), std::string(), options);
    const struct
    {
        const char* lang;
        const char* heading;
    } languages[] = {{"en_GB.UTF-8", "Heading: Welcome"}, {"hu_HU.UTF-8", "Heading: Üdvözöljük"}};
    for (const auto& language : languages)
    {
        SCOPED_TRACE(language.lang);
        const ProgramRun run = RunProgram(std::string("LANGUAGE= LANG=") + language.lang + " " +
                                          ShellPlayerCommand("-frames 150 -bundle '" + folder.Path() + "'"));
        EXPECT_EQ(run.status, 0) << run.output;
        ExpectNoScriptingErrors(run.output);
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(std::string(language.heading) + "\n"), std::string::npos) << run.output;
        EXPECT_EQ(FirstMissingInOrder(run.output, {"Splash faded out", "Spinner turning about z: True", "Scene 1 loaded", "Scene 0 loaded at once"}), "") << run.output;
    }
}
