/*
 * Lists cameras and carries their frames from a device's own thread to the main queue. A session
 * that starts running attaches itself to its input device and asks it for frames; the device
 * passes each one to its attached sessions, and a session posts it to the main run loop for the
 * output's delegate. Stopping goes the other way: the frame source ends, the session detaches, and
 * a shared flag drops what is still queued. The device lists and the authorization answers live in
 * one process-wide registry behind a single lock.
 */
#include "Platform/Shell/CaptureDevice.h"
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include "Platform/Shell/MonotonicClock.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/YuyvFrameReader.h"

namespace plat
{
namespace
{
// A V4L2 camera read with read() as YUYV, each frame turned into BGRA on the reading thread.
class V4L2CaptureDevice : public CaptureDevice
{
public:
    // Every V4L2 camera gets the same limits, 1920x1080 at 1 to 30 frames a second, without asking
    // the driver. They decide which presets a session accepts; the real size is settled in
    // StartFrames.
    V4L2CaptureDevice(std::string path, std::string name)
        : CaptureDevice(std::move(name), CaptureDevicePosition::Unspecified, 1920, 1080, {{1.0, 30.0}}), m_Path(std::move(path))
    {
    }
    // The reader's callback uses this object, so it is stopped while the object is still whole.
    ~V4L2CaptureDevice() override { StopFrames(); }

    void StartFrames(int width, int height, double frameDuration) override
    {
        // A restart ends the previous reader first, so the device has one open stream at a time.
        StopFrames();
        // Non-blocking: the reader waits for frames with a time-out, so a stop never hangs.
        const int file = open(m_Path.c_str(), O_RDWR | O_NONBLOCK);
        // A camera that cannot be opened simply delivers nothing; the session is not told and
        // still counts as running.
        if (file < 0)
            return;
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = static_cast<uint32_t>(width);
        format.fmt.pix.height = static_cast<uint32_t>(height);
        format.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
        format.fmt.pix.field = V4L2_FIELD_NONE;
        // The driver may accept the call and yet change the request to what it supports, so the
        // pixel format is checked again even on success.
        if (ioctl(file, VIDIOC_S_FMT, &format) != 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV)
        {
            std::printf("%s: the camera gives no YUYV frames\n", m_Path.c_str());
            close(file);
            return;
        }
        // The size and row stride come from the structure the driver filled in, not from the
        // arguments. Asked for 1920x1080, a camera that settles on 1280x720 is read as 1280x720.
        // The open file goes to the reader here; the failure path above closes it itself.
        m_Reader.Start(file, format.fmt.pix.width, format.fmt.pix.height, format.fmt.pix.bytesperline, frameDuration,
                       [this](const PixelBufferRef& frame) { DeliverFrame(frame); });
    }

    void StopFrames() override { m_Reader.Stop(); }

private:
    std::string m_Path;
    YuyvFrameReader m_Reader;
};

std::vector<std::shared_ptr<CaptureDevice>> FindV4L2Devices()
{
    std::vector<std::shared_ptr<CaptureDevice>> devices;
    // Numbers can have gaps, for instance video0 and video2 without video1, so a failed open skips
    // to the next index rather than ending the search.
    for (int index = 0; index < 64; ++index)
    {
        const std::string path = "/dev/video" + std::to_string(index);
        const int file = open(path.c_str(), O_RDWR | O_NONBLOCK);
        if (file < 0)
            continue;
        v4l2_capability capability{};
        // device_caps describes this very node, while one camera may own several nodes, some
        // without pictures. Read/write support is required because frames are fetched with read().
        const bool camera = ioctl(file, VIDIOC_QUERYCAP, &capability) == 0 &&
                            (capability.device_caps & V4L2_CAP_VIDEO_CAPTURE) != 0 && (capability.device_caps & V4L2_CAP_READWRITE) != 0;
        close(file);
        if (camera)
            devices.push_back(std::make_shared<V4L2CaptureDevice>(path, reinterpret_cast<const char*>(capability.card)));
    }
    return devices;
}

// The process-wide device lists and authorization settings. The lock guards every other field.
struct CaptureState
{
    std::mutex lock;
    std::vector<std::shared_ptr<CaptureDevice>> added;
    std::vector<std::shared_ptr<CaptureDevice>> system;
    // The search for system cameras runs once; its result is kept, so a camera plugged in later
    // does not join the list.
    bool systemSearched = false;
    bool systemListed = true;
    int authorization = kCaptureAuthorizationAuthorized;
    bool authorizationQuery = true;
};

// Built on first use, so it is ready even for a call made during static initialization.
CaptureState& CaptureRegistry()
{
    static CaptureState s_State;
    return s_State;
}
} // namespace

CaptureDevice::CaptureDevice(std::string localizedName, CaptureDevicePosition position, int maxWidth, int maxHeight,
                             std::vector<FrameRateRange> frameRateRanges)
    : m_Name(std::move(localizedName)), m_Position(position), m_MaxWidth(maxWidth), m_MaxHeight(maxHeight), m_Ranges(std::move(frameRateRanges))
{
}

// Neither waits nor counts: a second lock succeeds as well, and one unlock ends both. When the
// device is not lockable this also clears a lock held before.
bool CaptureDevice::LockForConfiguration()
{
    m_Locked = m_Lockable;
    return m_Locked;
}

void CaptureDevice::UnlockForConfiguration() { m_Locked = false; }

// Refused unless the configuration is locked. StartRunning reads the value, so a change made while
// a session runs counts from its next start.
bool CaptureDevice::SetActiveMinFrameDuration(double seconds)
{
    if (!m_Locked)
        return false;
    m_ActiveMinFrameDuration = seconds;
    return true;
}

bool CaptureDevice::SetActiveMaxFrameDuration(double seconds)
{
    if (!m_Locked)
        return false;
    m_ActiveMaxFrameDuration = seconds;
    return true;
}

void CaptureDevice::DeliverFrame(const PixelBufferRef& frame)
{
    // Held during the calls so that Detach cannot return while a session is still being handed a
    // frame. Deliver just posts to the run loop, which keeps the wait short.
    std::lock_guard<std::mutex> guard(m_SessionsLock);
    for (CaptureSession* session : m_Sessions)
        session->Deliver(frame);
}

void CaptureDevice::Attach(CaptureSession* session)
{
    std::lock_guard<std::mutex> guard(m_SessionsLock);
    m_Sessions.push_back(session);
}

void CaptureDevice::Detach(CaptureSession* session)
{
    std::lock_guard<std::mutex> guard(m_SessionsLock);
    m_Sessions.erase(std::remove(m_Sessions.begin(), m_Sessions.end(), session), m_Sessions.end());
}

SyntheticCaptureDevice::SyntheticCaptureDevice(std::string localizedName, CaptureDevicePosition position)
    : CaptureDevice(std::move(localizedName), position, 1920, 1080, {{2.0, 30.0}, {1.0, 60.0}})
{
}

// Joins the drawing thread here, since that thread calls members of this class and of its base.
SyntheticCaptureDevice::~SyntheticCaptureDevice() { StopFrames(); }

PixelBufferRef SyntheticCaptureDevice::DrawFrame(int width, int height, int frameNumber)
{
    auto frame = std::make_shared<PixelBuffer>();
    frame->width = width;
    frame->height = height;
    frame->bytesPerRow = size_t(width) * 4;
    frame->bytes.resize(frame->bytesPerRow * size_t(height));
    for (int y = 0; y < height; ++y)
    {
        uint8_t* row = frame->bytes.data() + size_t(y) * frame->bytesPerRow;
        for (int x = 0; x < width; ++x)
        {
            // Bytes are blue, green, red, alpha, each wrapping at 256. In frame 5 the pixel at
            // x=300, y=20 gets blue 305 & 255 = 49, green 20, red 5. Adding the frame number moves
            // the blue ramp one pixel left per frame.
            row[x * 4 + 0] = static_cast<uint8_t>((x + frameNumber) & 0xFF);
            row[x * 4 + 1] = static_cast<uint8_t>(y & 0xFF);
            row[x * 4 + 2] = static_cast<uint8_t>(frameNumber & 0xFF);
            row[x * 4 + 3] = 255;
        }
    }
    return frame;
}

void SyntheticCaptureDevice::StartFrames(int width, int height, double frameDuration)
{
    // Assigning to a std::thread that is still joinable would terminate the process, so the old
    // one is joined first.
    StopFrames();
    m_Running = true;
    m_Thread = std::thread([this, width, height, frameDuration] {
        // A duration of zero or less means the session set no rate, and 30 frames a second is
        // used.
        const auto interval = std::chrono::duration<double>(frameDuration > 0.0 ? frameDuration : 1.0 / 30.0);
        for (int frame = 0; m_Running; ++frame)
        {
            // Casting const away is allowed because DrawFrame created the buffer as non-const and
            // nobody else holds it yet. The time must be set before DeliverFrame shares it.
            auto drawn = std::const_pointer_cast<PixelBuffer>(DrawFrame(width, height, frame));
            drawn->presentationTime = GetTimeSinceStartup();
            DeliverFrame(drawn);
            std::this_thread::sleep_for(interval);
        }
    });
}

void SyntheticCaptureDevice::StopFrames()
{
    // Cleared before the join, or the loop would never end. The thread may be asleep, so the join
    // can take up to about one frame interval.
    m_Running = false;
    if (m_Thread.joinable())
        m_Thread.join();
}

std::vector<std::shared_ptr<CaptureDevice>> CaptureDevicesWithMediaTypeVideo()
{
    CaptureState& state = CaptureRegistry();
    std::lock_guard<std::mutex> guard(state.lock);
    // Hidden system cameras are not searched for at all, so no device file is opened until they
    // are listed.
    if (state.systemListed && !state.systemSearched)
    {
        state.system = FindV4L2Devices();
        state.systemSearched = true;
    }
    // Returns a copy, so later additions or removals do not disturb a caller walking the list.
    // System cameras come first, so hiding them shifts the index of each added device.
    std::vector<std::shared_ptr<CaptureDevice>> devices = state.systemListed ? state.system : std::vector<std::shared_ptr<CaptureDevice>>();
    devices.insert(devices.end(), state.added.begin(), state.added.end());
    return devices;
}

void AddCaptureDevice(std::shared_ptr<CaptureDevice> device)
{
    std::lock_guard<std::mutex> guard(CaptureRegistry().lock);
    CaptureRegistry().added.push_back(std::move(device));
}

void RemoveAddedCaptureDevices()
{
    std::lock_guard<std::mutex> guard(CaptureRegistry().lock);
    CaptureRegistry().added.clear();
}

void SetSystemCaptureDevicesListed(bool listed)
{
    std::lock_guard<std::mutex> guard(CaptureRegistry().lock);
    CaptureRegistry().systemListed = listed;
}

bool RespondsToAuthorizationStatusForMediaType()
{
    std::lock_guard<std::mutex> guard(CaptureRegistry().lock);
    return CaptureRegistry().authorizationQuery;
}

// The media type is ignored: video and audio share one status.
int AuthorizationStatusForMediaType(const std::string&)
{
    std::lock_guard<std::mutex> guard(CaptureRegistry().lock);
    return CaptureRegistry().authorization;
}

void SetCaptureAuthorizationStatus(int status)
{
    std::lock_guard<std::mutex> guard(CaptureRegistry().lock);
    CaptureRegistry().authorization = status;
}

void SetCaptureAuthorizationQueryAvailable(bool available)
{
    std::lock_guard<std::mutex> guard(CaptureRegistry().lock);
    CaptureRegistry().authorizationQuery = available;
}

CaptureSession::~CaptureSession()
{
    // StopRunning uses m_Input, so it has to come before RemoveInput clears it.
    StopRunning();
    RemoveInput();
}

void CaptureSession::AddInput(std::shared_ptr<CaptureDevice> device)
{
    m_Input = std::move(device);
}

void CaptureSession::RemoveInput()
{
    if (m_Input != nullptr)
    {
        m_Input->Detach(this);
        m_Input.reset();
    }
}

void CaptureSession::AddOutput(std::shared_ptr<CaptureVideoDataOutput> output) { m_Output = std::move(output); }
void CaptureSession::RemoveOutput() { m_Output.reset(); }

bool CaptureSession::CanSetSessionPreset(const std::string& preset) const
{
    if (preset == "AVCaptureSessionPresetHigh")
        return true;
    for (const CaptureSessionPreset& size : kCaptureSessionPresets)
    {
        // A sized preset needs both dimensions to fit: a 1280x720 device takes 640x480 but not
        // 1920x1080. Without an input every listed size is accepted.
        if (preset == size.name)
            return m_Input == nullptr || (size.width <= m_Input->MaxWidth() && size.height <= m_Input->MaxHeight());
    }
    return false;
}

void CaptureSession::PresetSize(int& width, int& height) const
{
    // The device's largest size is the starting value and stays for the High preset, which is not
    // in the table. Without an input that gives 0x0.
    width = m_Input != nullptr ? m_Input->MaxWidth() : 0;
    height = m_Input != nullptr ? m_Input->MaxHeight() : 0;
    for (const CaptureSessionPreset& size : kCaptureSessionPresets)
    {
        if (m_Preset == size.name)
        {
            width = size.width;
            height = size.height;
        }
    }
}

void CaptureSession::StartRunning()
{
    if (m_Running || m_Input == nullptr)
        return;
    m_Running = true;
    *m_Alive = true;
    // Attached before the frames start, so the first one already finds the session.
    m_Input->Attach(this);
    int width = 0;
    int height = 0;
    PresetSize(width, height);
    // The device's own minimum duration wins over the output's. With 0 on the device and 1/15 on
    // the output, frames are asked for at 15 a second; with neither set, 0 leaves the rate to the
    // device.
    const double duration = m_Input->ActiveMinFrameDuration() > 0.0 ? m_Input->ActiveMinFrameDuration()
                                                                     : (m_Output != nullptr ? m_Output->minFrameDuration : 0.0);
    m_Input->StartFrames(width, height, duration);
}

void CaptureSession::StopRunning()
{
    if (!m_Running)
        return;
    m_Running = false;
    // The source is stopped without holding the sessions lock; its thread takes that lock to
    // deliver, so joining it under the lock would deadlock.
    m_Input->StopFrames();
    // After this returns no delivery to this session is in progress, so m_Alive can be replaced
    // below.
    m_Input->Detach(this);
    // Frames already on their way to the main queue are dropped there.
    *m_Alive = false;
    // Queued frames keep the old flag, which stays false. A fresh one lets the session start again
    // without bringing those frames back to life.
    m_Alive = std::make_shared<std::atomic<bool>>(false);
}

void CaptureSession::Deliver(const PixelBufferRef& frame)
{
    // The posted call holds its own references to the flag and output rather than to the session,
    // which may be destroyed before the main queue gets to it.
    const std::shared_ptr<std::atomic<bool>> alive = m_Alive;
    const std::shared_ptr<CaptureVideoDataOutput> output = m_Output;
    if (output == nullptr)
        return;
    RunLoop::Main().Post([alive, output, frame] {
        if (*alive && output->sampleBufferDelegate)
            output->sampleBufferDelegate(frame);
    });
}
}
