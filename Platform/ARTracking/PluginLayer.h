#pragma once
// The kit's flat plug-in layer: the C functions its managed side calls. Main thread only, but for
// render events: they come where the graphics device runs, which is a device client's worker
// thread when it has one.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// arInitialize's result: 0, or one of the start-up error codes.
enum
{
    AR_INIT_SUCCESS = 0,
    AR_INIT_ERROR_DEVICE_NOT_SUPPORTED = -1, // the feed's frames are too small or too large to track in
    AR_INIT_ERROR_NO_CAMERA_ACCESS = -2,     // the feed cannot be opened, or none of its images read
    AR_INIT_ERROR_NO_FEED = -3,              // no feed configured
    AR_INIT_ERROR_DATASET_MISSING = -4,      // a dataset's files cannot be read
    AR_INIT_ERROR_DATASET_INVALID = -5,      // a dataset fails its checks
    AR_INIT_ERROR_NO_TARGETS = -6,           // the active datasets hold no target
    AR_INIT_ERROR_TRACKER_FAILED = -7,       // the tracker cannot start
    AR_INIT_ERROR_OUT_OF_MEMORY = -8,
    AR_INIT_ERROR_INVALID_FEED = -9,         // the feed's text names no known source
    AR_INIT_ERROR_INTERNAL = -10,
};

// Render events: 101 sets up the kit's renderer (again after a surface was recreated), 102 draws
// the newest camera frame as the video background, 105 releases the renderer's GL objects (as the
// camera stops).
enum
{
    AR_RENDER_EVENT_SETUP_RENDERER = 101,
    AR_RENDER_EVENT_DRAW_BACKGROUND = 102,
    AR_RENDER_EVENT_RELEASE_RENDERER = 105,
};

// Camera frame formats a program may ask a copy of each frame in.
enum
{
    AR_FRAME_FORMAT_GRAYSCALE = 1,
    AR_FRAME_FORMAT_RGB888 = 2,
    AR_FRAME_FORMAT_RGBA8888 = 4,
};

// A target's state after a frame: its id (the order targets were loaded in), status and pose, the
// pose row-major [R | t] of the target in the camera's frame (x right, y down, z forward).
typedef struct ArTargetState
{
    int32_t targetId;
    int32_t status;
    float pose[12];
} ArTargetState;

// The feed: "images:<folder>", "video:<path>", "camera:<index>" or "scripted"; before arInitialize.
// 1 when the text names a source, else 0 (and arInitialize reports AR_INIT_ERROR_INVALID_FEED).
int arConfigureFeed(const char* spec);
// The camera's vertical field of view in degrees (50 unless set).
void arSetCameraFieldOfView(float degrees);
int arInitialize(void);
void arDeinitialize(void);
int arIsInitialized(void);
// The reason of the last failure, for the log; empty when there was none.
const char* arGetLastError(void);

// A dataset from its description's path: its handle (0, 1, ...), or AR_INIT_ERROR_DATASET_MISSING
// or AR_INIT_ERROR_DATASET_INVALID (also past the session's bounds of datasets, targets and key
// points). A dataset named again keeps its handle and is said once. Only after arInitialize.
int arLoadDataSet(const char* descriptionPath);
// The tracker takes what was switched at the next arUpdateQueryState, once for all of it.
int arActivateDataSet(int handle);
int arDeactivateDataSet(int handle);

int arStartCamera(void);
int arStopCamera(void);
int arStartTracker(void);
int arStopTracker(void);

// 1 on success, 0 when the camera is not running or the value is refused.
int cameraDeviceSetFlashTorchMode(int on);
int cameraDeviceSetFocusMode(int mode);
int arSetFrameFormat(int format, int enabled);
// Copies the newest frame in an enabled format; its byte count, or 0.
int arGetCameraImage(int format, unsigned char* pixels, int capacity, int* width, int* height);
int arGetCameraFrameSize(int* width, int* height);

// True once after the shell recreated the rendering surface (the flag clears as it is read).
int hasSurfaceBeenRecreated(void);
void arOnSurfaceRecreated(void);
void arSetSurfaceOrientationIOS(int orientation);
int arGetSurfaceOrientation(void);

int arGetTargetCount(void);
// The name's length; at most capacity − 1 bytes and a terminating zero are written.
int arGetTargetName(int targetId, char* name, int capacity);
int arGetTargetSize(int targetId, float* widthAndHeight);

// Takes the feed's next frame (the last one stays when none is new), tracks the active targets
// when the tracker runs and writes their states; the number of active targets. frame is the
// caller's frame number: asked again with the number of the frame it last took, the kit takes and
// tracks nothing and writes that frame's states again (several AR cameras share the one feed).
int arUpdateQueryState(int frame, ArTargetState* states, int capacity);
// Column-major projection for drawing over the camera image.
void arGetProjectionMatrix(float nearPlane, float farPlane, float* matrix16);

void arRenderEvent(int eventId);
// Whether the renderer is set up (render event 101 has run on the current surface).
int arIsRendererReady(void);

// Queues a frame for the "scripted" feed: 1, 3 or 4 channels (grey, BGR, BGRA) of 8 bits.
int arPushScriptedFrame(int width, int height, int channels, const unsigned char* pixels);

#ifdef __cplusplus
}
#endif
