/*
 * Finds dataset targets in a grey frame and solves their poses. SetTargets prepares each target's
 * points once; Track then detects the frame's features a single time, runs FindTarget on them for
 * each target and derives the status from the result before. m_Results runs parallel to m_Targets,
 * and Reset keeps the two the same length. Targets are held by pointer, so the dataset must
 * outlive its use here, and the camera must be set before Track because the poses are solved with
 * it.
 */
#include "Platform/ARTracking/TargetTracker.h"
#include <algorithm>
#include <cmath>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>
#include "Platform/ARTracking/DescriptorMatching.h"

namespace ark
{
namespace
{
// Lowe's ratio test and the least support a pose is believed on.
constexpr float kMatchRatio = 0.8f;
// A homography needs just four matches; asking for far more keeps chance agreements from passing
// as a target. The inlier bound is applied twice, after RANSAC and again after the matches are
// chosen for the refinement.
constexpr int kMinMatches = 20;
constexpr int kMinInliers = 15;
constexpr double kRansacPixels = 3.0;
// After the first solve, matches whose reprojection lies this close join the refinement.
constexpr double kRefinePixels = 2.0;

// Pinhole model without lens distortion, which is why the solver calls below pass noArray for the
// coefficients.
cv::Matx33d CameraMatrix(const CameraModel& camera)
{
    return cv::Matx33d(camera.fx, 0, camera.cx, 0, camera.fy, camera.cy, 0, 0, 1);
}

// The target's outline in the frame must be a convex quadrilateral of some size: a degenerate
// homography fits noise.
bool PlausibleOutline(const std::vector<cv::Point2f>& corners)
{
    // The convexity test also turns away outlines that cross themselves. The area bound is that of
    // a 20 x 20 pixel square.
    if (corners.size() != 4 || !cv::isContourConvex(corners))
        return false;
    return std::abs(cv::contourArea(corners)) > 400.0;
}
} // namespace

double RotationErrorDegrees(const TargetPose& a, const TargetPose& b)
{
    // trace(Aᵀ·B) = 1 + 2 cos θ
    double trace = 0;
    // The trace of Aᵀ·B equals the sum of the products of matching elements, so no matrix product
    // is needed.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            trace += a.rotation[r * 3 + c] * b.rotation[r * 3 + c];
    // Rounding can push the cosine just past 1 for equal poses, and acos would then return NaN.
    // Equal rotations have trace 3, cosine 1 and angle 0; a trace of 1 means 90 degrees.
    double cosine = std::clamp((trace - 1.0) * 0.5, -1.0, 1.0);
    return std::acos(cosine) * 180.0 / 3.14159265358979323846;
}

double TranslationError(const TargetPose& a, const TargetPose& b)
{
    double dx = a.translation[0] - b.translation[0], dy = a.translation[1] - b.translation[1], dz = a.translation[2] - b.translation[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void TargetTracker::SetTargets(std::vector<const DatasetTarget*> targets)
{
    m_Targets.clear();
    for (const DatasetTarget* data : targets)
    {
        Target target;
        target.data = data;
        const float w = float(data->image.cols), h = float(data->image.rows);
        // Scene units per pixel. With the centre taken as origin and z = 0 the points lie on the
        // target's own plane, as the planar solver in FindTarget requires.
        const float sx = data->description.width / w, sy = data->description.height / h;
        for (const cv::KeyPoint& point : data->keypoints)
        {
            target.imagePoints.push_back(point.pt);
            target.objectPoints.emplace_back((point.pt.x - 0.5f * w) * sx, (point.pt.y - 0.5f * h) * sy, 0.0f);
        }
        target.corners = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        m_Targets.push_back(std::move(target));
    }
    // Track indexes the results by target, so they must be resized whenever the set changes.
    Reset();
}

void TargetTracker::Reset()
{
    m_Results.assign(m_Targets.size(), TargetResult{});
}

// Writes the result only after the last check has passed, so a false return leaves it untouched.
bool TargetTracker::FindTarget(const Target& target, const FeatureSet& frame, TargetResult& result) const
{
    const DatasetTarget& data = *target.data;
    if (data.descriptors.rows < kMinMatches || frame.descriptors.rows < kMinMatches)
        return false;
    // Frame features look for their neighbours among the target's, so entry i belongs to frame key
    // point i and best is an index into the target's points.
    const std::vector<NearestTwo> nearest = MatchNearestTwo(frame.descriptors, data.descriptors);
    std::vector<cv::Point2f> targetPoints, framePoints;
    // Kept in step with the two point lists, so that the inlier mask and the projections can be
    // traced back to plane points.
    std::vector<int> targetIndices;
    for (size_t i = 0; i < nearest.size(); ++i)
        if (nearest[i].best >= 0 && float(nearest[i].bestDistance) < kMatchRatio * float(nearest[i].secondDistance))
        {
            targetPoints.push_back(target.imagePoints[size_t(nearest[i].best)]);
            framePoints.push_back(frame.keypoints[i].pt);
            targetIndices.push_back(nearest[i].best);
        }
    if (int(targetPoints.size()) < kMinMatches)
        return false;

    std::vector<uchar> inlierMask;
    // Maps target pixels to frame pixels, so the RANSAC threshold is measured in the frame.
    cv::Mat homography = cv::findHomography(targetPoints, framePoints, cv::RANSAC, kRansacPixels, inlierMask, 2000, 0.999);
    if (homography.empty())
        return false;
    std::vector<cv::Point2f> outline;
    cv::perspectiveTransform(target.corners, outline, homography);
    if (!PlausibleOutline(outline))
        return false;

    std::vector<cv::Point3f> objectPoints;
    std::vector<cv::Point2f> imagePoints;
    for (size_t i = 0; i < inlierMask.size(); ++i)
        if (inlierMask[i])
        {
            objectPoints.push_back(target.objectPoints[size_t(targetIndices[i])]);
            imagePoints.push_back(framePoints[i]);
        }
    if (int(objectPoints.size()) < kMinInliers)
        return false;

    const cv::Matx33d cameraMatrix = CameraMatrix(m_Camera);
    cv::Mat rvec, tvec;
    // IPPE is a solver for coplanar points. Its pose is the starting point for the refinement
    // below.
    if (!cv::solvePnP(objectPoints, imagePoints, cameraMatrix, cv::noArray(), rvec, tvec, false, cv::SOLVEPNP_IPPE))
        return false;

    // Refine on every match the first pose explains, RANSAC's inliers or not.
    std::vector<cv::Point3f> allObject;
    for (int index : targetIndices)
        allObject.push_back(target.objectPoints[size_t(index)]);
    std::vector<cv::Point2f> projected;
    cv::projectPoints(allObject, rvec, tvec, cameraMatrix, cv::noArray(), projected);
    objectPoints.clear();
    imagePoints.clear();
    // This limit is tighter than RANSAC's 3 pixels, so former inliers can drop out as others join;
    // the count has to be checked again.
    for (size_t i = 0; i < projected.size(); ++i)
        if (cv::norm(projected[i] - framePoints[i]) < kRefinePixels)
        {
            objectPoints.push_back(allObject[i]);
            imagePoints.push_back(framePoints[i]);
        }
    if (int(objectPoints.size()) < kMinInliers)
        return false;
    // Improves rvec and tvec in place, so the depth is tested on the refined pose.
    cv::solvePnPRefineLM(objectPoints, imagePoints, cameraMatrix, cv::noArray(), rvec, tvec);
    if (tvec.at<double>(2) <= 0)
        return false; // behind the camera

    cv::Matx33d rotation;
    cv::Rodrigues(rvec, rotation);
    for (int i = 0; i < 9; ++i)
        result.pose.rotation[i] = rotation.val[i];
    for (int i = 0; i < 3; ++i)
        result.pose.translation[i] = tvec.at<double>(i);
    // Counts the matches used in the refinement, not RANSAC's inliers.
    result.inliers = int(objectPoints.size());
    return true;
}

const std::vector<TargetResult>& TargetTracker::Track(const cv::Mat& grey)
{
    FeatureSet frame = m_Detector.Detect(grey);
    for (size_t i = 0; i < m_Targets.size(); ++i)
    {
        TargetResult& result = m_Results[i];
        // Read before the result is overwritten. Found, found, lost, found gives Detected,
        // Tracked, NotFound, Detected.
        const bool wasFound = IsFound(result.status);
        TargetResult found;
        if (FindTarget(m_Targets[i], frame, found))
        {
            found.status = wasFound ? TrackingStatus::Tracked : TrackingStatus::Detected;
            result = found;
        }
        else
        {
            // The pose keeps its last found value, so readers must look at the status before using
            // it.
            result.status = TrackingStatus::NotFound;
            result.inliers = 0;
        }
    }
    return m_Results;
}
} // namespace ark
