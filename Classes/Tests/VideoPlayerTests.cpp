/*
 * Drives a VideoPlayer through loading, texture playback, the end of play, route changes and
 * unloading, using tiny numbered videos written to a temporary folder. The media clock reads a
 * variable that the tests set by hand, so playback time stands still until a test moves it.
 * Loading still finishes through work posted to the main run loop, so the tests run passes until
 * the delegate's counters or the player's state show the result. The fixture makes a GL context
 * current before the player exists and clears it after the player is gone.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include "Classes/VideoPlayer.h"
#include "Platform/Shell/GLContext.h"
#include "Platform/Shell/MoviePlayer.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"

namespace
{
// Media time in seconds. It has static storage, so the clock lambda in SetUp can read it without a
// capture.
double s_MediaNow = 0.0;

// Counts calls instead of setting flags, so a test can tell a second call from the first.
struct RecordingDelegate : VideoPlayerDelegate
{
    void onPlayerReady() override { ++ready; }
    void onPlayerDidFinishPlayingVideo() override { ++finished; }
    int ready = 0;
    int finished = 0;
};

// Frames of 2 x 2 pixels, each filled with its own number, at 2 frames a second.
plat::ImageSequenceVideo NumberedVideo(int frames)
{
    plat::ImageSequenceVideo video;
    video.width = 2;
    video.height = 2;
    video.framesPerSecond = 2;
    // The 16 bytes are 2 x 2 pixels of 4 bytes. Frame i starts at i / 2 seconds, so four frames
    // start at 0, 0.5, 1.0 and 1.5 s and last 2 s.
    for (int i = 0; i < frames; ++i)
        video.frames.emplace_back(16, uint8_t(i));
    return video;
}

class VideoPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::RunLoop::Main().Reset();
        s_MediaNow = 0.0;
        plat::SetMediaClock([] { return s_MediaNow; });
        m_Context.reset(plat::GLContext::Create(2));
        ASSERT_NE(m_Context, nullptr);
        ASSERT_TRUE(m_Context->MakeCurrent());
        m_Player = VideoPlayer::init();
        m_Player->setDelegate(m_Delegate);
    }

    void TearDown() override
    {
        // Unloading comes while the context is still current, because it releases the video
        // sampling, and it takes out the observers registered under the player's address.
        m_Player->unloadPlayer();
        m_Player.reset();
        plat::SetMediaClock(nullptr);
        plat::RunLoop::Main().Reset();
        plat::GLContext::ClearCurrent();
    }

    std::string WriteVideo(const std::string& name, const plat::ImageSequenceVideo& video)
    {
        const std::string path = m_Folder.Path() + "/" + name;
        // ASSERT_TRUE needs a function that returns void, so a failed write is recorded here and
        // the URL is returned all the same.
        EXPECT_TRUE(plat::WriteImageSequenceVideo(path, video));
        return "file://" + path;
    }

    // Main run loop passes until the condition holds (five seconds at most).
    bool PassesUntil(const std::function<bool()>& condition)
    {
        // The condition is tested before the time, so one that already holds returns true without
        // running a pass.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            plat::RunLoop::Main().RunPass();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool LoadReady(const std::string& url)
    {
        // After an earlier load the count is already above zero, so only a rise over this value
        // proves that the new load reported.
        const int before = m_Delegate->ready;
        return m_Player->loadVideo(url) && PassesUntil([&] { return m_Delegate->ready > before && m_Player->readyToPlay(); });
    }

    // Members are destroyed in reverse order, so the folder outlives the player that reads from
    // it.
    TemporaryFolder m_Folder;
    std::unique_ptr<plat::GLContext> m_Context;
    std::shared_ptr<RecordingDelegate> m_Delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<VideoPlayer> m_Player;
};
} // namespace

TEST_F(VideoPlayerTest, ALoadedVideoBecomesReadyWithItsSizeAndDuration)
{
    EXPECT_FALSE(m_Player->playToTexture()) << "not ready yet";
    EXPECT_FALSE(m_Player->setAudioVolume(0.5f));
    EXPECT_EQ(m_Player->durationSeconds(), 0.0f);
    EXPECT_EQ(m_Player->curFrameTexture(), 0) << "no texture output";
    const std::string url = WriteVideo("four.okvi", NumberedVideo(4));
    EXPECT_TRUE(VideoPlayer::CanPlayToTexture(url));
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture("https://example.com/a.mp4"));
    ASSERT_TRUE(LoadReady(url));
    EXPECT_FLOAT_EQ(m_Player->durationSeconds(), 2.0f);
    double width = 0.0;
    double height = 0.0;
    m_Player->videoSize(width, height);
    EXPECT_EQ(width, 2.0);
    EXPECT_EQ(height, 2.0);
    EXPECT_TRUE(m_Player->setAudioVolume(0.5f)) << "no audio track: an empty mix";

    // Unloaded, it is empty again; a new load makes a new player that becomes ready.
    m_Player->unloadPlayer();
    EXPECT_FALSE(m_Player->readyToPlay());
    EXPECT_EQ(m_Player->durationSeconds(), 0.0f);
    ASSERT_TRUE(LoadReady(url));
}

TEST_F(VideoPlayerTest, FailuresArePrintedWithTheirCategoryAndLeaveThePlayerAsItWas)
{
    struct Row
    {
        plat::ImageSequenceVideo video;
        bool write;
        const char* line;
    };
    // The first file exists but has no frames, so its keys load and the playable check refuses it.
    // The second is not written, so loading a key fails.
    const Row rows[] = {
        {NumberedVideo(0), true, "[prepareAsset]Error: Item cannot be played\n"},
        {NumberedVideo(1), false, "[prepareAsset]Error: The file could not be opened.\n"},
    };
    int index = 0;
    for (const Row& row : rows)
    {
        const std::string name = "video" + std::to_string(index++) + ".okvi";
        const std::string url = row.write ? WriteVideo(name, row.video) : "file://" + m_Folder.Path() + "/" + name;
        testing::internal::CaptureStdout();
        // True even for the bad files: the failure is found later, in prepareAsset.
        ASSERT_TRUE(m_Player->loadVideo(url));
        // The load must have posted its preparation before the single pass below, or that pass
        // could find nothing to run.
        plat::WaitForMediaLoads();
        plat::RunLoop::Main().RunPass();
        const std::string output = testing::internal::GetCapturedStdout();
        // Compares the beginning only, since reportError prints a further line for the failure
        // reason.
        EXPECT_EQ(output.substr(0, std::string(row.line).size()), row.line) << output;
        EXPECT_FALSE(m_Player->readyToPlay());
        EXPECT_EQ(m_Delegate->ready, 0);
    }
    EXPECT_FALSE(m_Player->loadVideo("not a url"));
    testing::internal::CaptureStdout();
    m_Player->reportErrorWithString("x", "y");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[y]Error: x\n");
}

TEST_F(VideoPlayerTest, TheTextureShowsTheFirstFrameLaterThanThePlayersTime)
{
    ASSERT_TRUE(LoadReady(WriteVideo("four.okvi", NumberedVideo(4))));
    ASSERT_TRUE(m_Player->playToTexture());
    EXPECT_TRUE(m_Player->isPlaying());
    // At 0.6 s the frames at 0 and 0.5 s are skipped: the frame at 1.0 s shows.
    s_MediaNow = 0.6;
    // The current timestamp starts at 0 and samples are read while it is not above 0.6: 0, 0.5,
    // then 1.0 ends the loop.
    const int64_t first = m_Player->curFrameTexture();
    ASSERT_NE(first, 0);
    // The same time again: the same texture, nothing read.
    EXPECT_EQ(m_Player->curFrameTexture(), first);
    // At 1.2 s the frame at 1.5 s.
    s_MediaNow = 1.2;
    // 1.0 is not above 1.2, so one more sample is read.
    const int64_t second = m_Player->curFrameTexture();
    EXPECT_NE(second, 0);
    EXPECT_NE(second, first);
    // Past the last sample: the record is released and later queries give 0.
    s_MediaNow = 1.7;
    EXPECT_EQ(m_Player->curFrameTexture(), 0);
    s_MediaNow = 1.8;
    EXPECT_EQ(m_Player->curFrameTexture(), 0);
}

TEST_F(VideoPlayerTest, ThePlayedEndReachesTheDelegateOnceAndARouteChangeRestartsOnlyAnUnpausedVideo)
{
    ASSERT_TRUE(LoadReady(WriteVideo("two.okvi", NumberedVideo(2))));
    ASSERT_TRUE(m_Player->playToTexture());
    // Two frames last 1 s, so 5.0 lies well past the end.
    s_MediaNow = 5.0;
    ASSERT_TRUE(PassesUntil([&] { return m_Delegate->finished > 0; }));
    // Gives a repeated end notification time to arrive before the count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    plat::RunLoop::Main().RunPass();
    EXPECT_EQ(m_Delegate->finished, 1);

    // A route change, then an explicit pause: the frame query leaves the video paused.
    m_Player->rewind();
    s_MediaNow = 5.1;
    plat::NotificationCenter::Default().Post(plat::kAudioSessionRouteChangeNotification, nullptr);
    EXPECT_TRUE(VideoPlayer::IsAudioRouteChanged());
    m_Player->pause();
    EXPECT_FALSE(VideoPlayer::IsAudioRouteChanged());
    // Called for its side effect: it would restart a stopped player if the route flag were still
    // set.
    m_Player->curFrameTexture();
    EXPECT_FALSE(m_Player->isPlaying());
    // A route change while paused: the next query starts it again.
    plat::NotificationCenter::Default().Post(plat::kAudioSessionRouteChangeNotification, nullptr);
    m_Player->curFrameTexture();
    EXPECT_TRUE(m_Player->isPlaying());
    // The route flag is shared by all players and pausing clears it, so it does not carry over
    // into a later test.
    m_Player->pause();
}
