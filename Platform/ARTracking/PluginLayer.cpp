// The plug-in functions over the process's kit session.
#include "Platform/ARTracking/PluginLayer.h"
#include <algorithm>
#include <cstring>
#include "Platform/ARTracking/KitSession.h"

using ark::GetKitSession;

extern "C" {
// A null spec answers 0 here, because building the std::string parameter from a null pointer is
// undefined. Session results of type bool leave this layer as 1 or 0.
int arConfigureFeed(const char* spec) { return spec && GetKitSession().ConfigureFeed(spec) ? 1 : 0; }
void arSetCameraFieldOfView(float degrees)
{
    // Both bounds are exclusive, and NaN fails the comparisons too; a refused angle leaves the
    // earlier setting in place and the caller is not told.
    if (degrees > 1.0f && degrees < 179.0f)
        GetKitSession().SetFieldOfView(degrees);
}
int arInitialize(void) { return GetKitSession().Initialize(); }
void arDeinitialize(void) { GetKitSession().Deinitialize(); }
int arIsInitialized(void) { return GetKitSession().IsInitialized() ? 1 : 0; }
// The pointer leads into the session's own string, so it holds only until the last error next
// changes; callers that keep the text must copy it.
const char* arGetLastError(void) { return GetKitSession().LastError().c_str(); }

int arLoadDataSet(const char* descriptionPath)
{
    // The handle and the error codes share this return value.
    return descriptionPath ? GetKitSession().LoadDataset(descriptionPath) : AR_INIT_ERROR_DATASET_MISSING;
}
int arActivateDataSet(int handle) { return GetKitSession().SetDatasetActive(handle, true) ? 1 : 0; }
int arDeactivateDataSet(int handle) { return GetKitSession().SetDatasetActive(handle, false) ? 1 : 0; }

int arStartCamera(void) { return GetKitSession().StartCamera() ? 1 : 0; }
int arStopCamera(void) { return GetKitSession().StopCamera() ? 1 : 0; }
int arStartTracker(void) { return GetKitSession().StartTracker() ? 1 : 0; }
int arStopTracker(void) { return GetKitSession().StopTracker() ? 1 : 0; }

int cameraDeviceSetFlashTorchMode(int on) { return GetKitSession().SetTorch(on != 0) ? 1 : 0; }
int cameraDeviceSetFocusMode(int mode) { return GetKitSession().SetFocusMode(mode) ? 1 : 0; }
int arSetFrameFormat(int format, int enabled) { return GetKitSession().SetFrameFormat(format, enabled != 0) ? 1 : 0; }
int arGetCameraImage(int format, unsigned char* pixels, int capacity, int* width, int* height)
{
    // Locals let a caller pass null for either size, and their zeros are what it reads if the
    // session sets none.
    int w = 0, h = 0;
    const int bytes = GetKitSession().CameraImage(format, pixels, capacity, w, h);
    if (width)
        *width = w;
    if (height)
        *height = h;
    return bytes;
}
int arGetCameraFrameSize(int* width, int* height)
{
    const ark::CameraModel& camera = GetKitSession().Camera();
    if (width)
        *width = camera.width;
    if (height)
        *height = camera.height;
    // The sizes are written even when the answer is 0, which rests on the width alone.
    return camera.width > 0 ? 1 : 0;
}

int hasSurfaceBeenRecreated(void) { return GetKitSession().TakeSurfaceRecreated() ? 1 : 0; }
void arOnSurfaceRecreated(void) { GetKitSession().OnSurfaceRecreated(); }
void arSetSurfaceOrientationIOS(int orientation) { GetKitSession().SetSurfaceOrientation(orientation); }
int arGetSurfaceOrientation(void) { return GetKitSession().SurfaceOrientation(); }

int arGetTargetCount(void) { return GetKitSession().TargetCount(); }
int arGetTargetName(int targetId, char* name, int capacity)
{
    const ark::TargetDescription* target = GetKitSession().Target(targetId);
    if (!target)
        return 0;
    if (name && capacity > 0)
    {
        // One byte is kept for the terminator: with capacity 8, a 12-byte name gives 7 bytes and a
        // zero at index 7.
        const size_t copied = std::min(target->name.size(), size_t(capacity - 1));
        std::memcpy(name, target->name.data(), copied);
        name[copied] = '\0';
    }
    // The full length, not the copied one: a result of capacity or more means the name was cut,
    // and a null buffer asks for the length alone.
    return int(target->name.size());
}
int arGetTargetSize(int targetId, float* widthAndHeight)
{
    const ark::TargetDescription* target = GetKitSession().Target(targetId);
    if (!target || !widthAndHeight)
        return 0;
    widthAndHeight[0] = target->width;
    widthAndHeight[1] = target->height;
    return 1;
}

// The frame number decides whether the session advances: 7 passed twice running moves the feed
// once.
int arUpdateQueryState(int frame, ArTargetState* states, int capacity) { return GetKitSession().Update(frame, states, capacity); }
void arGetProjectionMatrix(float nearPlane, float farPlane, float* matrix16)
{
    GetKitSession().ProjectionMatrix(nearPlane, farPlane, matrix16);
}

void arRenderEvent(int eventId) { GetKitSession().RenderEvent(eventId); }
int arIsRendererReady(void) { return GetKitSession().RendererReady() ? 1 : 0; }

int arPushScriptedFrame(int width, int height, int channels, const unsigned char* pixels)
{
    // No buffer length is passed, so pixels must really hold the image the three numbers describe.
    return GetKitSession().PushScriptedFrame(width, height, channels, pixels) ? 1 : 0;
}
}
