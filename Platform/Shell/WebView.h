#pragma once
#include <memory>
#include <string>
#include "Platform/Shell/HttpTransport.h"
#include "Platform/Shell/View.h"

namespace plat
{
class WebView;

// Told how a web view's loads go, on the main thread.
class WebViewDelegate
{
public:
    virtual ~WebViewDelegate() = default;
    virtual void WebViewDidStartLoad(WebView&) {}
    virtual void WebViewDidFinishLoad(WebView&) {}
    // The load failed; the description says why.
    virtual void WebViewDidFailLoad(WebView&, const std::string& description) {}
};

// A view that shows a web page. This stand-in draws nothing: it fetches the page through the HTTP
// transport (moved along by the engine's per-frame pump) and keeps its text, or keeps the HTML it
// is given.
class WebView : public View, private HttpTransferObserver
{
public:
    explicit WebView(Frame frame) : View("webview", frame) {}
    ~WebView() override;

    void SetDelegate(WebViewDelegate* delegate) { m_Delegate = delegate; }
    bool ScalesPageToFit() const { return m_ScalesPageToFit; }
    void SetScalesPageToFit(bool scales) { m_ScalesPageToFit = scales; }

    // Starts loading the page at the URL (a load under way stops). A text without a scheme is no
    // URL: the load fails at once.
    void LoadRequest(const std::string& url);
    // Shows the HTML text; baseURL resolves its relative links (empty: none).
    void LoadHTMLString(const std::string& html, const std::string& baseURL);

    bool IsLoading() const { return m_Transfer != nullptr && !m_Transfer->IsDone(); }
    // The page's address (empty for HTML given as text) and its text once loaded.
    const std::string& GetURL() const { return m_URL; }
    const std::string& GetPageText() const { return m_PageText; }

private:
    void OnHttpData(HttpTransfer&) override {}
    void OnHttpFinished(HttpTransfer& transfer) override;
    void StopTransfer();

    WebViewDelegate* m_Delegate = nullptr;
    bool m_ScalesPageToFit = false;
    std::string m_URL;
    std::string m_PageText;
    std::unique_ptr<HttpTransfer> m_Transfer;
    std::unique_ptr<HttpTransfer> m_EndedTransfer;
    bool m_InTransferCallback = false;
};
}
