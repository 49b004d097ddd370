#pragma once
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "Platform/ARTracking/CameraModel.h"
#include "Platform/ARTracking/Dataset.h"
#include "Platform/ARTracking/FrameSource.h"
#include "Platform/ARTracking/PluginLayer.h"
#include "Platform/ARTracking/TargetTracker.h"
#include "Platform/ARTracking/VideoBackground.h"
#include "Platform/Threads/OperationQueue.h"

namespace ark
{
// A camera frame as the feed gave it and what became of it, until the session's Update shows it.
struct TakenFrame
{
    enum class Tracking
    {
        NotYet, // also after the tracker's setup changed while the frame waited
        Done,
        Failed, // trackingError says why
    };
    bool given = false;        // a usable frame: frame, camera and number are set
    bool feedWasEmpty = false; // the feed had nothing to give, skipped no frame (said or not yet) and said nothing
    cv::Mat frame;             // BGR
    CameraModel camera;
    uint64_t number = 0;     // the frame's place in the feed, from 1 (frames skipped before it included)
    uint64_t feedFrames = 0; // the feed's frames so far, given or skipped, this one included
    std::vector<std::string> skipped; // what was skipped on the way, in order
    Tracking tracking = Tracking::NotYet;
    std::string trackingError;
};

// Everything the flat plug-in layer works on: the feed, the datasets with their targets, the
// tracker, the camera settings, the surface and the video background. One per process, behind the
// plug-in functions; tests make their own.
class KitSession
{
public:
    bool ConfigureFeed(const std::string& spec);
    void SetFieldOfView(float degrees);
    // Frames larger than this a side are skipped (image files, and videos and cameras that report
    // their size, are not even decoded).
    void SetMaxFrameSide(int side);
    int MaxFrameSide() const { return m_MaxFrameSide; }
    int Initialize();
    void Deinitialize();
    bool IsInitialized() const { return m_Initialized; }
    const std::string& LastError() const { return m_LastError; }

    // The dataset's handle; one named again (by any path to its description) keeps its handle and
    // is said once. Refused past the session's bounds (kMaxSessionDatasets and the others).
    int LoadDataset(const std::string& descriptionPath);
    // The tracker takes the change at the next Update.
    bool SetDatasetActive(int handle, bool active);
    // How often the tracker was set up with the active targets: once for all the datasets switched
    // between two Updates.
    int TrackerRebuilds() const { return m_TrackerRebuilds; }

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

    // One frame: the feed's next image, then tracking; the active targets' states. While the
    // tracker runs, the image after it is taken and tracked on the session's own thread until the
    // next Update, which then shows and reports it: the shown image and the poses drawn over it
    // stay one frame, a frame behind the feed (as camera pipelines are), and every Update still
    // gets the feed's next frame in order, whatever the timing.
    // The session is one camera however many behaviours ask: frame is the caller's frame number,
    // and an Update with the number the session last advanced on takes and tracks nothing and
    // writes that frame's states again, so every asker in a frame reads the same results.
    int Update(int64_t frame, ArTargetState* states, int capacity);
    // The frame number the session last advanced on, or -1 before the first since start-up.
    int64_t AdvancedFrame() const { return m_AdvancedFrame; }
    // The shown frame's place in the feed, from 1 (0 before the first).
    uint64_t ShownFrameNumber() const { return m_FrameNumber; }
    // Tracking passes run since the session was made, the frame being tracked ahead included once
    // it is done (waits for it).
    uint64_t TrackingPasses();
    void ProjectionMatrix(float nearPlane, float farPlane, float* matrix16) const;

    // On the thread where the graphics device runs, its context current.
    void RenderEvent(int eventId);
    bool RendererReady() const;
    uint64_t BackgroundDrawCount() const;

    bool PushScriptedFrame(int width, int height, int channels, const unsigned char* pixels);

    // From then on every camera frame's tracking results as lines of text, "frame target status
    // r00 r01 r02 r10 r11 r12 r20 r21 r22 t0 t1 t2" (frame 0 the feed's first, the target by name):
    // a run's record to hold against its feed's ground truth. False when the file cannot be made.
    bool SetTrackingLog(const std::string& path);

private:
    struct LoadedDataset
    {
        std::string place; // the description's canonical path
        std::unique_ptr<Dataset> data;
        bool active = false;
        bool namedAgainSaid = false;
    };
    struct LoadedTarget
    {
        int dataset;
        const DatasetTarget* data;
    };
    int Fail(int code, std::string message);
    void SetLastError(std::string_view what);
    // Keeps the text as the last error and prints it: what the kit passed over (a skipped frame,
    // a dataset named again), a line each.
    void Report(const std::string& what);
    // What the dataset would take the session past (the bound and what is held), or nothing.
    std::string PastSessionBounds(const Dataset& dataset) const;
    // The feed's next frame, checked and in BGR; feedFrames and camera are the session's as of the
    // frame before it. Reads the feed and the settings, changes nothing else of the session.
    TakenFrame TakeFrame(uint64_t feedFrames, const CameraModel& camera);
    void TrackFrame(TakenFrame& taken);
    // Prints what was skipped and, for a given frame, makes it the shown one (camera images and
    // tracking record included); false without a frame.
    bool Publish(TakenFrame& taken);
    // The frame's work of Update: the frame taken ahead shown (or the feed asked now), tracked
    // when it was not yet, and its states kept for every asker of the frame.
    void Advance(int64_t frame);
    void TakeFrameAhead();
    // Waits for the frame taken ahead, when there is one (it stays taken); what taking it threw is
    // thrown here, once.
    void FinishFrameAhead();
    // The tracker's setup changes: a frame waiting ahead is tracked again at its Update.
    void ForgetAheadTracking();
    void RebuildTracker();
    void KeepCameraImages();
    void LogTracking();
    // Hands the renderer the shown frame while the camera runs, else none.
    void ShowToRenderer();

    std::string m_FeedSpec;
    float m_FieldOfView = 50.0f;
    int m_MaxFrameSide = FrameSource::kDefaultMaxFrameSide;
    std::unique_ptr<FrameSource> m_Source;
    bool m_Initialized = false;
    std::string m_LastError;

    std::vector<LoadedDataset> m_Datasets;
    std::vector<LoadedTarget> m_Targets;
    size_t m_Keypoints = 0; // over all targets held
    bool m_TrackerOutOfDate = false;
    int m_TrackerRebuilds = 0;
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
    uint64_t m_FrameNumber = 0; // the shown frame's place in the feed
    uint64_t m_FeedFrames = 0;  // the feed's frames so far, shown or skipped
    int64_t m_AdvancedFrame = -1;
    std::vector<ArTargetState> m_FrameStates; // the advanced frame's states, for every asker
    uint64_t m_TrackingPasses = 0;            // touched by the thread ahead while it runs
    std::unique_ptr<std::ofstream> m_TrackingLog;

    bool m_SurfaceRecreated = false;
    int m_SurfaceOrientation = 1;

    // What the render events touch, under the lock: they run where the graphics device runs, on a
    // device client's worker thread while the main thread goes on with the next frame.
    mutable std::mutex m_RendererLock;
    cv::Mat m_RendererFrame; // the shown frame while the camera runs, else empty
    uint64_t m_RendererFrameNumber = 0;
    VideoBackground m_Background;

    // The next frame, taken and tracked on m_Ahead's thread; only that thread touches it, the feed
    // and the tracker until the queue is waited for. Last, so that the thread ends first.
    std::optional<TakenFrame> m_AheadFrame;
    std::exception_ptr m_AheadFailure;
    plat::OperationQueue m_Ahead{plat::ThreadRuntimeAccess::kNone};
};

// The process's session, behind the plug-in functions.
KitSession& GetKitSession();
} // namespace ark
