#pragma once
#include <cstddef>
#include <string>
#include <opencv2/core.hpp>

namespace ark
{
// Image files and video through OpenCV's image-file and video modules. Those bring in a large tree
// of shared libraries (media frameworks, GIS and medical image formats) whose loading costs a
// program about a fifth of a second at every start, so they live in a module of their own
// ("libOrlenARFeedCodecs.so"), loaded the first time a feed, an image or a video needs them.
struct FeedCodecs
{
    // False when the bytes (a PNG or JPEG file's) cannot be decoded; else a BGR image.
    bool (*decodeImage)(const unsigned char* bytes, size_t size, cv::Mat& bgr);
    // A capture of the camera device (path empty) or of the video file; null when it cannot open.
    void* (*openCapture)(int deviceIndex, const std::string& path);
    // The frame size the capture's stream reports before any frame is read; false when it has none.
    bool (*captureFrameSize)(void* capture, int& width, int& height);
    // False at the end of the capture or when a frame cannot be read.
    bool (*readCapture)(void* capture, cv::Mat& bgr);
    // Whether the capture gives its frames undecoded, as the stream holds them, each a JPEG image
    // (a motion-JPEG video read through FFmpeg), so that a frame's size is read from its own header
    // before it is decoded; readCapture then decodes each one itself.
    bool (*captureGivesImages)(void* capture);
    // The next frame's JPEG bytes, when the capture gives images; false at its end.
    bool (*readCaptureImage)(void* capture, cv::Mat& encoded);
    void (*closeCapture)(void* capture);
    // A video file of BGR frames of the size at the rate in the four-character codec; null when it
    // cannot be written.
    void* (*openWriter)(const std::string& path, const char fourcc[4], double framesPerSecond, int width, int height);
    void (*writeFrame)(void* writer, const cv::Mat& bgr);
    // Finishes the file.
    void (*closeWriter)(void* writer);
};

// The module's functions, loaded once; null with the reason when the module cannot be loaded.
const FeedCodecs* GetFeedCodecs(std::string& error);
} // namespace ark
