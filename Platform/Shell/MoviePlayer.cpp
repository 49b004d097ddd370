/*
 * Models a player as a small state machine moved by play, pause and stop requests. Players come
 * from a factory that first checks the file, and the end of playback or of full screen is
 * announced through the default notification center.
 */
#include "Platform/Shell/MoviePlayer.h"

#include <filesystem>
#include "Platform/Shell/NotificationCenter.h"

namespace plat
{
std::shared_ptr<MoviePlayerController> MoviePlayerController::InitWithContentURL(const std::string& url)
{
    static const std::string kFileScheme = "file://";
    const std::string path = url.rfind(kFileScheme, 0) == 0 ? url.substr(kFileScheme.size()) : url;
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return nullptr;
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<MoviePlayerController>(new MoviePlayerController(url));
}

MoviePlayerController::MoviePlayerController(std::string url)
    : m_URL(std::move(url)), m_View(std::make_shared<View>("MoviePlayerView")), m_BackgroundView(std::make_shared<View>("MoviePlayerBackground"))
{
    m_View->AddSubview(m_BackgroundView);
}

void MoviePlayerController::PrepareToPlay()
{
    m_Prepared = true;
    // A paused movie stays paused; only a stopped one starts.
    if (m_State == PlaybackState::kStopped)
        m_State = PlaybackState::kPlaying;
}

void MoviePlayerController::Play()
{
    ++m_PlayRequests;
    m_State = PlaybackState::kPlaying;
}

void MoviePlayerController::Pause()
{
    if (m_State == PlaybackState::kPlaying)
        m_State = PlaybackState::kPaused;
}

void MoviePlayerController::Stop()
{
    m_State = PlaybackState::kStopped;
}

void MoviePlayerController::FinishPlayback()
{
    // Set before the post, since handlers run inside it and may ask for the state.
    m_State = PlaybackState::kStopped;
    NotificationCenter::Default().Post(kMoviePlayerPlaybackDidFinishNotification, this);
}

void MoviePlayerController::ExitFullscreen()
{
    NotificationCenter::Default().Post(kMoviePlayerDidExitFullscreenNotification, this);
}
}
