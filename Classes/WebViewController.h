#pragma once
#include <memory>
#include <string>
#include "Platform/Shell/Button.h"
#include "Platform/Shell/WebView.h"

// A page shown in an in-app web view over the key window, with a close button under it. Nothing in
// the shell creates one; native code may.
class WebViewController final : public plat::WebViewDelegate
{
public:
    // The web view (0, 16, 320, 432: white, scaled to fit, this as its delegate) and the "Close"
    // button (0, 448, 320, 32: rounded rect, clear, touch up inside closes).
    WebViewController();
    // Both views leave their superviews.
    ~WebViewController() override;
    WebViewController(const WebViewController&) = delete;
    WebViewController& operator=(const WebViewController&) = delete;

    // Puts both views on the key window, shows the status bar and loads the address.
    void Load(const std::string& address);
    // The close button: both views go, the status bar hides again and the player runs (pause 0).
    void Close();

    plat::WebView& GetWebView() { return *m_WebView; }
    plat::Button& GetCloseButton() { return *m_CloseButton; }

    // A failed load shows the red error page with the description (escaped as HTML text).
    void WebViewDidFailLoad(plat::WebView& view, const std::string& description) override;

private:
    std::shared_ptr<plat::WebView> m_WebView;
    std::shared_ptr<plat::Button> m_CloseButton;
};

// The text as HTML character data: & < > " ' as entities.
std::string EscapeHtmlText(const std::string& text);
