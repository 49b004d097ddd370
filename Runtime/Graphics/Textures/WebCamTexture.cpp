/*
 * Turns a camera capture into a texture through one WebCamCaptureRecord shared with the shell.
 * Play opens the capture and hands over the record; OrlenWebCamFrameArrived stores each frame
 * there and attaches it to the texture's identifier. Update takes a waiting frame's size and
 * clears newFrame, while ReadFramePixels copies pixels to CPU memory on request and sets
 * pixelsRead. Stop closes an open capture and drops its record, so a later Play starts with a new
 * one.
 */
#include "Runtime/Graphics/Textures/WebCamTexture.h"
#include <cstdio>
#include "Platform/Shell/CameraCapture.h"
#include "Platform/Shell/DisplayConnection.h"
#include "Platform/Shell/DisplaySurface.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"

namespace
{
// FindDeviceIndex looks cameras up by name, so two that both report Cam must differ: the second is
// stored as Cam 1. A null name counts as empty.
void AddWebCamDeviceUnique(void* userData, const char* name, bool frontFacing)
{
    auto& devices = *static_cast<std::vector<WebCamDeviceEntry>*>(userData);
    std::string candidate = name != nullptr ? name : "";
    for (int i = 0;; ++i)
    {
        if (i > 0)
            candidate.append(" ").append(std::to_string(i));
        bool taken = false;
        for (const WebCamDeviceEntry& entry : devices)
            taken = taken || entry.name == candidate;
        if (!taken)
            break;
    }
    devices.push_back({candidate, frontFacing ? 1 : 0});
}

bool MetalSelected() { return plat::OrlenSelectedRenderingAPI() == plat::apiMetal; }
} // namespace

std::vector<WebCamDeviceEntry> ListWebCamDevices()
{
    std::vector<WebCamDeviceEntry> devices;
    OrlenListCaptureDevices(&devices, &AddWebCamDeviceUnique);
    return devices;
}

void OrlenWebCamFrameArrived(intptr_t nativeTexture, void* captureRecord)
{
    auto* record = static_cast<WebCamCaptureRecord*>(captureRecord);
    if (record == nullptr)
        return;
    // A frame that arrives before Update has run replaces the waiting one, and clearing pixelsRead
    // makes the next ReadFramePixels copy again.
    record->nativeFrameTexture = nativeTexture;
    record->newFrame = true;
    record->pixelsRead = false;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->RegisterNativeTexture(record->textureID, nativeTexture);
}

WebCamTexture::WebCamTexture(MemoryLabel label, ObjectCreationMode mode) : BaseWebCamTexture(label, mode) {}

WebCamTexture::~WebCamTexture()
{
    CloseCapture();
}

std::string WebCamTexture::DefaultDeviceName() const
{
    if (!GetDeviceName().empty())
        return GetDeviceName();
    const std::vector<WebCamDeviceEntry> devices = ListWebCamDevices();
    return devices.empty() ? std::string(kNoCameraName) : devices.front().name;
}

// The index is a position in a listing made for this call, so it holds only while the set of
// cameras stays the same. An empty name picks camera 0.
int WebCamTexture::FindDeviceIndex(const std::string& name)
{
    const std::vector<WebCamDeviceEntry> devices = ListWebCamDevices();
    if (name.empty())
    {
        if (!devices.empty())
            return 0;
        ErrorString("No available webcams are found. Either there is no webcam connected, or they are all in use by other applications "
                    "(like Skype).");
        return -1;
    }
    for (size_t i = 0; i < devices.size(); ++i)
    {
        if (devices[i].name == name)
            return static_cast<int>(i);
    }
    ErrorString("Cannot find webcam device " + name + ".");
    return -1;
}

void WebCamTexture::OpenCapture()
{
    SetUsesFrameBuffer(false);
    const int index = FindDeviceIndex(GetDeviceName());
    if (index < 0)
        return;
    m_Capture = new WebCamCaptureRecord;
    // The record is handed to the shell here, so it has to exist first. The frame rate is cut to a
    // whole number: 29.97 becomes 29.
    m_Capture->controller = OrlenOpenCameraCapture(index, m_RequestedWidth, m_RequestedHeight, static_cast<int>(m_RequestedFPS), m_Capture);
    m_Capture->textureID = GetTextureID();
    m_Capturing = m_Capture->controller != nullptr;
    if (!m_Capturing)
    {
        // m_Capturing is false here, so Stop just clears the playing state and the record has to
        // be deleted below.
        Stop();
        delete m_Capture;
        m_Capture = nullptr;
        return;
    }
    TextureIDMap::Update(GetTextureID(), this);
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (MetalSelected() && device != nullptr)
    {
        // A black frame stands in until the camera's first one.
        const std::vector<uint32_t> black(16 * 16, 0xFF000000u);
        // 256 pixels of 4 bytes make 1024. In little-endian memory 0xFF000000 is 00 00 00 FF: no
        // blue, green or red, and full alpha.
        device->UploadTexture2D(GetTextureID(), kTexDim2D, reinterpret_cast<const uint8_t*>(black.data()), black.size() * 4, 16, 16,
                                       kTexFormatBGRA32, 1, 0, 0, 0);
    }
}

void WebCamTexture::CloseCapture()
{
    if (m_Capture != nullptr)
    {
        // The shell was given a pointer to the record, so the controller is closed before the
        // record is deleted.
        OrlenCloseCameraCapture(m_Capture->controller);
        delete m_Capture;
        m_Capture = nullptr;
    }
    m_Capturing = false;
}

void WebCamTexture::Play()
{
    // After Pause the capture is still open and is simply run again.
    if (m_Capture == nullptr)
        OpenCapture();
    if (m_Capture != nullptr)
        OrlenRunCameraCapture(m_Capture->controller);
    // Comes last because a failed open can call Stop, which would clear the playing state set
    // here.
    BaseWebCamTexture::Play();
}

void WebCamTexture::Pause()
{
    if (m_Capturing)
        OrlenHaltCameraCapture(m_Capture->controller);
    BaseWebCamTexture::Pause();
}

void WebCamTexture::Stop()
{
    if (m_Capturing)
    {
        CloseCapture();
        FreeFrameBuffer();
    }
    BaseWebCamTexture::Stop();
}

void WebCamTexture::Update()
{
    if (!m_Capturing || m_Capture == nullptr || !m_Capture->newFrame)
        return;
    int width = 0;
    int height = 0;
    OrlenCameraCaptureFrameSize(m_Capture->controller, &width, &height);
    SetSize(width, height);
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (!MetalSelected() && device != nullptr)
    {
        // A new frame may bring another native texture, and in OpenGL ES these parameters belong
        // to the texture object, so they are set again for each frame taken.
        GfxTextureBinding binding;
        binding.textureUnit = 0;
        binding.texture = GetTextureID();
        device->SetTextures(2, 1, &binding);
        device->SetTextureParams(GetTextureID(), kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false, 0, 0.0f);
    }
    SetDidUpdateThisFrame(true);
    m_Capture->newFrame = false;
}

const uint32_t* WebCamTexture::ReadFramePixels()
{
    if (m_Capture == nullptr)
        return GetFrameBuffer();
    if (m_Capture->pixelsRead)
        return GetFrameBuffer();
    int width = 0;
    int height = 0;
    OrlenCameraCaptureFrameSize(m_Capture->controller, &width, &height);
    if (GetFrameBuffer() == nullptr || width != GetDataWidth() || height != GetDataHeight())
    {
        SetSize(width, height);
        ReallocateFramePixels(width, height);
    }
    // A failed read leaves pixelsRead false, so the next call tries again; the caller gets what
    // the buffer holds, or null without one.
    if (GetFrameBuffer() == nullptr ||
        !OrlenCameraCaptureReadToMemory(m_Capture->controller, const_cast<uint32_t*>(GetFrameBuffer()), width, height))
        return GetFrameBuffer();
    m_Capture->pixelsRead = true;
    return GetFrameBuffer();
}

int WebCamTexture::GetVideoRotationAngle() const
{
    // Before a successful open and after Stop there is no record, hence no controller to ask.
    if (m_Capture == nullptr)
    {
        ErrorStringObject("Accesing WebCamTexture.videoRotationAngle before it is fully inited. Returning 0", GetInstanceID());
        return 0;
    }
    return OrlenCameraCaptureVideoRotationDeg(m_Capture->controller);
}

bool WebCamTexture::IsVideoVerticallyMirrored() const
{
    if (m_Capture == nullptr)
    {
        ErrorStringObject("Accesing WebCamTexture.videoVerticallyMirrored before it is fully inited. Returning false", GetInstanceID());
        return false;
    }
    return OrlenCameraCaptureIsFlipped(m_Capture->controller);
}

void RegisterClassCallbacks_WebCamTexture()
{
    RegisterClassCallbacks(WebCamTexture::kClassID, &RegisterObjectClass<WebCamTexture>, nullptr, nullptr, nullptr);
}
