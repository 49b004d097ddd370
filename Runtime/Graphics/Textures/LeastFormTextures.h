#pragma once
#include <string>
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/Texture.h"

// Least forms of the textures whose own code is not built yet: real subclasses of Texture (so
// that every object of class 27 is a Texture), with a 2D dimension and no pixel data. The render
// texture has its own header; it is included here for the callers that know it from this one.
class WebCamTexture : public Texture
{
    ORLEN_DECLARE_OBJECT_CLASS(WebCamTexture, Texture, false)
public:
    WebCamTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

    // What the feed is asked for; it takes effect when the feed starts. This machine has no camera:
    // a feed never starts, so the texture never plays and never updates.
    void SetDeviceName(const std::string& name) { m_DeviceName = name; }
    const std::string& GetDeviceName() const { return m_DeviceName; }
    void SetRequestedWidth(int width) { m_RequestedWidth = width; }
    int GetRequestedWidth() const { return m_RequestedWidth; }
    void SetRequestedHeight(int height) { m_RequestedHeight = height; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    void SetRequestedFPS(float fps) { m_RequestedFPS = fps; }
    float GetRequestedFPS() const { return m_RequestedFPS; }
    bool IsPlaying() const { return false; }
    bool DidUpdateThisFrame() const { return false; }

    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return 0; }
    int GetDataHeight() const override { return 0; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

private:
    std::string m_DeviceName;
    int m_RequestedWidth = 0;
    int m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
};

void RegisterClassCallbacks_WebCamTexture();
