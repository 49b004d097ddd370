// One camera frame of tracking a printed target (640×480, noise and blur): the kit's tracker
// against the same steps called on OpenCV directly — ORB detection, brute-force Hamming matching
// with the ratio test, a RANSAC homography and the planar pose from its inliers.
#include "Benchmarks/Common/RatioReporter.h"
#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#include "Platform/ARTracking/SyntheticFeed.h"
#include "Platform/ARTracking/TargetTracker.h"

namespace
{
// The inputs both loops share, so they work on the same pixels and the same target. The target is
// 0.2 by 0.15 units for a 640×480 image, which gives one scale on both axes: 0.2 / 640 = 0.15 /
// 480 = 0.0003125 units a pixel.
struct TrackingData
{
    ark::CameraModel camera = ark::CameraModel::FromVerticalFieldOfView(640, 480, 50.0);
    ark::DatasetTarget target = ark::MakeDatasetTarget({"Poster", 0.2f, 0.15f}, ark::MakeTargetImage(7, 640, 480));
    cv::Mat grey;

    // Camera and target are member initialisers, so both are ready when the body renders with
    // them. Only the grey frame is kept; rendering and colour conversion stay outside the timed
    // loops.
    TrackingData()
    {
        cv::Mat frame = ark::RenderTargetFrame(target, ark::MakeViewPose(0.3, 15, -20, 30), camera, ark::MakeBackground(3, 640, 480), {});
        cv::cvtColor(frame, grey, cv::COLOR_BGR2GRAY);
    }
};

TrackingData& Data()
{
    // Built on the first call and shared from then on. Both benchmarks call this before their
    // loop, so the set-up is never timed.
    static TrackingData data;
    return data;
}

void TrackFrameOrlen(benchmark::State& state)
{
    TrackingData& data = Data();
    ark::TargetTracker tracker;
    tracker.SetCamera(data.camera);
    // The tracker is given the target's address, which stays valid because the data is static.
    // With one target set, its result is results[0].
    tracker.SetTargets({&data.target});
    for (auto _ : state)
    {
        const auto& results = tracker.Track(data.grey);
        if (!ark::IsFound(results[0].status))
            state.SkipWithError("target not found");
        benchmark::DoNotOptimize(results[0].pose);
    }
}

void TrackFrameOpenCV(benchmark::State& state)
{
    TrackingData& data = Data();
    const ark::DatasetTarget& target = data.target;
    std::vector<cv::Point3f> objectPoints;
    const float w = float(target.image.cols), h = float(target.image.rows);
    // Keeps the order of the target's keypoints, so one trainIdx selects from both lists. Pixels
    // become positions on the plane z = 0 with the image centre as origin: pixel (0, 0) gives ((0
    // - 320) * 0.2 / 640, (0 - 240) * 0.15 / 480) = (-0.1, -0.075).
    for (const cv::KeyPoint& point : target.keypoints)
        objectPoints.emplace_back((point.pt.x - 0.5f * w) * 0.2f / w, (point.pt.y - 0.5f * h) * 0.15f / h, 0.0f);
    const cv::Matx33d k(data.camera.fx, 0, data.camera.cx, 0, data.camera.fy, data.camera.cy, 0, 0, 1);
    cv::Ptr<cv::ORB> orb = cv::ORB::create(ark::kFrameFeatureCount, 1.2f, 8, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 12);
    for (auto _ : state)
    {
        std::vector<cv::KeyPoint> keypoints;
        cv::Mat descriptors;
        orb->detectAndCompute(data.grey, cv::noArray(), keypoints, descriptors);
        // Plain Hamming distance fits because the detector is created with two-point comparisons
        // (the argument 2); ORB's three- and four-point variants need NORM_HAMMING2.
        cv::BFMatcher matcher(cv::NORM_HAMMING);
        std::vector<std::vector<cv::DMatch>> knn;
        matcher.knnMatch(descriptors, target.descriptors, knn, 2);
        std::vector<cv::Point2f> from, to;
        std::vector<cv::Point3f> object;
        // The size test must come first, since a query can return fewer than two neighbours. A
        // best distance of 40 passes against a second of 60 (40 < 48) but not against 45 (40 >
        // 36).
        for (const auto& pair : knn)
            if (pair.size() == 2 && pair[0].distance < 0.8f * pair[1].distance)
            {
                from.push_back(target.keypoints[size_t(pair[0].trainIdx)].pt);
                to.push_back(keypoints[size_t(pair[0].queryIdx)].pt);
                object.push_back(objectPoints[size_t(pair[0].trainIdx)]);
            }
        std::vector<uchar> mask;
        // The mask has one entry for each pushed pair, so index i selects the same match in object
        // and to. The pose uses only this mask, not the homography itself.
        cv::Mat homography = cv::findHomography(from, to, cv::RANSAC, 3.0, mask, 2000, 0.999);
        std::vector<cv::Point3f> inlierObject;
        std::vector<cv::Point2f> inlierImage;
        for (size_t i = 0; i < mask.size(); ++i)
            if (mask[i])
            {
                inlierObject.push_back(object[i]);
                inlierImage.push_back(to[i]);
            }
        cv::Mat rvec, tvec;
        // IPPE needs coplanar object points, which z = 0 guarantees. Its pose is the starting
        // guess that the refinement below reads from rvec and tvec and overwrites, so the order
        // matters.
        cv::solvePnP(inlierObject, inlierImage, k, cv::noArray(), rvec, tvec, false, cv::SOLVEPNP_IPPE);
        cv::solvePnPRefineLM(inlierObject, inlierImage, k, cv::noArray(), rvec, tvec);
        benchmark::DoNotOptimize(tvec.data);
        benchmark::DoNotOptimize(homography.data);
    }
}
} // namespace

BENCHMARK(TrackFrameOrlen)->Name("TrackFrame640x480/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(TrackFrameOpenCV)->Name("TrackFrame640x480/Peer:OpenCV detect, match, homography, pose")->Unit(benchmark::kMillisecond);
ORLEN_BENCHMARK_MAIN()
