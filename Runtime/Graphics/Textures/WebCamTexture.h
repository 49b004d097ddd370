#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Graphics/Textures/VideoTexture.h"

// A video texture with a device name: the camera textures' common base.
class BaseWebCamTexture : public BaseVideoTexture
{
public:
    using BaseVideoTexture::BaseVideoTexture;
    void SetDeviceName(const std::string& name) { m_DeviceName = name; }
    const std::string& GetDeviceName() const { return m_DeviceName; }
    virtual bool IsCapturing() const = 0;

private:
    std::string m_DeviceName;
};

// What the engine keeps of an open capture: the shell's controller, the latest frame's native
// texture, the owner's texture identifier, and whether a frame is new and its pixels were read.
struct WebCamCaptureRecord
{
    void* controller = nullptr;
    intptr_t nativeFrameTexture = 0;
    TextureID textureID = 0;
    bool newFrame = false;
    bool pixelsRead = false;
};

struct WebCamDeviceEntry
{
    std::string name;
    int32_t flags = 0; // 1: the camera faces the user
};

// A camera texture: each frame the shell's capture delivers while it plays becomes its content
// (the device attaches the frame's native texture to the texture's identifier). Main thread.
class WebCamTexture : public BaseWebCamTexture
{
    ORLEN_DECLARE_OBJECT_CLASS(WebCamTexture, BaseWebCamTexture, false)
public:
    static constexpr const char* kNoCameraName = "no camera available.";

    WebCamTexture(MemoryLabel label, ObjectCreationMode mode);
    ~WebCamTexture() override;

    void SetRequestedWidth(int width) { m_RequestedWidth = width; }
    int GetRequestedWidth() const { return m_RequestedWidth; }
    void SetRequestedHeight(int height) { m_RequestedHeight = height; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    void SetRequestedFPS(float fps) { m_RequestedFPS = fps; }
    float GetRequestedFPS() const { return m_RequestedFPS; }

    // Opens the capture when none is open (a failed open leaves the texture playing without one)
    // and runs it.
    void Play() override;
    void Pause() override;
    void Stop() override;
    // Takes a new camera frame: its size, and (OpenGL ES) its sampler parameters.
    void Update() override;
    // The current frame's pixels as bottom-up BGRA, read once per frame.
    const uint32_t* ReadFramePixels() override;
    int GetVideoRotationAngle() const override;
    bool IsVideoVerticallyMirrored() const override;
    int FrameBufferFormat() const override { return kTexFormatBGRA32; }
    bool IsCapturing() const override { return m_Capturing; }
    const WebCamCaptureRecord* GetCaptureRecord() const { return m_Capture; }

    // The texture's own device name when set, else the first camera's, else kNoCameraName.
    std::string DefaultDeviceName() const;
    // The camera's index in the device list; -1, with an error, when there is none of that name.
    static int FindDeviceIndex(const std::string& name);

private:
    void OpenCapture();
    void CloseCapture();

    int32_t m_RequestedWidth = 0;
    int32_t m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
    bool m_Capturing = false;
    WebCamCaptureRecord* m_Capture = nullptr;
};

// The cameras in the platform's order, each name made unique with " 1", " 2", ... as needed.
std::vector<WebCamDeviceEntry> ListWebCamDevices();
// The shell's frame callback: the record takes the frame's native texture, which the device
// attaches to the texture's identifier.
void OrlenWebCamFrameArrived(intptr_t nativeTexture, void* captureRecord);

void RegisterClassCallbacks_WebCamTexture();
