// The tracker on generated frames of a printed target: known poses, noise and blur, the truth
// beside them.
#include <gtest/gtest.h>
#include "Platform/ARTracking/SyntheticFeed.h"
#include "Platform/ARTracking/TargetTracker.h"
#include <opencv2/imgproc.hpp>

namespace ark
{
namespace
{
// Renders the target at a known pose, tracks the grey frame and compares the result with that pose
// or with an expected status. The tests share one tracker setup but differ in its state: the
// accuracy test resets the tracker before each view, while the status test relies on what earlier
// frames left in it. The tracker is declared last, so it is destroyed before the target whose
// address it was given.
struct TrackingFixture : ::testing::Test
{
    CameraModel camera = CameraModel::FromVerticalFieldOfView(640, 480, 50.0);
    DatasetTarget target = MakeDatasetTarget({"Poster", 0.2f, 0.15f}, MakeTargetImage(7, 640, 480));
    cv::Mat background = MakeBackground(3, 640, 480);
    TargetTracker tracker;

    void SetUp() override
    {
        tracker.SetCamera(camera);
        tracker.SetTargets({&target});
    }
    // The seed varies the noise from frame to frame yet keeps each run repeatable; [0] is the
    // single target set in SetUp.
    const TargetResult& TrackView(const TargetPose& pose, uint32_t seed)
    {
        cv::Mat frame = RenderTargetFrame(target, pose, camera, background, {0.8, 3.0, seed});
        cv::Mat grey;
        cv::cvtColor(frame, grey, cv::COLOR_BGR2GRAY);
        return tracker.Track(grey)[0];
    }
};

struct ViewCase
{
    // In the order MakeViewPose takes them, angles in degrees.
    double distance, yaw, pitch, roll, offsetX, offsetY;
};

TEST_F(TrackingFixture, PosesOfATargetWhollyInViewAreWithinADegreeAndAPercentOfTheDistance)
{
    const ViewCase views[] = {
        {0.30, 0, 0, 0, 0, 0},       {0.30, 25, 0, 0, 0.02, 0},  {0.35, 0, -30, 10, 0, 0.01}, {0.33, -20, 15, -40, -0.02, 0.01},
        {0.40, 10, 35, 90, 0.03, -0.02}, {0.45, 40, -10, 180, 0, 0}, {0.24, 5, 5, 5, 0, 0},  {0.50, -35, -25, -120, -0.04, 0.03},
    };
    uint32_t seed = 11;
    for (const ViewCase& view : views)
    {
        SCOPED_TRACE(testing::Message() << "distance " << view.distance << " yaw " << view.yaw << " pitch " << view.pitch << " roll " << view.roll);
        TargetPose truth = MakeViewPose(view.distance, view.yaw, view.pitch, view.roll, view.offsetX, view.offsetY);
        // Guards the table: a view with the target partly cut off would not test the stated
        // accuracy.
        ASSERT_TRUE(TargetWhollyInView(target.description, truth, camera));
        // Each view must be found afresh, with no help from the pose before it.
        tracker.Reset();
        const TargetResult& result = TrackView(truth, seed++);
        ASSERT_TRUE(IsFound(result.status));
        EXPECT_LT(RotationErrorDegrees(result.pose, truth), 1.0);
        // The tolerance grows with distance: 0.0024 at 0.24, 0.005 at 0.50.
        EXPECT_LT(TranslationError(result.pose, truth), 0.01 * view.distance);
    }
}

// The order of calls matters, since each status depends on the frame before; there is no Reset
// between them.
TEST_F(TrackingFixture, ATargetIsDetectedThenTrackedAndNotFoundOutOfView)
{
    TargetPose inView = MakeViewPose(0.3, 10, -10, 0);
    EXPECT_EQ(TrackView(inView, 1).status, TrackingStatus::Detected);
    EXPECT_EQ(TrackView(MakeViewPose(0.31, 12, -9, 2), 2).status, TrackingStatus::Tracked);
    // At distance 0.3 the view reaches only about 0.19 to each side, so an offset of 1.0 is well
    // outside.
    EXPECT_EQ(TrackView(MakeViewPose(0.3, 0, 0, 0, 1.0, 0), 3).status, TrackingStatus::NotFound); // far to the side
    // The first pose again: after a miss it counts as detected, not tracked.
    EXPECT_EQ(TrackView(inView, 4).status, TrackingStatus::Detected);

    // A frame of table top alone finds nothing.
    cv::Mat grey;
    cv::cvtColor(background, grey, cv::COLOR_BGR2GRAY);
    // The frame before was found, so this also checks that the old pose is not carried over.
    EXPECT_EQ(tracker.Track(grey)[0].status, TrackingStatus::NotFound);
}
} // namespace
} // namespace ark
