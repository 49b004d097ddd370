// The sample app in a real window on an X server of the test's own: the scripted run with the
// fixed step shows the headless run's pictures, and the window's mouse presses the menu's button.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Runtime/Testing/Player/XServer.h"
#include "Samples/SampleApp/SampleApp.h"
#include "Samples/SampleApp/SampleAppBundle.h"
#include "Samples/SampleApp/Tests/SampleAppRunCommand.h"

namespace
{
// The scripted run as far as the AR scene's content: the menu, the load and the tracked model.
constexpr int kWindowRunFrames = 320;

// The share of pixels whose channels differ by more than `tolerance`.
double DifferingShare(const ProgramPicture& a, const ProgramPicture& b, int tolerance)
{
    if (a.width != b.width || a.height != b.height || a.width == 0)
        return 1.0;
    size_t differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                if (std::abs(int(a.At(x, y)[channel]) - int(b.At(x, y)[channel])) > tolerance)
                {
                    ++differing;
                    break;
                }
    return double(differing) / (double(a.width) * double(a.height));
}

TEST(SampleAppWindow, TheScriptedRunInAWindowShowsTheHeadlessRunsPictures)
{
    ScopedXServer server;
    ASSERT_TRUE(server.Started()) << server.Error();
    TemporaryFolder headless, windowed;
    const ProgramRun reference = RunProgram(AppRunCommand(headless.Path(), kWindowRunFrames));
    ASSERT_EQ(reference.status, 0) << reference.output;
    const ProgramRun run = RunProgram("DISPLAY=" + server.Display() + " " + AppRunCommand(windowed.Path(), kWindowRunFrames) + " -window -fixedstep");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Window layer up on the x11 video driver"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("GLES:     3"), std::string::npos) << "the engine's own OpenGL ES context, not the window's";
    EXPECT_NE(run.output.find("The window showed " + std::to_string(kWindowRunFrames - 1) + " frames"), std::string::npos)
        << "every frame but the one before the first present: " << run.output;
    int compared = 0;
    for (const SampleAppShot& shot : SampleAppShots())
    {
        if (shot.frame > kWindowRunFrames)
            continue;
        SCOPED_TRACE(shot.name);
        ProgramPicture expected, shown;
        ASSERT_TRUE(ReadProgramPicture(headless.Join(shot.name), expected));
        ASSERT_TRUE(ReadProgramPicture(windowed.Join(shot.name), shown));
        EXPECT_LT(DifferingShare(expected, shown, 2), 0.001);
        ++compared;
    }
    EXPECT_EQ(compared, 3) << "the menu, the load and the content";
}

// No touch script: the X server's mouse, moved and clicked by xdotool on the window as a user would,
// reaches the app as a touch, and the Start button loads the AR scene.
TEST(SampleAppWindow, TheWindowsMousePressesTheMenusStartButton)
{
    ScopedXServer server;
    ASSERT_TRUE(server.Started()) << server.Error();
    TemporaryFolder folder;
    const std::string player =
        ShellPlayerCommand("-bundle '" + std::string(ORLEN_SAMPLE_APP_PATH) + "' -window -frames 240") + " > '" + folder.Join("player.log") + "' 2>&1";
    // The menu takes the Start button's press once its splash has faded, which on a busy machine
    // takes longer in real time: the button is pressed once a second until the AR scene says it is
    // in, or the player is done.
    const std::string click = "xdotool search --sync --onlyvisible --name '^Orlen$' > '" + folder.Join("window") + "' && "
                              "for i in $(seq 120); do sleep 1; kill -0 $playing 2>/dev/null || break; "
                              "grep -q 'Installing the AR behaviour component factory' '" + folder.Join("player.log") + "' && break; "
                              "xdotool mousemove --window $(head -n 1 '" + folder.Join("window") + "') " +
                              std::to_string(int(SampleApp::kStartButtonX)) + " " + std::to_string(int(SampleApp::kStartButtonY)) +
                              " click 1; done";
    const ProgramRun run = RunProgram("export DISPLAY=" + server.Display() + "; (" + player + ") & playing=$!; " + click +
                                      "; clicked=$?; wait $playing; played=$?; echo \"clicked $clicked played $played\"");
    EXPECT_NE(run.output.find("clicked 0 played 0"), std::string::npos) << run.output;
    const std::string log = ReadFileDirectly(folder.Join("player.log"));
    EXPECT_NE(log.find("Window layer up on the x11 video driver"), std::string::npos) << log;
    EXPECT_NE(log.find("Installing the AR behaviour component factory"), std::string::npos) << "the AR scene loaded: " << log;
}
} // namespace
