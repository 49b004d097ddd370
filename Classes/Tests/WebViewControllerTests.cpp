/*
 * Takes a WebViewController through a failed load, a close and its destruction over a key window
 * made by the test. Load puts the web view and the close button on that window and shows the
 * status bar; closing undoes both and unpauses the engine.
 */
#include "Classes/Tests/ShellTestFixture.h"
#include "Classes/WebViewController.h"
#include "Platform/Shell/Application.h"

TEST_F(ShellTest, AWebViewControllerShowsItsViewsOnTheKeyWindowAndCloseTakesThemAway)
{
    auto window = std::make_shared<plat::Window>("key", plat::View::Frame{0, 0, 320, 480});
    window->MakeKeyAndVisible();
    // Hidden first, so that both the showing by Load and the hiding by the close button can be
    // seen.
    plat::Application::Shared().SetStatusBarHidden(true);
    {
        WebViewController controller;
        EXPECT_EQ(controller.GetCloseButton().GetTitle(plat::Button::kStateNormal), "Close");
        EXPECT_TRUE(controller.GetWebView().ScalesPageToFit());
        EXPECT_EQ(controller.GetWebView().GetFrame().y, 16.0f);
        // 32 above the window's lower edge at 480.
        EXPECT_EQ(controller.GetCloseButton().GetFrame().y, 448.0f);

        controller.Load("not a url");
        EXPECT_EQ(controller.GetWebView().GetSuperview(), window.get());
        EXPECT_EQ(controller.GetCloseButton().GetSuperview(), window.get());
        EXPECT_FALSE(plat::Application::Shared().IsStatusBarHidden());
        // The failed load shows the red error page, its text escaped.
        EXPECT_EQ(controller.GetWebView().GetPageText(),
                  "<html><center><font size=+5 color='red'>An error occurred:<br>unsupported URL</font></center></html>");
        controller.WebViewDidFailLoad(controller.GetWebView(), "<script>x</script> & 'q'");
        EXPECT_NE(controller.GetWebView().GetPageText().find("&lt;script&gt;x&lt;/script&gt; &amp; &#39;q&#39;"), std::string::npos);

        // Drops earlier calls, so the list below holds just what closing caused.
        m_Engine.calls.clear();
        controller.GetCloseButton().SendActions(plat::Button::kEventTouchUpInside);
        EXPECT_EQ(controller.GetWebView().GetSuperview(), nullptr);
        EXPECT_EQ(controller.GetCloseButton().GetSuperview(), nullptr);
        EXPECT_TRUE(plat::Application::Shared().IsStatusBarHidden());
        EXPECT_EQ(m_Engine.calls, (std::vector<std::string>{"SetPause 0"}));

        // Puts the views back on the window, so that the destructor has something to remove.
        controller.Load("not a url");
    }
    EXPECT_TRUE(window->GetSubviews().empty()) << "the controller's end takes its views away";
}
