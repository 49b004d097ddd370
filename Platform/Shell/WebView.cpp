#include "Platform/Shell/WebView.h"

namespace plat
{
WebView::~WebView() = default;

void WebView::StopTransfer()
{
    // Inside the transfer's own callback the transport is still using it: it goes after the call.
    if (m_InTransferCallback)
        m_EndedTransfer = std::move(m_Transfer);
    else
    {
        m_Transfer.reset();
        m_EndedTransfer.reset();
    }
}

void WebView::LoadRequest(const std::string& url)
{
    StopTransfer();
    m_URL = url;
    m_PageText.clear();
    if (m_Delegate != nullptr)
        m_Delegate->WebViewDidStartLoad(*this);
    if (url.find("://") == std::string::npos)
    {
        if (m_Delegate != nullptr)
            m_Delegate->WebViewDidFailLoad(*this, "unsupported URL");
        return;
    }
    HttpRequest request;
    request.url = url;
    m_Transfer = GetHttpTransport().Start(request, this);
}

void WebView::LoadHTMLString(const std::string& html, const std::string& baseURL)
{
    StopTransfer();
    m_URL = baseURL;
    m_PageText = html;
    if (m_Delegate != nullptr)
        m_Delegate->WebViewDidFinishLoad(*this);
}

void WebView::OnHttpFinished(HttpTransfer& transfer)
{
    const std::string error = transfer.GetError();
    if (error.empty())
        m_PageText.assign(transfer.GetData().begin(), transfer.GetData().end());
    // The ended transfer stays until the next load (the transport is still inside its call).
    if (m_Delegate == nullptr)
        return;
    m_InTransferCallback = true;
    if (error.empty())
        m_Delegate->WebViewDidFinishLoad(*this);
    else
        m_Delegate->WebViewDidFailLoad(*this, error);
    m_InTransferCallback = false;
}
}
