// The Game Center layer with its managed platform: scripts (Managed/Tests/GameCenterTestScripts.cs)
// call the platform, a scripted service answers on the kit's thread, the main queue runs the
// photo loads and each "frame" delivers one queued answer.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Shell/Application.h"
#include "Platform/Shell/GameKit.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/View.h"
#include "Runtime/Core/Foundation/Image/ImageReference.h"
#include "Runtime/Graphics/Textures/Decoding/ImageDecoder.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptBindings/GameCenter.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"
#include "Runtime/Testing/ObjectModel/ObjectsMadeInScope.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// Encodes a flat image as PNG, because the service hands out photos as encoded bytes that the
// layer has to decode. Every byte is 200, alpha included, so the tests tell pictures apart by size
// alone. Picture(8, 4) fills 8 * 4 * 4 = 128 bytes in rows of 32.
plat::GKImage Picture(int width, int height)
{
    std::vector<uint8_t> pixels(size_t(width * height * 4), 200);
    ImageReference image(width, height, width * 4, kTexFormatRGBA32, pixels.data());
    dynamic_array<uint8_t> bytes;
    EXPECT_TRUE(EncodeImageToPNG(image, bytes));
    return plat::GKImage{float(width), float(height), std::vector<uint8_t>(bytes.begin(), bytes.end())};
}

// Drives one request at a time through its whole path: Call starts it in the script, Settle lets
// the service answer and the photos load, and Frame delivers one queued answer and returns what
// the script logged. Each test gets a service of its own with known players, achievements and
// scores, which it may change before the request that should see the change.
class GameCenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but gtest still runs TearDown, so TearDown
        // must cope with a fixture that is half set up.
        ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr) << "the managed runtime did not start";
        m_Script = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests.Social", "GameCenterScript");
        ASSERT_NE(m_Script, nullptr);
        ResetGameCenterForTesting();
        // The platform's user and friend lists outlive a test (a failed or empty request keeps them):
        // every test starts from none.
        ScriptingClassPtr platform = GetScriptingClassFromName(GetScriptingAssemblyImage(0), "OrlenEngine.SocialPlatforms.GameCenter",
                                                               "GameCenterPlatform");
        ASSERT_NE(platform, nullptr);
        for (const char* clear : {"ClearUsers", "ClearFriends"})
        {
            ScriptingInvocation invocation(platform, clear);
            invocation.arguments.AddInt(0);
            invocation.Invoke();
        }
        // Work an earlier test left on the main queue is dropped, so it cannot run in the middle
        // of this one.
        plat::RunLoop::Main().Reset();
        m_Window = std::make_shared<plat::Window>("main", plat::View::Frame{0, 0, 320, 480});
        m_Root = std::make_shared<plat::ViewController>();
        m_Window->SetRootViewController(m_Root);
        // The application is given a raw pointer. m_Window has to stay alive until TearDown sets
        // the key window back to null.
        plat::Application::Shared().SetKeyWindow(m_Window.get());

        m_Service = std::make_shared<plat::GameCenterService>();
        // The 8x4 photo differs from the 76x76 default image, so LocalUserText shows whether the
        // photo was really loaded.
        m_Service->localPlayer = {"G:1", "Ann", false, Picture(8, 4)};
        // The three players cover different cases: Bo is a friend with a photo, Cy is a friend
        // without one, and Di is known to the service but absent from the friend list.
        m_Service->players = {{"G:2", "Bo", true, Picture(2, 2)}, {"G:3", "Cy", true, std::nullopt}, {"G:4", "Di", false, Picture(4, 4)}};
        m_Service->friendIDs = {"G:2", "G:3"};
        // The dates are seconds since 1970. 86400 * 365 is exactly the 365 days of 1970, so it
        // reads as 1971-01-01, and 0 reads as 1970-01-01.
        m_Service->achievements = {{"ach.half", 50.0, false, 86400.0 * 365}, {"ach.done", 100.0, false, 0.0}};
        m_Service->descriptions = {{"ach.half", "Half", "done", "not yet", false, 10, Picture(2, 2)},
                                   {"ach.done", "Done", "done", "not yet", true, 20, std::nullopt}};
        // A 64-bit score and one dated a year after 1970.
        m_Service->scores["board"] = {{"board", 5000000000LL, 86400.0 * 365, "5G", "G:2", 1},
                                      {"board", 42, 0.0, "42", "G:1", 2},
                                      {"board", 7, 0.0, "7", "G:4", 3}};
        m_Service->leaderboardTitles["board"] = "Best Of";
        // The fixture keeps its own reference, so a test can still add failures or ask for a login
        // after the service is installed.
        plat::InstallGameCenterService(m_Service);
        // The script's log is static and carries over between tests. Taking it once here empties
        // it.
        Call("TakeLog");
    }

    void TearDown() override
    {
        // The service, the layer's state, the window pointer and the queued work are global and
        // would otherwise reach the next test. The key window is cleared while m_Window still
        // exists, since the members are destroyed after TearDown.
        plat::InstallGameCenterService(nullptr);
        ResetGameCenterForTesting();
        plat::Application::Shared().SetKeyWindow(nullptr);
        plat::RunLoop::Main().Reset();
    }

    // Calls the script's static method; a string result comes back as text.
    std::string Call(const char* method, const std::vector<std::string>& strings = {}, const std::vector<int>& ints = {})
    {
        ScriptingInvocation invocation(m_Script, method);
        EXPECT_FALSE(invocation.method.IsNull()) << method;
        // All strings are added before all ints, so a script method called this way must declare
        // its string parameters first, as LoadBoard does with two strings and then two ints.
        for (const std::string& text : strings)
            invocation.arguments.AddString(text.c_str());
        for (int value : ints)
            invocation.arguments.AddInt(value);
        ScriptingObjectPtr result = invocation.Invoke();
        // A script exception is recorded as a failure of the named method and the helper goes on,
        // so the test may report further mismatches that follow from it.
        EXPECT_EQ(invocation.exception, nullptr) << method;
        // A void method and a null string both come back as empty text.
        if (result == nullptr)
            return std::string();
        // A bool arrives boxed and is unboxed to "true" or "false". Any other object is cast to a
        // string without a check, so Call suits only methods that return nothing, a bool or a
        // string.
        if (GetScriptingObjectClass(result) == GetScriptingClassFromName(GetScriptingCorlibImage(), "System", "Boolean"))
            return *static_cast<bool*>(GetScriptingObjectUnboxedData(result)) ? "true" : "false";
        return ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(result));
    }

    // The kit's completions and the main queue's photo loads, until both are idle.
    void Settle()
    {
        // The kit's answer can post a photo load to the main queue, and that work can lead to
        // another request, so the two are run in turn. The number of rounds is fixed at four: a
        // longer chain of hand-overs would need more.
        for (int round = 0; round < 4; ++round)
        {
            plat::WaitForGameCenterService();
            plat::RunLoop::Main().RunPass();
        }
        // Waits for requests the last pass may have started, so the service is not answering while
        // the test reads its results.
        plat::WaitForGameCenterService();
    }

    // One frame's delivery, then the log it produced.
    std::string Frame()
    {
        // Settling after the delivery lets requests made by the script's own callback finish
        // before the log is taken. With no answer queued and nothing logged the result is empty
        // text, which tests use to show that nothing more arrives.
        GameCenterDeliverQueuedCallback();
        Settle();
        return Call("TakeLog");
    }

    // Goes through the usual sign-in and returns its log line. It leaves "authenticate" as the
    // first recorded request, so a test's own requests start at index 1.
    std::string Authenticate()
    {
        Call("Authenticate");
        Settle();
        return Frame();
    }

    std::vector<std::string> Requests()
    {
        // The service records requests on its own thread, so the list is copied while the lock is
        // held and the caller works on the copy.
        std::lock_guard<std::mutex> guard(m_Service->lock);
        return m_Service->requests;
    }

    ScriptingClassPtr m_Script = nullptr;
    std::shared_ptr<plat::Window> m_Window;
    std::shared_ptr<plat::ViewController> m_Root;
    std::shared_ptr<plat::GameCenterService> m_Service;
    ObjectsMadeInScope m_Made{Texture2D::kClassID};
};
} // namespace

TEST_F(GameCenterTest, WithoutTheKitAuthenticationFailsAtOnceAndNothingIsAsked)
{
    // SetUp has already installed a service. It is removed and the layer reset so that this test
    // starts as on a device without the kit.
    plat::InstallGameCenterService(nullptr);
    ResetGameCenterForTesting();
    Call("Authenticate");
    // Answered directly, with no frame.
    EXPECT_EQ(Call("TakeLog"), "authenticate False\n");
    // The name and ID are empty, the user is not authenticated and the image is the 76x76 default.
    EXPECT_EQ(Call("LocalUserText"), "||False|False|76x76");
    Call("LoadFriends");
    EXPECT_EQ(Call("TakeLog"), "friends False\n");
    EXPECT_EQ(GetGameCenterCallbackQueue().GetCount(), 0u);
}

TEST_F(GameCenterTest, BeforeAuthenticationOperationsAnswerAtOnceWithoutAskingTheService)
{
    // The failed sign-in still produces an answer through the queue, and it leaves the platform
    // unauthenticated for the calls below.
    m_Service->failures["authenticate"] = "The player is not signed in.";
    ASSERT_EQ(Authenticate(), "authenticate False\n");
    ScriptingInvocation report(m_Script, "ReportScore");
    int64_t value = 5;
    // AddStruct is given the address of the value, so the variable is kept alive until after
    // Invoke.
    report.arguments.AddStruct(&value);
    report.arguments.AddString("board");
    report.Invoke();
    Call("LoadAchievements");
    Call("LoadTopScores", {"board"});
    Settle();
    // The log is taken without a Frame, which shows that these three answers did not wait in the
    // queue. The request list below shows that none of them reached the service.
    EXPECT_EQ(Call("TakeLog"), "score False\nachievements 0\ntop 0\n");
    EXPECT_EQ(Requests(), std::vector<std::string>{"authenticate"});
}

TEST_F(GameCenterTest, ALoginViewIsPresentedAndTheAnswerComesOnlyAfterThePhoto)
{
    m_Service->needsLogin = true;
    Call("Authenticate");
    Settle();
    // While the login view is up the request has no answer yet, so delivering a frame logs
    // nothing.
    EXPECT_EQ(Frame(), "");
    ASSERT_NE(m_Root->GetPresentedViewController(), nullptr);
    EXPECT_EQ(GetGameCenterCallbackQueue().GetCount(), 0u);

    plat::FinishGameCenterLogin();
    // The kit's answer starts the photo load; nothing is queued before the photo has arrived.
    plat::WaitForGameCenterService();
    EXPECT_EQ(GetGameCenterCallbackQueue().GetCount(), 0u);
    // Settle also runs the main queue, which the wait above does not. That is where the photo is
    // loaded, and the answer is queued after it.
    Settle();
    EXPECT_EQ(GetGameCenterCallbackQueue().GetCount(), 1u);
    EXPECT_EQ(Frame(), "authenticate True\n");
    EXPECT_EQ(Call("LocalUserText"), "Ann|G:1|True|False|8x4");
    // Already authenticated: answered at once.
    Call("Authenticate");
    EXPECT_EQ(Call("TakeLog"), "authenticate True\n");
}

TEST_F(GameCenterTest, QueuedAnswersArriveOneAFrameInTheirOrder)
{
    ASSERT_EQ(Authenticate(), "authenticate True\n");
    ScriptingInvocation report(m_Script, "ReportScore");
    // The value does not fit in 32 bits: cut to its low 32 bits it would read 705032704, so the
    // request text below proves the full width came through.
    int64_t value = 5000000000LL;
    report.arguments.AddStruct(&value);
    report.arguments.AddString("board");
    report.Invoke();
    // Each request answered before the next: the queue's order is the order of the answers.
    Settle();
    Call("ResetAll");
    Settle();
    Call("LoadUsers", {""});
    // All three answers are waiting before any is delivered, so the frames below can show both the
    // order and the limit of one a frame.
    ASSERT_EQ(GetGameCenterCallbackQueue().GetCount(), 3u);
    EXPECT_EQ(Frame(), "score True\n");
    EXPECT_EQ(Frame(), "reset True\n");
    // An empty ID list queues the users' answer at once, with no users cleared or set.
    EXPECT_EQ(Frame(), "users 0\n");
    EXPECT_EQ(Frame(), "");
    const std::vector<std::string> requests = Requests();
    // Index 0 holds the authentication, so the score and the reset are at 1 and 2.
    EXPECT_EQ(requests[1], "reportScore board 5000000000");
    EXPECT_EQ(requests[2], "resetAchievements");
}

// A script's choice of the default completion banner reaches the achievements it reports next.
TEST_F(GameCenterTest, TheDefaultAchievementBannerGoesWithTheNextNewAchievement)
{
    ASSERT_EQ(Authenticate(), "authenticate True\n");
    // Turning the banner on first and off second shows that the later choice replaces the earlier
    // one. Separate identifiers keep the two reports apart and make each achievement new.
    for (const bool show : {true, false})
    {
        ScriptingInvocation banner(m_Script, "ShowBanner");
        banner.arguments.AddBoolean(show);
        banner.Invoke();
        const std::string identifier = show ? "ach.shown" : "ach.quiet";
        ScriptingInvocation progress(m_Script, "ReportProgress");
        double percent = 10.0;
        progress.arguments.AddString(identifier.c_str());
        progress.arguments.AddStruct(&percent);
        progress.Invoke();
        Settle();
        const std::vector<std::string> requests = Requests();
        // The whole text is compared: "reportAchievement ach.shown 10 banner" for the first and
        // "reportAchievement ach.quiet 10" for the second. A stray banner on the quiet one would
        // give a count of 0.
        EXPECT_EQ(std::count(requests.begin(), requests.end(), "reportAchievement " + identifier + " 10" + (show ? " banner" : "")), 1)
            << identifier;
        Call("TakeLog");
    }
}

TEST_F(GameCenterTest, ProgressIsReportedOnlyWhenItRaisesTheCachedAchievement)
{
    ASSERT_EQ(Authenticate(), "authenticate True\n");
    // Without a cache only the pass after the reload runs: one answer.
    ScriptingInvocation first(m_Script, "ReportProgress");
    // The service starts ach.half at 50, so 80 raises it and is reported.
    double eighty = 80.0;
    first.arguments.AddString("ach.half");
    first.arguments.AddStruct(&eighty);
    first.Invoke();
    Settle();
    EXPECT_EQ(Frame(), "progress True\n");
    EXPECT_EQ(Frame(), "");

    struct Row
    {
        const char* identifier;
        double percent;
        const char* answers; // the two passes: with the cache, then after the reload
    };
    // The rows run in order and build on one another. The first repeats the 80 reported above, and
    // the third then raises it to 90: the pass with the cache answers True, and the pass after the
    // reload finds 90 already reached and answers False.
    const Row rows[] = {
        {"ach.half", 80.0, "progress False\nprogress False\n"}, // already at 80
        {"ach.done", 100.0, "progress False\nprogress False\n"},
        {"ach.half", 90.0, "progress True\nprogress False\n"},
        {"ach.new", 30.0, "progress True\nprogress False\n"},   // made, cached and reported
    };
    for (const Row& row : rows)
    {
        ScriptingInvocation progress(m_Script, "ReportProgress");
        double percent = row.percent;
        progress.arguments.AddString(row.identifier);
        progress.arguments.AddStruct(&percent);
        progress.Invoke();
        Settle();
        // One frame delivers one answer, so two frames are needed to collect both passes of a
        // report.
        std::string answers = Frame();
        answers += Frame();
        EXPECT_EQ(answers, row.answers) << row.identifier << " " << row.percent;
    }
    const std::vector<std::string> requests = Requests();
    // A count of 1 shows that the second pass did not report the same progress again. For ach.done
    // 100 is no rise over 100, so nothing is sent.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "reportAchievement ach.half 90"), 1);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "reportAchievement ach.new 30"), 1);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "reportAchievement ach.done 100"), 0);
}

TEST_F(GameCenterTest, FriendsUsersAchievementsAndDescriptionsArriveWithTheirImages)
{
    ASSERT_EQ(Authenticate(), "authenticate True\n");
    Call("LoadFriends");
    Settle();
    // A friend whose photo fails gets the 76 x 76 default image.
    EXPECT_EQ(Frame(), "friends True Bo/G:2/True/2x2 Cy/G:3/True/76x76\n");

    Call("LoadUsers", {"G:4,G:2"});
    Settle();
    // The users are expected in the order of the requested IDs, Di before Bo, although the service
    // lists Bo first.
    EXPECT_EQ(Frame(), "users 2 Di/4x4 Bo/2x2\n");

    Call("LoadAchievements");
    Settle();
    // The achievements are logged without a Frame, unlike the friends, users and descriptions,
    // which wait in the queue.
    EXPECT_EQ(Call("TakeLog"), "achievements 2 ach.half/50/False/1971-01-01 ach.done/100/True/1970-01-01\n");

    Call("LoadDescriptions");
    Settle();
    // A description without a picture reads "none", where a friend without a photo gets the
    // default image.
    EXPECT_EQ(Frame(), "descriptions 2 ach.half/Half/10/2x2 ach.done/Done/20/none\n");

    m_Service->failures["loadAchievements"] = "The request timed out.";
    Call("LoadAchievements");
    Settle();
    // A failed load still answers the script, with an empty list and not with the achievements
    // loaded before.
    EXPECT_EQ(Call("TakeLog"), "achievements 0\n");
}

TEST_F(GameCenterTest, ScoresKeepTheir64BitValuesAndDatesAndLeaderboardsTheirRanges)
{
    ASSERT_EQ(Authenticate(), "authenticate True\n");
    EXPECT_EQ(Call("NeverLoadedBoardLoading"), "false");
    // Taken before the load, so the check below compares with whatever was already alive.
    const size_t requestsBefore = GetGameCenterLeaderboardRequestCount();
    Call("LoadTopScores", {"board"});
    Settle();
    // The service holds three scores, but one comes back, the one at rank 1.
    EXPECT_EQ(Call("TakeLog"), "top 1 board/5000000000/G:2/1/5G/1971-01-01\n");
    EXPECT_EQ(GetGameCenterLeaderboardRequestCount(), requestsBefore) << "the top-scores request is released with its scores";

    // Starts at rank 2 and asks for two scores, so the board text lists ranks 2 and 3. The local
    // score is G:1's 42, and "max 3" matches the three scores the service holds.
    Call("LoadBoard", {"board", ""}, {2, 2});
    Settle();
    EXPECT_EQ(Call("BoardLoading"), "false");
    EXPECT_EQ(Frame(), "board True\n");
    EXPECT_EQ(Call("BoardText"), "Best Of max 3 local board/42/G:1/2/42/1970-01-01 board/42/G:1/2/42/1970-01-01 board/7/G:4/3/7/1970-01-01");

    // Filtered by players: ten scores from rank 1 of the global scope, whatever the board asked.
    Call("LoadBoard", {"board", "G:4,G:1"}, {5, 1});
    Settle();
    EXPECT_EQ(Frame(), "board True\n");
    EXPECT_EQ(Requests().back(), "loadScores board 1 10 0 2 players 2");
    EXPECT_EQ(Call("BoardText"), "Best Of max 2 local board/42/G:1/2/42/1970-01-01 board/42/G:1/2/42/1970-01-01 board/7/G:4/3/7/1970-01-01");

    m_Service->failures["loadScores"] = "No network.";
    Call("LoadBoard", {"board", ""}, {1, 10});
    Settle();
    // A failed load is also delivered through the queue, so the script's callback runs with False.
    EXPECT_EQ(Frame(), "board False\n");
}

TEST_F(GameCenterTest, TheGameCenterScreensArePresentedOnTheRootAndDismissedWhenClosed)
{
    ASSERT_EQ(Authenticate(), "authenticate True\n");
    Call("ShowAchievements");
    // The view is put up by work on the main queue, so one pass is needed before the root has
    // anything presented.
    plat::RunLoop::Main().RunPass();
    auto* achievements = dynamic_cast<plat::GKAchievementViewController*>(m_Root->GetPresentedViewController().get());
    ASSERT_NE(achievements, nullptr);
    // The pointer is borrowed from the controller the root presents. It is not used after the
    // close, which ends that presentation.
    plat::CloseGameCenterView(*achievements);
    EXPECT_EQ(m_Root->GetPresentedViewController(), nullptr);

    Call("ShowBoard", {"board"});
    plat::RunLoop::Main().RunPass();
    auto* board = dynamic_cast<plat::GKLeaderboardViewController*>(m_Root->GetPresentedViewController().get());
    ASSERT_NE(board, nullptr);
    // The category named by the script must reach the controller before it is presented.
    EXPECT_EQ(board->category, "board");
    EXPECT_EQ(board->timeScope, 1);
    plat::CloseGameCenterView(*board);
    EXPECT_EQ(m_Root->GetPresentedViewController(), nullptr);
}
