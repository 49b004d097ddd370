#pragma once
#include <vector>
#include <opencv2/core.hpp>
#include "Platform/ARTracking/CameraModel.h"
#include "Platform/ARTracking/Dataset.h"
#include "Platform/ARTracking/Features.h"
#include "Platform/ARTracking/TargetPose.h"
#include "Platform/ARTracking/TrackingStatus.h"

namespace ark
{
struct TargetResult
{
    TrackingStatus status = TrackingStatus::NotFound;
    TargetPose pose;
    int inliers = 0;
};

// Natural-feature tracking of a set of image targets: each frame's ORB features are matched to
// every target's, a homography is fitted with RANSAC and the pose is solved from its inliers and
// refined. A target found in a frame is Detected when it was not found in the one before, Tracked
// while it stays found.
class TargetTracker
{
public:
    void SetTargets(std::vector<const DatasetTarget*> targets);
    void SetCamera(const CameraModel& camera) { m_Camera = camera; }
    const CameraModel& Camera() const { return m_Camera; }
    size_t TargetCount() const { return m_Targets.size(); }

    // Tracks one 8-bit grey frame of the camera's size; one result per target, in set order.
    const std::vector<TargetResult>& Track(const cv::Mat& grey);
    const std::vector<TargetResult>& Results() const { return m_Results; }
    // Every target not found, as before the first frame.
    void Reset();

private:
    struct Target
    {
        const DatasetTarget* data = nullptr;
        std::vector<cv::Point2f> imagePoints;  // key points on the target image
        std::vector<cv::Point3f> objectPoints; // the same on the target's plane
        std::vector<cv::Point2f> corners;      // the image's corners, for the outline check
    };
    bool FindTarget(const Target& target, const FeatureSet& frame, TargetResult& result) const;

    FeatureDetector m_Detector{kFrameFeatureCount};
    std::vector<Target> m_Targets;
    std::vector<TargetResult> m_Results;
    CameraModel m_Camera;
};
} // namespace ark
