#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Player/Services/GfxDeviceServices.h"

// Stands in for the graphics device while it lives: records every call into the shared log and
// reads back a frame its test paints.
class RecordingGfxDevice final : public IGfxDeviceServices
{
public:
    explicit RecordingGfxDevice(std::vector<std::string>& log) : m_Log(log) { SetIGfxDeviceServices(this); }
    ~RecordingGfxDevice() override { SetIGfxDeviceServices(nullptr); }

    bool IsRealDeviceThread() override { return m_OnRealDeviceThread; }
    void AcquireContext() override { m_Log.push_back("acquire"); }
    void ReleaseContext() override { m_Log.push_back("release"); }
    void* GetNativeDevice() override { return &m_NativeDevice; }
    int32_t GetRenderer() override { return 17; }
    void BeforePluginEvent() override { m_Log.push_back("before"); }
    void AfterPluginEvent() override { m_Log.push_back("after"); }
    bool ReadPixelsRGBA32(int x, int y, int width, int height, uint8_t* destination) override;

    void* NativeDevice() { return &m_NativeDevice; }
    bool m_OnRealDeviceThread = true;
    bool m_ReadFails = false;
    // Pixel (x, y) of the frame, row 0 at the bottom; the read-back copies it.
    uint32_t (*m_Frame)(int x, int y, int readIndex) = nullptr;
    int m_ReadCount = 0;

private:
    std::vector<std::string>& m_Log;
    int m_NativeDevice = 0;
};
