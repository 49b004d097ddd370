#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include "Platform/Shell/CaptureDevice.h"
#include "Platform/Shell/VideoSampling.h"

// The shell's camera capture: one capture session per engine camera texture, delivering each frame
// on the main queue as a texture of the selected rendering API, and the flat functions the
// engine's camera textures call. Main thread.
class CameraCaptureController
{
public:
    CameraCaptureController() = default;
    ~CameraCaptureController();
    CameraCaptureController(const CameraCaptureController&) = delete;
    CameraCaptureController& operator=(const CameraCaptureController&) = delete;

    // Fails when camera access is denied or restricted or the device gives no input.
    bool initCapture(const std::shared_ptr<plat::CaptureDevice>& device, int width, int height, float fps);
    // A frame from the session: the sampling record makes its texture, the engine hears of it.
    void captureOutputDidOutputSampleBuffer(const plat::PixelBufferRef& sampleBuffer);
    void start();
    void pause();
    // Stops the session, removes its input and output and lets go of everything; frames still
    // on their way are dropped.
    void stop();
    // The preset whose width is nearest the requested one (the earlier on a tie) among those the
    // session can take; "AVCaptureSessionPresetHigh" when none.
    std::string pickPresetFromWidth(int width, int height);
    // The active format's range nearest the rate; none without an active format or ranges.
    std::optional<plat::FrameRateRange> pickFrameRateRange(float fps);

    std::shared_ptr<plat::CaptureDevice> captureDevice;
    std::shared_ptr<plat::CaptureSession> captureSession;
    std::shared_ptr<plat::CaptureDevice> captureInput;
    std::shared_ptr<plat::CaptureVideoDataOutput> captureOutput;
    plat::CMVideoSampling _cmVideoSampling;
    void* _userData = nullptr;
    int64_t _width = 0;
    int64_t _height = 0;
};

namespace plat
{
// The engine's side of each delivered frame (the player installs its camera textures' at start-up):
// the native texture and the capture record the capture was opened with. Without one, frames make
// their textures and go no further.
using WebCamFrameArrived = void (*)(intptr_t nativeTexture, void* captureRecord);
void SetWebCamFrameArrivedCallback(WebCamFrameArrived callback);
WebCamFrameArrived GetWebCamFrameArrivedCallback();
}

// Calls back once per video device, in the platform's order, with its name and whether it faces
// the user.
void OrlenListCaptureDevices(void* userData, void (*callback)(void* userData, const char* name, bool frontFacing));
// The controller of a capture of the device at that index, or null when it cannot be made.
void* OrlenOpenCameraCapture(int deviceIndex, int width, int height, int fps, void* captureRecord);
void OrlenRunCameraCapture(void* capture);
void OrlenHaltCameraCapture(void* capture);
void OrlenCloseCameraCapture(void* capture);
void OrlenCameraCaptureFrameSize(void* capture, int* width, int* height);
// The current frame into `destination` as bottom-up BGRA rows; refused (false, nothing written)
// unless width and height are the frame's own.
bool OrlenCameraCaptureReadToMemory(void* capture, void* destination, int width, int height);
// By the interface orientation and the camera's side.
int OrlenCameraCaptureVideoRotationDeg(void* capture);
bool OrlenCameraCaptureIsFlipped(void* capture);
// Kind 1 video, 2 audio: 0 not determined, 1 authorized, 2 denied or restricted.
int OrlenCameraAuthorization(int kind);
