#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include "Platform/Shell/CaptureDevice.h"
#include "Platform/Shell/View.h"

// Media playback as the shell's video player uses it: media times, URL assets that load their keys
// asynchronously, player items and players with their observed properties, the player layer's
// view, and asset readers that decode the video track frame by frame. The desktop has no codecs: a
// video is our image-sequence file ("OKVI": the frames' size, a rate and BGRA frames, written by
// WriteImageSequenceVideo). The player's clock is the process's monotonic clock (a process may set
// another); the end of the item is noticed on the main run loop while the player plays.
namespace plat
{
inline constexpr const char* kPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";

struct CMTime
{
    static constexpr uint32_t kValid = 1;
    int64_t value = 0;
    int32_t timescale = 0;
    uint32_t flags = 0;
    int64_t epoch = 0;

    static CMTime Zero() { return CMTime{0, 1, kValid, 0}; }
    static CMTime MakeWithSeconds(double seconds, int32_t preferredTimescale);
    double Seconds() const;
    bool IsValid() const { return (flags & kValid) != 0; }
};
// -1, 0 or 1, as the two times' seconds compare; an invalid time is earlier than any valid one.
int CMTimeCompare(const CMTime& a, const CMTime& b);

// The image-sequence video file.
struct ImageSequenceVideo
{
    int width = 0;
    int height = 0;
    int framesPerSecond = 0;
    std::vector<std::vector<uint8_t>> frames; // BGRA, rows top first
};
bool WriteImageSequenceVideo(const std::string& path, const ImageSequenceVideo& video);
// False for a file that is not one, or whose sizes do not match its length.
bool ReadImageSequenceVideo(const std::string& path, ImageSequenceVideo& video);

// The clock players run on (seconds); null: the monotonic clock.
void SetMediaClock(double (*clock)());
// Returns once every asynchronous key load started so far has run its handler.
void WaitForMediaLoads();

class AVAsset : public std::enable_shared_from_this<AVAsset>
{
public:
    enum KeyStatus
    {
        kStatusUnknown = 0,
        kStatusLoading = 1,
        kStatusLoaded = 2,
        kStatusFailed = 3,
    };

    // Null for a URL that is no URL.
    static std::shared_ptr<AVAsset> URLAssetWithURL(const std::string& url);
    const std::string& URL() const { return m_URL; }
    bool IsFileURL() const;
    // Loads the keys on another thread, then calls the handler there.
    void LoadValuesAsynchronouslyForKeys(const std::vector<std::string>& keys, std::function<void()> handler);
    int StatusOfValueForKey(const std::string& key, std::string* error) const;
    bool IsPlayable() const;
    // The video tracks: one for an image-sequence file, none otherwise.
    int VideoTrackCount() const;
    void NaturalSize(double& width, double& height) const;
    CMTime Duration() const;
    // The audio tracks' IDs (an image-sequence file has none).
    std::vector<int> AudioTrackIDs() const { return {}; }
    const ImageSequenceVideo* Video() const { return m_Loaded ? &m_Video : nullptr; }

private:
    friend class AVPlayer;
    explicit AVAsset(std::string url) : m_URL(std::move(url)) {}
    // Reads the file once; later calls do nothing.
    void Load();

    std::string m_URL;
    mutable std::mutex m_Lock;
    bool m_Loaded = false;
    bool m_Readable = false;
    std::string m_Error;
    ImageSequenceVideo m_Video;
};

class AVPlayerItem
{
public:
    enum Status
    {
        kStatusUnknown = 0,
        kStatusReadyToPlay = 1,
        kStatusFailed = 2,
    };

    static std::shared_ptr<AVPlayerItem> PlayerItemWithAsset(std::shared_ptr<AVAsset> asset);
    const std::shared_ptr<AVAsset>& Asset() const { return m_Asset; }
    int GetStatus() const { return m_Status; }
    const std::string& Error() const { return m_Error; }
    CMTime Duration() const { return m_Asset->Duration(); }
    // The volume of each audio track from time zero.
    struct AudioMixInputParameters
    {
        int trackID = 0;
        float volume = 1.0f;
    };
    void SetAudioMix(std::vector<AudioMixInputParameters> mix) { m_AudioMix = std::move(mix); m_HasAudioMix = true; }
    bool HasAudioMix() const { return m_HasAudioMix; }
    const std::vector<AudioMixInputParameters>& AudioMix() const { return m_AudioMix; }
    // Key-value observation of "status": with `initial` the observer hears the current value at once.
    using StatusObserver = std::function<void(int status)>;
    void AddStatusObserver(const void* observer, bool initial, StatusObserver handler);
    void RemoveStatusObserver(const void* observer);

private:
    friend class AVPlayer;
    void SetStatus(int status);

    std::shared_ptr<AVAsset> m_Asset;
    int m_Status = kStatusUnknown;
    std::string m_Error;
    std::vector<std::pair<const void*, StatusObserver>> m_Observers;
    std::vector<AudioMixInputParameters> m_AudioMix;
    bool m_HasAudioMix = false;
};

class AVPlayer : public std::enable_shared_from_this<AVPlayer>
{
public:
    // The item becomes ready (or fails) on a later pass of the main run loop.
    static std::shared_ptr<AVPlayer> PlayerWithPlayerItem(std::shared_ptr<AVPlayerItem> item);
    ~AVPlayer();

    const std::shared_ptr<AVPlayerItem>& CurrentItem() const { return m_Item; }
    void ReplaceCurrentItemWithPlayerItem(std::shared_ptr<AVPlayerItem> item);
    // "currentItem" observation (null for none).
    using ItemObserver = std::function<void(const std::shared_ptr<AVPlayerItem>& item)>;
    void AddCurrentItemObserver(const void* observer, bool initial, ItemObserver handler);
    void RemoveCurrentItemObserver(const void* observer);

    void Play() { SetRate(1.0f); }
    void Pause() { SetRate(0.0f); }
    float Rate() const { return m_Rate; }
    void SetRate(float rate);
    CMTime CurrentTime() const;
    void SeekToTime(const CMTime& time);
    bool AllowsExternalPlayback() const { return m_AllowsExternalPlayback; }
    void SetAllowsExternalPlayback(bool allows) { m_AllowsExternalPlayback = allows; }

private:
    void PrepareItem(const std::shared_ptr<AVPlayerItem>& item);
    // While the player plays, a watcher thread asks the main run loop every few milliseconds
    // whether the item has played to its end (noticed once until a seek or a new item).
    void StartEndWatcher();
    void StopEndWatcher();
    void CheckForEnd();
    double Elapsed() const;

    std::shared_ptr<AVPlayerItem> m_Item;
    std::vector<std::pair<const void*, ItemObserver>> m_ItemObservers;
    float m_Rate = 0.0f;
    double m_TimeAtRateChange = 0.0; // item seconds when the rate last changed
    double m_ClockAtRateChange = 0.0;
    bool m_EndPosted = false;
    bool m_AllowsExternalPlayback = true;
    std::mutex m_WatcherLock;
    std::condition_variable m_WatcherWake;
    bool m_WatcherStop = false;
    std::thread m_EndWatcher;
};

// The shared audio session.
class AVAudioSession
{
public:
    static AVAudioSession& SharedInstance();
    bool SetActive(bool active, std::string* error);
    bool IsActive() const { return m_Active; }

private:
    bool m_Active = false;
};

// A view whose layer shows a player.
class AVPlayerLayerView : public View
{
public:
    using View::View;
    const std::shared_ptr<AVPlayer>& GetPlayer() const { return m_Player; }
    void SetPlayer(std::shared_ptr<AVPlayer> player) { m_Player = std::move(player); }

private:
    std::shared_ptr<AVPlayer> m_Player;
};

class AVAssetReaderTrackOutput
{
public:
    static constexpr uint32_t kPixelFormatBGRA = 1111970369; // 'BGRA'
    explicit AVAssetReaderTrackOutput(uint32_t pixelFormat) : m_PixelFormat(pixelFormat) {}
    uint32_t PixelFormat() const { return m_PixelFormat; }
    bool alwaysCopiesSampleData = true;
    // The next frame with its presentation time; null at the end of the range.
    PixelBufferRef CopyNextSampleBuffer();

private:
    friend class AVAssetReader;
    uint32_t m_PixelFormat;
    class AVAssetReader* m_Reader = nullptr;
};

class AVAssetReader
{
public:
    enum Status
    {
        kStatusUnknown = 0,
        kStatusReading = 1,
        kStatusCompleted = 2,
        kStatusFailed = 3,
        kStatusCancelled = 4,
    };

    // Null, with the error, for an asset whose file cannot be read.
    static std::shared_ptr<AVAssetReader> AssetReaderWithAsset(const std::shared_ptr<AVAsset>& asset, std::string* error);
    void SetTimeRange(const CMTime& start, const CMTime& duration);
    // Only BGRA outputs, and only before reading starts.
    bool CanAddOutput(const std::shared_ptr<AVAssetReaderTrackOutput>& output) const;
    void AddOutput(std::shared_ptr<AVAssetReaderTrackOutput> output);
    bool StartReading();
    void CancelReading() { m_Status = kStatusCancelled; }
    int GetStatus() const { return m_Status; }
    const std::string& Error() const { return m_Error; }

private:
    friend class AVAssetReaderTrackOutput;
    PixelBufferRef Next();

    std::shared_ptr<AVAsset> m_Asset;
    std::shared_ptr<AVAssetReaderTrackOutput> m_Output;
    int m_Status = kStatusUnknown;
    std::string m_Error;
    size_t m_NextFrame = 0;
    size_t m_EndFrame = 0;
};
}
