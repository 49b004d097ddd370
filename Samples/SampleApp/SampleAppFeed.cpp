/*
 * Turns a frame number into a camera pose by fixed formulas, then writes from that one path both
 * the poster's video and a text table of its poses, so row n of the table describes frame n of the
 * video. The targets are built and saved first because the video is drawn from one of them.
 * Writing and copying stop at the first failure and leave the files already written in place. The
 * reader takes the table back by column position, so a change to the columns has to be made on
 * both sides.
 */
#include "Samples/SampleApp/SampleAppFeed.h"
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "Platform/ARTracking/CameraModel.h"
#include "Platform/ARTracking/Dataset.h"
#include "Platform/ARTracking/SyntheticFeed.h"
#include "Platform/Shell/ProcessorCount.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Samples/SampleApp/SampleApp.h"

namespace
{
constexpr uint32_t kPosterSeed = 7;
constexpr uint32_t kLeafletSeed = 11;
constexpr uint32_t kBackgroundSeed = 3;
// The print's image resolution: a few pixels a millimetre.
constexpr int kTargetImageWidth = 640;
constexpr int kTargetImageHeight = 480;

// A hand-held camera's slow sway about a resting pose in front of the poster.
ark::TargetPose PathPose(int frame)
{
    // Time in seconds, so the factors below are radians per second: 0.31 gives a period of about
    // 20 s. Each sine has its own rate, which keeps the combined motion from visibly repeating.
    // The distance swings between 0.27 and 0.33, the pitch between -24 and -12.
    const double t = double(frame) / SampleApp::kFramesPerSecond;
    const double distance = 0.3 + 0.03 * std::sin(0.31 * t);
    const double yaw = 14.0 * std::sin(0.23 * t);
    const double pitch = -18.0 + 6.0 * std::sin(0.17 * t + 1.0);
    const double roll = 4.0 * std::sin(0.13 * t + 2.0);
    const double offsetX = 0.015 * std::sin(0.29 * t + 0.5);
    const double offsetY = 0.01 * std::sin(0.19 * t + 1.5);
    return ark::MakeViewPose(distance, yaw, pitch, roll, offsetX, offsetY);
}

// Whether the camera looks past the poster in the frame: in the intact feed once, after
// kFeedInViewFrames; in the lost-and-found feed at the end of every cycle but the last.
bool LooksAway(int frame, int losses)
{
    if (losses == 0)
        return frame >= SampleApp::kFeedInViewFrames && frame < SampleApp::kFeedInViewFrames + SampleApp::kFeedOutOfViewFrames;
    constexpr int kCycle = SampleApp::kLossInViewFrames + SampleApp::kLossAwayFrames;
    // The first test keeps the poster in view after the last loss. With made-up lengths of 60
    // frames in view and 30 away, two losses look away in frames 60 to 89 and 150 to 179, and from
    // 180 on the poster stays.
    return frame < losses * kCycle && frame % kCycle >= SampleApp::kLossInViewFrames;
}
} // namespace

std::vector<SampleFeedTruth> MakeSampleFeedPath(int losses)
{
    const ark::CameraModel camera =
        ark::CameraModel::FromVerticalFieldOfView(SampleApp::kFeedWidth, SampleApp::kFeedHeight, SampleApp::kFeedFieldOfView);
    const ark::TargetDescription poster{SampleApp::kPosterName, SampleApp::kPosterWidth, SampleApp::kPosterHeight};
    const int frames = losses > 0 ? SampleApp::LostAndFoundFeedFrames(losses) : SampleApp::kFeedFrames;
    std::vector<SampleFeedTruth> path(static_cast<size_t>(frames));
    for (int frame = 0; frame < frames; ++frame)
    {
        SampleFeedTruth& truth = path[size_t(frame)];
        truth.pose = PathPose(frame);
        const bool away = LooksAway(frame, losses);
        // Away, the camera looks past the poster: it lies well beside the frame.
        if (away)
            truth.pose.translation[0] += 0.6;
        // Measured from the final pose rather than copied from the away flag, so a frame where the
        // sway alone cuts off an edge of the poster also counts as not in view.
        truth.inView = ark::TargetWhollyInView(poster, truth.pose, camera);
    }
    return path;
}

bool WriteSampleAppFeed(const std::string& dataFolder, int losses)
{
    ark::ProcessImagesOnCallingThread();
    ark::Dataset dataset;
    // The poster has to be the first target: the video below is rendered from targets[0].
    dataset.targets.push_back(ark::MakeDatasetTarget({SampleApp::kPosterName, SampleApp::kPosterWidth, SampleApp::kPosterHeight},
                                                     ark::MakeTargetImage(kPosterSeed, kTargetImageWidth, kTargetImageHeight)));
    // Width and height are swapped here, which makes the leaflet's image upright, 480 by 640.
    dataset.targets.push_back(ark::MakeDatasetTarget({SampleApp::kLeafletName, SampleApp::kLeafletWidth, SampleApp::kLeafletHeight},
                                                     ark::MakeTargetImage(kLeafletSeed, kTargetImageHeight, kTargetImageWidth)));
    std::string error;
    if (!ark::SaveDataset(AppendPathName(dataFolder, SampleApp::kDataset), dataset, error))
    {
        PrintfConsole("Could not write the dataset: %s\n", error.c_str());
        return false;
    }

    // Has to match the camera in MakeSampleFeedPath, which decided inView; with another one the
    // flags would not describe the rendered picture.
    const ark::CameraModel camera =
        ark::CameraModel::FromVerticalFieldOfView(SampleApp::kFeedWidth, SampleApp::kFeedHeight, SampleApp::kFeedFieldOfView);
    const std::vector<SampleFeedTruth> path = MakeSampleFeedPath(losses);
    std::vector<ark::TargetPose> poses;
    for (const SampleFeedTruth& entry : path)
        poses.push_back(entry.pose);
    const std::string feedPath = AppendPathName(dataFolder, SampleApp::kFeedFile);
    // The feed is most of the app's writing time, and the last step of a build: every processor renders.
    if (!ark::WriteSyntheticFeedVideo(feedPath, dataset.targets[0], poses, camera, kBackgroundSeed, SampleApp::kFramesPerSecond,
                                      plat::GetProcessorCount(), error))
    {
        PrintfConsole("Could not write the feed %s: %s\n", feedPath.c_str(), error.c_str());
        return false;
    }
    std::ostringstream truth;
    truth << "frame,inView,r0,r1,r2,r3,r4,r5,r6,r7,r8,t0,t1,t2\n";
    // Nine significant digits, so poses read back are rounded: a third is stored as 0.333333333.
    truth.precision(9);
    for (int frame = 0; frame < int(path.size()); ++frame)
    {
        const ark::TargetPose& pose = path[frame].pose;
        truth << frame << ',' << (path[frame].inView ? 1 : 0);
        for (double value : pose.rotation)
            truth << ',' << value;
        for (double value : pose.translation)
            truth << ',' << value;
        truth << '\n';
    }
    const std::string truthPath = AppendPathName(dataFolder, SampleApp::kFeedTruthFile);
    std::ofstream file(truthPath);
    file << truth.str();
    if (!file.good())
    {
        PrintfConsole("Could not write %s\n", truthPath.c_str());
        return false;
    }
    return true;
}

bool CopySampleAppFeed(const std::string& fromDataFolder, const std::string& dataFolder)
{
    // The dataset's data file has the same name with the extension .dat, and has to be copied
    // along with it.
    const std::string datasetData = std::filesystem::path(SampleApp::kDataset).replace_extension(".dat").string();
    for (const std::string& name : {std::string(SampleApp::kDataset), datasetData, std::string(SampleApp::kFeedFile),
                                    std::string(SampleApp::kFeedTruthFile)})
    {
        std::error_code error;
        const std::string from = AppendPathName(fromDataFolder, name);
        if (!std::filesystem::is_regular_file(from, error) ||
            !std::filesystem::copy_file(from, AppendPathName(dataFolder, name), std::filesystem::copy_options::overwrite_existing, error))
        {
            // The error code stays clear when the path exists but is not a regular file, such as a
            // folder, hence the fixed text.
            PrintfConsole("Could not copy %s: %s\n", from.c_str(), error ? error.message().c_str() : "no such file");
            return false;
        }
    }
    return true;
}

// False without a header line, with truth untouched. After that truth is cleared, and a malformed
// row returns false with the rows before it still in the list. A header without rows is false too.
// The header's text is not compared.
bool ReadSampleFeedTruth(const std::string& path, std::vector<SampleFeedTruth>& truth)
{
    std::ifstream file(path);
    std::string line;
    if (!std::getline(file, line))
        return false;
    truth.clear();
    while (std::getline(file, line))
    {
        std::istringstream fields(line);
        std::string field;
        std::vector<double> values;
        while (std::getline(fields, field, ','))
            values.push_back(std::strtod(field.c_str(), nullptr));
        // Fourteen is the frame, the flag, nine rotation and three translation values. The frame
        // number must equal the count of rows read so far: after rows 0 and 1 the next must start
        // with 2, so a gap, a duplicate or a blank line is rejected.
        if (values.size() != 14 || int(values[0]) != int(truth.size()))
            return false;
        SampleFeedTruth entry;
        entry.inView = values[1] != 0;
        // Columns 2 to 10 hold the rotation and 11 to 13 the translation, in the order the writer
        // looped over them.
        for (int i = 0; i < 9; ++i)
            entry.pose.rotation[i] = values[2 + i];
        for (int i = 0; i < 3; ++i)
            entry.pose.translation[i] = values[11 + i];
        truth.push_back(entry);
    }
    return !truth.empty();
}
