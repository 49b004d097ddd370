#pragma once
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"

class Camera;
struct CullingParameters;

// What the camera's cull and render sequence calls in the layers above it: the managed camera
// events and the culling groups. Each is installed at start-up by the layer that owns it; a
// missing one is a feature that is absent (no scripting, no culling groups).
class ICameraScriptEvents
{
public:
    virtual ~ICameraScriptEvents() = default;
    // The managed static "FireOnPreCull", "FireOnPreRender" and "FireOnPostRender" with the camera.
    virtual void FireOnPreCull(Camera& camera) = 0;
    virtual void FireOnPreRender(Camera& camera) = 0;
    virtual void FireOnPostRender(Camera& camera) = 0;
};
void SetICameraScriptEvents(ICameraScriptEvents* events);
ICameraScriptEvents* GetICameraScriptEvents();

// Draws over the camera's image after it rendered and told its post-render events (the realtime
// GI's debug view); none without realtime GI.
using CameraDebugOverlayDraw = void (*)();
void SetCameraDebugOverlayDraw(CameraDebugOverlayDraw draw);
CameraDebugOverlayDraw GetCameraDebugOverlayDraw();

// The realtime GI's per-camera step, after the camera's render loop (its answer is not used);
// installed by the realtime-GI layer, absent without it.
class RealtimeGIUpdater
{
public:
    virtual ~RealtimeGIUpdater() = default;
    virtual bool UpdateRealtimeGIForCamera(Camera& camera) = 0;
};
void SetRealtimeGIUpdater(RealtimeGIUpdater* updater);
RealtimeGIUpdater* GetRealtimeGIUpdater();

// Classifies the culling groups against the camera and sends their changes (waits for its jobs).
using CullingGroupStep = void (*)(const CullingParameters& parameters, int cameraInstanceID, JobGroupHandle dependency);
void SetCameraCullingGroupStep(CullingGroupStep step);
CullingGroupStep GetCameraCullingGroupStep();
