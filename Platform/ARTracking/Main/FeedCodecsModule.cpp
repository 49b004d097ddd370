// The loadable module behind FeedCodecs.h: OpenCV's image-file and video modules, linked here and
// nowhere else in a program.
#include "Platform/ARTracking/FeedCodecs.h"
#include <climits>
#include <new>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

namespace
{
bool DecodeImage(const unsigned char* bytes, size_t size, cv::Mat& bgr)
{
    if (size == 0 || size > size_t(INT_MAX))
        return false;
    const cv::Mat encoded(1, int(size), CV_8UC1, const_cast<unsigned char*>(bytes));
    cv::Mat image;
    // A decoder that cannot allocate its image throws; the frame is then one that cannot be decoded.
    try
    {
        image = cv::imdecode(encoded, cv::IMREAD_COLOR);
    }
    catch (const cv::Exception&)
    {
        return false;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    if (image.empty())
        return false;
    bgr = std::move(image);
    return true;
}

struct Capture
{
    cv::VideoCapture video;
    bool givesImages = false;
};

// FFmpeg's reader decodes a frame whole before anything tells its size, and hands one whose size
// changed mid-stream back at the stream's first size, unscaled. A motion-JPEG stream's frames are
// JPEG images of their own: read raw (CAP_PROP_FORMAT -1, before any frame is read), each one's
// size is its header's, read before it is decoded.
bool IsMotionJpeg(const cv::VideoCapture& video)
{
    const int fourcc = int(video.get(cv::CAP_PROP_FOURCC));
    for (const char* tag : {"MJPG", "mjpg", "mjpe", "JPEG", "jpeg"})
        if (fourcc == cv::VideoWriter::fourcc(tag[0], tag[1], tag[2], tag[3]))
            return true;
    return false;
}

void* OpenCapture(int deviceIndex, const std::string& path)
{
    auto* capture = new Capture();
    const bool opened = path.empty() ? capture->video.open(deviceIndex) : capture->video.open(path);
    if (!opened)
    {
        delete capture;
        return nullptr;
    }
    if (!path.empty() && capture->video.getBackendName() == "FFMPEG" && IsMotionJpeg(capture->video))
        capture->givesImages = capture->video.set(cv::CAP_PROP_FORMAT, -1);
    return capture;
}

bool CaptureFrameSize(void* capture, int& width, int& height)
{
    const cv::VideoCapture& video = static_cast<Capture*>(capture)->video;
    const double w = video.get(cv::CAP_PROP_FRAME_WIDTH), h = video.get(cv::CAP_PROP_FRAME_HEIGHT);
    if (!(w >= 1.0 && h >= 1.0 && w <= double(INT_MAX) && h <= double(INT_MAX)))
        return false;
    width = int(w);
    height = int(h);
    return true;
}

bool CaptureGivesImages(void* capture) { return static_cast<Capture*>(capture)->givesImages; }

bool ReadCaptureImage(void* capture, cv::Mat& encoded)
{
    auto* source = static_cast<Capture*>(capture);
    cv::Mat packet;
    if (!source->givesImages || !source->video.read(packet) || packet.empty() || packet.type() != CV_8UC1)
        return false;
    encoded = std::move(packet);
    return true;
}

bool ReadCapture(void* capture, cv::Mat& bgr)
{
    auto* source = static_cast<Capture*>(capture);
    cv::Mat frame;
    if (source->givesImages)
    {
        // One that cannot be decoded ends the read, as a frame the capture cannot read does.
        cv::Mat encoded;
        return ReadCaptureImage(capture, encoded) && DecodeImage(encoded.data, encoded.total(), bgr);
    }
    if (!source->video.read(frame) || frame.empty())
        return false;
    bgr = std::move(frame);
    return true;
}

void CloseCapture(void* capture) { delete static_cast<Capture*>(capture); }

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

const ark::FeedCodecs kCodecs = {DecodeImage,      OpenCapture,  CaptureFrameSize, ReadCapture, CaptureGivesImages,
                                 ReadCaptureImage, CloseCapture, OpenWriter,       WriteFrame,  CloseWriter};
} // namespace

extern "C" __attribute__((visibility("default"))) const ark::FeedCodecs* OrlenGetFeedCodecs() { return &kCodecs; }
