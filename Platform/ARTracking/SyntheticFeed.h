#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <opencv2/core.hpp>
#include "Platform/ARTracking/CameraModel.h"
#include "Platform/ARTracking/Dataset.h"
#include "Platform/ARTracking/TargetPose.h"

namespace ark
{
// Printed targets and camera frames made from known poses: the tests' ground truth and the sample
// app's camera feed.

// An 8-bit grey print rich in corners (blocks, discs and bars of many shades), the same for a seed.
cv::Mat MakeTargetImage(uint32_t seed, int width, int height);
// A soft, low-contrast table top for the target to lie on.
cv::Mat MakeBackground(uint32_t seed, int width, int height);

// The pose of a target seen from `distance` away: turned by yaw about the target's y axis, then
// pitch about its x axis and roll about the view axis, its centre moved by (offsetX, offsetY) in
// the camera's x and y. Angles in degrees.
TargetPose MakeViewPose(double distance, double yawDegrees, double pitchDegrees, double rollDegrees, double offsetX = 0,
                        double offsetY = 0);

// Whether all four corners of the target project inside the frame, in front of the camera.
bool TargetWhollyInView(const TargetDescription& target, const TargetPose& pose, const CameraModel& camera);

struct FrameNoise
{
    double blurSigma = 0.8;  // Gaussian blur in pixels, 0 for none
    double noiseSigma = 3.0; // Gaussian noise in grey levels, 0 for none
    uint32_t seed = 1;
};

// The camera's BGR frame of the target at that pose over the background (resized to the frame).
cv::Mat RenderTargetFrame(const DatasetTarget& target, const TargetPose& pose, const CameraModel& camera, const cv::Mat& background,
                          const FrameNoise& noise);
// Frame `frame` of a feed: RenderTargetFrame with the default blur and noise, the noise seeded
// frame + 1.
cv::Mat RenderFeedFrame(const DatasetTarget& target, const TargetPose& pose, uint32_t frame, const CameraModel& camera,
                        const cv::Mat& background);

// Image processing on the calling thread alone, for the rest of the process: a program that makes
// a dataset or a feed gains little from OpenCV's parallel loops, and their worker pool would
// outlive the engine's memory manager, which it allocates through, at the program's exit.
void ProcessImagesOnCallingThread();

// A video file (MJPG at the rate) of the camera's frames of the target at each pose in turn, over
// the background of the seed, each frame i rendered as RenderFeedFrame(pose i, i): a feed whose
// ground truth is the poses. Up to `renderThreads` frames are rendered at once, on
// threads of their own, while the calling thread encodes (0: it renders each in turn itself); the
// video is the same either way. False with the reason.
bool WriteSyntheticFeedVideo(const std::string& path, const DatasetTarget& target, const std::vector<TargetPose>& poses,
                             const CameraModel& camera, uint32_t backgroundSeed, double framesPerSecond, int renderThreads,
                             std::string& error);
} // namespace ark
