/*
 * Checks web view loading, button actions and the application's key window. For the web view, a
 * loopback server holds the pages, the transport installed by SetHttpTransport fetches them, and a
 * recording delegate turns the view's callbacks into strings that are compared in order. A request
 * to the server stays open after LoadRequest returns, so the test pumps the transport until the
 * view stops loading before it looks at the result.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Shell/Application.h"
#include "Platform/Shell/Button.h"
#include "Platform/Shell/HttpTransport.h"
#include "Platform/Shell/View.h"
#include "Platform/Shell/WebView.h"
#include "Runtime/Testing/Platform/LoopbackHttpServer.h"

namespace
{
class RecordingWebViewDelegate : public plat::WebViewDelegate
{
public:
    void WebViewDidStartLoad(plat::WebView&) override { events.push_back("start"); }
    void WebViewDidFinishLoad(plat::WebView& view) override { events.push_back("finish " + view.GetPageText()); }
    void WebViewDidFailLoad(plat::WebView&, const std::string& description) override { events.push_back("fail " + description); }
    std::vector<std::string> events;
};

class WebViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no page is requested without
        // a server.
        ASSERT_TRUE(m_Server.IsListening());
        plat::SetHttpTransport(m_Transport.get());
        m_View->SetDelegate(&m_Delegate);
    }
    void TearDown() override
    {
        // The view goes first, while the transport it loads through is still installed. The raw
        // pointer is then withdrawn before the fixture destroys m_Transport.
        m_View.reset();
        plat::SetHttpTransport(nullptr);
    }
    bool PumpUntilLoaded()
    {
        // A steady clock keeps the limit at ten seconds even if the system time is changed
        // meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Loading is tested before the deadline, so a load that ends during the last pump still
        // counts as a success.
        while (m_View->IsLoading())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            m_Transport->Pump(5);
        }
        return true;
    }

    LoopbackHttpServer m_Server;
    std::unique_ptr<plat::HttpTransport> m_Transport = plat::CreateCurlHttpTransport();
    RecordingWebViewDelegate m_Delegate;
    std::shared_ptr<plat::WebView> m_View = std::make_shared<plat::WebView>(plat::View::Frame{0, 16, 320, 432});
};
}

TEST_F(WebViewTest, APageLoadsThroughTheTransportAndAFailureSaysWhy)
{
    LoopbackHttpServer::Response page;
    page.body = "<html>hello</html>";
    m_Server.SetResponse("/page.html", page);
    m_View->LoadRequest(m_Server.Url("/page.html"));
    EXPECT_TRUE(m_View->IsLoading());
    ASSERT_TRUE(PumpUntilLoaded());
    EXPECT_EQ(m_Delegate.events, (std::vector<std::string>{"start", "finish <html>hello</html>"}));
    EXPECT_EQ(m_View->GetURL(), m_Server.Url("/page.html"));

    // The recorder only appends, so it is emptied before each load to compare that load alone.
    m_Delegate.events.clear();
    m_View->LoadRequest(m_Server.Url("/missing.html"));
    ASSERT_TRUE(PumpUntilLoaded());
    // The count is asserted first because the next line indexes the second event.
    ASSERT_EQ(m_Delegate.events.size(), 2u);
    EXPECT_EQ(m_Delegate.events[1], "fail 404 Not Found");

    m_Delegate.events.clear();
    // A URL that cannot be fetched fails inside LoadRequest itself: both events are there without
    // any pumping.
    m_View->LoadRequest("no url at all");
    EXPECT_FALSE(m_View->IsLoading());
    EXPECT_EQ(m_Delegate.events, (std::vector<std::string>{"start", "fail unsupported URL"}));

    m_Delegate.events.clear();
    // Given HTML involves no fetch, so the delegate hears of the finish at once and of no start.
    m_View->LoadHTMLString("<p>given</p>", std::string());
    EXPECT_EQ(m_Delegate.events, (std::vector<std::string>{"finish <p>given</p>"}));
    EXPECT_EQ(m_View->GetURL(), "");
}

TEST(ButtonTest, ActionsRunForTheEventsOfTheirMaskAndTitlesFallBackToNormal)
{
    plat::Button button(1, plat::View::Frame{0, 448, 320, 32});
    button.SetTitle("Close", plat::Button::kStateNormal);
    EXPECT_EQ(button.GetTitle(plat::Button::kStateNormal), "Close");
    EXPECT_EQ(button.GetTitle(1), "Close") << "a state without a title shows the normal one";
    int upInside = 0;
    int other = 0;
    button.AddTarget([&] { ++upInside; }, plat::Button::kEventTouchUpInside);
    // This mask does not cover kEventTouchUpInside, so its action must stay silent when that event
    // is sent.
    button.AddTarget([&] { ++other; }, 1);
    button.SendActions(plat::Button::kEventTouchUpInside);
    EXPECT_EQ(upInside, 1);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(button.GetButtonType(), 1);
}

TEST(KeyWindowTest, TheWindowMadeKeyLastIsTheKeyWindowUntilItGoes)
{
    {
        // The block holds the only named reference. Leaving it must destroy the window, so the
        // application may not keep it alive as its key window.
        auto window = std::make_shared<plat::Window>("main", plat::View::Frame{0, 0, 320, 480});
        window->MakeKeyAndVisible();
        EXPECT_EQ(plat::Application::Shared().GetKeyWindow(), window.get());
    }
    EXPECT_EQ(plat::Application::Shared().GetKeyWindow(), nullptr);
}
