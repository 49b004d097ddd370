// The sample AR app's scripted run as `./orlen run` plays it on Mesa: the menu, the load, the AR
// scene tracking the generated camera feed, the narration over the ducked music, the drag on the
// model and the way back, checked against the feed's ground truth, the sounds' levels and the
// pictures of the chosen frames.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/ARTracking/CameraModel.h"
#include "Platform/ARTracking/TargetPose.h"
#include "Platform/ARTracking/TrackingStatus.h"
#include "Samples/SampleApp/SampleApp.h"
#include "Samples/SampleApp/SampleAppBundle.h"
#include "Samples/SampleApp/SampleAppFeed.h"
#include "Platform/AudioKit/Tests/KitTestSupport.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Samples/SampleApp/Tests/SampleAppRunCommand.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"

namespace
{
#if defined(ORLEN_ADDRESS_SANITIZER)
// Instrumented, the whole run would take many minutes: the sanitizer build plays the menu, the
// load and the first seconds of the AR scene.
constexpr bool kWholeRun = false;
#else
constexpr bool kWholeRun = true;
#endif

int ShotFrame(const char* name)
{
    for (const SampleAppShot& shot : SampleAppShots())
        if (std::string(shot.name) == name)
            return shot.frame;
    ADD_FAILURE() << "no screenshot " << name;
    return 0;
}

// The feed frame the AR scene shows in a player frame: one a frame from the scene's first.
int FeedFrameOf(int playerFrame)
{
    return playerFrame - SampleAppArSceneFirstFrame();
}

// --- The kit's record against the ground truth ------------------------------------------------

struct TrackedFrame
{
    int status = -1;
    ark::TargetPose pose;
};

// The poster's lines of the tracking record by feed frame.
std::map<int, TrackedFrame> ReadPosterTracking(const std::string& path)
{
    std::map<int, TrackedFrame> frames;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
    {
        std::istringstream fields(line);
        int frame = 0;
        std::string name;
        TrackedFrame entry;
        fields >> frame >> name >> entry.status;
        for (double& value : entry.pose.rotation)
            fields >> value;
        for (double& value : entry.pose.translation)
            fields >> value;
        if (fields && name == SampleApp::kPosterName)
            frames[frame] = entry;
    }
    return frames;
}

void ExpectPosesFollowTheGroundTruth(const std::map<int, TrackedFrame>& tracked, const std::vector<SampleFeedTruth>& truth,
                                     int lastFeedFrame)
{
    int inView = 0, found = 0;
    double worstDegrees = 0, worstFraction = 0;
    for (int frame = 1; frame <= lastFeedFrame && frame < int(truth.size()); ++frame)
    {
        const auto entry = tracked.find(frame);
        ASSERT_NE(entry, tracked.end()) << "every camera frame is tracked, frame " << frame;
        const SampleFeedTruth& expected = truth[size_t(frame)];
        if (!expected.inView)
        {
            EXPECT_FALSE(ark::IsFound(ark::TrackingStatus(entry->second.status))) << "the poster is away in frame " << frame;
            continue;
        }
        ++inView;
        if (!ark::IsFound(ark::TrackingStatus(entry->second.status)))
            continue;
        ++found;
        const double degrees = ark::RotationErrorDegrees(entry->second.pose, expected.pose);
        const double* t = expected.pose.translation;
        const double fraction = ark::TranslationError(entry->second.pose, expected.pose) / std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
        worstDegrees = std::max(worstDegrees, degrees);
        worstFraction = std::max(worstFraction, fraction);
        EXPECT_LT(degrees, 1.0) << "rotation in frame " << frame;
        EXPECT_LT(fraction, 0.01) << "translation in frame " << frame;
    }
    // The first in-view frames after coming back may pass while the tracker picks the poster up.
    EXPECT_GE(found, inView - 3) << found << " of " << inView << " frames in view were tracked";
    testing::Test::RecordProperty("worst_rotation_degrees", std::to_string(worstDegrees));
    testing::Test::RecordProperty("worst_translation_fraction", std::to_string(worstFraction));
}

// --- The mix ------------------------------------------------------------------------------------

// The amplitude of one frequency over a window of the mix (Goertzel).
// The kit's WAV writer's file: 32-bit float PCM, interleaved; the left channel is measured.
using Mix = kittest::WavContents;

double ToneLevel(const Mix& mix, double frequency, double startSeconds, double seconds)
{
    const size_t start = size_t(std::max(0.0, startSeconds) * mix.rate);
    const size_t count = size_t(seconds * mix.rate);
    if (start + count > mix.Frames())
        return -1.0;
    const double coefficient = 2.0 * std::cos(2.0 * M_PI * frequency / mix.rate);
    double s1 = 0, s2 = 0;
    for (size_t i = start; i < start + count; ++i)
    {
        const double s0 = mix.At(i, 0) + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return 2.0 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2)) / double(count);
}

// The start of the first frame-long block whose tone level passes the threshold; -1 for none.
double OnsetSeconds(const Mix& mix, double frequency, double threshold, double fromSeconds = 0)
{
    const double frame = 1.0 / SampleApp::kFramesPerSecond;
    for (double at = fromSeconds; at + frame <= double(mix.Frames()) / mix.rate; at += frame)
        if (ToneLevel(mix, frequency, at, frame) > threshold)
            return at;
    return -1.0;
}

void ExpectTheMusicDucksUnderTheNarration(const Mix& mix)
{
    const double normal = SampleApp::kSoundAmplitude * 0.4, ducked = SampleApp::kSoundAmplitude * 0.1;
    const double musicStart = OnsetSeconds(mix, SampleApp::kMusicFrequency, 0.5 * normal);
    ASSERT_GT(musicStart, 0.0) << "the music starts once the poster is found";
    const double arStart = double(SampleAppArSceneFirstFrame() - 1) / SampleApp::kFramesPerSecond;
    EXPECT_NEAR(musicStart, arStart, 0.2) << "the music starts with the AR scene's first found frames";

    const double beforeNarration = ToneLevel(mix, SampleApp::kMusicFrequency, musicStart + 9.6, 0.3);
    const double underNarration = ToneLevel(mix, SampleApp::kMusicFrequency, musicStart + 16.85, 0.3);
    EXPECT_NEAR(beforeNarration, normal, 0.05 * normal) << "the music at 0.4 before the narration";
    EXPECT_NEAR(beforeNarration / underNarration, 4.0, 0.2) << beforeNarration << " against " << underNarration;
    EXPECT_NEAR(underNarration, ducked, 0.05 * ducked);

    const double narrationStart = OnsetSeconds(mix, SampleApp::kNarrationFrequency, 0.5 * SampleApp::kSoundAmplitude, musicStart);
    EXPECT_NEAR(narrationStart - musicStart, 10.0, 1.0 / SampleApp::kFramesPerSecond) << "the narration begins 10 s after the music";
    EXPECT_NEAR(ToneLevel(mix, SampleApp::kMusicFrequency, musicStart + 20.6, 0.3), normal, 0.05 * normal) << "later the music is back at 0.4";

    // The poster leaves the view at 22 s of the feed: the music pauses until it is back.
    const double away = arStart + double(SampleApp::kFeedInViewFrames) / SampleApp::kFramesPerSecond;
    EXPECT_LT(ToneLevel(mix, SampleApp::kMusicFrequency, away + 0.5, 0.5), 0.01) << "paused while the poster is away";
    const double back = away + double(SampleApp::kFeedOutOfViewFrames) / SampleApp::kFramesPerSecond;
    EXPECT_NEAR(ToneLevel(mix, SampleApp::kMusicFrequency, back + 0.5, 0.3), normal, 0.05 * normal) << "and plays at 0.4 again";
}

// --- The pictures ------------------------------------------------------------------------------

// A point of the poster's frame (x along its rows, y down its columns, z into the print) on the
// screen, top-down pixels: the camera image fills the screen.
std::array<double, 2> ScreenPointOf(const ark::TargetPose& pose, const std::array<double, 3>& point)
{
    const ark::CameraModel camera =
        ark::CameraModel::FromVerticalFieldOfView(SampleApp::kFeedWidth, SampleApp::kFeedHeight, SampleApp::kFeedFieldOfView);
    const double* r = pose.rotation;
    const double x = r[0] * point[0] + r[1] * point[1] + r[2] * point[2] + pose.translation[0];
    const double y = r[3] * point[0] + r[4] * point[1] + r[5] * point[2] + pose.translation[1];
    const double z = r[6] * point[0] + r[7] * point[1] + r[8] * point[2] + pose.translation[2];
    const double u = camera.fx * x / z + camera.cx, v = camera.fy * y / z + camera.cy;
    return {u * SampleApp::kScreenWidth / SampleApp::kFeedWidth, v * SampleApp::kScreenHeight / SampleApp::kFeedHeight};
}

bool IsCheckerRed(const uint8_t* pixel)
{
    return pixel[0] > 110 && pixel[1] < 90 && pixel[2] < 90;
}

bool IsSparkle(const uint8_t* pixel)
{
    return pixel[0] > 200 && pixel[1] > 150 && pixel[2] < 110;
}

template<class Test>
int CountPixels(const ProgramPicture& picture, Test test, int left = 0, int top = 0, int right = -1, int bottom = -1)
{
    right = right < 0 ? picture.width : right;
    bottom = bottom < 0 ? picture.height : bottom;
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += test(picture.At(x, picture.height - 1 - y)) ? 1 : 0;
    return count;
}

// The eight corners of a box about the model in every pose of its clips (the figure with its arm
// raised: 9 cm across, 12 cm tall, 2.8 cm deep) in the poster's frame, turned by `yawDegrees` about
// the content's up axis (out of the print) as the touch orbit turns it.
std::vector<std::array<double, 3>> ModelCorners(double yawDegrees)
{
    const double halfWidth = 0.045, height = 0.12, halfDepth = 0.014, yaw = yawDegrees * M_PI / 180.0;
    std::vector<std::array<double, 3>> corners;
    for (double cx : {-halfWidth, halfWidth})
        for (double cy : {0.0, height})
            for (double cz : {-halfDepth, halfDepth})
            {
                // The content's frame: x along the rows, y out of the print, z up the columns;
                // its turn about y takes z towards x.
                const double x = cx * std::cos(yaw) + cz * std::sin(yaw);
                const double z = -cx * std::sin(yaw) + cz * std::cos(yaw);
                corners.push_back({x, -z, -cy});
            }
    return corners;
}

// The screen outline of the model's corners: their convex hull, counter-clockwise on the screen.
std::vector<std::array<double, 2>> ModelOutline(const ark::TargetPose& pose, double yawDegrees)
{
    std::vector<std::array<double, 2>> points;
    for (const auto& corner : ModelCorners(yawDegrees))
        points.push_back(ScreenPointOf(pose, corner));
    // Gift wrapping: eight points.
    std::vector<std::array<double, 2>> hull;
    size_t start = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i][0] < points[start][0])
            start = i;
    size_t current = start;
    do
    {
        hull.push_back(points[current]);
        size_t next = (current + 1) % points.size();
        for (size_t i = 0; i < points.size(); ++i)
        {
            const double cross = (points[next][0] - points[current][0]) * (points[i][1] - points[current][1]) -
                                 (points[next][1] - points[current][1]) * (points[i][0] - points[current][0]);
            if (cross < 0)
                next = i;
        }
        current = next;
    } while (current != start && hull.size() <= points.size());
    return hull;
}

// The outline's area in pixels.
double OutlineArea(const std::vector<std::array<double, 2>>& outline)
{
    double area = 0;
    for (size_t i = 0; i < outline.size(); ++i)
    {
        const auto& a = outline[i];
        const auto& b = outline[(i + 1) % outline.size()];
        area += a[0] * b[1] - b[0] * a[1];
    }
    return std::abs(area) / 2;
}

// The share of the checker's red pixels inside the outline (with a pixel of slack for the
// rasteriser's edges).
double RedShareInside(const ProgramPicture& picture, const std::vector<std::array<double, 2>>& outline)
{
    auto inside = [&](double x, double y) {
        for (size_t i = 0; i < outline.size(); ++i)
        {
            const auto& a = outline[i];
            const auto& b = outline[(i + 1) % outline.size()];
            const double cross = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
            if (cross < -std::hypot(b[0] - a[0], b[1] - a[1]))
                return false;
        }
        return true;
    };
    int red = 0, redInside = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (IsCheckerRed(picture.At(x, picture.height - 1 - y)))
            {
                ++red;
                redInside += inside(x + 0.5, y + 0.5) ? 1 : 0;
            }
    return red > 0 ? double(redInside) / red : 0.0;
}

bool ReadShot(const std::string& folder, const char* name, ProgramPicture& picture)
{
    const bool read = ReadProgramPicture(folder + "/" + name, picture);
    EXPECT_TRUE(read) << name;
    return read;
}

// The brightest grey level of the heading's box (the upper middle of the menu).
int HeadingBrightness(const ProgramPicture& menu)
{
    int brightest = 0;
    for (int y = 70; y < 150; ++y)
        for (int x = 340; x < 940; ++x)
            brightest = std::max(brightest, int(menu.At(x, menu.height - 1 - y)[1]));
    return brightest;
}

// The width of the heading's lit columns, in pixels.
int HeadingWidth(const ProgramPicture& menu)
{
    int left = menu.width, right = -1;
    for (int y = 70; y < 150; ++y)
        for (int x = 340; x < 940; ++x)
            if (menu.At(x, menu.height - 1 - y)[1] > 60)
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right >= left ? right - left + 1 : 0;
}

void ExpectTheMenuAndTheLoad(const std::string& folder)
{
    ProgramPicture menu, loading;
    if (!ReadShot(folder, "menu.png", menu) || !ReadShot(folder, "loading.png", loading))
        return;
    // Half a second into the splash's one-second fade the labels show at about half their light.
    const int heading = HeadingBrightness(menu);
    EXPECT_GT(heading, 90) << "the heading shows through the fading splash";
    EXPECT_LT(heading, 190) << "the splash still dims it";
    // The spinner, turned by the load's frames, alone over the whole black panel.
    EXPECT_GT(CountPixels(loading, IsSparkle, 1100, 560, 1280, 720), 2500) << "the spinner in the lower right corner";
    auto lit = [](const uint8_t* p) { return p[0] + p[1] + p[2] > 30; };
    EXPECT_EQ(CountPixels(loading, lit, 0, 0, 1100, 720) + CountPixels(loading, lit, 1100, 0, 1280, 560), 0)
        << "nothing else shows while the AR scene loads";
}

void ExpectTheContentOnThePoster(const std::string& folder, const std::vector<SampleFeedTruth>& truth)
{
    ProgramPicture content;
    if (!ReadShot(folder, "content.png", content))
        return;
    const ark::TargetPose& pose = truth[size_t(FeedFrameOf(ShotFrame("content.png")))].pose;
    const std::vector<std::array<double, 2>> outline = ModelOutline(pose, 0.0);
    // The checker's red cells reach the model's edges: with hardly a red pixel more than a pixel
    // outside the outline and the outline filled, the model lies where the ground truth puts it.
    const int red = CountPixels(content, IsCheckerRed);
    EXPECT_GT(RedShareInside(content, outline), 0.97) << "within the outline of its box";
    // Seen from above, the standing figure covers a small part of its box's outline.
    EXPECT_GT(red, 0.025 * OutlineArea(outline)) << "and drawn there";
    const std::array<double, 2> emitter = ScreenPointOf(pose, {0, 0, -0.12});
    const int sparkles = CountPixels(content, IsSparkle, int(emitter[0]) - 200, int(emitter[1]) - 200, int(emitter[0]) + 200,
                                            int(emitter[1]) + 200);
    EXPECT_GT(sparkles, 500) << "sparkles around the emitter above the model";
}

void ExpectTheDragTurnedTheModel(const std::string& folder, const std::vector<SampleFeedTruth>& truth)
{
    ProgramPicture turned;
    if (!ReadShot(folder, "turned.png", turned))
        return;
    const ark::TargetPose& pose = truth[size_t(FeedFrameOf(ShotFrame("turned.png")))].pose;
    // Each frame of the drag turns the model by its step across the screen's width times the
    // orbit's 30000 degrees a second, over a frame's time.
    const double yaw = SampleApp::kDragFrames * SampleApp::kDragStepPoints / SampleApp::kScreenWidth * 30000.0 / SampleApp::kFramesPerSecond;
    const double turnedShare = RedShareInside(turned, ModelOutline(pose, yaw));
    EXPECT_GT(turnedShare, 0.97) << "the model lies turned by the drag's " << yaw << " degrees";
    // Seen from above, the standing figure's box turned by the drag's 31 degrees still holds it
    // unturned; the box turned as far the other way does not: the drag turned it, and this way.
    EXPECT_LT(RedShareInside(turned, ModelOutline(pose, -yaw)), turnedShare - 0.03) << "not turned the other way";
}

void ExpectTheScanHintAndTheMenuAgain(const std::string& folder)
{
    ProgramPicture hint, again;
    if (!ReadShot(folder, "scan-hint.png", hint) || !ReadShot(folder, "menu-again.png", again))
        return;
    EXPECT_EQ(CountPixels(hint, IsCheckerRed), 0) << "the content hides with the poster away";
    const int text = CountPixels(hint, [](const uint8_t* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; }, 240, 600, 1040, 680);
    EXPECT_GT(text, 1500) << "the scan hint shows";
    EXPECT_GT(HeadingBrightness(again), 230) << "the back button returned to the menu";
}

// The whole run through each device client, played beside the device's own, each into a folder
// of its own. Headless every frame advances the fixed step, so the pictures owe nothing to timing
// and must be the device's own, pixel for pixel.
class DeviceClientRuns
{
public:
    DeviceClientRuns()
    {
        for (size_t i = 0; i < std::size(kDeviceClientOptions); ++i)
        {
            const std::string command = AppRunCommand(m_Folders[i].Path(), 0, ORLEN_SAMPLE_APP_PATH, kDeviceClientOptions[i].option);
            m_Runs[i] = std::async(std::launch::async, [command] { return RunProgram(command); });
        }
    }

    void ExpectTheDevicesPictures(const std::string& deviceFolder)
    {
        for (size_t i = 0; i < std::size(kDeviceClientOptions); ++i)
        {
            SCOPED_TRACE(kDeviceClientOptions[i].option);
            const ProgramRun run = m_Runs[i].get();
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_NE(run.output.find(kDeviceClientOptions[i].creation), std::string::npos) << run.output;
            for (const SampleAppShot& shot : SampleAppShots())
            {
                ProgramPicture device, seen;
                if (!ReadShot(deviceFolder, shot.name, device) || !ReadShot(m_Folders[i].Path(), shot.name, seen))
                    continue;
                int largest = 0;
                const double share = ShareOfDifferentPixels(seen, device, 0, largest);
                EXPECT_EQ(share, 0.0) << shot.name << ": " << share * 100 << " % of the pixels differ, by up to " << largest;
            }
        }
    }

private:
    // The folders outlive the runs: a run not waited for is waited for before its folder goes.
    TemporaryFolder m_Folders[std::size(kDeviceClientOptions)];
    std::future<ProgramRun> m_Runs[std::size(kDeviceClientOptions)];
};
} // namespace

// The whole run, once: its log, the kit's poses, the mix and the pictures; then once through each
// device client, whose pictures are the device's own.
TEST(SampleAppRun, TheScriptedRunTracksThePosterDucksTheMusicAndShowsEachStep)
{
    TemporaryFolder folder;
    const int frames = kWholeRun ? 0 : ShotFrame("content.png") + 1;
    // Instrumented, the clients' pictures would be the same: the sanitizer build runs the clients
    // under its leak check instead (below).
    std::optional<DeviceClientRuns> clients;
    if (kWholeRun)
        clients.emplace();
    const ProgramRun run = RunProgram(AppRunCommand(folder.Path(), frames));
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* fault : {"Exception", "Error", "error:", "failed", "is missing", "Could not", "could not"})
        EXPECT_EQ(run.output.find(fault), std::string::npos) << fault << " in\n" << run.output;
    EXPECT_NE(run.output.find("Player ran " + std::to_string(kWholeRun ? SampleAppRunFrames() : frames) + " frames"), std::string::npos);

    std::vector<SampleFeedTruth> truth;
    ASSERT_TRUE(ReadSampleFeedTruth(std::string(ORLEN_SAMPLE_APP_PATH) + "/Data/" + SampleApp::kFeedTruthFile, truth));
    ASSERT_EQ(int(truth.size()), SampleApp::kFeedFrames);
    const int lastFeedFrame = FeedFrameOf(kWholeRun ? SampleAppArSceneFirstFrame() + SampleApp::kBackTapFrame : frames);
    {
        SCOPED_TRACE("poses");
        ExpectPosesFollowTheGroundTruth(ReadPosterTracking(folder.Join("tracking.txt")), truth, lastFeedFrame);
    }
    {
        SCOPED_TRACE("pictures");
        ExpectTheMenuAndTheLoad(folder.Path());
        ExpectTheContentOnThePoster(folder.Path(), truth);
        if (kWholeRun)
        {
            ExpectTheDragTurnedTheModel(folder.Path(), truth);
            ExpectTheScanHintAndTheMenuAgain(folder.Path());
            clients->ExpectTheDevicesPictures(folder.Path());
        }
    }
    if (kWholeRun)
    {
        SCOPED_TRACE("sound");
        const Mix mix = kittest::ReadFloatWav(folder.Join("mix.wav"));
        ASSERT_GT(mix.channels, 0) << "the mix is a float WAV file";
        EXPECT_EQ(mix.Frames(), size_t(SampleAppRunFrames()) * size_t(mix.rate / SampleApp::kFramesPerSecond))
            << "a frame of sound a frame";
        ExpectTheMusicDucksUnderTheNarration(mix);
    }
}

// The menu's first frames (its text, its buttons, the fading splash) on the device itself and
// through each device client: nothing the run made, the driver's objects of a client's worker
// among them, outlives its shutdown.
TEST(SampleAppRun, AShortRunOfTheMenuOnEveryDeviceClientLeavesNothingForTheLeakCheck)
{
    if (!kProgramsLeakChecked)
        GTEST_SKIP() << "this build checks no program's leaks at its exit";
    ExpectEveryDeviceClientEndsWithoutALeak(ORLEN_SAMPLE_APP_PATH, 3);
}

// The same frames give the same sound and pictures; under a Hungarian system the menu keeps its
// Hungarian labels, which other languages replace. The runs end a second into the AR scene: the
// menu, the load, the first tracked frames and the music's start.
TEST(SampleAppRun, ARunRepeatsExactlyAndTheMenuSpeaksTheSystemsLanguage)
{
    const int frames = SampleAppArSceneFirstFrame() + SampleApp::kFramesPerSecond;
    TemporaryFolder first, second, hungarian;
    ASSERT_EQ(RunProgram(AppRunCommand(first.Path(), frames)).status, 0);
    ASSERT_EQ(RunProgram(AppRunCommand(second.Path(), frames)).status, 0);
    for (const char* file : {"menu.png", "loading.png", "mix.wav", "tracking.txt"})
    {
        const std::string a = ReadFileDirectly(first.Join(file)), b = ReadFileDirectly(second.Join(file));
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_TRUE(a == b) << file << " differs between two runs";
    }

    const ProgramRun run = RunProgram("LANG=hu_HU.UTF-8 LANGUAGE= " + AppRunCommand(hungarian.Path(), ShotFrame("menu.png")));
    ASSERT_EQ(run.status, 0) << run.output;
    // "Üdvözöljük" is set about 45 pixels wider than "Welcome".
    ProgramPicture english, magyar;
    ASSERT_TRUE(ReadProgramPicture(first.Join("menu.png"), english));
    ASSERT_TRUE(ReadProgramPicture(hungarian.Join("menu.png"), magyar));
    EXPECT_GT(HeadingWidth(english), 200) << "the English heading";
    EXPECT_GT(HeadingWidth(magyar), HeadingWidth(english) + 30) << "the Hungarian heading stays";
}

namespace
{
// The app written with more of the writer's options, from the build's app assemblies.
ProgramRun WriteAppVariant(const std::string& bundle, const std::string& options)
{
    return RunProgram(SampleDataCommand(bundle, "-app " + options));
}
} // namespace

// The app written with three AR cameras, each with the kit's AR behaviours: the one camera feed
// advances and is tracked once a frame however many behaviours ask (each took a frame of its own
// and tracked it), so the tracking record is the one-camera app's, line for line.
TEST(SampleAppRun, SeveralArCamerasTrackOneCameraFrameAFrame)
{
    TemporaryFolder bundle, oneCamera, threeCameras;
    const ProgramRun written = WriteAppVariant(bundle.Path(), "-arcameras 3");
    ASSERT_EQ(written.status, 0) << written.output;
    constexpr int kFrames = 30;
    const auto record = [](const std::string& app, const TemporaryFolder& folder) {
        const std::string path = folder.Path() + "/tracking.txt";
        const ProgramRun run =
            RunProgram(ShellPlayerCommand("-bundle '" + app + "' -level 1 -frames " + std::to_string(kFrames) + " -arlog '" + path + "'"));
        EXPECT_EQ(run.status, 0) << run.output;
        return ReadFileDirectly(path);
    };
    const std::string one = record(ORLEN_SAMPLE_APP_PATH, oneCamera);
    const std::string three = record(bundle.Path(), threeCameras);
    std::istringstream lines(three);
    std::vector<std::string> cameraFrames;
    for (std::string line; std::getline(lines, line);)
        if (cameraFrames.empty() || cameraFrames.back() != line.substr(0, line.find(' ')))
            cameraFrames.push_back(line.substr(0, line.find(' ')));
    EXPECT_LE(cameraFrames.size(), size_t(kFrames)) << "camera frames tracked in " << kFrames << " frames";
    EXPECT_GE(cameraFrames.size(), size_t(kFrames / 2)) << "the feed is tracked";
    EXPECT_TRUE(three == one) << "the record of three cameras is the one camera's";
}

// The AR scene stored with more sources playing on awake than the kit has voices (512): the run
// plays on, the first refusal is said once and the rest counted in one message, where each refused
// source said it twice (and held two mix groups with their buffers).
TEST(SampleAppRun, MoreSourcesPlayingOnAwakeThanVoicesAreSaidOnceWithTheirCount)
{
    TemporaryFolder bundle;
    constexpr int kSources = 600;
    const ProgramRun written = WriteAppVariant(bundle.Path(), "-playingmusic " + std::to_string(kSources));
    ASSERT_EQ(written.status, 0) << written.output;
    const ProgramRun run = RunProgram(ShellPlayerCommand("-bundle '" + bundle.Path() + "' -level 1 -frames 30"));
    EXPECT_EQ(run.status, 0) << run.output;
    const auto count = [&](const std::string& text) {
        int found = 0;
        for (size_t at = run.output.find(text); at != std::string::npos; at = run.output.find(text, at + text.size()))
            ++found;
        return found;
    };
    EXPECT_EQ(count("Ran out of virtual channels. Sound will not be played."), 1) << run.output;
    EXPECT_EQ(count("Ran out of virtual channels for "), 1) << run.output;
}

// The app written with GPU skinning: the figure skins on the device (OpenGL ES transform feedback)
// and shows in the same pose as on the CPU. Both runs are deterministic, so the pictures differ
// only where the device's arithmetic does: on a handful of pixels by a level or two, and they do
// differ, which shows that the device skinned.
TEST(SampleAppRun, WithGpuSkinningTheFigureShowsInTheSamePose)
{
    if (!kWholeRun)
        GTEST_SKIP() << "instrumented, writing the app and two runs take minutes; the plain build compares the two skinnings";
    TemporaryFolder gpuBundle, cpuShots, gpuShots;
    const ProgramRun written = WriteAppVariant(gpuBundle.Path(), "-gpuskinning");
    ASSERT_EQ(written.status, 0) << written.output;
    // Pictures of the figure walking on the poster, under three seconds into the AR scene, keep the
    // two runs short. Two of them, a few frames apart: whether the device's rounding shows on a
    // pixel of one picture depends on the pose there (on the feed's decoded pixels, to a thousandth),
    // and one frame in several shows none.
    const int figureFrame = SampleAppArSceneFirstFrame() + 80;
    const std::string figureShot = "-screenshotframes " + std::to_string(figureFrame) + ":figure.png," + std::to_string(figureFrame + 2) +
                                   ":figure-later.png";
    const std::vector<const char*> shots = {"figure.png", "figure-later.png"};
    const int frames = figureFrame + 3;
    const ProgramRun cpu = RunProgram(AppRunCommand(cpuShots.Path(), frames, ORLEN_SAMPLE_APP_PATH, figureShot));
    ASSERT_EQ(cpu.status, 0) << cpu.output;
    const ProgramRun gpu = RunProgram(AppRunCommand(gpuShots.Path(), frames, gpuBundle.Path(), figureShot));
    ASSERT_EQ(gpu.status, 0) << gpu.output;
    int differing = 0;
    for (const char* shot : shots)
    {
        ProgramPicture onCpu, onGpu;
        if (!ReadShot(cpuShots.Path(), shot, onCpu) || !ReadShot(gpuShots.Path(), shot, onGpu))
            return;
        ASSERT_EQ(onCpu.pixels.size(), onGpu.pixels.size());
        int largest = 0, here = 0;
        for (size_t i = 0; i < onCpu.pixels.size(); i += 4)
        {
            int difference = 0;
            for (size_t c = 0; c < 3; ++c)
                difference = std::max(difference, std::abs(int(onCpu.pixels[i + c]) - int(onGpu.pixels[i + c])));
            largest = std::max(largest, difference);
            here += difference > 0 ? 1 : 0;
        }
        EXPECT_LE(largest, 8) << shot;
        EXPECT_LT(here, onCpu.width * onCpu.height / 1000) << shot << ": the same pose";
        differing += here;
    }
    EXPECT_GT(differing, 0) << "the device skinned the figure";
}
