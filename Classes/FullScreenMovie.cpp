#include "Classes/FullScreenMovie.h"

#include "Classes/EngineEntryPoints.h"
#include "Classes/OrlenAppController.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/RunLoop.h"

namespace
{
std::shared_ptr<MPVideoContext> g_CurrentMovieContext;

plat::View* AppRootView()
{
    OrlenAppController* app = GetOrlenAppController();
    return app != nullptr ? app->GetRootView().get() : nullptr;
}

plat::View::Frame RootBounds()
{
    plat::View* root = AppRootView();
    return root != nullptr ? root->GetBounds() : plat::View::Frame{0, 0, 0, 0};
}
} // namespace

MovieHolderView::MovieHolderView(std::shared_ptr<plat::View> view, bool cancel)
    : plat::View("MovieHolderView", RootBounds()), movieView(std::move(view)), cancelOnTouch(cancel)
{
    if (movieView)
    {
        movieView->SetFrame(RootBounds());
        AddSubview(movieView);
    }
    SetBackgroundColor(Color{0, 0, 0, 0});
    // Every phase stops here; only an end may finish the movie.
    SetTouchHandler([this](plat::Touch::Phase phase, const plat::TouchList&) {
        if (phase != plat::Touch::kEnded)
            return;
        if (g_CurrentMovieContext && cancelOnTouch)
            g_CurrentMovieContext->Finish();
    });
}

void MovieHolderView::OnOrlenUpdateViewLayout()
{
    const Frame bounds = RootBounds();
    if (movieView)
        movieView->SetFrame(bounds);
    SetFrame(bounds);
}

std::shared_ptr<MPVideoContext> MPVideoContext::InitAndPlay(const std::string& url, const plat::View::Color& color,
                                                            int64_t control, int64_t scaling, bool cancel)
{
    std::shared_ptr<MPVideoContext> context(new MPVideoContext());
    OrlenSetPaused(true);
    context->moviePlayer.reset();
    context->movieHolderView.reset();
    context->controlMode = control;
    context->scalingMode = scaling;
    context->bgColor = color;
    context->cancelOnTouch = cancel;
    // The context and the URL live until the next pass.
    plat::RunLoop::Main().PerformOnNextPass([context, url] { context->ActuallyStartTheMovie(url); });
    return context;
}

MPVideoContext::~MPVideoContext()
{
    Finish();
}

void MPVideoContext::ActuallyStartTheMovie(const std::string& url)
{
    moviePlayer = plat::MoviePlayerController::InitWithContentURL(url);
    if (!moviePlayer)
    {
        // Nothing to show: the engine this context paused runs again.
        Finish();
        return;
    }
    moviePlayer->GetBackgroundView()->SetBackgroundColor(bgColor);
    moviePlayer->PrepareToPlay();
    moviePlayer->SetControlStyle(controlMode);
    moviePlayer->SetScalingMode(scalingMode);

    plat::NotificationCenter& center = plat::NotificationCenter::Default();
    const void* player = moviePlayer.get();
    for (const char* name : {plat::kMoviePlayerPlaybackDidFinishNotification, plat::kMoviePlayerDidExitFullscreenNotification})
    {
        center.AddObserver(this, name, [this, player](const plat::Notification& notification) {
            if (notification.object == player)
                MoviePlayBackDidFinish();
        });
    }
    center.AddObserver(this, plat::kAudioSessionRouteChangeNotification, [this](const plat::Notification&) { AudioRouteChanged(); });

    movieHolderView = std::make_shared<MovieHolderView>(moviePlayer->GetView(), cancelOnTouch);
    if (plat::View* root = AppRootView())
        root->AddSubview(movieHolderView);
}

void MPVideoContext::MoviePlayBackDidFinish()
{
    Finish();
}

void MPVideoContext::AudioRouteChanged()
{
    if (moviePlayer)
        moviePlayer->Play();
}

void MPVideoContext::RemoveObservers()
{
    plat::NotificationCenter& center = plat::NotificationCenter::Default();
    center.RemoveObserver(this, plat::kMoviePlayerPlaybackDidFinishNotification);
    center.RemoveObserver(this, plat::kMoviePlayerDidExitFullscreenNotification);
    center.RemoveObserver(this, plat::kAudioSessionRouteChangeNotification);
}

void MPVideoContext::Finish()
{
    if (moviePlayer)
        RemoveObservers();
    if (movieHolderView)
    {
        movieHolderView->RemoveFromSuperview();
        movieHolderView.reset();
    }
    if (moviePlayer)
    {
        moviePlayer->Pause();
        moviePlayer->Stop();
        moviePlayer.reset();
    }
    // Held to the end of this call: dropping the last reference destroys the context, which runs
    // this again with nothing left to do.
    std::shared_ptr<MPVideoContext> dropped;
    if (g_CurrentMovieContext.get() == this)
        dropped = std::move(g_CurrentMovieContext);
    if (OrlenQueryPaused())
        OrlenSetPaused(false);
}

const std::shared_ptr<MPVideoContext>& GetCurrentMovieContext()
{
    return g_CurrentMovieContext;
}

void SetCurrentMovieContext(std::shared_ptr<MPVideoContext> context)
{
    g_CurrentMovieContext = std::move(context);
}

void OrlenFinishCurrentMovie()
{
    if (g_CurrentMovieContext)
        g_CurrentMovieContext->Finish();
}
