#include "Classes/Tests/ShellTestFixture.h"
#include "Classes/ShellNotifications.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Runtime/iOS/NotificationStores.h"

TEST_F(ShellTest, FirstActivationStartsTheEngineOnceOnTheNextPass)
{
    testing::internal::CaptureStdout();
    plat::Application::Shared().FinishLaunching(plat::PropertyValue());
    plat::Application::Shared().BecomeActive();
    EXPECT_EQ(CountCalls("InitializeGfxDevice"), 0u); // deferred: the activation handler returns first
    plat::Application::Shared().ResignActive();        // before the app is ready: only the flag
    plat::Application::Shared().BecomeActive();        // a second activation schedules nothing more
    plat::RunLoop::Main().RunPass();
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(CountCalls("InitializeGfxDevice"), 1u);
    EXPECT_EQ(CountCalls("LoadFirstScene"), 1u);
    EXPECT_TRUE(GetShellState().appReady);
    ASSERT_NE(m_Controller->GetDisplayLink(), nullptr);
    // The graphics start asks for the rendering size the player settings want (the native one).
    EXPECT_EQ(printed, "-> applicationDidFinishLaunching()\n-> applicationDidBecomeActive()\n"
                       "-> applicationWillResignActive()\n-> applicationDidBecomeActive()\nRequesting Native Resolution\n");
    // The graphics start: device (whose start makes the main surface's buffers and hands them to
    // the engine), graphics, input, first scene; showing the game view makes the buffers again;
    // then focus.
    const std::vector<std::string> expectedTail{"InitializeGfxDevice", "MainSurfaceRecreated", "InitEngineGraphics", "StartInput",
                                                "LoadFirstScene", "MainSurfaceRecreated", "SetFocus true"};
    ASSERT_GE(m_Engine.calls.size(), expectedTail.size());
    EXPECT_EQ(std::vector<std::string>(m_Engine.calls.end() - 7, m_Engine.calls.end()), expectedTail);
    // showGameUI: one frame without presenting, then a repaint that presents.
    EXPECT_EQ(m_Engine.frames, 2);
    EXPECT_EQ(m_Controller->GetPresentCount(), 1u);
    // The display list handed over at the graphics start reaches scripts in the first step, once.
    EXPECT_EQ(m_Engine.messages, std::vector<std::string>{"Display.FireDisplaysUpdated"});
}

TEST_F(ShellTest, ResignAndBecomeActivePauseAndResumeWithOneApplicationPauseEachWay)
{
    StartApp();
    m_Engine.calls.clear();
    m_Engine.messages.clear();
    testing::internal::CaptureStdout();
    plat::Application::Shared().ResignActive();
    EXPECT_EQ(m_Engine.messages, std::vector<std::string>{"OnApplicationPause true"});
    EXPECT_EQ(m_Engine.pause, 2);
    ASSERT_TRUE(m_Controller->GetSnapshotView());
    EXPECT_EQ(m_Controller->GetSnapshotView()->GetSuperview(), m_Controller->GetRootView().get());
    EXPECT_EQ(m_Engine.calls, (std::vector<std::string>{"SetFocus false", "SetPause 2"}));

    const int framesWhilePaused = m_Engine.frames;
    Tick();
    Tick();
    EXPECT_EQ(m_Engine.frames, framesWhilePaused);

    m_Engine.calls.clear();
    plat::Application::Shared().BecomeActive();
    EXPECT_FALSE(m_Controller->GetSnapshotView());
    EXPECT_TRUE(m_Controller->GetRootView()->GetSubviews().empty());
    EXPECT_EQ(m_Engine.calls, (std::vector<std::string>{"SetPause 0", "SetFocus true"}));
    Tick();
    Tick();
    EXPECT_EQ(m_Engine.messages, (std::vector<std::string>{"OnApplicationPause true", "OnApplicationPause false"}));

    // Becoming active while not paused only restores focus.
    m_Engine.calls.clear();
    plat::Application::Shared().BecomeActive();
    EXPECT_EQ(m_Engine.calls, std::vector<std::string>{"SetFocus true"});
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "-> applicationWillResignActive()\n-> applicationDidBecomeActive()\n-> applicationDidBecomeActive()\n");
}

TEST_F(ShellTest, BackgroundBehaviourOtherThanZeroOrOneOnlyRemovesFocus)
{
    for (int behaviour : {2, 3, -1})
    {
        m_Engine.backgroundBehavior = behaviour;
        StartApp();
        m_Engine.calls.clear();
        m_Engine.messages.clear();
        const int frames = m_Engine.frames;
        plat::Application::Shared().ResignActive();
        EXPECT_EQ(m_Engine.calls, std::vector<std::string>{"SetFocus false"}) << behaviour;
        EXPECT_EQ(m_Engine.frames, frames);
        EXPECT_FALSE(m_Controller->GetSnapshotView());
        EXPECT_TRUE(m_Engine.messages.empty());
        TearDown();
        SetUp();
    }
}

TEST_F(ShellTest, OtherLifeCycleHandlersPrintTheirNamesAndTerminationShutsDown)
{
    StartApp();
    m_Engine.calls.clear();
    testing::internal::CaptureStdout();
    plat::Application::Shared().EnterBackground();
    plat::Application::Shared().EnterForeground();
    plat::Application::Shared().ReceiveMemoryWarning();
    plat::Application::Shared().Terminate();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "-> applicationDidEnterBackground()\n-> applicationWillEnterForeground()\n"
              "WARNING -> applicationDidReceiveMemoryWarning()\n-> applicationWillTerminate()\n");
    EXPECT_EQ(m_Engine.calls, (std::vector<std::string>{"Cleanup forced", "Shutdown true", "StopInput"}));
    EXPECT_TRUE(RecordedShellExits().empty());
}

TEST_F(ShellTest, AMemoryWarningSetsTheLowMemoryFlagInTheNextShellEventStep)
{
    StartApp();
    ClearLowMemoryFlag();
    testing::internal::CaptureStdout();
    plat::Application::Shared().ReceiveMemoryWarning();
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(IsLowMemoryFlagged()) << "the warning waits for the player loop's step";
    OrlenDeliverShellEvents();
    EXPECT_TRUE(IsLowMemoryFlagged());
    ClearLowMemoryFlag();
    OrlenDeliverShellEvents();
    EXPECT_FALSE(IsLowMemoryFlagged()) << "delivered once";
}

TEST_F(ShellTest, NotificationsArePostedThenHandedToTheEngine)
{
    ClearNotificationStores();
    plat::NotificationCenter& center = plat::NotificationCenter::Default();
    std::vector<std::string> posted;
    int observer = 0;
    for (const char* name : {kOrlenDidReceiveLocalNotification, kOrlenDidReceiveRemoteNotification,
                             kOrlenDidRegisterForRemoteNotificationsWithDeviceToken,
                             kOrlenDidFailToRegisterForRemoteNotificationsWithError, kOrlenOnOpenURL})
    {
        center.AddObserver(&observer, name, [&, this](const plat::Notification& n) {
            EXPECT_EQ(n.object, m_Controller);
            // Posted first: the store does not hold it yet.
            if (n.name == kOrlenDidReceiveLocalNotification)
            {
                EXPECT_TRUE(GetReceivedLocalNotifications().empty());
            }
            std::string keys;
            for (const auto& [key, value] : n.userInfo.AsDictionary())
                keys += key + ";";
            posted.push_back(n.name + " " + keys);
        });
    }
    plat::PropertyValue local;
    local["alertBody"] = "wake";
    plat::PropertyValue payload;
    payload["aps"]["alert"] = "hi";
    m_Controller->DidReceiveLocalNotification(local);
    m_Controller->DidReceiveRemoteNotification(payload);
    m_Controller->DidRegisterForRemoteNotifications({7, 8});
    m_Controller->DidFailToRegisterForRemoteNotifications(plat::PropertyValue());
    EXPECT_TRUE(m_Controller->OpenURL("myapp://x", plat::PropertyValue(), plat::PropertyValue()));
    EXPECT_TRUE(m_Controller->OpenURL("myapp://y", plat::PropertyValue("com.example"), plat::PropertyValue(3)));
    center.RemoveObserver(&observer);

    EXPECT_EQ(posted, (std::vector<std::string>{
                          "kOrlenDidReceiveLocalNotification alertBody;",
                          "kOrlenDidReceiveRemoteNotification aps;",
                          "kOrlenDidRegisterForRemoteNotificationsWithDeviceToken ",
                          "kOrlenDidFailToRegisterForRemoteNotificationsWithError ",
                          "kOrlenOnOpenURL url;",
                          "kOrlenOnOpenURL annotation;sourceApplication;url;",
                      }));
    EXPECT_EQ(GetReceivedLocalNotifications().size(), 1u);
    ASSERT_EQ(GetReceivedRemoteNotifications().size(), 1u);
    EXPECT_EQ(GetReceivedRemoteNotifications()[0].alertText, "hi");
    EXPECT_EQ(*GetRemoteNotificationDeviceToken(), (plat::PropertyValue::Data{7, 8}));
    EXPECT_EQ(GetRemoteRegistrationErrorText(), "unknown error");
    ClearNotificationStores();
}

TEST_F(ShellTest, LaunchOptionsHandTheirNotificationsOverBeforeTheEngineStarts)
{
    ClearNotificationStores();
    plat::PropertyValue options;
    options[plat::kLaunchOptionsLocalNotificationKey]["alertBody"] = "launch";
    options[plat::kLaunchOptionsRemoteNotificationKey]["aps"]["badge"] = 2;
    testing::internal::CaptureStdout();
    plat::Application::Shared().FinishLaunching(options);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(GetReceivedLocalNotifications().size(), 1u);
    ASSERT_EQ(GetReceivedRemoteNotifications().size(), 1u);
    EXPECT_EQ(GetReceivedRemoteNotifications()[0].badge, 2);
    EXPECT_EQ(m_Engine.calls.front(), "InitializeManagedRuntime /bundle/Data/Managed");
    ClearNotificationStores();
}

TEST_F(ShellTest, ThePausedPropertyIsTheEnginesPauseState)
{
    StartApp();
    m_Engine.calls.clear();
    m_Controller->SetPaused(true);
    EXPECT_TRUE(m_Controller->IsPaused());
    m_Controller->SetPaused(false);
    EXPECT_FALSE(m_Controller->IsPaused());
    EXPECT_EQ(m_Engine.calls, (std::vector<std::string>{"SetPause 2", "SetPause 0"}));
}

TEST_F(ShellTest, AdvertisementEventsReachTheirScriptsOnceInTheNextShellEventStep)
{
    StartApp();
    OrlenDeliverShellEvents();
    m_Engine.messages.clear();
    OrlenInterstitialWasLoaded();
    OrlenBannerFailedToLoad();
    OrlenBannerWasLoaded();
    OrlenBannerWasClicked();
    OrlenBannerWasClicked(); // raised twice, delivered once
    EXPECT_TRUE(m_Engine.messages.empty()) << "only flags until the step";
    OrlenDeliverShellEvents();
    EXPECT_EQ(m_Engine.messages, (std::vector<std::string>{"ADBannerView.FireBannerWasClicked", "ADBannerView.FireBannerWasLoaded",
                                                           "ADBannerView.FireBannerFailedToLoad", "ADInterstitialAd.FireInterstitialWasLoaded"}));
    m_Engine.messages.clear();
    OrlenDeliverShellEvents();
    EXPECT_TRUE(m_Engine.messages.empty());
}
