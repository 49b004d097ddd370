#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "Platform/Shell/View.h"

namespace plat
{
inline constexpr const char* kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
inline constexpr const char* kMoviePlayerDidExitFullscreenNotification = "MPMoviePlayerDidExitFullscreenNotification";
inline constexpr const char* kAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";

// The platform's movie player for one movie: its view (with a background view behind the
// picture), its control style and scaling mode, and its playback state. The desktop decodes no
// video, so the picture stays empty and playback ends only when told (FinishPlayback), posting the
// player's notification with the player as object. Main thread only.
class MoviePlayerController
{
public:
    enum class PlaybackState
    {
        kStopped,
        kPlaying,
        kPaused,
    };

    // Null when the URL names nothing to play: a "file://" URL or a path must name an existing file.
    static std::shared_ptr<MoviePlayerController> InitWithContentURL(const std::string& url);

    const std::string& GetContentURL() const { return m_URL; }
    const std::shared_ptr<View>& GetView() const { return m_View; }
    const std::shared_ptr<View>& GetBackgroundView() const { return m_BackgroundView; }
    int64_t GetControlStyle() const { return m_ControlStyle; }
    void SetControlStyle(int64_t style) { m_ControlStyle = style; }
    int64_t GetScalingMode() const { return m_ScalingMode; }
    void SetScalingMode(int64_t mode) { m_ScalingMode = mode; }

    // Once prepared the movie starts on its own.
    void PrepareToPlay();
    bool IsPreparedToPlay() const { return m_Prepared; }
    void Play();
    void Pause();
    void Stop();
    PlaybackState GetPlaybackState() const { return m_State; }
    int GetPlayRequests() const { return m_PlayRequests; }

    // The movie ran out, or the viewer left full screen.
    void FinishPlayback();
    void ExitFullscreen();

private:
    explicit MoviePlayerController(std::string url);

    std::string m_URL;
    std::shared_ptr<View> m_View;
    std::shared_ptr<View> m_BackgroundView;
    int64_t m_ControlStyle = 0;
    int64_t m_ScalingMode = 0;
    bool m_Prepared = false;
    PlaybackState m_State = PlaybackState::kStopped;
    int m_PlayRequests = 0;
};
}
