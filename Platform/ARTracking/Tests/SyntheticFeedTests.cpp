// The generated camera feed: a video of the target at each pose, the same whether its frames are
// rendered in turn or ahead on other threads.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include "Platform/ARTracking/FeedCodecs.h"
#include "Platform/ARTracking/SyntheticFeed.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"

namespace ark
{
namespace
{
// Writes one seven-pose video at several thread counts, compares the files byte for byte, then
// decodes one and matches its frames to fresh renders of the poses. Equal bytes show that
// threading changes nothing. The decoding shows that the frames are the right ones in the right
// order, which equal files alone would not.
std::string ReadWhole(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as stored; a file that cannot be opened reads as an empty
    // string.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Mean absolute difference per channel of two three-channel images of the same size and type; 0
// for equal images.
double MeanDifference(const cv::Mat& a, const cv::Mat& b)
{
    cv::Mat difference;
    cv::absdiff(a, b, difference);
    const cv::Scalar mean = cv::mean(difference);
    return (mean[0] + mean[1] + mean[2]) / 3.0;
}

TEST(SyntheticFeed, FramesRenderedAheadOnThreadsMakeTheVideoRenderedInTurnFrameForFrame)
{
    const TemporaryFolder temporary("ark-feed");
    const std::filesystem::path folder = temporary.Path();
    const CameraModel camera = CameraModel::FromVerticalFieldOfView(320, 240, 50.0);
    const DatasetTarget target = MakeDatasetTarget({"Poster", 0.2f, 0.15f}, MakeTargetImage(7, 320, 240));
    // Poses far enough apart that each frame is nearest to its own picture.
    std::vector<TargetPose> poses;
    // Distance runs from 0.30 to 0.54, yaw from -24 to 24 and roll from 0 to 18.
    for (int frame = 0; frame < 7; ++frame)
        poses.push_back(MakeViewPose(0.3 + 0.04 * frame, -24.0 + 8.0 * frame, -15.0, 3.0 * frame));

    std::string error;
    // 0 is the reference rendered in turn; 16 gives more threads than the seven frames.
    for (int threads : {0, 1, 3, 16})
    {
        SCOPED_TRACE(threads);
        const std::filesystem::path path = folder / ("feed-" + std::to_string(threads) + ".avi");
        ASSERT_TRUE(WriteSyntheticFeedVideo(path.string(), target, poses, camera, 3, 30.0, threads, error)) << error;
    }
    const std::string inTurn = ReadWhole(folder / "feed-0.avi");
    // Without this, missing files would compare equal as empty strings.
    ASSERT_FALSE(inTurn.empty());
    // EXPECT_TRUE on == keeps a failure from printing whole videos, as EXPECT_EQ would.
    for (int threads : {1, 3, 16})
        EXPECT_TRUE(ReadWhole(folder / ("feed-" + std::to_string(threads) + ".avi")) == inTurn) << threads << " threads";

    // Frame i of the video shows pose i.
    const FeedCodecs* codecs = GetFeedCodecs(error);
    ASSERT_NE(codecs, nullptr) << error;
    const cv::Mat background = MakeBackground(3, camera.width, camera.height);
    void* capture = codecs->openCapture(0, (folder / "feed-3.avi").string());
    ASSERT_NE(capture, nullptr);
    cv::Mat decoded;
    size_t frame = 0;
    for (; codecs->readCapture(capture, decoded); ++frame)
    {
        ASSERT_LT(frame, poses.size());
        size_t nearest = 0;
        double nearestDifference = 1e9;
        for (size_t pose = 0; pose < poses.size(); ++pose)
        {
            // The nearest pose is sought, not equal pixels, so small losses in encoding do not
            // matter.
            const double difference =
                MeanDifference(decoded, RenderFeedFrame(target, poses[pose], uint32_t(pose), camera, background));
            if (difference < nearestDifference)
            {
                nearest = pose;
                nearestDifference = difference;
            }
        }
        EXPECT_EQ(nearest, frame);
    }
    codecs->closeCapture(capture);
    // Catches a video that ends early, which the loop alone would pass.
    EXPECT_EQ(frame, poses.size());
}
} // namespace
} // namespace ark
