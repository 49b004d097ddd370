#pragma once
#include "Runtime/Player/Services/ScreenshotScene.h"

// What a screenshot asks of the running player: the screen manager's size, the camera registry's
// on-screen cameras and the live textures' sampling settings. Main thread; installed by the
// shell's engine while graphics run.
class PlayerScreenshotScene : public IScreenshotScene
{
public:
    int GetScreenWidth() override;
    int GetScreenHeight() override;
    void GetCameras(dynamic_array<int>& instanceIDs) override;
    bool CameraExists(int camera) override;
    Rectf GetNormalizedViewportRect(int camera) override;
    void SetNormalizedViewportRect(int camera, const Rectf& rect) override;
    void ResetMatrices(int camera) override;
    Rectf GetPixelRect(int camera) override;
    Matrix4x4f GetProjectionMatrix(int camera) override;
    bool IsOrthographic(int camera) override;
    void SetProjectionMatrix(int camera, const Matrix4x4f& projection) override;
    void RenderCameras() override;
    float GetMipBias(int texture) override;
    void SetMipBias(int texture, float bias) override;
    bool HasMipMap(int texture) override;
    int GetDimension(int texture) override;
    void ApplySettings(int texture) override;
    void GetGlobalAnisoLimits(int& minimum, int& maximum) override;
    void SetGlobalAnisoLimits(int minimum, int maximum) override;
};
