#include "Platform/ARTracking/Features.h"
#include <opencv2/features2d.hpp>

namespace ark
{
// Eight levels 1.2 apart cover the target from a quarter of the frame to filling it.
FeatureDetector::FeatureDetector(int maxFeatures)
    : m_Orb(cv::ORB::create(maxFeatures, 1.2f, 8, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 12))
{
}

FeatureSet FeatureDetector::Detect(const cv::Mat& grey) const
{
    FeatureSet features;
    if (grey.empty() || grey.type() != CV_8UC1)
        return features;
    m_Orb->detectAndCompute(grey, cv::noArray(), features.keypoints, features.descriptors);
    if (features.descriptors.empty())
        features.keypoints.clear();
    return features;
}
} // namespace ark
