#pragma once
#include <vector>
#include <opencv2/core.hpp>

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

// The features of an 8-bit grey image: the target images when a dataset is built, each camera
// frame while tracking (one detector setting for both, so descriptors compare).
FeatureSet DetectFeatures(const cv::Mat& grey, int maxFeatures);
} // namespace ark
