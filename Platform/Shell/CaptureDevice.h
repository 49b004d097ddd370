#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Video capture as the shell's camera capture uses it: devices with their active format's
// frame-rate ranges and configuration lock, the authorization query, sessions with presets, inputs
// and a video data output whose sample-buffer delegate hears each frame on the main queue. The
// devices are the machine's V4L2 cameras (read as YUYV and turned into BGRA) and those a process
// adds: a synthetic camera that draws its own frames while a session runs, or one whose frames the
// program hands in (tests, feeds of recorded images).
namespace plat
{
// A frame of 32-bit BGRA pixels, rows top first, with its presentation time in seconds.
struct PixelBuffer
{
    int width = 0;
    int height = 0;
    size_t bytesPerRow = 0;
    std::vector<uint8_t> bytes;
    double presentationTime = 0.0;
};
using PixelBufferRef = std::shared_ptr<const PixelBuffer>;

struct FrameRateRange
{
    double minFrameRate = 0.0;
    double maxFrameRate = 0.0;
    double MinFrameDuration() const { return maxFrameRate > 0.0 ? 1.0 / maxFrameRate : 0.0; }
    double MaxFrameDuration() const { return minFrameRate > 0.0 ? 1.0 / minFrameRate : 0.0; }
};

enum class CaptureDevicePosition
{
    Unspecified = 0,
    Back = 1,
    Front = 2,
};

class CaptureSession;

class CaptureDevice
{
public:
    CaptureDevice(std::string localizedName, CaptureDevicePosition position, int maxWidth, int maxHeight,
                  std::vector<FrameRateRange> frameRateRanges);
    virtual ~CaptureDevice() = default;

    const std::string& LocalizedName() const { return m_Name; }
    CaptureDevicePosition Position() const { return m_Position; }
    int MaxWidth() const { return m_MaxWidth; }
    int MaxHeight() const { return m_MaxHeight; }
    // The active format's ranges; a device without an active format has none and answers false.
    bool HasActiveFormat() const { return m_HasActiveFormat; }
    void SetHasActiveFormat(bool has) { m_HasActiveFormat = has; }
    const std::vector<FrameRateRange>& VideoSupportedFrameRateRanges() const { return m_Ranges; }

    // The frame durations are set only while the configuration is locked.
    bool LockForConfiguration();
    void UnlockForConfiguration();
    void SetLockable(bool lockable) { m_Lockable = lockable; }
    bool SetActiveMinFrameDuration(double seconds);
    bool SetActiveMaxFrameDuration(double seconds);
    double ActiveMinFrameDuration() const { return m_ActiveMinFrameDuration; }
    double ActiveMaxFrameDuration() const { return m_ActiveMaxFrameDuration; }

    // A frame handed in by the program: every running session the device feeds delivers it.
    void DeliverFrame(const PixelBufferRef& frame);

    // What a running session asks of the device itself; a device that draws or reads its own
    // frames starts and stops doing so here (handed-in devices do nothing).
    virtual void StartFrames(int width, int height, double frameDuration) {}
    virtual void StopFrames() {}

private:
    friend class CaptureSession;
    void Attach(CaptureSession* session);
    void Detach(CaptureSession* session);

    std::string m_Name;
    CaptureDevicePosition m_Position;
    int m_MaxWidth;
    int m_MaxHeight;
    std::vector<FrameRateRange> m_Ranges;
    bool m_HasActiveFormat = true;
    bool m_Lockable = true;
    bool m_Locked = false;
    double m_ActiveMinFrameDuration = 0.0;
    double m_ActiveMaxFrameDuration = 0.0;
    std::mutex m_SessionsLock;
    std::vector<CaptureSession*> m_Sessions;
};

// A camera that draws its own frames (a moving gradient) at the session's frame rate.
class SyntheticCaptureDevice : public CaptureDevice
{
public:
    SyntheticCaptureDevice(std::string localizedName, CaptureDevicePosition position);
    ~SyntheticCaptureDevice() override;
    void StartFrames(int width, int height, double frameDuration) override;
    void StopFrames() override;
    // The frame drawn n-th at that size (what the thread delivers).
    static PixelBufferRef DrawFrame(int width, int height, int frameNumber);

private:
    std::thread m_Thread;
    std::atomic<bool> m_Running{false};
};

// The video devices in the platform's order: the machine's V4L2 cameras, then those added.
std::vector<std::shared_ptr<CaptureDevice>> CaptureDevicesWithMediaTypeVideo();
void AddCaptureDevice(std::shared_ptr<CaptureDevice> device);
void RemoveAddedCaptureDevices();
// Leaves the machine's cameras out of the list (tests fix their own devices).
void SetSystemCaptureDevicesListed(bool listed);

// The platform's authorization statuses: 0 not determined, 1 restricted, 2 denied, 3 authorized.
// Media types: "vide" and "soun". The desktop never asks the user: the status is what the
// process sets (3 by default); a process may also take the query away (older systems had none).
enum CaptureAuthorizationStatus
{
    kCaptureAuthorizationNotDetermined = 0,
    kCaptureAuthorizationRestricted = 1,
    kCaptureAuthorizationDenied = 2,
    kCaptureAuthorizationAuthorized = 3,
};
bool RespondsToAuthorizationStatusForMediaType();
int AuthorizationStatusForMediaType(const std::string& mediaType);
void SetCaptureAuthorizationStatus(int status);
void SetCaptureAuthorizationQueryAvailable(bool available);

// The video data output: late frames discarded or not, the minimum frame duration, the pixel
// format, and the delegate that hears each frame on the main queue.
class CaptureVideoDataOutput
{
public:
    static constexpr uint32_t kPixelFormatBGRA = 0x42475241; // 'BGRA'
    bool alwaysDiscardsLateVideoFrames = false;
    double minFrameDuration = 0.0;
    uint32_t pixelFormat = kPixelFormatBGRA;
    // Called on the main queue with each frame while the session runs.
    std::function<void(const PixelBufferRef& frame)> sampleBufferDelegate;
};

// The sized session presets, smallest first; "AVCaptureSessionPresetHigh" is the device's largest.
struct CaptureSessionPreset
{
    const char* name;
    int width;
    int height;
};
inline constexpr CaptureSessionPreset kCaptureSessionPresets[] = {
    {"AVCaptureSessionPreset352x288", 352, 288},
    {"AVCaptureSessionPreset640x480", 640, 480},
    {"AVCaptureSessionPreset1280x720", 1280, 720},
    {"AVCaptureSessionPreset1920x1080", 1920, 1080},
};

class CaptureSession
{
public:
    ~CaptureSession();
    bool CanAddInput(const std::shared_ptr<CaptureDevice>& device) const { return device != nullptr && m_Input == nullptr; }
    void AddInput(std::shared_ptr<CaptureDevice> device);
    void RemoveInput();
    void AddOutput(std::shared_ptr<CaptureVideoDataOutput> output);
    void RemoveOutput();
    // A preset fits when the input's device delivers frames that large.
    bool CanSetSessionPreset(const std::string& preset) const;
    void SetSessionPreset(const std::string& preset) { m_Preset = preset; }
    const std::string& SessionPreset() const { return m_Preset; }
    // The frame size of the preset on the input's device.
    void PresetSize(int& width, int& height) const;
    void StartRunning();
    void StopRunning();
    bool IsRunning() const { return m_Running; }

private:
    friend class CaptureDevice;
    // From the device (any thread): on to the main queue while the session still runs.
    void Deliver(const PixelBufferRef& frame);

    std::shared_ptr<CaptureDevice> m_Input;
    std::shared_ptr<CaptureVideoDataOutput> m_Output;
    std::string m_Preset = "AVCaptureSessionPresetHigh";
    bool m_Running = false;
    // Frames posted before the session stopped find it gone.
    std::shared_ptr<std::atomic<bool>> m_Alive = std::make_shared<std::atomic<bool>>(true);
};
}
