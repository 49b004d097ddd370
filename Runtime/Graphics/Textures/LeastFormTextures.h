#pragma once
#include "Runtime/Graphics/Textures/Texture.h"

// Least forms of the textures whose own code is not built yet: real subclasses of Texture (so
// that every object of class 27 is a Texture), with a 2D dimension, no data and nothing on the
// device.
// What both least forms answer; not a class of its own (their base class stays Texture).
class LeastFormTexture : public Texture
{
protected:
    LeastFormTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

public:
    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return 0; }
    int GetDataHeight() const override { return 0; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
};

class RenderTexture : public LeastFormTexture
{
    ORLEN_DECLARE_OBJECT_CLASS(RenderTexture, Texture, false)
public:
    RenderTexture(MemoryLabel label, ObjectCreationMode mode) : LeastFormTexture(label, mode) {}
};

class WebCamTexture : public LeastFormTexture
{
    ORLEN_DECLARE_OBJECT_CLASS(WebCamTexture, Texture, false)
public:
    WebCamTexture(MemoryLabel label, ObjectCreationMode mode) : LeastFormTexture(label, mode) {}
};

void RegisterClassCallbacks_RenderTexture();
void RegisterClassCallbacks_WebCamTexture();
// Every class of this library, for the processes that link it: before the class list runs.
void RegisterTextureClassCallbacks();
