/*
 * Builds a known scene from seeds and angles: a grey print, a soft background and a pose. It then
 * renders camera frames by warping the print into the background through the homography the pose
 * implies. WriteSyntheticFeedVideo draws one background, renders a frame per pose, several at once
 * if asked, and passes them to the codec functions in pose order. Random generators are local and
 * seeded from an argument, so frames share no changing state and can be rendered on several
 * threads.
 */
#include "Platform/ARTracking/SyntheticFeed.h"
#include "Platform/ARTracking/FeedCodecs.h"
#include <algorithm>
#include <cmath>
#include <deque>
#include <future>
#include <opencv2/calib3d.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

namespace ark
{
namespace
{
constexpr double kRadians = 3.14159265358979323846 / 180.0;

// Axis 0 is x, 1 is y and any other value z. The matrices act on column vectors: 90 degrees about
// z takes (1, 0, 0) to (0, 1, 0).
cv::Matx33d RotationAbout(int axis, double degrees)
{
    const double c = std::cos(degrees * kRadians), s = std::sin(degrees * kRadians);
    switch (axis)
    {
    case 0: return cv::Matx33d(1, 0, 0, 0, c, -s, 0, s, c);
    case 1: return cv::Matx33d(c, 0, s, 0, 1, 0, -s, 0, c);
    default: return cv::Matx33d(c, -s, 0, s, c, 0, 0, 0, 1);
    }
}

// Maps the target image's pixels to the frame's: K·[r1 r2 t]·S, S taking pixels to the plane.
cv::Matx33d TargetToFrame(const DatasetTarget& target, const TargetPose& pose, const CameraModel& camera)
{
    const double w = target.image.cols, h = target.image.rows;
    const double sx = target.description.width / w, sy = target.description.height / h;
    // Moves the origin to the image's centre while scaling. A print 320 pixels and 0.2 units wide
    // has sx = 0.000625, so pixel 0 lands at -0.1 and pixel 160 at 0. TargetTracker::SetTargets
    // uses the same mapping, so a solved pose can be compared with the rendered one.
    cv::Matx33d scale(sx, 0, -0.5 * w * sx, 0, sy, -0.5 * h * sy, 0, 0, 1);
    const double* r = pose.rotation;
    // Points on the plane have z = 0, so the rotation's third column drops out and the translation
    // takes its place.
    cv::Matx33d plane(r[0], r[1], pose.translation[0], r[3], r[4], pose.translation[1], r[6], r[7], pose.translation[2]);
    cv::Matx33d k(camera.fx, 0, camera.cx, 0, camera.fy, camera.cy, 0, 0, 1);
    return k * plane * scale;
}
} // namespace

cv::Mat MakeTargetImage(uint32_t seed, int width, int height)
{
    cv::RNG rng(seed);
    cv::Mat image(height, width, CV_8UC1, cv::Scalar(235));
    // Shape sizes follow the shorter side. At 320 x 240 it is 240, so blocks extend 6 to 39 pixels
    // and discs have radii of 4 to 19, since uniform leaves out its upper bound.
    const int scale = std::max(1, std::min(width, height));
    for (int i = 0; i < 90; ++i)
    {
        cv::Point a(rng.uniform(0, width), rng.uniform(0, height));
        cv::Point b(a.x + rng.uniform(scale / 40, scale / 6), a.y + rng.uniform(scale / 40, scale / 6));
        cv::rectangle(image, a, b, cv::Scalar(rng.uniform(0, 200)), cv::FILLED);
    }
    for (int i = 0; i < 60; ++i)
        cv::circle(image, {rng.uniform(0, width), rng.uniform(0, height)}, rng.uniform(scale / 60, scale / 12),
                   cv::Scalar(rng.uniform(0, 255)), cv::FILLED, cv::LINE_AA);
    // The upper bound is held at 2 or more, so a small print still gets bars of thickness 1.
    for (int i = 0; i < 40; ++i)
        cv::line(image, {rng.uniform(0, width), rng.uniform(0, height)}, {rng.uniform(0, width), rng.uniform(0, height)},
                 cv::Scalar(rng.uniform(0, 120)), rng.uniform(1, std::max(2, scale / 80)), cv::LINE_AA);
    // A frame round the print, as a printed card has.
    cv::rectangle(image, {0, 0}, {width - 1, height - 1}, cv::Scalar(20), std::max(2, scale / 50));
    return image;
}

cv::Mat MakeBackground(uint32_t seed, int width, int height)
{
    cv::RNG rng(seed);
    // One random cell per 16 pixels, 40 x 30 for a 640 x 480 frame, and at least 2 x 2 for tiny
    // ones. Enlarging so coarse a grid gives broad patches instead of pixel noise.
    cv::Mat small(std::max(2, height / 16), std::max(2, width / 16), CV_8UC3);
    rng.fill(small, cv::RNG::UNIFORM, cv::Scalar(90, 100, 110), cv::Scalar(130, 140, 150));
    cv::Mat background;
    cv::resize(small, background, {width, height}, 0, 0, cv::INTER_CUBIC);
    cv::GaussianBlur(background, background, {0, 0}, 4.0);
    return background;
}

TargetPose MakeViewPose(double distance, double yawDegrees, double pitchDegrees, double rollDegrees, double offsetX, double offsetY)
{
    // Read from right to left: yaw acts on the target's points first, then pitch, then roll.
    // Changing the order changes the pose for the same angles.
    cv::Matx33d rotation = RotationAbout(2, rollDegrees) * RotationAbout(0, pitchDegrees) * RotationAbout(1, yawDegrees);
    TargetPose pose;
    for (int i = 0; i < 9; ++i)
        pose.rotation[i] = rotation.val[i];
    pose.translation[0] = offsetX;
    pose.translation[1] = offsetY;
    pose.translation[2] = distance;
    return pose;
}

bool TargetWhollyInView(const TargetDescription& target, const TargetPose& pose, const CameraModel& camera)
{
    // Four corners are enough: a rectangle wholly in front of the camera projects to the convex
    // quadrilateral of its corners.
    const double hx = 0.5 * target.width, hy = 0.5 * target.height;
    const double corners[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    for (const auto& corner : corners)
    {
        const double* r = pose.rotation;
        const double x = r[0] * corner[0] + r[1] * corner[1] + pose.translation[0];
        const double y = r[3] * corner[0] + r[4] * corner[1] + pose.translation[1];
        const double z = r[6] * corner[0] + r[7] * corner[1] + pose.translation[2];
        // Must come before the division: a point behind the camera would also divide to a pixel,
        // possibly one inside the frame.
        if (z <= 0)
            return false;
        const double u = camera.fx * x / z + camera.cx, v = camera.fy * y / z + camera.cy;
        // The right and bottom bounds are exclusive: in a frame 640 wide, u = 639.9 passes and 640
        // does not.
        if (u < 0 || v < 0 || u >= camera.width || v >= camera.height)
            return false;
    }
    return true;
}

cv::Mat RenderTargetFrame(const DatasetTarget& target, const TargetPose& pose, const CameraModel& camera, const cv::Mat& background,
                          const FrameNoise& noise)
{
    const cv::Size size(camera.width, camera.height);
    cv::Mat frame;
    // The plain colour is the middle of the range MakeBackground draws from. Either branch leaves
    // a frame with pixels of its own, so the drawing below does not touch the caller's background.
    if (background.empty())
        frame = cv::Mat(size, CV_8UC3, cv::Scalar(110, 120, 130));
    else
        cv::resize(background, frame, size);
    cv::Mat print;
    // The print must have the frame's three channels: with another type the warp would allocate a
    // new output and lose the background.
    cv::cvtColor(target.image, print, cv::COLOR_GRAY2BGR);
    const cv::Matx33d homography = TargetToFrame(target, pose, camera);
    // The transparent border leaves frame pixels outside the print as they are, which puts the
    // print on the background.
    cv::warpPerspective(print, frame, homography, size, cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
    // Blurring after the warp softens the print's edge into the background, and doing it before
    // the noise keeps the grain sharp.
    if (noise.blurSigma > 0)
        cv::GaussianBlur(frame, frame, {0, 0}, noise.blurSigma);
    if (noise.noiseSigma > 0)
    {
        cv::RNG rng(noise.seed);
        // Signed 16-bit values hold the negative half of the noise, and the way back to 8 bits
        // saturates: 250 + 9 becomes 255 and does not wrap.
        cv::Mat grain(size, CV_16SC3);
        rng.fill(grain, cv::RNG::NORMAL, cv::Scalar::all(0), cv::Scalar::all(noise.noiseSigma));
        cv::Mat sum;
        frame.convertTo(sum, CV_16SC3);
        sum += grain;
        sum.convertTo(frame, CV_8UC3);
    }
    return frame;
}
cv::Mat RenderFeedFrame(const DatasetTarget& target, const TargetPose& pose, uint32_t frame, const CameraModel& camera,
                        const cv::Mat& background)
{
    // The blur and noise repeat FrameNoise's defaults and have to change with them.
    return RenderTargetFrame(target, pose, camera, background, {0.8, 3.0, frame + 1});
}

void ProcessImagesOnCallingThread() { cv::setNumThreads(0); }

bool WriteSyntheticFeedVideo(const std::string& path, const DatasetTarget& target, const std::vector<TargetPose>& poses,
                             const CameraModel& camera, uint32_t backgroundSeed, double framesPerSecond, int renderThreads, std::string& error)
{
    const FeedCodecs* codecs = GetFeedCodecs(error);
    if (codecs == nullptr)
        return false;
    void* video = codecs->openWriter(path, "MJPG", framesPerSecond, camera.width, camera.height);
    if (video == nullptr)
    {
        error = "the video cannot be written";
        return false;
    }
    const cv::Mat background = MakeBackground(backgroundSeed, camera.width, camera.height);
    auto render = [&](size_t frame) { return RenderFeedFrame(target, poses[frame], uint32_t(frame), camera, background); };
    // Frames are rendered ahead on threads of their own while this one encodes them in order: a
    // frame's picture depends on its pose and seed alone, so the video is the one rendered in turn.
    // Without render threads each frame is rendered here, when its turn to be encoded comes.
    const std::launch launch = renderThreads > 0 ? std::launch::async : std::launch::deferred;
    const size_t ahead = size_t(std::max(renderThreads, 1));
    // Declared after the background and the lambda, so it is destroyed before them: if an
    // exception leaves this function, the futures of running renders wait while what those read
    // still exists.
    std::deque<std::future<cv::Mat>> rendering;
    size_t next = 0;
    auto renderAhead = [&] {
        // The index is advanced here on the calling thread and copied into the task. With 4 render
        // threads, frames 0 to 3 start first, and frame 4 starts once frame 0 is taken.
        while (next < poses.size() && rendering.size() < ahead)
            rendering.push_back(std::async(launch, render, next++));
    };
    renderAhead();
    while (!rendering.empty())
    {
        const cv::Mat picture = rendering.front().get();
        rendering.pop_front();
        // Refilling before the encoding keeps the render threads busy while this thread writes.
        renderAhead();
        codecs->writeFrame(video, picture);
    }
    codecs->closeWriter(video);
    return true;
}
} // namespace ark
