#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Shell/AVPlayer.h"
#include "Platform/Shell/VideoSampling.h"

// What the owner of a video player hears: the player may play, and the video played to its end.
class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void onPlayerReady() = 0;
    virtual void onPlayerDidFinishPlayingVideo() = 0;
};

// A view whose layer shows the player's video; it lets go of the player when it goes.
class VideoPlayerView : public plat::AVPlayerLayerView
{
public:
    using plat::AVPlayerLayerView::AVPlayerLayerView;
    ~VideoPlayerView() override { SetPlayer(nullptr); }
    const std::shared_ptr<plat::AVPlayer>& player() const { return GetPlayer(); }
    void setPlayer(std::shared_ptr<plat::AVPlayer> player) { SetPlayer(std::move(player)); }
};

// A video played to a view, or decoded frame by frame in step with the player's clock into
// textures the engine samples. Errors are printed, not reported to the delegate. Nothing in the
// shell makes one. Main thread; the owner calls unloadPlayer before letting it go.
class VideoPlayer : public std::enable_shared_from_this<VideoPlayer>
{
public:
    static std::shared_ptr<VideoPlayer> init();
    ~VideoPlayer();

    // Texture output needs a file URL.
    static bool CanPlayToTexture(const std::string& url);
    // Starts loading the asset's keys; false for a text that is no URL.
    bool loadVideo(const std::string& url);
    // False until the player is ready.
    bool playToView(VideoPlayerView* view);
    bool playToTexture();
    // The texture of the first frame later than the player's time, or 0.
    int64_t curFrameTexture();
    bool isPlaying() const;
    // Also clears the audio-route-changed flag, so that the next frame query does not start the
    // video again.
    void pause();
    void resume();
    void rewind();
    void seekTo(float seconds);
    void seekToTimestamp(const plat::CMTime& time);
    bool setAudioVolume(float volume);
    bool readyToPlay() const { return m_PlayerReady; }
    void videoSize(double& width, double& height) const;
    plat::CMTime duration() const { return _duration; }
    float durationSeconds() const;
    void unloadPlayer();
    const std::shared_ptr<VideoPlayerDelegate>& delegate() const { return m_Delegate; }
    void setDelegate(std::shared_ptr<VideoPlayerDelegate> delegate) { m_Delegate = std::move(delegate); }

    void reportError(const std::string& localizedDescription, const std::string& localizedFailureReason, const char* category);
    void reportErrorWithString(const char* message, const char* category);

    // The handlers the platform calls.
    void observeItemStatus(int status);
    void observeCurrentItem(const std::shared_ptr<plat::AVPlayerItem>& item);
    void playerItemDidReachEnd();
    static void audioRouteChanged();
    static bool IsAudioRouteChanged();

private:
    VideoPlayer();
    bool play(VideoPlayerView* view);
    void prepareAsset(const std::shared_ptr<plat::AVAsset>& asset, const std::vector<std::string>& keys);
    void prepareReader();
    void cleanupCVTextureCache();
    void cleanupAssetReader();
    void cleanupPlayer();
    void BecomeReadyIfBoth();

    std::shared_ptr<VideoPlayerDelegate> m_Delegate;
    std::shared_ptr<plat::AVPlayerItem> _playerItem;
    std::shared_ptr<plat::AVPlayer> _player;
    std::shared_ptr<plat::AVAssetReader> _reader;
    std::shared_ptr<plat::AVAssetReaderTrackOutput> _videoOut;
    plat::PixelBufferRef _cmSampleBuffer;
    plat::CMVideoSampling _videoSampling;
    plat::CMTime _duration = plat::CMTime::Zero();
    plat::CMTime _curTime = plat::CMTime::Zero();
    plat::CMTime _curFrameTimestamp = plat::CMTime::Zero();
    plat::CMTime _lastFrameTimestamp = plat::CMTime::Zero();
    double _videoWidth = 0.0;
    double _videoHeight = 0.0;
    bool m_PlayerReady = false;
    bool m_AssetReady = false;
    bool m_ItemReady = false;
};
