#include "Platform/ARTracking/Features.h"
#include <opencv2/features2d.hpp>

namespace ark
{
FeatureSet DetectFeatures(const cv::Mat& grey, int maxFeatures)
{
    FeatureSet features;
    if (grey.empty() || grey.type() != CV_8UC1)
        return features;
    // Eight levels 1.2 apart cover the target from a quarter of the frame to filling it.
    cv::Ptr<cv::ORB> orb = cv::ORB::create(maxFeatures, 1.2f, 8, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 12);
    orb->detectAndCompute(grey, cv::noArray(), features.keypoints, features.descriptors);
    if (features.descriptors.empty())
        features.keypoints.clear();
    return features;
}
} // namespace ark
