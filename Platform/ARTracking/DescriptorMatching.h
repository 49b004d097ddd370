#pragma once
#include <vector>
#include <opencv2/core.hpp>

namespace ark
{
// A frame descriptor's two nearest target descriptors by Hamming distance.
struct NearestTwo
{
    int best = -1; // row in the target's descriptors; -1 when the target has fewer than two
    int bestDistance = 0;
    int secondDistance = 0;
};

// For every row of `query` (32-byte binary descriptors, CV_8U), its two nearest rows of `train`.
// The same answer as a brute-force Hamming k-nearest search with k = 2, ties going to the lower
// row, without a library call per pair: at a thousand frame features against two thousand a target
// the per-pair overhead cost more than the distances.
std::vector<NearestTwo> MatchNearestTwo(const cv::Mat& query, const cv::Mat& train);
} // namespace ark
