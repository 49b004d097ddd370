#pragma once
#include <vector>
#include <opencv2/core.hpp>

namespace cv
{
class ORB;
}

namespace ark
{
// ORB key points and their 32-byte binary descriptors (one CV_8U row each).
struct FeatureSet
{
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
};

inline constexpr int kDescriptorBytes = 32;
inline constexpr int kTargetFeatureCount = 2000;
inline constexpr int kFrameFeatureCount = 1000;

// Finds the features of 8-bit grey images: the target images when a dataset is built, each camera
// frame while tracking (one detector setting for both, so descriptors compare). Built once and
// kept by whoever detects often: making the detector costs as much as a small frame's detection.
class FeatureDetector
{
public:
    explicit FeatureDetector(int maxFeatures);
    FeatureSet Detect(const cv::Mat& grey) const;

private:
    cv::Ptr<cv::ORB> m_Orb;
};
} // namespace ark
