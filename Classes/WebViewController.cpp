/*
 * Shows a web page and a close button over the key window, sharing ownership of both views. Load
 * attaches them and starts the request, a failed request comes back through the delegate call and
 * is replaced by an error page, and Close detaches them and sets the player running. The same two
 * views serve repeated Load and Close calls.
 */
#include "Classes/WebViewController.h"
#include "Classes/ShellEngine.h"
#include "Platform/Shell/Application.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Player/Loop/PlayerPauseState.h"

namespace
{
constexpr int kRoundedRectButton = 1;
}

// Works in one pass over the input, so an ampersand it adds is not escaped again: a<b becomes
// a&lt;b.
std::string EscapeHtmlText(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text)
    {
        switch (c)
        {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c; break;
        }
    }
    return escaped;
}

// The frames meet without a gap: the web view ends at 16 + 432 = 448, where the 32-high button
// starts.
WebViewController::WebViewController()
    : m_WebView(std::make_shared<plat::WebView>(plat::View::Frame{0, 16, 320, 432}))
    , m_CloseButton(std::make_shared<plat::Button>(kRoundedRectButton, plat::View::Frame{0, 448, 320, 32}))
{
    m_WebView->SetBackgroundColor({1.0f, 1.0f, 1.0f, 1.0f});
    m_WebView->SetScalesPageToFit(true);
    m_WebView->SetDelegate(this);
    m_CloseButton->SetTitle("Close", plat::Button::kStateNormal);
    m_CloseButton->SetBackgroundColor({0.0f, 0.0f, 0.0f, 0.0f});
    m_CloseButton->AddTarget([this] { Close(); }, plat::Button::kEventTouchUpInside);
}

WebViewController::~WebViewController()
{
    // The delegate is this object and the shared view may outlive it, so the link is cut first.
    m_WebView->SetDelegate(nullptr);
    m_WebView->RemoveFromSuperview();
    m_CloseButton->RemoveFromSuperview();
}

void WebViewController::Load(const std::string& address)
{
    // Without a key window the views stay unattached, yet the status bar shows and the request
    // starts.
    if (plat::Window* window = plat::Application::Shared().GetKeyWindow())
    {
        window->AddSubview(m_WebView);
        window->AddSubview(m_CloseButton);
    }
    plat::Application::Shared().SetStatusBarHidden(false);
    m_WebView->LoadRequest(address);
}

void WebViewController::Close()
{
    m_WebView->RemoveFromSuperview();
    m_CloseButton->RemoveFromSuperview();
    plat::Application::Shared().SetStatusBarHidden(true);
    if (ShellEngine* engine = GetShellEngine())
        engine->SetPause(kPlayerRunning);
}

void WebViewController::WebViewDidFailLoad(plat::WebView& view, const std::string& description)
{
    view.LoadHTMLString(Format("<html><center><font size=+5 color='red'>An error occurred:<br>%s</font></center></html>", EscapeHtmlText(description).c_str()),
                        std::string());
}
