/*
 * Runs an AR session: it takes frames from a feed, tracks dataset targets in them and hands out
 * target states, camera images and the background. A new frame number given to Update publishes
 * the frame taken ahead, or takes one on the spot, copies the tracker's results, and then queues
 * the next frame's taking and tracking on m_Ahead. That operation uses the source and the tracker
 * without a lock, so code that touches them, or settings it reads, waits in FinishFrameAhead
 * first. Rendering shares only the background and the renderer's frame, under m_RendererLock.
 * Datasets, camera and tracker need a successful Initialize.
 */
#include "Platform/ARTracking/KitSession.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <utility>
#include <opencv2/imgproc.hpp>
#include "Platform/Shell/Utf8Escaping.h"

namespace ark
{
namespace
{
constexpr int kMinFrameSide = 64;
constexpr int kLastFocusMode = 4; // normal, trigger auto, continuous auto, infinity, macro

bool KnownFrameFormat(int format)
{
    return format == AR_FRAME_FORMAT_GRAYSCALE || format == AR_FRAME_FORMAT_RGB888 || format == AR_FRAME_FORMAT_RGBA8888;
}

// The report of a frame the kit cannot use; number counts the feed's frames from 1.
std::string SkippedFrameText(const cv::Mat& frame, uint64_t number, const std::string& reason)
{
    return "camera frame " + std::to_string(number) + " (" + std::to_string(frame.cols) + "x" + std::to_string(frame.rows) +
           ") skipped: " + reason;
}

// Where a dataset's description is, the same however the path names it.
std::string DatasetPlace(const std::string& descriptionPath)
{
    // Resolves links and dots in the part of the path that exists, so "a/../b.xml" and "b.xml"
    // compare equal. If that fails, the text as given is compared.
    std::error_code error;
    const std::filesystem::path place = std::filesystem::weakly_canonical(descriptionPath, error);
    return error ? descriptionPath : place.string();
}

// The report of what the feed's source passed over.
std::string SkippedByFeedText(const std::string& reason)
{
    return "camera feed: " + reason + ", skipped";
}
} // namespace

void KitSession::Report(const std::string& what)
{
    SetLastError(what);
    // Prints the stored text, not the argument, so the console shows the same escaped bytes that
    // callers read back.
    std::fprintf(stderr, "AR kit: %s\n", m_LastError.c_str());
}

void KitSession::SetFieldOfView(float degrees)
{
    // The frame being taken ahead may be reading the angle, so the change waits for it.
    FinishFrameAhead();
    m_FieldOfView = degrees;
}

void KitSession::SetMaxFrameSide(int side)
{
    FinishFrameAhead();
    // A bound below the least usable side would leave no frame that passes both size checks, so 10
    // becomes 64.
    m_MaxFrameSide = std::max(side, kMinFrameSide);
    if (m_Source)
        m_Source->SetMaxFrameSide(m_MaxFrameSide);
}

void KitSession::SetLastError(std::string_view what)
{
    // The reason reaches scripts as a managed string, which takes ill-formed UTF-8 (a target's name
    // or a path as a file held it) as the empty string: the bytes are said escaped instead.
    m_LastError = plat::EscapeIllFormedUtf8(what);
}

int KitSession::Fail(int code, std::string message)
{
    SetLastError(message);
    return code;
}

// Makes a source only to judge the text and drops it unopened. The text is kept even when unknown;
// Initialize then refuses it with the invalid-feed code.
bool KitSession::ConfigureFeed(const std::string& spec)
{
    std::string error;
    m_FeedSpec = spec;
    const bool known = MakeFrameSource(spec, error) != nullptr;
    if (!known)
        SetLastError(error);
    return known;
}

int KitSession::Initialize()
{
    // A repeated call leaves the running session as it is.
    if (m_Initialized)
        return AR_INIT_SUCCESS;
    try
    {
        if (m_FeedSpec.empty())
            return Fail(AR_INIT_ERROR_NO_FEED, "no camera feed is configured");
        std::string error;
        m_Source = MakeFrameSource(m_FeedSpec, error);
        if (!m_Source)
            return Fail(AR_INIT_ERROR_INVALID_FEED, error);
        m_Source->SetMaxFrameSide(m_MaxFrameSide);
        if (!m_Source->Open(error))
        {
            m_Source.reset();
            return Fail(AR_INIT_ERROR_NO_CAMERA_ACCESS, error);
        }
        // The first frame fixes the camera's size; a scripted feed may start without one.
        TakenFrame first = TakeFrame(m_FeedFrames, m_Camera);
        // A feed that can never give a frame is refused at start-up, not left as a black view. The
        // refusal is its one message (what the source skipped on the way is not printed besides),
        // and its code is not the one of a feed text that names no source: the feed was found,
        // and opened. Frames too large are frames the kit cannot track in, as frames too small are.
        if (!first.given)
        {
            const FrameSource::NoFrame none = m_Source->WhyNoFrame();
            if (!none.why.empty())
            {
                m_Source.reset();
                return Fail(none.sizeRefused ? AR_INIT_ERROR_DEVICE_NOT_SUPPORTED : AR_INIT_ERROR_NO_CAMERA_ACCESS, none.why);
            }
        }
        const bool firstFrame = Publish(first);
        // TakeFrame lets a small first frame through because m_Initialized is still false, so a 40
        // x 40 one arrives here and refuses the whole start. Once the session runs, such a frame
        // is merely skipped.
        if (firstFrame && (m_Frame.cols < kMinFrameSide || m_Frame.rows < kMinFrameSide))
        {
            m_Source.reset();
            m_Frame.release();
            return Fail(AR_INIT_ERROR_DEVICE_NOT_SUPPORTED, "camera frames below 64 pixels a side cannot be tracked in");
        }
        m_Initialized = true;
        // Publishing the first frame may have reported skips; they are printed already and must
        // not read as the reason of a failure.
        m_LastError.clear();
        return AR_INIT_SUCCESS;
    }
    catch (const std::bad_alloc&)
    {
        // Without the source and with m_Initialized still false, a later Initialize starts from
        // the beginning.
        m_Source.reset();
        return Fail(AR_INIT_ERROR_OUT_OF_MEMORY, "out of memory");
    }
    catch (const std::exception& e)
    {
        m_Source.reset();
        return Fail(AR_INIT_ERROR_INTERNAL, e.what());
    }
}

void KitSession::Deinitialize()
{
    FinishFrameAhead();
    // What the feed skipped and has not said yet is said as it stops: the skips of the frame taken
    // ahead, and what the source says on closing (a run of frames it was still counting).
    if (m_AheadFrame)
        for (const std::string& skipped : m_AheadFrame->skipped)
            Report(skipped);
    m_AheadFrame.reset();
    StopTracker();
    StopCamera();
    if (m_Source)
    {
        m_Source->Close();
        if (const FrameSource::Skipped skipped = m_Source->TakeSkipped(); !skipped.reason.empty())
            Report(SkippedByFeedText(skipped.reason));
    }
    m_Source.reset();
    m_Datasets.clear();
    m_Targets.clear();
    m_Keypoints = 0;
    m_TrackerOutOfDate = false;
    m_TrackedTargetIds.clear();
    // The tracker was handed pointers to targets of the datasets cleared above, so its list has to
    // go with them.
    m_Tracker.SetTargets({});
    m_FrameFormats.clear();
    m_CameraImages.clear();
    m_Frame.release();
    // The camera is stopped by now, so this gives the renderer an empty frame and lets go of the
    // last one's pixels.
    ShowToRenderer();
    m_FrameStates.clear();
    // No frame number counts as advanced, so a new session's first Update with frame 0 takes a
    // frame.
    m_AdvancedFrame = -1;
    m_Torch = false;
    m_FocusMode = 0;
    m_Initialized = false;
}

int KitSession::LoadDataset(const std::string& descriptionPath)
{
    if (!m_Initialized)
        return Fail(AR_INIT_ERROR_DATASET_MISSING, "the kit is not initialised");
    // A dataset named again is the one loaded: its targets are held and matched once.
    const std::string place = DatasetPlace(descriptionPath);
    // A handle is the dataset's place in this list. Datasets leave it only all together, in
    // Deinitialize, so handles stay good until then.
    for (size_t handle = 0; handle < m_Datasets.size(); ++handle)
        if (LoadedDataset& loaded = m_Datasets[handle]; loaded.place == place)
        {
            // Said once for each dataset, however often it is named; the caller still gets the
            // valid handle.
            if (!std::exchange(loaded.namedAgainSaid, true))
                Report("dataset '" + descriptionPath + "' is named more than once; it is loaded and tracked once");
            return int(handle);
        }
    auto dataset = std::make_unique<Dataset>();
    std::string error;
    if (!ark::LoadDataset(descriptionPath, *dataset, error))
    {
        // The reader tells its failures apart only by their text: this opening words mean a
        // missing dataset, others an invalid one. Rewording that message would change the code
        // returned here.
        const bool unreadable = error.rfind("dataset: cannot read", 0) == 0;
        return Fail(unreadable ? AR_INIT_ERROR_DATASET_MISSING : AR_INIT_ERROR_DATASET_INVALID, error);
    }
    // Judged before anything is stored, so a refused dataset leaves the session's lists and counts
    // as they were.
    if (std::string past = PastSessionBounds(*dataset); !past.empty())
        return Fail(AR_INIT_ERROR_DATASET_INVALID, "dataset '" + descriptionPath + "' would take the kit past " + past + "; it is not loaded");
    const int handle = int(m_Datasets.size());
    for (const DatasetTarget& target : dataset->targets)
    {
        // The pointer stays good when the dataset is moved into the list below, since only its
        // owner moves. A target's id is its place here and runs on across datasets: after one with
        // two targets, the next one's first target is 2.
        m_Targets.push_back({handle, &target});
        m_Keypoints += target.keypoints.size();
    }
    m_Datasets.push_back({place, std::move(dataset)});
    return handle;
}

// Names the first bound the dataset would break, or gives an empty text when it fits; reaching a
// bound exactly is allowed. The number held in the text is the session's count before this
// dataset.
std::string KitSession::PastSessionBounds(const Dataset& dataset) const
{
    size_t keypoints = m_Keypoints;
    for (const DatasetTarget& target : dataset.targets)
        keypoints += target.keypoints.size();
    auto past = [](size_t bound, const char* what, size_t held) {
        return std::to_string(bound) + " " + what + " (it holds " + std::to_string(held) + ")";
    };
    if (m_Datasets.size() + 1 > kMaxSessionDatasets)
        return past(kMaxSessionDatasets, "datasets", m_Datasets.size());
    if (m_Targets.size() + dataset.targets.size() > kMaxSessionTargets)
        return past(kMaxSessionTargets, "targets", m_Targets.size());
    if (keypoints > kMaxSessionKeypoints)
        return past(kMaxSessionKeypoints, "key points", m_Keypoints);
    return {};
}

bool KitSession::SetDatasetActive(int handle, bool active)
{
    if (handle < 0 || handle >= int(m_Datasets.size()))
        return false;
    LoadedDataset& dataset = m_Datasets[size_t(handle)];
    if (dataset.active == active)
        return true;
    dataset.active = active;
    // Datasets switched together cost one rebuild, at the next frame, not one each.
    ForgetAheadTracking();
    m_TrackerOutOfDate = true;
    return true;
}

// Keeps the frame, which the source will not give again, and drops only its tracking. Advance then
// tracks it anew with the targets and tracker state of that moment.
void KitSession::ForgetAheadTracking()
{
    FinishFrameAhead();
    if (m_AheadFrame)
    {
        m_AheadFrame->tracking = TakenFrame::Tracking::NotYet;
        m_AheadFrame->trackingError.clear();
    }
}

void KitSession::RebuildTracker()
{
    m_TrackerOutOfDate = false;
    ++m_TrackerRebuilds;
    // This list and m_TrackedTargetIds are filled side by side: the tracker's result i belongs to
    // id i of the second. With targets 0 and 1 inactive and 2 to 4 active, the ids are 2, 3, 4 and
    // result 0 is target 2.
    std::vector<const DatasetTarget*> targets;
    m_TrackedTargetIds.clear();
    for (size_t id = 0; id < m_Targets.size(); ++id)
        if (m_Datasets[size_t(m_Targets[id].dataset)].active)
        {
            targets.push_back(m_Targets[id].data);
            m_TrackedTargetIds.push_back(int(id));
        }
    m_Tracker.SetTargets(std::move(targets));
}

bool KitSession::StartCamera()
{
    if (!m_Initialized)
        return false;
    // The source was opened by Initialize; starting only lets Update advance and the renderer see
    // the current frame.
    m_CameraRunning = true;
    ShowToRenderer();
    return true;
}

bool KitSession::StopCamera()
{
    const bool wasRunning = m_CameraRunning;
    m_CameraRunning = false;
    m_Torch = false; // the torch goes out with the camera
    ShowToRenderer();
    return wasRunning;
}

void KitSession::ShowToRenderer()
{
    const std::lock_guard<std::mutex> lock(m_RendererLock);
    // Assigning a Mat shares its pixels instead of copying them. Publish puts a new Mat in m_Frame
    // and does not write into the old one, so the frame shown here stays whole.
    m_RendererFrame = m_CameraRunning ? m_Frame : cv::Mat();
    m_RendererFrameNumber = m_FrameNumber;
}

bool KitSession::StartTracker()
{
    if (!m_Initialized)
        return false;
    // Waits for the frame ahead before the reset below, and makes that frame be tracked after the
    // reset instead of keeping a result from before it.
    ForgetAheadTracking();
    m_TrackerRunning = true;
    m_Tracker.Reset();
    return true;
}

bool KitSession::StopTracker()
{
    ForgetAheadTracking();
    const bool wasRunning = m_TrackerRunning;
    m_TrackerRunning = false;
    m_Tracker.Reset();
    return wasRunning;
}

bool KitSession::SetTorch(bool on)
{
    if (!m_CameraRunning)
        return false;
    m_Torch = on;
    return true;
}

bool KitSession::SetFocusMode(int mode)
{
    if (!m_CameraRunning || mode < 0 || mode > kLastFocusMode)
        return false;
    m_FocusMode = mode;
    return true;
}

bool KitSession::SetFrameFormat(int format, bool enabled)
{
    if (!m_Initialized || !KnownFrameFormat(format))
        return false;
    if (enabled)
        m_FrameFormats.insert(format);
    else
    {
        m_FrameFormats.erase(format);
        // Without its entry, CameraImage gives nothing for a format that was switched off.
        m_CameraImages.erase(format);
    }
    // A format enabled between frames gets its image from the current frame at once.
    KeepCameraImages();
    return true;
}

void KitSession::KeepCameraImages()
{
    if (m_Frame.empty())
        return;
    for (int format : m_FrameFormats)
    {
        cv::Mat& image = m_CameraImages[format];
        switch (format)
        {
        case AR_FRAME_FORMAT_GRAYSCALE: cv::cvtColor(m_Frame, image, cv::COLOR_BGR2GRAY); break;
        case AR_FRAME_FORMAT_RGB888: cv::cvtColor(m_Frame, image, cv::COLOR_BGR2RGB); break;
        // Only RGBA is left here, since SetFrameFormat admits no format beyond the three known
        // ones.
        default: cv::cvtColor(m_Frame, image, cv::COLOR_BGR2RGBA); break;
        }
    }
}

int KitSession::CameraImage(int format, unsigned char* pixels, int capacity, int& width, int& height) const
{
    auto found = m_CameraImages.find(format);
    if (found == m_CameraImages.end() || found->second.empty())
        return 0;
    const cv::Mat& image = found->second;
    const size_t bytes = image.total() * image.elemSize();
    // Set before the buffer is judged, so a call with null pixels returns 0 but still tells the
    // size: 640 x 480 in RGB then needs 921600 bytes. With no image kept for the format, both stay
    // untouched.
    width = image.cols;
    height = image.rows;
    if (!pixels || capacity < 0 || size_t(capacity) < bytes)
        return 0;
    // One copy is enough because images made by cvtColor into their own storage have no gaps
    // between rows.
    std::memcpy(pixels, image.data, bytes);
    return int(bytes);
}

// Reading the flag clears it, so one recreation is answered with true once.
bool KitSession::TakeSurfaceRecreated()
{
    const bool recreated = m_SurfaceRecreated;
    m_SurfaceRecreated = false;
    return recreated;
}

void KitSession::OnSurfaceRecreated()
{
    m_SurfaceRecreated = true;
    // The context lives on: its objects are deleted by the setup that follows, not forgotten.
    const std::lock_guard<std::mutex> lock(m_RendererLock);
    m_Background.AwaitSetup();
}

const TargetDescription* KitSession::Target(int targetId) const
{
    if (targetId < 0 || targetId >= int(m_Targets.size()))
        return nullptr;
    // Points into a loaded dataset, so it must not be used after Deinitialize.
    return &m_Targets[size_t(targetId)].data->description;
}

// May run as the operation ahead, so the count and camera come in as arguments and the outcome
// goes into the returned frame; the session's current frame changes only in Publish.
TakenFrame KitSession::TakeFrame(uint64_t feedFrames, const CameraModel& camera)
{
    TakenFrame taken;
    cv::Mat frame;
    const bool given = m_Source && m_Source->NextFrame(frame) && !frame.empty();
    taken.feedFrames = feedFrames;
    bool skippedFrames = false;
    if (m_Source)
    {
        // Files the source passed over are frames of the feed: the ones after them keep their places.
        const FrameSource::Skipped skipped = m_Source->TakeSkipped();
        // With 10 frames counted and 2 skipped by the source, the frame it then gives is number
        // 13.
        taken.feedFrames += skipped.frames;
        skippedFrames = skipped.frames > 0;
        if (!skipped.reason.empty())
            taken.skipped.push_back(SkippedByFeedText(skipped.reason));
    }
    if (!given)
    {
        // Empty means that nothing was given and nothing skipped. Only then does Advance ask the
        // feed a second time.
        taken.feedWasEmpty = taken.skipped.empty() && !skippedFrames;
        return taken;
    }
    const uint64_t number = ++taken.feedFrames;
    if (frame.cols > m_MaxFrameSide || frame.rows > m_MaxFrameSide)
    {
        taken.skipped.push_back(SkippedFrameText(frame, number, "above " + std::to_string(m_MaxFrameSide) + " pixels a side"));
        return taken;
    }
    // Every frame is checked, not only the first: a feed can change its size on the way, and a
    // frame too small to find features in is skipped (the last good one stays).
    if (m_Initialized && (frame.cols < kMinFrameSide || frame.rows < kMinFrameSide))
    {
        taken.skipped.push_back(SkippedFrameText(frame, number, "below 64 pixels a side"));
        return taken;
    }
    if (frame.type() == CV_8UC1)
        cv::cvtColor(frame, taken.frame, cv::COLOR_GRAY2BGR);
    else if (frame.type() == CV_8UC4)
        cv::cvtColor(frame, taken.frame, cv::COLOR_BGRA2BGR);
    else if (frame.type() == CV_8UC3)
        taken.frame = std::move(frame);
    else
        return taken;
    taken.camera = camera;
    // The camera model carries over while the frame size stays the same; another size has a new
    // one worked out from the field of view.
    if (camera.width != taken.frame.cols || camera.height != taken.frame.rows)
        taken.camera = CameraModel::FromVerticalFieldOfView(taken.frame.cols, taken.frame.rows, m_FieldOfView);
    taken.number = number;
    taken.given = true;
    return taken;
}

void KitSession::TrackFrame(TakenFrame& taken)
{
    // No OpenCV failure leaves the kit: a frame the tracker cannot use is skipped.
    try
    {
        cv::Mat grey;
        cv::cvtColor(taken.frame, grey, cv::COLOR_BGR2GRAY);
        m_Tracker.SetCamera(taken.camera);
        ++m_TrackingPasses;
        m_Tracker.Track(grey);
        taken.tracking = TakenFrame::Tracking::Done;
    }
    catch (const cv::Exception& e)
    {
        taken.tracking = TakenFrame::Tracking::Failed;
        // Only kept here, since this may run ahead while the caller reads the last error; Publish
        // reports it. The frame remains given, so it is still shown.
        taken.trackingError = SkippedFrameText(taken.frame, taken.number, e.what());
    }
}

bool KitSession::Publish(TakenFrame& taken)
{
    for (const std::string& skipped : taken.skipped)
        Report(skipped);
    // Moves on even when no frame was given, so skipped frames keep their places in the numbering;
    // the last good frame stays current.
    m_FeedFrames = taken.feedFrames;
    if (!taken.given)
        return false;
    m_Frame = std::move(taken.frame);
    m_Camera = taken.camera;
    m_FrameNumber = taken.number;
    KeepCameraImages();
    ShowToRenderer();
    if (taken.tracking == TakenFrame::Tracking::Failed)
        Report(taken.trackingError);
    else if (taken.tracking == TakenFrame::Tracking::Done && m_TrackingLog)
        LogTracking();
    return true;
}

void KitSession::TakeFrameAhead()
{
    // Made before the operation is queued, which fills it in place. Nothing else may touch it
    // until FinishFrameAhead has returned.
    m_AheadFrame.emplace();
    // Copied now, so the operation does not read members that the caller's side publishes to.
    const uint64_t feedFrames = m_FeedFrames;
    const CameraModel camera = m_Camera;
    m_Ahead.AddOperation([this, feedFrames, camera] {
        try
        {
            TakenFrame& taken = *m_AheadFrame;
            taken = TakeFrame(feedFrames, camera);
            if (taken.given)
                TrackFrame(taken);
        }
        catch (...)
        {
            // Held for the caller's side: the next FinishFrameAhead throws it there, once, since
            // the exchange empties it.
            m_AheadFailure = std::current_exception();
        }
    });
}

void KitSession::FinishFrameAhead()
{
    m_Ahead.WaitUntilAllOperationsAreFinished();
    if (m_AheadFailure)
        std::rethrow_exception(std::exchange(m_AheadFailure, nullptr));
}

// Calls with the same frame number get the same states without taking another frame. The full
// count is returned whatever was copied: with 3 states and a capacity of 2, two are copied and 3
// comes back. Null states only ask for the count.
int KitSession::Update(int64_t frame, ArTargetState* states, int capacity)
{
    if (!m_Initialized || !m_CameraRunning)
        return 0;
    if (frame != m_AdvancedFrame)
        Advance(frame);
    const int count = int(m_FrameStates.size());
    if (states)
        std::copy_n(m_FrameStates.begin(), std::clamp(capacity, 0, count), states);
    return count;
}

void KitSession::Advance(int64_t frame)
{
    FinishFrameAhead();
    m_AdvancedFrame = frame;
    // Takes the frame out and leaves none behind, so it cannot be published twice.
    std::optional<TakenFrame> taken = std::exchange(m_AheadFrame, std::nullopt);
    // A feed that had nothing when asked ahead (a scripted one, fed between frames) is asked again.
    if (!taken || taken->feedWasEmpty)
        taken = TakeFrame(m_FeedFrames, m_Camera);
    // Comes before any tracking below, so a frame whose tracking was forgotten when datasets were
    // switched is tracked with the new targets.
    if (m_TrackerOutOfDate)
        RebuildTracker();
    // A frame already tracked ahead, or failed there, is not tracked again; this is for one taken
    // just now or whose tracking was forgotten.
    if (m_TrackerRunning && taken->given && taken->tracking == TakenFrame::Tracking::NotYet)
        TrackFrame(*taken);
    Publish(*taken);

    const std::vector<TargetResult>& results = m_Tracker.Results();
    m_FrameStates.resize(results.size());
    for (size_t i = 0; i < results.size(); ++i)
    {
        ArTargetState& state = m_FrameStates[i];
        state.targetId = m_TrackedTargetIds[i];
        // With the tracker stopped, targets count as not found, whatever the results still hold.
        state.status = m_TrackerRunning ? int32_t(results[i].status) : int32_t(TrackingStatus::NotFound);
        const TargetPose& pose = results[i].pose;
        // Packs rotation and translation as three rows of four: for row 1, rotation[5] goes to
        // pose[6] and translation[1] to pose[7].
        for (int r = 0; r < 3; ++r)
        {
            for (int c = 0; c < 3; ++c)
                state.pose[r * 4 + c] = float(pose.rotation[r * 3 + c]);
            state.pose[r * 4 + 3] = float(pose.translation[r]);
        }
    }
    // Last, because the operation changes the tracker's results, which had to be logged and copied
    // first. With the tracker stopped, frames are taken only when Advance needs them.
    if (m_TrackerRunning)
        TakeFrameAhead();
}

uint64_t KitSession::TrackingPasses()
{
    // The operation ahead raises this count without a lock, so it is read only after the wait.
    FinishFrameAhead();
    return m_TrackingPasses;
}

bool KitSession::SetTrackingLog(const std::string& path)
{
    // Replaces any earlier log at once; if the new file cannot be opened, logging ends up off.
    m_TrackingLog = std::make_unique<std::ofstream>(path);
    m_TrackingLog->precision(9);
    if (m_TrackingLog->good())
        return true;
    m_TrackingLog.reset();
    return false;
}

void KitSession::LogTracking()
{
    std::ofstream& log = *m_TrackingLog;
    const std::vector<TargetResult>& results = m_Tracker.Results();
    for (size_t i = 0; i < results.size(); ++i)
    {
        const TargetDescription* target = Target(m_TrackedTargetIds[i]);
        // Frames are numbered from 1 in the session and from 0 in the log. A line holds the frame,
        // the target's name, its status, then rotation and translation.
        log << (m_FrameNumber - 1) << ' ' << (target != nullptr ? target->name : std::string("?")) << ' ' << int(results[i].status);
        for (double value : results[i].pose.rotation)
            log << ' ' << value;
        for (double value : results[i].pose.translation)
            log << ' ' << value;
        log << '\n';
    }
    // Flushed after each tracked frame, so the file can be read while the session goes on.
    log.flush();
}

void KitSession::ProjectionMatrix(float nearPlane, float farPlane, float* matrix16) const
{
    if (!matrix16)
        return;
    // Uses the camera of the last published frame, so the projection goes with the image being
    // shown.
    const std::array<float, 16> m = m_Camera.ProjectionMatrix(nearPlane, farPlane);
    std::copy(m.begin(), m.end(), matrix16);
}

void KitSession::RenderEvent(int eventId)
{
    // Held for the whole event, so the frame and its number cannot be swapped during a draw;
    // ShowToRenderer waits meanwhile.
    const std::lock_guard<std::mutex> lock(m_RendererLock);
    switch (eventId)
    {
    case AR_RENDER_EVENT_SETUP_RENDERER:
        if (!m_Background.Setup())
            std::fprintf(stderr, "AR kit: the video background's shaders did not build\n");
        break;
    case AR_RENDER_EVENT_DRAW_BACKGROUND: m_Background.Draw(m_RendererFrame, m_RendererFrameNumber); break;
    case AR_RENDER_EVENT_RELEASE_RENDERER: m_Background.Release(); break;
    default: break; // other plug-ins' events
    }
}

bool KitSession::RendererReady() const
{
    const std::lock_guard<std::mutex> lock(m_RendererLock);
    return m_Background.IsReady();
}

uint64_t KitSession::BackgroundDrawCount() const
{
    const std::lock_guard<std::mutex> lock(m_RendererLock);
    return m_Background.DrawCount();
}

bool KitSession::PushScriptedFrame(int width, int height, int channels, const unsigned char* pixels)
{
    // The operation ahead may be taking a frame from the same queue, so the push waits for it.
    FinishFrameAhead();
    // Null for another kind of source and also when there is none, so a push before Initialize is
    // refused below.
    auto* scripted = dynamic_cast<ScriptedSource*>(m_Source.get());
    if (!scripted || !pixels || width <= 0 || height <= 0 || width > 8192 || height > 8192 ||
        (channels != 1 && channels != 3 && channels != 4))
        return false;
    const int type = channels == 1 ? CV_8UC1 : channels == 3 ? CV_8UC3 : CV_8UC4;
    // The Mat first only wraps the caller's memory, with rows read as packed: 640 pixels of 3
    // channels are 1920 bytes a row. The clone owns its pixels, so the caller may reuse the buffer
    // on return.
    scripted->Push(cv::Mat(height, width, type, const_cast<unsigned char*>(pixels)).clone());
    return true;
}

KitSession& GetKitSession()
{
    // Made on the first call, and the language lets only one thread construct it.
    static KitSession session;
    return session;
}
} // namespace ark
