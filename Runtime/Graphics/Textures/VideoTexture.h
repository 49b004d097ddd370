#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Graphics/Textures/Texture.h"

// A texture whose pixels come from a video source: a CPU frame buffer uploaded to the device, or
// (the camera textures) frames the device attaches to the texture's identifier without a copy.
// Every live video texture is in one list that the audio module walks once a frame, before level
// unloads and when the device is recreated. Main thread.
class BaseVideoTexture : public Texture
{
public:
    static constexpr int kVideoTextureClassID = 237;

    BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode);
    ~BaseVideoTexture() override;

    void CleanupBeforeDestroy() override;
    size_t GetMemorySize() const override;
    int GetClassIDVirtual() const override { return kVideoTextureClassID; }
    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference& image, int imageIndex = 0) const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    // Sets the size; with a frame buffer, makes one of opaque black pixels (one spare row before
    // it) and a device texture of it; then the sampler parameters.
    virtual void AllocateFrameBuffer(int width, int height);
    virtual void FreeFrameBuffer();
    // The frame's pixels in CPU memory (null without any).
    virtual const uint32_t* ReadFramePixels() { return m_FrameBuffer; }
    // The whole frame buffer to the device.
    virtual void UploadFrameBuffer();
    virtual void Update() = 0;
    virtual void Play() { m_IsPlaying = true; }
    virtual void Pause() { m_IsPlaying = false; }
    virtual void Stop() { m_IsPlaying = false; }
    virtual bool IsPlaying() const { return m_IsPlaying; }
    virtual void ModuleHookA() {}
    virtual void ModuleHookB() {}
    virtual int GetVideoRotationAngle() const { return 0; }
    virtual bool IsVideoVerticallyMirrored() const { return false; }
    // The frame buffer's pixel format: 32-bit ARGB.
    virtual int FrameBufferFormat() const { return kTexFormatARGB32; }

    bool DidUpdateThisFrame() const { return m_UpdatedThisFrame; }
    void SetDidUpdateThisFrame(bool updated) { m_UpdatedThisFrame = updated; }
    bool UsesFrameBuffer() const { return m_UsesFrameBuffer; }
    const uint32_t* GetFrameBuffer() const { return m_FrameBuffer; }

protected:
    void SetSize(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }
    void SetUsesFrameBuffer(bool uses) { m_UsesFrameBuffer = uses; }
    // A new frame buffer of width x height opaque black pixels in place of the old one (one spare
    // row before it); false, with the error, when the size overflows.
    bool ReallocateFramePixels(int width, int height);
    // Bilinear, clamped, anisotropy 1, no mip maps: the parameters every video frame samples with.
    void ApplyVideoSamplerParameters();

private:
    uint32_t* m_FrameBuffer = nullptr;
    // The allocation the frame buffer starts one row into.
    uint32_t* m_FrameAllocation = nullptr;
    int32_t m_Width = 16;
    int32_t m_Height = 16;
    bool m_IsPlaying = false;
    bool m_UpdatedThisFrame = false;
    bool m_UsesFrameBuffer = true;
};

// The walks of the video-texture list (the audio module's video-texture steps).
void UpdateAllVideoTextures();
void PauseAllVideoTextures();
void RecreateAllVideoTextures();
void CallVideoTexturesHookA();
void CallVideoTexturesHookB();
const std::vector<BaseVideoTexture*>& GetVideoTextureList();
