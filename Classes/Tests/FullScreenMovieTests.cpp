/*
 * Follows a full-screen movie from its start to the different ways it can end. Starting pauses the
 * engine at once, and the next run loop pass makes the player and puts its holder view over the
 * root view. Playback's end, a touch, resigning active or a player that cannot be made all lead to
 * the same state: no current context and a running engine. The tests must therefore register the
 * context and then run a pass before they look at the player.
 */
#include <gtest/gtest.h>
#include <fstream>
#include <memory>
#include "Classes/FullScreenMovie.h"
#include "Classes/Tests/ShellTestFixture.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"
#include "Platform/Shell/NotificationCenter.h"

namespace
{
// A movie file the player accepts (the desktop does not decode it), removed afterwards.
struct MovieFile
{
    // Members are initialized before this body runs, so the path is ready. The temporary stream
    // creates an empty file and closes it again at the end of the statement.
    MovieFile() { EXPECT_TRUE(std::ofstream(path).good()) << path; }
    std::string url() const { return "file://" + path; }
    TemporaryFolder folder{"movie"};
    // Has to stay below folder: members are initialized in declaration order, and this path is
    // built from the folder.
    std::string path = folder.Join("movie.mp4");
};
} // namespace

class FullScreenMovieTest : public ShellTest
{
protected:
    // The context is let go before the base fixture, since a movie still playing holds a view in
    // the shell's root view.
    void TearDown() override
    {
        SetCurrentMovieContext(nullptr);
        ShellTest::TearDown();
    }
    // Started as a starter would: the context is the current one, and the next pass shows it.
    std::shared_ptr<MPVideoContext> Start(const std::string& url, bool cancelOnTouch)
    {
        std::shared_ptr<MPVideoContext> context = MPVideoContext::InitAndPlay(url, plat::View::Color{0, 0, 0, 1}, 2, 1, cancelOnTouch);
        // InitAndPlay returns the context without making it the current one. Without this line
        // OrlenFinishCurrentMovie would find no movie to finish.
        SetCurrentMovieContext(context);
        return context;
    }
};

TEST_F(FullScreenMovieTest, AMoviePausesTheEngineCoversTheRootViewAndEndsWithItsPlayback)
{
    MovieFile movie;
    StartApp();
    std::shared_ptr<MPVideoContext> context = Start(movie.url(), false);
    EXPECT_TRUE(OrlenQueryPaused());
    EXPECT_EQ(context->GetMoviePlayer(), nullptr) << "the player comes on the next pass";
    plat::RunLoop::Main().RunPass();

    // The test keeps its own reference, because the context drops the player when the movie ends
    // and the play count is read after that.
    const std::shared_ptr<plat::MoviePlayerController> player = context->GetMoviePlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetPlaybackState(), plat::MoviePlayerController::PlaybackState::kPlaying) << "prepared, it plays on its own";
    EXPECT_EQ(player->GetControlStyle(), 2);
    EXPECT_EQ(player->GetScalingMode(), 1);
    EXPECT_EQ(player->GetBackgroundView()->GetBackgroundColor().a, 1.0f);
    const std::shared_ptr<MovieHolderView> holder = context->GetMovieHolderView();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetSuperview(), m_Controller->GetRootView().get());
    // The last subview lies in front, so the holder covers what the engine draws.
    EXPECT_EQ(m_Controller->GetRootView()->GetSubviews().back(), holder);
    EXPECT_EQ(holder->GetMovieView(), player->GetView());

    // An audio route change keeps it playing; the engine's view layout refits the holder.
    plat::NotificationCenter::Default().Post(plat::kAudioSessionRouteChangeNotification, nullptr);
    // Playback began without a play request, so the 1 comes from the route change alone.
    EXPECT_EQ(player->GetPlayRequests(), 1);
    m_Controller->GetRootView()->SetBounds(plat::View::Frame{0, 0, 640, 360});
    // The layout runs down two levels: the root view resizes the holder, and the holder resizes
    // the movie view inside it.
    m_Controller->GetRootView()->LayoutSubviews();
    EXPECT_EQ(holder->GetFrame().width, 640.0f);
    EXPECT_EQ(holder->GetMovieView()->GetFrame().height, 360.0f);

    // The context hears of the end through the player and then clears everything itself; nothing
    // here calls Finish.
    player->FinishPlayback();
    EXPECT_EQ(GetCurrentMovieContext(), nullptr);
    EXPECT_EQ(holder->GetSuperview(), nullptr);
    EXPECT_EQ(context->GetMoviePlayer(), nullptr);
    EXPECT_FALSE(OrlenQueryPaused()) << "the engine runs again";
    plat::NotificationCenter::Default().Post(plat::kAudioSessionRouteChangeNotification, nullptr);
    EXPECT_EQ(player->GetPlayRequests(), 1) << "its observers went with it";
}

TEST_F(FullScreenMovieTest, TouchesStopAtTheHolderAndEndTheMovieOnlyWithCancelOnTouch)
{
    MovieFile movie;
    StartApp();
    for (const bool cancelOnTouch : {false, true})
    {
        std::shared_ptr<MPVideoContext> context = Start(movie.url(), cancelOnTouch);
        plat::RunLoop::Main().RunPass();
        const std::shared_ptr<MovieHolderView> holder = context->GetMovieHolderView();
        ASSERT_NE(holder, nullptr);
        plat::View& root = *m_Controller->GetRootView();
        EXPECT_EQ(root.HitTest(10, 10), holder.get()) << "the holder takes the touches over the engine's view";
        auto finger = std::make_shared<plat::Touch>(holder);
        // With cancel on touch the movie ends during this gesture. The local reference keeps the
        // holder alive for any phases still to come.
        for (plat::Touch::Phase phase : {plat::Touch::kBegan, plat::Touch::kMoved, plat::Touch::kEnded})
        {
            finger->Record(phase, 10, 10, 1.0);
            holder->HandleTouches(phase, {finger});
        }
        // Without cancel on touch the movie is still current and the engine paused; with it the
        // movie is gone and the engine runs.
        EXPECT_EQ(GetCurrentMovieContext() != nullptr, !cancelOnTouch) << cancelOnTouch;
        EXPECT_EQ(OrlenQueryPaused(), !cancelOnTouch);
        // Ends the movie of the first round, so the second starts with a running engine. In the
        // second round there is none left and the call changes nothing.
        OrlenFinishCurrentMovie();
        EXPECT_EQ(GetCurrentMovieContext(), nullptr);
    }
}

TEST_F(FullScreenMovieTest, AMovieThatCannotBeMadeResumesTheEngineAndFinishingAgainChangesNothing)
{
    StartApp();
    // A bad path is not noticed at the start: a context comes back and the engine is paused. The
    // failure shows on the next pass, which must undo that pause.
    std::shared_ptr<MPVideoContext> context = Start("file:///no/such/movie.mp4", true);
    EXPECT_TRUE(OrlenQueryPaused());
    plat::RunLoop::Main().RunPass();
    EXPECT_EQ(context->GetMoviePlayer(), nullptr);
    EXPECT_EQ(context->GetMovieHolderView(), nullptr);
    EXPECT_FALSE(OrlenQueryPaused()) << "nothing to show: the engine runs again";
    EXPECT_EQ(GetCurrentMovieContext(), nullptr);

    // Finishing resumes a pause from elsewhere too; with no movie, finishing the current one does nothing.
    OrlenSetPaused(true);
    // Finish resumes without asking who paused, whereas OrlenFinishCurrentMovie goes through the
    // current context and leaves the pause alone when there is none.
    context->Finish();
    EXPECT_FALSE(OrlenQueryPaused());
    OrlenSetPaused(true);
    OrlenFinishCurrentMovie();
    EXPECT_TRUE(OrlenQueryPaused());
    OrlenSetPaused(false);
}

TEST_F(FullScreenMovieTest, ResigningActiveEndsThePlayingMovie)
{
    MovieFile movie;
    StartApp();
    // The returned pointer is dropped here; the registration as current context keeps the movie
    // alive.
    Start(movie.url(), false);
    plat::RunLoop::Main().RunPass();
    ASSERT_NE(GetCurrentMovieContext(), nullptr);
    plat::Application::Shared().ResignActive();
    EXPECT_EQ(GetCurrentMovieContext(), nullptr);
}
