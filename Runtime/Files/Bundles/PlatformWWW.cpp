#include "Runtime/Files/Bundles/PlatformWWW.h"
#include <algorithm>
#include "Runtime/Files/Streams/WebStream.h"

PlatformWWW::PlatformWWW(const char* url, const void* postData, int postLength, const HeaderMap& headers, bool cached,
                         uint64_t hashLow, uint64_t hashHigh, uint32_t expectedCRC)
    : WWW(cached, hashLow, hashHigh, expectedCRC), m_Url(url != nullptr ? url : ""), m_Started(std::chrono::steady_clock::now())
{
    plat::HttpRequest request;
    request.url = m_Url;
    for (const auto& [name, value] : headers)
        request.headers.emplace_back(name, value);
    if (postData != nullptr && postLength > 0)
    {
        const uint8_t* body = static_cast<const uint8_t*>(postData);
        request.body.assign(body, body + postLength);
    }
    // The methods below dereference m_Transfer unchecked, so it has to be set before the
    // constructor ends.
    m_Transfer = plat::GetHttpTransport().Start(request, this);
}

const uint8_t* PlatformWWW::GetData()
{
    const std::vector<uint8_t>& data = m_Transfer->GetData();
    // An empty vector's data() may be non-null, so no bytes is answered as null explicitly.
    return data.empty() ? nullptr : data.data();
}

int PlatformWWW::GetSize()
{
    return static_cast<int>(m_Transfer->GetData().size());
}

double PlatformWWW::GetETA()
{
    const int64_t expected = m_Transfer->GetExpectedLength();
    const size_t received = m_Transfer->GetData().size();
    if (m_Transfer->IsDone() || expected <= 0 || received == 0)
        return 0.0;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Started).count();
    const double remaining = static_cast<double>(std::max<int64_t>(expected - static_cast<int64_t>(received), 0));
    // Assumes the average rate so far holds: 100 of 400 bytes after 2 s gives 2 * 300 / 100 = 6 s.
    return elapsed * remaining / static_cast<double>(received);
}

void PlatformWWW::Cancel()
{
    m_Transfer->Cancel();
}

float PlatformWWW::GetProgress()
{
    if (m_Transfer->IsDone())
        return 1.0f;
    const int64_t expected = m_Transfer->GetExpectedLength();
    // Without an announced length progress stays 0, then jumps to 1 when the transfer is done.
    if (expected <= 0)
        return 0.0f;
    return std::min(1.0f, static_cast<float>(m_Transfer->GetData().size()) / static_cast<float>(expected));
}

float PlatformWWW::GetUploadProgress()
{
    // A response counts as a complete upload, which also brings a request without a body from 0 to
    // 1.
    if (m_Transfer->HasResponse())
        return 1.0f;
    const uint64_t total = m_Transfer->GetUploadSize();
    if (total == 0)
        return 0.0f;
    return static_cast<float>(m_Transfer->GetUploadedBytes()) / static_cast<float>(total);
}

const char* PlatformWWW::GetError()
{
    if (!m_Transfer->GetError().empty())
        return m_Transfer->GetError().c_str();
    return WWW::GetError();
}

std::string PlatformWWW::GetResponseHeaders()
{
    return m_Transfer->GetResponseHeaders();
}

bool PlatformWWW::IsDownloadFinished()
{
    return m_Transfer->IsDone();
}

uint64_t PlatformWWW::GetTotalBytes()
{
    if (m_Transfer->GetExpectedLength() > 0)
        return static_cast<uint64_t>(m_Transfer->GetExpectedLength());
    if (const WebStream* stream = GetWebStream(); stream != nullptr && stream->HasParsedHeader())
        return stream->GetHeader().fileSize;
    return 0;
}

void PlatformWWW::OnHttpData(plat::HttpTransfer&)
{
    FeedWebStream(false);
}

void PlatformWWW::OnHttpFinished(plat::HttpTransfer&)
{
    FeedWebStream(true);
}
