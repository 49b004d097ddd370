/*
 * Reads and writes image-sequence video files, plays them against a clock and hands out their
 * frames. An asset reads its file once under its own lock; attaching an item to a player does that
 * at once and posts the resulting status to the main run loop. The playing position is computed on
 * demand from the media clock, while a watcher thread merely posts end checks to that run loop.
 * Readers take frames from an asset that is already loaded: add an output, start reading, then
 * pull samples until null.
 */
#include "Platform/Shell/AVPlayer.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include "Platform/Shell/MonotonicClock.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/RegularFile.h"
#include "Platform/Threads/OperationQueue.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/URLConnection.h"

namespace plat
{
namespace
{
constexpr char kVideoMagic[4] = {'O', 'K', 'V', 'I'};
// The frames' size and count are checked against this before anything is allocated.
constexpr uint64_t kLargestVideoBytes = uint64_t(1) << 32;

double (*g_MediaClock)() = nullptr;

double MediaNow()
{
    return g_MediaClock != nullptr ? g_MediaClock() : GetTimeSinceStartup();
}

// Assembles the value low byte first, so the host's byte order does not matter: bytes 1, 2, 0, 0
// give 513. A short read leaves the value untouched.
bool ReadUint32(std::FILE* in, uint32_t& value)
{
    uint8_t bytes[4];
    if (std::fread(bytes, 1, 4, in) != 4)
        return false;
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

void WriteUint32(std::ostream& out, uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    out.write(reinterpret_cast<const char*>(bytes), 4);
}

// The background thread of asynchronous key loads.
std::shared_ptr<OperationQueue> LoadingQueue()
{
    static const std::shared_ptr<OperationQueue> s_Queue = std::make_shared<OperationQueue>();
    return s_Queue;
}
} // namespace

CMTime CMTime::MakeWithSeconds(double seconds, int32_t preferredTimescale)
{
    // Rounds to the nearest tick: 1.5 seconds at timescale 600 becomes 900/600.
    return CMTime{static_cast<int64_t>(std::llround(seconds * preferredTimescale)), preferredTimescale, kValid, 0};
}

double CMTime::Seconds() const
{
    // NaN stands for no time and makes ordered comparisons false, so callers test IsValid first.
    return IsValid() && timescale != 0 ? double(value) / double(timescale) : std::nan("");
}

int CMTimeCompare(const CMTime& a, const CMTime& b)
{
    if (!a.IsValid() || !b.IsValid())
        return a.IsValid() == b.IsValid() ? 0 : (a.IsValid() ? 1 : -1);
    // Cross-multiplying compares exactly, without division: 1/2 against 300/600 gives 600 on both
    // sides, so 0. A 64-bit value times a 32-bit timescale needs the wider type. The order holds
    // for positive timescales.
    const __int128 left = __int128(a.value) * b.timescale;
    const __int128 right = __int128(b.value) * a.timescale;
    return left < right ? -1 : (left > right ? 1 : 0);
}

bool WriteImageSequenceVideo(const std::string& path, const ImageSequenceVideo& video)
{
    // A failed open leaves the stream in a failed state, so the writes below do nothing and the
    // final test returns false.
    std::ofstream out(path, std::ios::binary);
    out.write(kVideoMagic, 4);
    WriteUint32(out, uint32_t(video.width));
    WriteUint32(out, uint32_t(video.height));
    WriteUint32(out, uint32_t(video.framesPerSecond));
    WriteUint32(out, uint32_t(video.frames.size()));
    for (const std::vector<uint8_t>& frame : video.frames)
        out.write(reinterpret_cast<const char*>(frame.data()), std::streamsize(frame.size()));
    return bool(out);
}

bool ReadImageSequenceVideo(const std::string& path, ImageSequenceVideo& video)
{
    OpenFile file;
    uint64_t fileSize = 0;
    std::string why;
    if (OpenRegularFile(path, file, fileSize, why) != FileOpening::kOpened)
        return false;
    std::FILE* in = file.get();
    char magic[4];
    uint32_t width = 0, height = 0, rate = 0, count = 0;
    if (std::fread(magic, 1, 4, in) != 4 || std::memcmp(magic, kVideoMagic, 4) != 0 || !ReadUint32(in, width) || !ReadUint32(in, height) ||
        !ReadUint32(in, rate) || !ReadUint32(in, count))
        return false;
    const uint64_t frameBytes = uint64_t(width) * uint64_t(height) * 4;
    // The length must be exactly the 20 header bytes plus the frames: three 2x2 frames take 20 + 3
    // * 16 = 68. Testing frameBytes first keeps its product with the 32-bit count within 64 bits.
    if (width == 0 || height == 0 || frameBytes > kLargestVideoBytes || uint64_t(count) * frameBytes > kLargestVideoBytes ||
        fileSize != 20 + uint64_t(count) * frameBytes)
        return false;
    video.width = int(width);
    video.height = int(height);
    video.framesPerSecond = int(rate);
    video.frames.assign(count, std::vector<uint8_t>(size_t(frameBytes)));
    for (std::vector<uint8_t>& frame : video.frames)
    {
        if (std::fread(frame.data(), 1, frame.size(), in) != frame.size())
            return false;
    }
    return true;
}

void SetMediaClock(double (*clock)()) { g_MediaClock = clock; }

void WaitForMediaLoads() { LoadingQueue()->WaitUntilAllOperationsAreFinished(); }

std::shared_ptr<AVAsset> AVAsset::URLAssetWithURL(const std::string& url)
{
    URLParts parts;
    if (!ParseURL(url, parts))
        return nullptr;
    // The constructor is private, which rules out make_shared. Nothing is read yet.
    return std::shared_ptr<AVAsset>(new AVAsset(url));
}

bool AVAsset::IsFileURL() const
{
    URLParts parts;
    return ParseURL(m_URL, parts) && parts.scheme == "file";
}

// Holds the lock through the whole read, so a second caller waits for the result instead of
// reading again. A failed load counts as loaded too and is not retried.
void AVAsset::Load()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    if (m_Loaded)
        return;
    m_Loaded = true;
    URLParts parts;
    ParseURL(m_URL, parts);
    m_Readable = parts.scheme == "file" && ReadImageSequenceVideo(parts.path, m_Video);
    if (!m_Readable)
        m_Error = parts.scheme == "file" ? "The file could not be opened." : "Cannot Open";
}

void AVAsset::LoadValuesAsynchronouslyForKeys(const std::vector<std::string>&, std::function<void()> handler)
{
    // The captured pointer keeps the asset alive until the handler has run. Load has released the
    // lock by then, so the handler may query the asset.
    LoadingQueue()->AddOperation([self = shared_from_this(), handler = std::move(handler)] {
        self->Load();
        handler();
    });
}

// The keys share one answer because the file loads as a whole. A call during a load waits for the
// lock, so it sees the final state. The error is written only on failure.
int AVAsset::StatusOfValueForKey(const std::string&, std::string* error) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    if (!m_Loaded)
        return kStatusUnknown;
    if (!m_Readable && error != nullptr)
        *error = m_Error;
    return m_Readable ? kStatusLoaded : kStatusFailed;
}

bool AVAsset::IsPlayable() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Readable && !m_Video.frames.empty() && m_Video.framesPerSecond > 0;
}

int AVAsset::VideoTrackCount() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Readable && !m_Video.frames.empty() ? 1 : 0;
}

void AVAsset::NaturalSize(double& width, double& height) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    width = m_Readable ? m_Video.width : 0.0;
    height = m_Readable ? m_Video.height : 0.0;
}

CMTime AVAsset::Duration() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    if (!m_Readable || m_Video.framesPerSecond <= 0)
        return CMTime{};
    // One tick per frame keeps the duration exact: 90 frames at 30 per second give 90/30, or 3
    // seconds.
    return CMTime{int64_t(m_Video.frames.size()), m_Video.framesPerSecond, CMTime::kValid, 0};
}

std::shared_ptr<AVPlayerItem> AVPlayerItem::PlayerItemWithAsset(std::shared_ptr<AVAsset> asset)
{
    auto item = std::make_shared<AVPlayerItem>();
    item->m_Asset = std::move(asset);
    return item;
}

void AVPlayerItem::AddStatusObserver(const void* observer, bool initial, StatusObserver handler)
{
    m_Observers.emplace_back(observer, handler);
    if (initial)
        handler(m_Status);
}

// Drops every entry registered with this pointer, which serves only as an identity.
void AVPlayerItem::RemoveStatusObserver(const void* observer)
{
    m_Observers.erase(std::remove_if(m_Observers.begin(), m_Observers.end(), [&](const auto& entry) { return entry.first == observer; }),
                      m_Observers.end());
}

void AVPlayerItem::SetStatus(int status)
{
    m_Status = status;
    // Iterating over a copy lets handlers add or remove observers. One removed during the loop is
    // still called this round.
    const auto observers = m_Observers;
    for (const auto& [observer, handler] : observers)
        handler(status);
}

std::shared_ptr<AVPlayer> AVPlayer::PlayerWithPlayerItem(std::shared_ptr<AVPlayerItem> item)
{
    auto player = std::shared_ptr<AVPlayer>(new AVPlayer());
    player->m_Item = std::move(item);
    player->PrepareItem(player->m_Item);
    return player;
}

AVPlayer::~AVPlayer()
{
    // The watcher uses this object's members, and destroying a joinable std::thread would
    // terminate the process.
    StopEndWatcher();
}

// Loads on the calling thread, but announces the status later so that observers can be added
// first. The posted task keeps the item alive, and its check for an unknown status stops an item
// prepared twice from being announced twice.
void AVPlayer::PrepareItem(const std::shared_ptr<AVPlayerItem>& item)
{
    if (item == nullptr)
        return;
    item->m_Asset->Load();
    RunLoop::Main().Post([item] {
        if (item->GetStatus() != AVPlayerItem::kStatusUnknown)
            return;
        // Set before the status, so that a handler hearing of the failure can already read the
        // error.
        if (!item->m_Asset->IsPlayable())
            item->m_Error = "This media format is not supported.";
        item->SetStatus(item->m_Asset->IsPlayable() ? AVPlayerItem::kStatusReadyToPlay : AVPlayerItem::kStatusFailed);
    });
}

// The rate is kept, so a playing player carries on with the new item from zero. Observers are
// called last and find the new item and position in place.
void AVPlayer::ReplaceCurrentItemWithPlayerItem(std::shared_ptr<AVPlayerItem> item)
{
    m_Item = std::move(item);
    m_TimeAtRateChange = 0.0;
    m_ClockAtRateChange = MediaNow();
    m_EndPosted = false;
    PrepareItem(m_Item);
    const auto observers = m_ItemObservers;
    for (const auto& [observer, handler] : observers)
        handler(m_Item);
}

void AVPlayer::AddCurrentItemObserver(const void* observer, bool initial, ItemObserver handler)
{
    m_ItemObservers.emplace_back(observer, handler);
    if (initial)
        handler(m_Item);
}

void AVPlayer::RemoveCurrentItemObserver(const void* observer)
{
    m_ItemObservers.erase(
        std::remove_if(m_ItemObservers.begin(), m_ItemObservers.end(), [&](const auto& entry) { return entry.first == observer; }),
        m_ItemObservers.end());
}

// Adds the clock time since the last anchor, scaled by the rate, and clamps to the item. Anchored
// at 2 with rate 1, 3.5 clock seconds later gives 5.5, or 3 for a 3-second item.
double AVPlayer::Elapsed() const
{
    double seconds = m_TimeAtRateChange + double(m_Rate) * (MediaNow() - m_ClockAtRateChange);
    if (m_Item != nullptr && m_Item->Duration().IsValid())
        seconds = std::min(seconds, m_Item->Duration().Seconds());
    return std::max(seconds, 0.0);
}

CMTime AVPlayer::CurrentTime() const
{
    return CMTime::MakeWithSeconds(Elapsed(), 600);
}

void AVPlayer::SetRate(float rate)
{
    // The position must be taken before the clock anchor and rate change; otherwise the time
    // already played would be lost or rescaled.
    m_TimeAtRateChange = Elapsed();
    m_ClockAtRateChange = MediaNow();
    m_Rate = rate;
    if (rate != 0.0f)
        StartEndWatcher();
    else
        StopEndWatcher();
}

void AVPlayer::SeekToTime(const CMTime& time)
{
    // Invalid and negative times go to the start. The rate is unchanged, and clearing the flag
    // below lets the end be announced again.
    m_TimeAtRateChange = time.IsValid() ? std::max(time.Seconds(), 0.0) : 0.0;
    m_ClockAtRateChange = MediaNow();
    m_EndPosted = false;
}

void AVPlayer::StartEndWatcher()
{
    // Already running, as when the rate changes from one non-zero value to another.
    if (m_EndWatcher.joinable())
        return;
    m_WatcherStop = false;
    const std::weak_ptr<AVPlayer> weak = weak_from_this();
    m_EndWatcher = std::thread([this, weak] {
        std::unique_lock<std::mutex> lock(m_WatcherLock);
        // The wait returns false after each 10 ms timeout, which posts a check, and true once stop
        // is set, which ends the thread. The posted task holds only a weak pointer, so pending
        // checks do not keep the player alive.
        while (!m_WatcherWake.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_WatcherStop; }))
        {
            RunLoop::Main().Post([weak] {
                if (const std::shared_ptr<AVPlayer> player = weak.lock())
                    player->CheckForEnd();
            });
        }
    });
}

void AVPlayer::StopEndWatcher()
{
    {
        // Setting the flag under the lock keeps the watcher from missing the wake-up between its
        // test and its sleep. The lock must be released before the join, since the watcher needs
        // it to leave its wait.
        std::lock_guard<std::mutex> guard(m_WatcherLock);
        m_WatcherStop = true;
    }
    m_WatcherWake.notify_all();
    if (m_EndWatcher.joinable())
        m_EndWatcher.join();
}

void AVPlayer::CheckForEnd()
{
    // Holds the item through the notification, even if an observer replaces the current one.
    const std::shared_ptr<AVPlayerItem> item = m_Item;
    // The rate test also drops checks that were posted before a pause but run after it.
    if (m_Rate == 0.0f || item == nullptr || m_EndPosted || !item->Duration().IsValid() || Elapsed() < item->Duration().Seconds())
        return;
    // Set before posting, so that an observer that seeks back clears the flag for good.
    m_EndPosted = true;
    NotificationCenter::Default().Post(kPlayerItemDidPlayToEndTimeNotification, item.get());
}

AVAudioSession& AVAudioSession::SharedInstance()
{
    static AVAudioSession s_Session;
    return s_Session;
}

bool AVAudioSession::SetActive(bool active, std::string*)
{
    m_Active = active;
    return true;
}

PixelBufferRef AVAssetReaderTrackOutput::CopyNextSampleBuffer()
{
    return m_Reader != nullptr ? m_Reader->Next() : nullptr;
}

std::shared_ptr<AVAssetReader> AVAssetReader::AssetReaderWithAsset(const std::shared_ptr<AVAsset>& asset, std::string* error)
{
    // Does not load the asset itself. Video is non-null after a failed load too, so the track
    // count is what turns away unreadable and empty files.
    if (asset == nullptr || asset->Video() == nullptr || asset->VideoTrackCount() == 0)
    {
        if (error != nullptr)
            *error = "Cannot Open";
        return nullptr;
    }
    auto reader = std::make_shared<AVAssetReader>();
    reader->m_Asset = asset;
    reader->m_EndFrame = asset->Video()->frames.size();
    return reader;
}

void AVAssetReader::SetTimeRange(const CMTime& start, const CMTime& duration)
{
    const int rate = m_Asset->Video()->framesPerSecond;
    const size_t frames = m_Asset->Video()->frames.size();
    const double first = start.IsValid() ? start.Seconds() * rate : 0.0;
    const double count = duration.IsValid() ? duration.Seconds() * rate : double(frames);
    // Rounds to the nearest frame and clamps to the file: start 0.5 s and duration 1 s at 30 per
    // second select frames 15 up to, but not including, 45. An invalid duration runs to the end.
    m_NextFrame = std::min(frames, size_t(std::max(0.0, std::floor(first + 0.5))));
    m_EndFrame = std::min(frames, m_NextFrame + size_t(std::max(0.0, std::floor(count + 0.5))));
}

bool AVAssetReader::CanAddOutput(const std::shared_ptr<AVAssetReaderTrackOutput>& output) const
{
    return output != nullptr && output->PixelFormat() == AVAssetReaderTrackOutput::kPixelFormatBGRA && m_Status == kStatusUnknown &&
           m_Output == nullptr;
}

void AVAssetReader::AddOutput(std::shared_ptr<AVAssetReaderTrackOutput> output)
{
    m_Output = std::move(output);
    // A plain back pointer avoids an ownership cycle, as the reader already owns the output.
    m_Output->m_Reader = this;
}

bool AVAssetReader::StartReading()
{
    if (m_Output == nullptr)
    {
        m_Status = kStatusFailed;
        m_Error = "Cannot Decode";
        return false;
    }
    m_Status = kStatusReading;
    return true;
}

PixelBufferRef AVAssetReader::Next()
{
    if (m_Status != kStatusReading)
        return nullptr;
    // Completion shows only on the call after the last frame: with three frames, the fourth call
    // returns null and changes the status.
    if (m_NextFrame >= m_EndFrame)
    {
        m_Status = kStatusCompleted;
        return nullptr;
    }
    const ImageSequenceVideo& video = *m_Asset->Video();
    auto frame = std::make_shared<PixelBuffer>();
    frame->width = video.width;
    frame->height = video.height;
    frame->bytesPerRow = size_t(video.width) * 4;
    frame->bytes = video.frames[m_NextFrame];
    // Counted from the start of the file, not of the range: frame 15 at 30 per second is 0.5.
    frame->presentationTime = double(m_NextFrame) / double(video.framesPerSecond);
    ++m_NextFrame;
    return frame;
}
}
