// The two-nearest descriptor search against OpenCV's brute-force Hamming matcher.
#include <gtest/gtest.h>
#include "Platform/ARTracking/DescriptorMatching.h"
#include "Platform/ARTracking/Features.h"
#include <opencv2/features2d.hpp>

namespace ark
{
namespace
{
// The same seed gives the same bytes on each run, so a failing query index can be reproduced. The
// fill's upper bound is exclusive, giving bytes 0 to 255.
cv::Mat RandomDescriptors(int rows, uint64_t seed)
{
    cv::Mat descriptors(rows, kDescriptorBytes, CV_8UC1);
    cv::RNG rng(seed);
    rng.fill(descriptors, cv::RNG::UNIFORM, 0, 256);
    return descriptors;
}

TEST(DescriptorMatching, FindsWhatTheBruteForceHammingMatcherFinds)
{
    struct Case
    {
        const char* name;
        int queryRows, trainRows;
        int copies; // train rows repeated so equal distances must go to the lower row
    };
    // In the last case train row i is copied to row 79 - i, so rows 40 to 79 mirror rows 39 to 0.
    // Query 0 then equals rows 39 and 40: best must be 39, and both distances 0.
    const Case cases[] = {
        {"one query, two train rows", 1, 2, 0},
        {"frame against target sizes", 300, 700, 0},
        {"an odd number of queries", 7, 90, 0},
        {"train rows repeated", 50, 80, 40},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The const covers only the matrix header; row(0) shares its pixels, so the copy below
        // still overwrites the first query.
        const cv::Mat query = RandomDescriptors(c.queryRows, 11);
        cv::Mat train = RandomDescriptors(c.trainRows, 12);
        for (int i = 0; i < c.copies; ++i)
            train.row(i).copyTo(train.row(c.trainRows - 1 - i));
        // Some queries sit exactly on a train row: distance zero.
        train.row(c.trainRows / 2).copyTo(query.row(0));

        std::vector<std::vector<cv::DMatch>> knn;
        cv::BFMatcher(cv::NORM_HAMMING).knnMatch(query, train, knn, 2);
        const std::vector<NearestTwo> nearest = MatchNearestTwo(query, train);
        // Fatal on a mismatch, since the loop indexes both results by the matcher's count.
        ASSERT_EQ(nearest.size(), knn.size());
        for (size_t i = 0; i < knn.size(); ++i)
        {
            ASSERT_EQ(knn[i].size(), 2u);
            EXPECT_EQ(nearest[i].best, knn[i][0].trainIdx) << "query " << i;
            // Hamming distances are whole bit counts, so converting the matcher's float loses
            // nothing.
            EXPECT_EQ(nearest[i].bestDistance, int(knn[i][0].distance)) << "query " << i;
            EXPECT_EQ(nearest[i].secondDistance, int(knn[i][1].distance)) << "query " << i;
        }
        EXPECT_EQ(nearest[0].bestDistance, 0);
    }
}

TEST(DescriptorMatching, ATargetOfFewerThanTwoDescriptorsMatchesNothing)
{
    const cv::Mat query = RandomDescriptors(5, 3);
    for (const cv::Mat& train : {cv::Mat(), RandomDescriptors(1, 4)})
    {
        const std::vector<NearestTwo> nearest = MatchNearestTwo(query, train);
        // Each query still gets an entry; best = -1 marks it unmatched, even when a single train
        // row exists.
        ASSERT_EQ(nearest.size(), 5u);
        for (const NearestTwo& n : nearest)
            EXPECT_EQ(n.best, -1);
    }
    EXPECT_TRUE(MatchNearestTwo(cv::Mat(), RandomDescriptors(4, 5)).empty());
}
} // namespace
} // namespace ark
