#pragma once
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

    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return 0; }
    int GetDataHeight() const override { return 0; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
};

void RegisterClassCallbacks_WebCamTexture();
