/*
 * Drives render delegates through the display and application events and checks what reaches them
 * and in which order. Recording delegates append a line per event to a log owned by the test, and
 * a controller subclass attaches them when the shell asks for a render delegate. The first test
 * runs a whole application through the fixture, while the second talks to the default notification
 * center directly.
 */
#include "Classes/Tests/ShellTestFixture.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/ShellNotifications.h"
#include "Platform/Shell/NotificationCenter.h"

namespace
{
class RecordingRenderDelegate : public RenderPluginDelegate
{
public:
    explicit RecordingRenderDelegate(std::vector<std::string>* log, const char* name, bool full) : m_Log(log), m_Name(name)
    {
        // Stopping here leaves the handlers unset, so a bare delegate answers MainDisplayInited
        // alone, which is an override and not a handler.
        if (!full)
            return;
        onFrameResolved = [this] { m_Log->push_back(m_Name + " frameResolved"); };
        onBeforeMainDisplaySurfaceRecreate = [this](RenderingSurfaceParams* params) {
            params->sampleCount = 4;
            m_Log->push_back(m_Name + " beforeRecreate");
        };
        didBecomeActive = [this](const plat::Notification&) { m_Log->push_back(m_Name + " didBecomeActive"); };
        didFinishLaunching = [this](const plat::Notification&) { m_Log->push_back(m_Name + " didFinishLaunching"); };
    }
    void MainDisplayInited(OrlenDisplaySurfaceBase* surface) override
    {
        RenderPluginDelegate::MainDisplayInited(surface);
        m_Log->push_back(m_Name + " mainDisplayInited");
    }

private:
    std::vector<std::string>* m_Log;
    std::string m_Name;
};

class AttachingController : public OrlenAppController
{
public:
    // Must be filled before StartApp, because the hook below hands it over during start-up.
    std::shared_ptr<RenderPluginDelegate> toAttach;
    void ShouldAttachRenderDelegate() override { SetRenderDelegate(toAttach); }
};
}

TEST_F(ShellTest, AnArrayDelegateForwardsToTheElementsThatRespondInOrder)
{
    std::vector<std::string> log;
    auto array = std::make_shared<RenderPluginArrayDelegate>();
    array->delegateArray = {std::make_shared<RecordingRenderDelegate>(&log, "full", true),
                            std::make_shared<RecordingRenderDelegate>(&log, "bare", false)};
    auto controller = std::make_unique<AttachingController>();
    controller->toAttach = array;
    // This controller takes the place of the one SetUp made, so it needs the clock again for Tick
    // to reach it. The raw pointer is taken before the move, which empties the local unique_ptr.
    controller->SetDisplayClock(&m_Clock);
    m_Controller = controller.get();
    plat::Application::Shared().SetDelegate(std::move(controller));
    StartApp();

    // Listeners join at graphics start, after launch: no didFinishLaunching.
    EXPECT_EQ(std::count(log.begin(), log.end(), "full didFinishLaunching"), 0);
    EXPECT_EQ(log[0], "full mainDisplayInited");
    EXPECT_EQ(log[1], "bare mainDisplayInited");
    EXPECT_NE(array->GetMainDisplaySurface(), nullptr);

    log.clear();
    Tick();
    EXPECT_EQ(log, std::vector<std::string>{"full frameResolved"});
    log.clear();
    RenderingSurfaceParams params;
    array->onBeforeMainDisplaySurfaceRecreate(&params);
    EXPECT_EQ(params.sampleCount, 4);
    plat::Application::Shared().ResignActive();
    // Cleared after resigning, so that the log holds only what the activation below adds.
    log.clear();
    testing::internal::CaptureStdout();
    plat::Application::Shared().BecomeActive();
    testing::internal::GetCapturedStdout();
    // The array and its element both registered: the element hears it directly and forwarded.
    EXPECT_EQ(log, (std::vector<std::string>{"full didBecomeActive", "full didBecomeActive"}));
    // The delegates write to the log local to this test. The application is reset while that log
    // still exists, since TearDown runs only after it is gone.
    plat::Application::Shared().Reset();
}

TEST(RenderPluginListeners, AnEmptyArrayStillListensAndViewListenersObserveOnlyWhatTheyHandle)
{
    RenderPluginArrayDelegate empty;
    empty.MainDisplayInited(nullptr);
    const LifeCycleListener* observer = &empty; // listeners observe as their listener part
    EXPECT_TRUE(plat::NotificationCenter::Default().IsObserving(observer, plat::kDidBecomeActiveNotification));
    EXPECT_FALSE(plat::NotificationCenter::Default().IsObserving(observer, plat::kDidFinishLaunchingNotification));

    int heard = 0;
    OrlenViewControllerListener listener;
    listener.viewWillAppear = [&](const plat::Notification&) { ++heard; };
    OrlenAddViewNotificationListener(&listener);
    plat::NotificationCenter& center = plat::NotificationCenter::Default();
    EXPECT_TRUE(center.IsObserving(&listener, kOrlenViewWillAppear));
    for (const char* other : {kOrlenViewDidAppear, kOrlenViewWillDisappear, kOrlenViewDidDisappear,
                              kOrlenInterfaceWillChangeOrientation, kOrlenInterfaceDidChangeOrientation})
        EXPECT_FALSE(center.IsObserving(&listener, other)) << other;
    // Two posts, one of them without a handler, so the count goes from 0 to 1 and not to 2.
    center.Post(kOrlenViewWillAppear, nullptr);
    center.Post(kOrlenViewDidAppear, nullptr);
    EXPECT_EQ(heard, 1);
    OrlenRemoveViewNotificationListener(&listener);
    // The repeated removal checks that taking out a listener already removed does no harm; the
    // post after it leaves the count at 1.
    OrlenRemoveViewNotificationListener(&listener);
    center.Post(kOrlenViewWillAppear, nullptr);
    EXPECT_EQ(heard, 1);
}
