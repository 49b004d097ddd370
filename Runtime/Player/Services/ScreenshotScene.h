#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Rect.h"

// What a screenshot asks of the screen, the cameras and the textures; the rendering layer installs
// it. Cameras and textures are named by instance ID; textures are the live objects of class 27.
class IScreenshotScene
{
public:
    virtual ~IScreenshotScene() = default;
    virtual int GetScreenWidth() = 0;
    virtual int GetScreenHeight() = 0;

    // The main camera list, in order.
    virtual void GetCameras(dynamic_array<int>& instanceIDs) = 0;
    virtual bool CameraExists(int camera) = 0;
    virtual Rectf GetNormalizedViewportRect(int camera) = 0;
    virtual void SetNormalizedViewportRect(int camera, const Rectf& rect) = 0;
    // Projection, world-to-camera and culling matrices back to automatic.
    virtual void ResetMatrices(int camera) = 0;
    virtual Rectf GetPixelRect(int camera) = 0;
    virtual Matrix4x4f GetProjectionMatrix(int camera) = 0;
    virtual bool IsOrthographic(int camera) = 0;
    // Makes the projection explicit.
    virtual void SetProjectionMatrix(int camera, const Matrix4x4f& projection) = 0;
    // Every camera of the main list whose display is active.
    virtual void RenderCameras() = 0;

    virtual float GetMipBias(int texture) = 0;
    virtual void SetMipBias(int texture, float bias) = 0;
    virtual bool HasMipMap(int texture) = 0;
    virtual int GetDimension(int texture) = 0; // 2 for 2D
    virtual void ApplySettings(int texture) = 0;

    virtual void GetGlobalAnisoLimits(int& minimum, int& maximum) = 0;
    virtual void SetGlobalAnisoLimits(int minimum, int maximum) = 0;
};

IScreenshotScene* GetIScreenshotScene();
void SetIScreenshotScene(IScreenshotScene* scene);

