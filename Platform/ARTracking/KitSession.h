#pragma once
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "Platform/ARTracking/CameraModel.h"
#include "Platform/ARTracking/Dataset.h"
#include "Platform/ARTracking/FrameSource.h"
#include "Platform/ARTracking/PluginLayer.h"
#include "Platform/ARTracking/TargetTracker.h"
#include "Platform/ARTracking/VideoBackground.h"

namespace ark
{
// Everything the flat plug-in layer works on: the feed, the datasets with their targets, the
// tracker, the camera settings, the surface and the video background. One per process, behind the
// plug-in functions; tests make their own.
class KitSession
{
public:
    bool ConfigureFeed(const std::string& spec);
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    // Frames larger than this a side are skipped (image files are not even decoded).
    void SetMaxFrameSide(int side);
    int MaxFrameSide() const { return m_MaxFrameSide; }
    int Initialize();
    void Deinitialize();
    bool IsInitialized() const { return m_Initialized; }
    const std::string& LastError() const { return m_LastError; }

    int LoadDataset(const std::string& descriptionPath);
    bool SetDatasetActive(int handle, bool active);

    bool StartCamera();
    bool StopCamera();
    bool StartTracker();
    bool StopTracker();
    bool CameraRunning() const { return m_CameraRunning; }
    bool TrackerRunning() const { return m_TrackerRunning; }

    bool SetTorch(bool on);
    bool SetFocusMode(int mode);
    bool SetFrameFormat(int format, bool enabled);
    bool Torch() const { return m_Torch; }
    int FocusMode() const { return m_FocusMode; }
    int CameraImage(int format, unsigned char* pixels, int capacity, int& width, int& height) const;
    const CameraModel& Camera() const { return m_Camera; }

    bool TakeSurfaceRecreated();
    void OnSurfaceRecreated();
    void SetSurfaceOrientation(int orientation) { m_SurfaceOrientation = orientation; }
    int SurfaceOrientation() const { return m_SurfaceOrientation; }

    int TargetCount() const { return int(m_Targets.size()); }
    const TargetDescription* Target(int targetId) const;

    // One frame: the feed's next image, then tracking; the active targets' states.
    int Update(ArTargetState* states, int capacity);
    void ProjectionMatrix(float nearPlane, float farPlane, float* matrix16) const;

    void RenderEvent(int eventId);
    bool RendererReady() const { return m_Background.IsReady(); }
    const VideoBackground& Background() const { return m_Background; }

    bool PushScriptedFrame(int width, int height, int channels, const unsigned char* pixels);

    // From then on every camera frame's tracking results as lines of text, "frame target status
    // r00 r01 r02 r10 r11 r12 r20 r21 r22 t0 t1 t2" (frame 0 the feed's first, the target by name):
    // a run's record to hold against its feed's ground truth. False when the file cannot be made.
    bool SetTrackingLog(const std::string& path);

private:
    struct LoadedTarget
    {
        int dataset;
        const DatasetTarget* data;
    };
    int Fail(int code, std::string message);
    // Keeps the reason as the last error and prints it: one line per skipped frame.
    void ReportSkippedFrame(const cv::Mat& frame, const std::string& reason);
    void ReportSkipped(const std::string& what);
    bool TakeFrame();
    void RebuildTracker();
    void KeepCameraImages();
    void LogTracking();

    std::string m_FeedSpec;
    float m_FieldOfView = 50.0f;
    int m_MaxFrameSide = FrameSource::kDefaultMaxFrameSide;
    std::unique_ptr<FrameSource> m_Source;
    bool m_Initialized = false;
    std::string m_LastError;

    std::vector<std::unique_ptr<Dataset>> m_Datasets;
    std::vector<bool> m_ActiveDatasets;
    std::vector<LoadedTarget> m_Targets;
    std::vector<int> m_TrackedTargetIds; // the tracker's targets, in its order
    TargetTracker m_Tracker;

    bool m_CameraRunning = false;
    bool m_TrackerRunning = false;
    bool m_Torch = false;
    int m_FocusMode = 0;
    std::set<int> m_FrameFormats;
    std::map<int, cv::Mat> m_CameraImages;
    CameraModel m_Camera;
    cv::Mat m_Frame;
    uint64_t m_FrameNumber = 0;
    std::unique_ptr<std::ofstream> m_TrackingLog;

    bool m_SurfaceRecreated = false;
    int m_SurfaceOrientation = 1;
    VideoBackground m_Background;
};

// The process's session, behind the plug-in functions.
KitSession& GetKitSession();
} // namespace ark
