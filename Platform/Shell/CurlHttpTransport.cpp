// The only source that includes libcurl's headers.
#include <curl/curl.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include "Platform/Shell/HttpTransport.h"

namespace
{
class CurlHttpTransport;

bool HttpStartsWithIgnoringCase(const char* text, size_t length, const char* prefix)
{
    const size_t prefixLength = std::strlen(prefix);
    if (length < prefixLength)
        return false;
    for (size_t i = 0; i < prefixLength; ++i)
    {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

std::string HttpTrimmedHeaderValue(const char* text, size_t length)
{
    size_t begin = 0;
    while (begin < length && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    size_t end = length;
    while (end > begin && (text[end - 1] == '\r' || text[end - 1] == '\n' || text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return std::string(text + begin, end - begin);
}

class CurlHttpTransfer final : public plat::HttpTransfer
{
public:
    CurlHttpTransfer(CurlHttpTransport* transport, const plat::HttpRequest& request, plat::HttpTransferObserver* observer);
    ~CurlHttpTransfer() override;

    const std::string& GetUrl() const override { return m_Url; }
    const std::vector<uint8_t>& GetData() const override { return m_Data; }
    int64_t GetExpectedLength() const override { return m_ExpectedLength; }
    uint64_t GetUploadedBytes() const override { return m_Uploaded; }
    uint64_t GetUploadSize() const override { return m_Body.size(); }
    bool HasResponse() const override { return m_HasResponse; }
    int GetStatusCode() const override { return m_StatusCode; }
    const std::string& GetResponseHeaders() const override { return m_ResponseHeaders; }
    bool IsDone() const override { return m_Done; }
    const std::string& GetError() const override { return m_Error; }
    void Cancel() override;

    CURL* GetHandle() const { return m_Handle; }
    plat::HttpTransferObserver* GetObserver() const { return m_Observer; }
    // Called by the transport when curl has finished the transfer.
    void Complete(CURLcode result);
    // The transport is going away first: the transfer keeps what it has and ends.
    void Detach();

    bool TakeNewData()
    {
        const bool had = m_NewData;
        m_NewData = false;
        return had;
    }
    bool TakeFinishToReport()
    {
        if (!m_Done || m_FinishReported)
            return false;
        m_FinishReported = true;
        return true;
    }

private:
    static size_t OnWrite(char* data, size_t size, size_t count, void* user);
    static size_t OnHeader(char* data, size_t size, size_t count, void* user);
    static int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                          curl_off_t uploaded);
    // False when the head is malformed: the transfer stops with m_HeadError.
    bool HeaderLine(const char* line, size_t length);
    void Finish(const std::string& error);

    CurlHttpTransport* m_Transport;
    plat::HttpTransferObserver* m_Observer;
    CURL* m_Handle = nullptr;
    curl_slist* m_HeaderList = nullptr;
    std::string m_Url;
    std::vector<uint8_t> m_Body;
    std::vector<uint8_t> m_Data;
    std::string m_ResponseHeaders;
    std::string m_StatusReason;
    std::string m_Error;
    std::string m_HeadError;
    char m_ErrorBuffer[CURL_ERROR_SIZE] = {};
    int64_t m_ExpectedLength = -1;
    int64_t m_BlockLength = -1;   // Content-Length of the header block being read
    bool m_BlockHasLocation = false;
    uint64_t m_Uploaded = 0;
    int m_StatusCode = 0;
    bool m_HasResponse = false;
    bool m_NewData = false;
    bool m_Done = false;
    bool m_FinishReported = false;
};

class CurlHttpTransport final : public plat::HttpTransport
{
public:
    CurlHttpTransport()
    {
        static std::once_flag s_GlobalInit;
        std::call_once(s_GlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        m_Multi = curl_multi_init();
    }

    ~CurlHttpTransport() override
    {
        for (CurlHttpTransfer* transfer : m_Transfers)
            transfer->Detach();
        m_Transfers.clear();
        curl_multi_cleanup(m_Multi);
    }

    std::unique_ptr<plat::HttpTransfer> Start(const plat::HttpRequest& request, plat::HttpTransferObserver* observer) override
    {
        auto transfer = std::make_unique<CurlHttpTransfer>(this, request, observer);
        m_Transfers.push_back(transfer.get());
        return transfer;
    }

    void Pump(int waitMilliseconds) override
    {
        int running = 0;
        if (waitMilliseconds > 0 && GetActiveTransferCount() > 0)
            curl_multi_poll(m_Multi, nullptr, 0, waitMilliseconds, nullptr);
        curl_multi_perform(m_Multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_Multi, &queued))
        {
            if (message->msg != CURLMSG_DONE)
                continue;
            for (CurlHttpTransfer* transfer : m_Transfers)
            {
                if (transfer->GetHandle() == message->easy_handle)
                {
                    // Read before Complete: removing the handle invalidates the message.
                    const CURLcode result = message->data.result;
                    transfer->Complete(result);
                    break;
                }
            }
        }
        Deliver();
    }

    int GetActiveTransferCount() const override
    {
        int count = 0;
        for (const CurlHttpTransfer* transfer : m_Transfers)
            count += transfer->IsDone() ? 0 : 1;
        return count;
    }

    void Add(CURL* handle) { curl_multi_add_handle(m_Multi, handle); }
    void Remove(CURL* handle) { curl_multi_remove_handle(m_Multi, handle); }
    void Forget(CurlHttpTransfer* transfer)
    {
        m_Transfers.erase(std::remove(m_Transfers.begin(), m_Transfers.end(), transfer), m_Transfers.end());
    }

private:
    bool IsLive(const CurlHttpTransfer* transfer) const
    {
        return std::find(m_Transfers.begin(), m_Transfers.end(), transfer) != m_Transfers.end();
    }

    // An observer may destroy any transfer or start new ones from its call, so each call is made
    // on a transfer that is still listed, from a copy of the list taken before the first call.
    void Deliver()
    {
        const std::vector<CurlHttpTransfer*> snapshot = m_Transfers;
        for (CurlHttpTransfer* transfer : snapshot)
        {
            if (IsLive(transfer) && transfer->TakeNewData() && transfer->GetObserver() != nullptr)
                transfer->GetObserver()->OnHttpData(*transfer);
            if (IsLive(transfer) && transfer->TakeFinishToReport() && transfer->GetObserver() != nullptr)
                transfer->GetObserver()->OnHttpFinished(*transfer);
        }
    }

    CURLM* m_Multi = nullptr;
    std::vector<CurlHttpTransfer*> m_Transfers;
};

CurlHttpTransfer::CurlHttpTransfer(CurlHttpTransport* transport, const plat::HttpRequest& request,
                                   plat::HttpTransferObserver* observer)
    : m_Transport(transport), m_Observer(observer), m_Url(request.url), m_Body(request.body)
{
    m_Handle = curl_easy_init();
    if (m_Handle == nullptr)
    {
        Finish("Could not create the connection");
        return;
    }
    curl_easy_setopt(m_Handle, CURLOPT_URL, m_Url.c_str());
    curl_easy_setopt(m_Handle, CURLOPT_PRIVATE, this);
    curl_easy_setopt(m_Handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_Handle, CURLOPT_ERRORBUFFER, m_ErrorBuffer);
    curl_easy_setopt(m_Handle, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server must not send the transfer to the local disk.
    curl_easy_setopt(m_Handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_Handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_Handle, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(m_Handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_Handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(m_Handle, CURLOPT_CONNECTTIMEOUT, request.limits.connectSeconds);
    curl_easy_setopt(m_Handle, CURLOPT_LOW_SPEED_LIMIT, request.limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(m_Handle, CURLOPT_LOW_SPEED_TIME, request.limits.lowSpeedSeconds);
    curl_easy_setopt(m_Handle, CURLOPT_TIMEOUT, request.limits.totalSeconds);
    curl_easy_setopt(m_Handle, CURLOPT_WRITEFUNCTION, &CurlHttpTransfer::OnWrite);
    curl_easy_setopt(m_Handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_Handle, CURLOPT_HEADERFUNCTION, &CurlHttpTransfer::OnHeader);
    curl_easy_setopt(m_Handle, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_Handle, CURLOPT_XFERINFOFUNCTION, &CurlHttpTransfer::OnProgress);
    curl_easy_setopt(m_Handle, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_Handle, CURLOPT_NOPROGRESS, 0L);

    for (const auto& [name, value] : request.headers)
    {
        // "Name;" is curl's way to send a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        m_HeaderList = curl_slist_append(m_HeaderList, line.c_str());
    }
    // The body goes at once, without waiting for a "100 Continue" that many servers never send.
    m_HeaderList = curl_slist_append(m_HeaderList, "Expect:");
    curl_easy_setopt(m_Handle, CURLOPT_HTTPHEADER, m_HeaderList);
    if (!m_Body.empty())
    {
        curl_easy_setopt(m_Handle, CURLOPT_POST, 1L);
        curl_easy_setopt(m_Handle, CURLOPT_POSTFIELDS, m_Body.data());
        curl_easy_setopt(m_Handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_Body.size()));
    }
    m_Transport->Add(m_Handle);
}

CurlHttpTransfer::~CurlHttpTransfer()
{
    if (m_Transport != nullptr)
    {
        if (m_Handle != nullptr && !m_Done)
            m_Transport->Remove(m_Handle);
        m_Transport->Forget(this);
    }
    if (m_Handle != nullptr)
        curl_easy_cleanup(m_Handle);
    curl_slist_free_all(m_HeaderList);
}

void CurlHttpTransfer::Cancel()
{
    if (m_Done)
        return;
    if (m_Transport != nullptr && m_Handle != nullptr)
        m_Transport->Remove(m_Handle);
    Finish("Cancelled");
}

void CurlHttpTransfer::Detach()
{
    Cancel();
    m_Transport = nullptr;
}

void CurlHttpTransfer::Finish(const std::string& error)
{
    m_Done = true;
    m_Error = error;
}

void CurlHttpTransfer::Complete(CURLcode result)
{
    m_Transport->Remove(m_Handle);
    if (!m_HeadError.empty())
    {
        Finish(m_HeadError);
        return;
    }
    if (result != CURLE_OK)
    {
        Finish(m_ErrorBuffer[0] != '\0' ? std::string(m_ErrorBuffer) : std::string(curl_easy_strerror(result)));
        return;
    }
    m_HasResponse = true;
    // Redirects with a "Location" were followed; one left over has nowhere to go. A 304 answers a
    // conditional request and is no failure.
    const bool unfollowedRedirect = m_StatusCode >= 300 && m_StatusCode < 400 && m_StatusCode != 304;
    if (m_StatusCode >= 400 || unfollowedRedirect)
    {
        std::string error = std::to_string(m_StatusCode);
        if (!m_StatusReason.empty())
            error += " " + m_StatusReason;
        Finish(error);
        return;
    }
    Finish(std::string());
}

size_t CurlHttpTransfer::OnWrite(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<CurlHttpTransfer*>(user);
    const size_t bytes = size * count;
    transfer->m_Data.insert(transfer->m_Data.end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + bytes);
    transfer->m_HasResponse = true;
    transfer->m_NewData = transfer->m_NewData || bytes != 0;
    return bytes;
}

size_t CurlHttpTransfer::OnHeader(char* data, size_t size, size_t count, void* user)
{
    const size_t bytes = size * count;
    // Answering fewer bytes than given makes curl stop the transfer.
    return static_cast<CurlHttpTransfer*>(user)->HeaderLine(data, bytes) ? bytes : 0;
}

int CurlHttpTransfer::OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto* transfer = static_cast<CurlHttpTransfer*>(user);
    transfer->m_Uploaded = uploaded > 0 ? static_cast<uint64_t>(uploaded) : 0;
    return 0;
}

// Header blocks of interim and redirect responses come before the final one; each status line
// starts a new block, and only a final block (2xx and above, not a redirect being followed) counts.
bool CurlHttpTransfer::HeaderLine(const char* line, size_t length)
{
    if (HttpStartsWithIgnoringCase(line, length, "HTTP/"))
    {
        m_ResponseHeaders.clear();
        m_BlockLength = -1;
        m_BlockHasLocation = false;
        const std::string status = HttpTrimmedHeaderValue(line, length);
        const size_t space = status.find(' ');
        m_StatusCode = space == std::string::npos ? 0 : std::atoi(status.c_str() + space + 1);
        const size_t reason = space == std::string::npos ? std::string::npos : status.find(' ', space + 1);
        m_StatusReason = reason == std::string::npos ? std::string() : status.substr(reason + 1);
    }
    m_ResponseHeaders.append(line, length);
    if (HttpStartsWithIgnoringCase(line, length, "content-length:"))
    {
        // Lengths are handed on as doubles to scripts: beyond 2^53 they would not be exact.
        constexpr int64_t kLargestExactLength = int64_t(1) << 53;
        const std::string value = HttpTrimmedHeaderValue(line + 15, length - 15);
        char* end = nullptr;
        errno = 0;
        const long long parsed = std::strtoll(value.c_str(), &end, 10);
        if (value.empty() || end != value.c_str() + value.size() || errno == ERANGE || parsed < 0 || parsed > kLargestExactLength)
        {
            m_HeadError = "Invalid Content-Length: " + value;
            return false;
        }
        m_BlockLength = parsed;
    }
    else if (HttpStartsWithIgnoringCase(line, length, "location:"))
        m_BlockHasLocation = true;
    const bool blankLine = (length == 2 && line[0] == '\r' && line[1] == '\n') || (length == 1 && line[0] == '\n');
    if (blankLine && m_StatusCode >= 200 && !(m_StatusCode >= 300 && m_StatusCode < 400 && m_BlockHasLocation))
    {
        m_HasResponse = true;
        m_ExpectedLength = m_BlockLength;
    }
    return true;
}

plat::HttpTransport* g_InstalledTransport = nullptr;
plat::HttpTransferLimits g_DefaultLimits;
} // namespace

namespace plat
{
const HttpTransferLimits& GetDefaultHttpTransferLimits() { return g_DefaultLimits; }
void SetDefaultHttpTransferLimits(const HttpTransferLimits& limits) { g_DefaultLimits = limits; }

std::unique_ptr<HttpTransport> CreateCurlHttpTransport()
{
    return std::make_unique<CurlHttpTransport>();
}

HttpTransport& GetHttpTransport()
{
    if (g_InstalledTransport != nullptr)
        return *g_InstalledTransport;
    static std::unique_ptr<HttpTransport> s_Default = CreateCurlHttpTransport();
    return *s_Default;
}

void SetHttpTransport(HttpTransport* transport)
{
    g_InstalledTransport = transport;
}
}
