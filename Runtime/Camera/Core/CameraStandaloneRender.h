#pragma once
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

namespace Pipeform { struct GlobalShaderState; }

// The device state an explicit camera render disturbs, taken on the stack around it: the
// viewport, the active render texture (0 for the back buffer), the current camera, the sRGB write
// flag and the device's projection, view and world matrices. Main thread.
struct SavedRenderState
{
    RectInt viewport;
    int activeRenderTexture = 0;
    int currentCamera = 0;
    bool sRGBWrite = false;
    Matrix4x4f projection;
    Matrix4x4f view;
    Matrix4x4f world;

    // Reads the current device and the camera registry.
    void Save();
    // The saved camera is current again with its shader inputs set up (none when it is gone), its
    // render texture active again (the back buffer when gone), then the device's values.
    void Restore(Pipeform::GlobalShaderState& shaderState) const;
};

// The view of cube face i (0-5: +X, -X, +Y, -Y, +Z, -Z) from position: the face's rotation after
// a move of the position to the origin.
Matrix4x4f CubeFaceWorldToCamera(int face, const Vector3f& position);

// The VR device an active headset would install; none does on this platform, so cameras never
// render in stereo.
class ICameraVRDevice
{
public:
    virtual ~ICameraVRDevice() = default;
    virtual bool IsActive() const = 0;
};
void SetICameraVRDevice(ICameraVRDevice* device);
ICameraVRDevice* GetICameraVRDevice();
