// The loadable module behind FeedCodecs.h: OpenCV's image-file and video modules, linked here and
// nowhere else in a program.
#include "Platform/ARTracking/FeedCodecs.h"
#include <climits>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

namespace
{
bool DecodeImage(const unsigned char* bytes, size_t size, cv::Mat& bgr)
{
    if (size == 0 || size > size_t(INT_MAX))
        return false;
    const cv::Mat encoded(1, int(size), CV_8UC1, const_cast<unsigned char*>(bytes));
    cv::Mat image = cv::imdecode(encoded, cv::IMREAD_COLOR);
    if (image.empty())
        return false;
    bgr = std::move(image);
    return true;
}

void* OpenCapture(int deviceIndex, const std::string& path)
{
    auto* capture = new cv::VideoCapture();
    const bool opened = path.empty() ? capture->open(deviceIndex) : capture->open(path);
    if (!opened)
    {
        delete capture;
        return nullptr;
    }
    return capture;
}

bool CaptureFrameSize(void* capture, int& width, int& height)
{
    auto* video = static_cast<cv::VideoCapture*>(capture);
    const double w = video->get(cv::CAP_PROP_FRAME_WIDTH), h = video->get(cv::CAP_PROP_FRAME_HEIGHT);
    if (!(w >= 1.0 && h >= 1.0 && w <= double(INT_MAX) && h <= double(INT_MAX)))
        return false;
    width = int(w);
    height = int(h);
    return true;
}

bool ReadCapture(void* capture, cv::Mat& bgr)
{
    cv::Mat frame;
    if (!static_cast<cv::VideoCapture*>(capture)->read(frame) || frame.empty())
        return false;
    bgr = std::move(frame);
    return true;
}

void CloseCapture(void* capture) { delete static_cast<cv::VideoCapture*>(capture); }

void* OpenWriter(const std::string& path, const char fourcc[4], double framesPerSecond, int width, int height)
{
    auto* writer = new cv::VideoWriter(path, cv::VideoWriter::fourcc(fourcc[0], fourcc[1], fourcc[2], fourcc[3]),
                                       framesPerSecond, cv::Size(width, height));
    if (!writer->isOpened())
    {
        delete writer;
        return nullptr;
    }
    return writer;
}

void WriteFrame(void* writer, const cv::Mat& bgr) { static_cast<cv::VideoWriter*>(writer)->write(bgr); }

void CloseWriter(void* writer)
{
    auto* video = static_cast<cv::VideoWriter*>(writer);
    video->release();
    delete video;
}

const ark::FeedCodecs kCodecs = {DecodeImage, OpenCapture, CaptureFrameSize, ReadCapture, CloseCapture, OpenWriter, WriteFrame, CloseWriter};
} // namespace

extern "C" __attribute__((visibility("default"))) const ark::FeedCodecs* OrlenGetFeedCodecs() { return &kCodecs; }
