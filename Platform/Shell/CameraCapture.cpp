/*
 * Runs a camera capture from the choice of device to the texture handed on, behind functions that
 * pass the controller as an opaque pointer. Opening checks authorization and sets up device,
 * output and session; starting is a separate step. Each delivered frame updates the sampling state
 * and the size, then goes to one process-wide callback. The size, read and flip queries work from
 * what the latest frame left in the controller.
 */
#include "Platform/Shell/CameraCapture.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include "Platform/Shell/Application.h"
#include "Platform/Shell/FlippedRows.h"
#include "Platform/Shell/ShellAssertion.h"

namespace
{
// Shared by all controllers: the _userData passed along tells the receiver which capture a frame
// belongs to. While it is null, frames are still sampled but not announced.
plat::WebCamFrameArrived g_FrameArrived = nullptr;

// The pointer must be one that OrlenOpenCameraCapture returned and that has not been closed; null
// is not accepted.
CameraCaptureController& ControllerOf(void* capture)
{
    return *static_cast<CameraCaptureController*>(capture);
}

} // namespace

namespace plat
{
void SetWebCamFrameArrivedCallback(WebCamFrameArrived callback) { g_FrameArrived = callback; }
WebCamFrameArrived GetWebCamFrameArrivedCallback() { return g_FrameArrived; }
}

// After an explicit stop the pointers are already null, so the guards in stop skip the session and
// the output.
CameraCaptureController::~CameraCaptureController() { stop(); }

bool CameraCaptureController::initCapture(const std::shared_ptr<plat::CaptureDevice>& device, int width, int height, float fps)
{
    // Only a refusal (2) ends the set-up; an undecided authorization (0) lets it go on.
    if (OrlenCameraAuthorization(1) == 2)
        return false;
    captureDevice = device;
    captureInput = device;
    captureOutput = std::make_shared<plat::CaptureVideoDataOutput>();
    if (captureInput == nullptr || captureOutput == nullptr)
        return false;
    captureOutput->alwaysDiscardsLateVideoFrames = true;
    // Without the configuration lock the frame timing is left as it is and the set-up continues.
    if (device->LockForConfiguration())
    {
        // When no range is found, the output gets the rate as a minimum frame duration instead: 30
        // gives 1/30 s, and zero or less gives 0.
        if (const std::optional<plat::FrameRateRange> range = pickFrameRateRange(fps))
        {
            // The device then runs over the range's whole span: the rate only chose the range.
            device->SetActiveMinFrameDuration(range->MinFrameDuration());
            device->SetActiveMaxFrameDuration(range->MaxFrameDuration());
        }
        else
            captureOutput->minFrameDuration = fps > 0.0f ? 1.0 / fps : 0.0;
        device->UnlockForConfiguration();
    }
    // The lambda holds a bare this, so stop must clear the delegate before the controller goes
    // away.
    captureOutput->sampleBufferDelegate = [this](const plat::PixelBufferRef& frame) { captureOutputDidOutputSampleBuffer(frame); };
    captureOutput->pixelFormat = plat::CaptureVideoDataOutput::kPixelFormatBGRA;
    captureSession = std::make_shared<plat::CaptureSession>();
    captureSession->AddInput(captureInput);
    captureSession->AddOutput(captureOutput);
    // The session must be assigned by now: pickPresetFromWidth asks it which presets it takes.
    captureSession->SetSessionPreset(pickPresetFromWidth(width, height));
    plat::InitVideoSampling(_cmVideoSampling);
    // The size stays 0 × 0 until the first frame, and reads are refused until then.
    _width = 0;
    _height = 0;
    return true;
}

void CameraCaptureController::captureOutputDidOutputSampleBuffer(const plat::PixelBufferRef& sampleBuffer)
{
    int width = 0;
    int height = 0;
    const uintptr_t handle = plat::TextureFromSampleBuffer(_cmVideoSampling, sampleBuffer, width, height);
    _width = width;
    _height = height;
    // The size is stored before this call, so a receiver that asks for it gets this frame's
    // dimensions.
    if (g_FrameArrived != nullptr)
        g_FrameArrived(static_cast<intptr_t>(handle), _userData);
}

void CameraCaptureController::start()
{
    if (captureSession != nullptr)
        captureSession->StartRunning();
}

void CameraCaptureController::pause()
{
    // The session keeps its input and output, so start can resume it; after stop neither call does
    // anything.
    if (captureSession != nullptr)
        captureSession->StopRunning();
}

void CameraCaptureController::stop()
{
    if (captureSession != nullptr)
    {
        captureSession->StopRunning();
        captureSession->RemoveInput();
        captureSession->RemoveOutput();
    }
    if (captureOutput != nullptr)
        captureOutput->sampleBufferDelegate = nullptr;
    captureDevice.reset();
    captureSession.reset();
    captureInput.reset();
    captureOutput.reset();
    plat::ReleaseVideoSampling(_cmVideoSampling);
}

std::string CameraCaptureController::pickPresetFromWidth(int width, int)
{
    // A start far from real widths lets the first accepted row win: for 640 the initial distance
    // is 10640.
    int bestWidth = -10000;
    const char* best = nullptr;
    for (const plat::CaptureSessionPreset& row : plat::kCaptureSessionPresets)
    {
        // On a tie the earlier row stays: for 960, rows of 640 and 1280 would both be 320 away.
        if (std::abs(width - row.width) >= std::abs(width - bestWidth))
            continue;
        if (captureSession != nullptr && captureSession->CanSetSessionPreset(row.name))
        {
            // Only an accepted preset moves the mark, so a closer one that the session refuses
            // does not shut out a farther one.
            bestWidth = row.width;
            best = row.name;
        }
    }
    if (best == nullptr)
    {
        std::printf("Cannot pick capture preset\n");
        return "AVCaptureSessionPresetHigh";
    }
    return best;
}

std::optional<plat::FrameRateRange> CameraCaptureController::pickFrameRateRange(float fps)
{
    if (captureDevice == nullptr || !captureDevice->HasActiveFormat())
        return std::nullopt;
    const std::vector<plat::FrameRateRange>& ranges = captureDevice->VideoSupportedFrameRateRanges();
    if (ranges.empty())
    {
        std::printf("Cannot pick frame rate range\n");
        return std::nullopt;
    }
    std::optional<plat::FrameRateRange> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const plat::FrameRateRange& range : ranges)
    {
        // The distance is 0 when the range contains the rate. For 60 and a range of 5 to 30, the
        // clamped rate is 30 and the distance 30. Among equals the first range stays.
        const double clamped = std::fmin(std::fmax(double(fps), range.minFrameRate), range.maxFrameRate);
        const double distance = std::fabs(clamped - double(fps));
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = range;
        }
    }
    return best;
}

void OrlenListCaptureDevices(void* userData, void (*callback)(void* userData, const char* name, bool frontFacing))
{
    for (const std::shared_ptr<plat::CaptureDevice>& device : plat::CaptureDevicesWithMediaTypeVideo())
        callback(userData, device->LocalizedName().c_str(), device->Position() == plat::CaptureDevicePosition::Front);
}

void* OrlenOpenCameraCapture(int deviceIndex, int width, int height, int fps, void* captureRecord)
{
    // The list is fetched anew, so an index from OrlenListCaptureDevices fits only while the
    // devices are unchanged.
    const std::vector<std::shared_ptr<plat::CaptureDevice>> devices = plat::CaptureDevicesWithMediaTypeVideo();
    if (deviceIndex < 0 || static_cast<size_t>(deviceIndex) >= devices.size())
        return nullptr;
    auto* controller = new CameraCaptureController;
    if (!controller->initCapture(devices[static_cast<size_t>(deviceIndex)], width, height, static_cast<float>(fps)))
    {
        delete controller;
        return nullptr;
    }
    // Set before the caller has the pointer and can start the session, so frames carry the right
    // record.
    controller->_userData = captureRecord;
    return controller;
}

void OrlenRunCameraCapture(void* capture) { ControllerOf(capture).start(); }
void OrlenHaltCameraCapture(void* capture) { ControllerOf(capture).pause(); }

void OrlenCloseCameraCapture(void* capture)
{
    if (capture == nullptr)
        return;
    ControllerOf(capture).stop();
    delete static_cast<CameraCaptureController*>(capture);
}

void OrlenCameraCaptureFrameSize(void* capture, int* width, int* height)
{
    const CameraCaptureController& controller = ControllerOf(capture);
    *width = static_cast<int>(controller._width);
    *height = static_cast<int>(controller._height);
}

// The destination must hold width × 4 × height bytes, as its rows are written without padding.
bool OrlenCameraCaptureReadToMemory(void* capture, void* destination, int width, int height)
{
    const CameraCaptureController& controller = ControllerOf(capture);
    const plat::PixelBufferRef& frame = controller._cmVideoSampling.cvImageBuffer;
    // The size must match the latest frame exactly, as nothing is scaled. The bytes must cover all
    // rows: 640 × 480 at 2560 bytes per row needs 1228800.
    if (width != controller._width || height != controller._height || frame == nullptr || frame->width != width || frame->height != height ||
        frame->bytes.size() < frame->bytesPerRow * size_t(height))
    {
        std::fprintf(stderr, "Refused a camera read: w == controller->_width && h == controller->_height does not hold\n");
        return false;
    }
    // Bottom row first. A delivered frame's bytes never change: no locked copy is needed.
    plat::CopyRowsFlipped(static_cast<uint8_t*>(destination), size_t(width) * 4, frame->bytes.data(), frame->bytesPerRow, size_t(width) * 4,
                          height);
    return true;
}

int OrlenCameraCaptureVideoRotationDeg(void* capture)
{
    const CameraCaptureController& controller = ControllerOf(capture);
    const bool front = controller.captureDevice != nullptr && controller.captureDevice->Position() == plat::CaptureDevicePosition::Front;
    // The portrait angles are the same for both cameras, while the landscape ones swap for the
    // front camera. A capture without a device counts as not front-facing.
    switch (plat::Application::Shared().GetStatusBarOrientation())
    {
        case 1: return 90;
        case 2: return 270;
        case 3: return front ? 180 : 0;
        case 4: return front ? 0 : 180;
        default: FailShellAssertion("false && \"bad orientation returned from OrlenCurrentOrientation()\"");
    }
}

bool OrlenCameraCaptureIsFlipped(void* capture)
{
    return plat::IsCVTextureFlippedForAPI(ControllerOf(capture)._cmVideoSampling.cvTextureCacheTexture);
}

// Answers 0 for undecided, 1 for allowed and 2 for anything else. Kind 1 asks for video and 2 for
// sound. Where the platform has no such query the answer is 1 for every kind, because that test
// comes first.
int OrlenCameraAuthorization(int kind)
{
    if (!plat::RespondsToAuthorizationStatusForMediaType())
        return 1;
    if (kind != 1 && kind != 2)
        return 2;
    const int status = plat::AuthorizationStatusForMediaType(kind == 1 ? "vide" : "soun");
    if (status == plat::kCaptureAuthorizationNotDetermined)
        return 0;
    return status == plat::kCaptureAuthorizationAuthorized ? 1 : 2;
}
