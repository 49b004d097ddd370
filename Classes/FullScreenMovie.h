#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "Classes/OrlenView.h"
#include "Platform/Shell/MoviePlayer.h"
#include "Platform/Shell/View.h"

// Covers the app's root view with the movie player's view. Touches that reach it go no further;
// one ending on it ends the movie when cancel-on-touch is set.
class MovieHolderView : public plat::View, public OrlenViewLayoutListener
{
public:
    MovieHolderView(std::shared_ptr<plat::View> view, bool cancelOnTouch);
    // Fits itself and the movie's view to the root view.
    void OnOrlenUpdateViewLayout() override;

    const std::shared_ptr<plat::View>& GetMovieView() const { return movieView; }
    bool CancelsOnTouch() const { return cancelOnTouch; }

private:
    std::shared_ptr<plat::View> movieView;
    bool cancelOnTouch = false;
};

// One full-screen movie over the engine's view, which is paused while it plays. Nothing in this
// system starts one: a starter makes it with InitAndPlay and keeps it as the current movie
// context, through which the holder's touch and OrlenFinishCurrentMovie reach it. Main thread,
// but for the audio-route handler.
class MPVideoContext : public std::enable_shared_from_this<MPVideoContext>
{
public:
    // Pauses the engine, keeps the settings and starts the movie on the run loop's next pass.
    static std::shared_ptr<MPVideoContext> InitAndPlay(const std::string& url, const plat::View::Color& bgColor,
                                                       int64_t control, int64_t scaling, bool cancelOnTouch);
    ~MPVideoContext();
    MPVideoContext(const MPVideoContext&) = delete;
    MPVideoContext& operator=(const MPVideoContext&) = delete;

    // The deferred half of the start: the player, its observers and the holder over the root view.
    void ActuallyStartTheMovie(const std::string& url);
    void MoviePlayBackDidFinish();
    void AudioRouteChanged();
    // Ends the movie: observers, holder and player go, the context stops being current, and a
    // paused engine runs again.
    void Finish();

    const std::shared_ptr<plat::MoviePlayerController>& GetMoviePlayer() const { return moviePlayer; }
    const std::shared_ptr<MovieHolderView>& GetMovieHolderView() const { return movieHolderView; }

private:
    MPVideoContext() = default;
    void RemoveObservers();

    std::shared_ptr<plat::MoviePlayerController> moviePlayer;
    std::shared_ptr<MovieHolderView> movieHolderView;
    int64_t controlMode = 0;
    int64_t scalingMode = 0;
    plat::View::Color bgColor;
    bool cancelOnTouch = false;
};

// The playing movie's context; null when none.
const std::shared_ptr<MPVideoContext>& GetCurrentMovieContext();
void SetCurrentMovieContext(std::shared_ptr<MPVideoContext> context);
// Ends the current movie, if any (the engine's OrlenStopMovie on resign active).
void OrlenFinishCurrentMovie();
