// The only source that includes libcurl's headers.
#include <curl/curl.h>
#include <algorithm>
#include <mutex>
#include "Platform/Shell/HttpResponseHead.h"
#include "Platform/Shell/HttpTransport.h"

namespace
{
class CurlHttpTransport;

// One request with its curl easy handle. Curl's callbacks only store bytes and set flags here; the
// transport later takes those flags and calls the observer. Curl holds pointers to this object and
// its buffers, so it must stay at one address.
class CurlHttpTransfer final : public plat::HttpTransfer
{
public:
    CurlHttpTransfer(CurlHttpTransport* transport, const plat::HttpRequest& request, plat::HttpTransferObserver* observer);
    ~CurlHttpTransfer() override;

    const std::string& GetUrl() const override { return m_Url; }
    const std::vector<uint8_t>& GetData() const override { return m_Data; }
    // Hands over the bytes received since the last swap. The caller's emptied vector becomes the
    // new receive buffer, so its storage can be reused and nothing is copied.
    void SwapReceivedData(std::vector<uint8_t>& buffer) override
    {
        buffer.clear();
        buffer.swap(m_Data);
    }
    int64_t GetExpectedLength() const override { return m_Head.GetExpectedLength(); }
    uint64_t GetUploadedBytes() const override { return m_Uploaded; }
    uint64_t GetUploadSize() const override { return m_Body.size(); }
    bool HasResponse() const override { return m_HasResponse; }
    int GetStatusCode() const override { return m_Head.GetStatusCode(); }
    const std::string& GetResponseHeaders() const override { return m_Head.GetHeaders(); }
    bool IsDone() const override { return m_Done; }
    const std::string& GetError() const override { return m_Error; }
    bool IsConnectionFailure() const override { return m_ConnectionFailure; }
    void Cancel() override;

    CURL* GetHandle() const { return m_Handle; }
    plat::HttpTransferObserver* GetObserver() const { return m_Observer; }
    // Called by the transport when curl has finished the transfer.
    void Complete(CURLcode result);
    // The transport is going away first: the transfer keeps what it has and ends.
    void Detach();

    // The Take methods each consume a flag, so one event is reported once. This one fires a single
    // time per transfer.
    bool TakeResponseToReport()
    {
        if (!m_HasResponse || m_ResponseReported)
            return false;
        m_ResponseReported = true;
        return true;
    }
    bool TakeBodySentToReport()
    {
        // Compares totals, so several steps between two pumps become one report: going from 0 to
        // 16384 to 65536 is told once, with 65536.
        if (m_Uploaded == m_UploadReported)
            return false;
        m_UploadReported = m_Uploaded;
        return true;
    }
    bool TakeNewData()
    {
        const bool had = m_NewData;
        m_NewData = false;
        return had;
    }
    // A cancelled transfer passes here too, so its observer still hears the finish on the next
    // delivery if the transfer is alive then.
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
    void Finish(const std::string& error, bool connectionFailure);

    // Null once the transport has detached the transfer; the destructor then leaves the transport
    // alone.
    CurlHttpTransport* m_Transport;
    plat::HttpTransferObserver* m_Observer;
    CURL* m_Handle = nullptr;
    curl_slist* m_HeaderList = nullptr;
    std::string m_Url;
    std::vector<uint8_t> m_Body;
    std::vector<uint8_t> m_Data;
    plat::HttpResponseHead m_Head;
    std::string m_Error;
    // Curl writes its detailed message here, so the buffer has to live as long as the handle.
    char m_ErrorBuffer[CURL_ERROR_SIZE] = {};
    uint64_t m_Uploaded = 0;
    uint64_t m_UploadReported = 0;
    bool m_HasResponse = false;
    bool m_ResponseReported = false;
    bool m_ConnectionFailure = false;
    bool m_NewData = false;
    bool m_Done = false;
    bool m_FinishReported = false;
};

// Drives all transfers through one curl multi handle. Nothing moves between calls to Pump, and
// observers are called from there, on the pumping thread.
class CurlHttpTransport final : public plat::HttpTransport
{
public:
    CurlHttpTransport()
    {
        static std::once_flag s_GlobalInit;
        // Curl's global setup is meant to run once per process, however many transports are
        // created.
        std::call_once(s_GlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        m_Multi = curl_multi_init();
    }

    ~CurlHttpTransport() override
    {
        // Callers own the transfers and may keep them longer than the transport. Each easy handle
        // has to leave the multi handle before that is cleaned up. Detach does not touch
        // m_Transfers, so the loop stays valid.
        for (CurlHttpTransfer* transfer : m_Transfers)
            transfer->Detach();
        m_Transfers.clear();
        curl_multi_cleanup(m_Multi);
    }

    std::unique_ptr<plat::HttpTransfer> Start(const plat::HttpRequest& request, plat::HttpTransferObserver* observer) override
    {
        auto transfer = std::make_unique<CurlHttpTransfer>(this, request, observer);
        // Listed as a plain pointer while the caller gets ownership; the transfer's destructor
        // takes it off the list through Forget.
        m_Transfers.push_back(transfer.get());
        return transfer;
    }

    void Pump(int waitMilliseconds) override
    {
        int running = 0;
        // Waits for network activity up to the given time. With no active transfer there is
        // nothing to wait for, and the poll could use up the whole time.
        if (waitMilliseconds > 0 && GetActiveTransferCount() > 0)
            curl_multi_poll(m_Multi, nullptr, 0, waitMilliseconds, nullptr);
        curl_multi_perform(m_Multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_Multi, &queued))
        {
            if (message->msg != CURLMSG_DONE)
                continue;
            // Matches curl's handle back to its transfer by a linear search of the list.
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
        // Observers are called after curl's work is over, not from its callbacks, because they may
        // destroy transfers, and a handle must not be removed from inside its own callback.
        Deliver();
    }

    int GetActiveTransferCount() const override
    {
        int count = 0;
        for (const CurlHttpTransfer* transfer : m_Transfers)
            count += transfer->IsDone() ? 0 : 1;
        return count;
    }

    int GetTransferCount() const override { return static_cast<int>(m_Transfers.size()); }

    // Reached from the transfer's constructor, before Start has listed it.
    void Add(CURL* handle) { curl_multi_add_handle(m_Multi, handle); }
    void Remove(CURL* handle) { curl_multi_remove_handle(m_Multi, handle); }
    void Forget(CurlHttpTransfer* transfer)
    {
        m_Transfers.erase(std::remove(m_Transfers.begin(), m_Transfers.end(), transfer), m_Transfers.end());
    }

private:
    // Compares addresses without following the pointer, which may belong to a transfer already
    // destroyed.
    bool IsLive(const CurlHttpTransfer* transfer) const
    {
        return std::find(m_Transfers.begin(), m_Transfers.end(), transfer) != m_Transfers.end();
    }

    // An observer may destroy any transfer or start new ones from its call, so each call is made
    // on a transfer that is still listed, from a copy of the list taken before the first call.
    void Deliver()
    {
        // Transfers started by an observer are not in this copy and get their first reports from a
        // later pump.
        const std::vector<CurlHttpTransfer*> snapshot = m_Transfers;
        for (CurlHttpTransfer* transfer : snapshot)
        {
            // IsLive has to come first and is asked again before each call, since the call before
            // may have destroyed the transfer. The order is fixed: a small request finished within
            // one pump reports body sent, response, data and finish in turn. With a null observer
            // the flags are still consumed.
            if (IsLive(transfer) && transfer->TakeBodySentToReport() && transfer->GetObserver() != nullptr)
                transfer->GetObserver()->OnHttpBodySent(*transfer);
            if (IsLive(transfer) && transfer->TakeResponseToReport() && transfer->GetObserver() != nullptr)
                transfer->GetObserver()->OnHttpResponse(*transfer);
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
        // The handle never reached the transport, so the transfer is born finished and its error
        // reads as a connection failure.
        Finish("Could not create the connection", true);
        return;
    }
    curl_easy_setopt(m_Handle, CURLOPT_URL, m_Url.c_str());
    curl_easy_setopt(m_Handle, CURLOPT_PRIVATE, this);
    // Keeps curl from using signals for its time-outs, which would disturb other threads.
    curl_easy_setopt(m_Handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_Handle, CURLOPT_ERRORBUFFER, m_ErrorBuffer);
    // Limits the request's own URL to these schemes; curl refuses any other.
    curl_easy_setopt(m_Handle, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server must not send the transfer to the local disk.
    curl_easy_setopt(m_Handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(m_Handle, CURLOPT_FOLLOWLOCATION, 1L);
    // Ten redirects are followed; an eleventh makes the transfer fail, which also ends a redirect
    // loop.
    curl_easy_setopt(m_Handle, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(m_Handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_Handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // In seconds. For curl, 0 here means its built-in connect time-out, while 0 for the total
    // below means no limit.
    curl_easy_setopt(m_Handle, CURLOPT_CONNECTTIMEOUT, request.limits.connectSeconds);
    // Works together with the next option: a limit of 100 and a time of 30 would end a transfer
    // that stays below 100 bytes a second for 30 seconds.
    curl_easy_setopt(m_Handle, CURLOPT_LOW_SPEED_LIMIT, request.limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(m_Handle, CURLOPT_LOW_SPEED_TIME, request.limits.lowSpeedSeconds);
    curl_easy_setopt(m_Handle, CURLOPT_TIMEOUT, request.limits.totalSeconds);
    curl_easy_setopt(m_Handle, CURLOPT_WRITEFUNCTION, &CurlHttpTransfer::OnWrite);
    curl_easy_setopt(m_Handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_Handle, CURLOPT_HEADERFUNCTION, &CurlHttpTransfer::OnHeader);
    curl_easy_setopt(m_Handle, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_Handle, CURLOPT_XFERINFOFUNCTION, &CurlHttpTransfer::OnProgress);
    curl_easy_setopt(m_Handle, CURLOPT_XFERINFODATA, this);
    // Curl calls the progress function only when this is switched off, and the upload count
    // depends on it.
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
    // The body decides the method: curl sends a GET by default, and a POST when there are bytes to
    // send.
    if (!m_Body.empty())
    {
        curl_easy_setopt(m_Handle, CURLOPT_POST, 1L);
        // Curl keeps this pointer and makes no copy, so m_Body must stay unchanged until the
        // transfer ends.
        curl_easy_setopt(m_Handle, CURLOPT_POSTFIELDS, m_Body.data());
        curl_easy_setopt(m_Handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_Body.size()));
    }
    // Comes last, once every option is set, because the next pump may start the transfer.
    m_Transport->Add(m_Handle);
}

CurlHttpTransfer::~CurlHttpTransfer()
{
    if (m_Transport != nullptr)
    {
        // A finished transfer has already left the multi handle, in Complete or Cancel.
        if (m_Handle != nullptr && !m_Done)
            m_Transport->Remove(m_Handle);
        m_Transport->Forget(this);
    }
    if (m_Handle != nullptr)
        curl_easy_cleanup(m_Handle);
    // Freed after the easy handle, which refers to the list without copying it. A null list is
    // accepted.
    curl_slist_free_all(m_HeaderList);
}

// Does nothing on a finished transfer, so its result is kept. Otherwise curl lets go of the handle
// at once, and bytes already received stay readable.
void CurlHttpTransfer::Cancel()
{
    if (m_Done)
        return;
    if (m_Transport != nullptr && m_Handle != nullptr)
        m_Transport->Remove(m_Handle);
    Finish("Cancelled", true);
}

void CurlHttpTransfer::Detach()
{
    // Cancel still needs m_Transport to remove the handle, so the pointer is cleared afterwards.
    Cancel();
    m_Transport = nullptr;
}

void CurlHttpTransfer::Finish(const std::string& error, bool connectionFailure)
{
    m_Done = true;
    m_Error = error;
    m_ConnectionFailure = connectionFailure;
}

void CurlHttpTransfer::Complete(CURLcode result)
{
    m_Transport->Remove(m_Handle);
    // Checked before curl's result: when OnHeader refuses a line, curl reports just a general
    // write error, while the head holds the actual reason.
    if (!m_Head.GetError().empty())
    {
        Finish(m_Head.GetError(), true);
        return;
    }
    if (result != CURLE_OK)
    {
        // The buffer's message is more specific than the text for the code, but curl does not fill
        // it for every error.
        Finish(m_ErrorBuffer[0] != '\0' ? std::string(m_ErrorBuffer) : std::string(curl_easy_strerror(result)), true);
        return;
    }
    m_HasResponse = true;
    // Redirects with a "Location" were followed; one left over has nowhere to go. A 304 answers a
    // conditional request and is no failure.
    const int status = m_Head.GetStatusCode();
    const bool unfollowedRedirect = status >= 300 && status < 400 && status != 304;
    // The server did answer, so this is an error but not a connection failure. Status 404 with
    // reason "Not Found" gives "404 Not Found", and without a reason just "404". The received body
    // is kept.
    if (status >= 400 || unfollowedRedirect)
    {
        std::string error = std::to_string(status);
        if (!m_Head.GetStatusReason().empty())
            error += " " + m_Head.GetStatusReason();
        Finish(error, false);
        return;
    }
    Finish(std::string(), false);
}

size_t CurlHttpTransfer::OnWrite(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<CurlHttpTransfer*>(user);
    const size_t bytes = size * count;
    transfer->m_Data.insert(transfer->m_Data.end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + bytes);
    transfer->m_HasResponse = true;
    // Stays set across several writes until it is taken. Curl may call with zero bytes for an
    // empty file, which is no new data.
    transfer->m_NewData = transfer->m_NewData || bytes != 0;
    return bytes;
}

size_t CurlHttpTransfer::OnHeader(char* data, size_t size, size_t count, void* user)
{
    const size_t bytes = size * count;
    // Answering fewer bytes than given makes curl stop the transfer.
    auto* transfer = static_cast<CurlHttpTransfer*>(user);
    if (!transfer->m_Head.AddLine(data, bytes))
        return 0;
    // Lets the response be reported before any body arrives, or when none follows.
    if (transfer->m_Head.IsComplete())
        transfer->m_HasResponse = true;
    return bytes;
}

int CurlHttpTransfer::OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto* transfer = static_cast<CurlHttpTransfer*>(user);
    transfer->m_Uploaded = uploaded > 0 ? static_cast<uint64_t>(uploaded) : 0;
    // Zero lets the transfer go on; another value could make curl abort it.
    return 0;
}

// Not owned: whoever installs a transport keeps it alive until it is replaced or set back to null.
plat::HttpTransport* g_InstalledTransport = nullptr;
plat::HttpTransferLimits g_DefaultLimits;
} // namespace

namespace plat
{
// Returns a reference, so a caller that holds on to it sees later changes to the defaults.
const HttpTransferLimits& GetDefaultHttpTransferLimits() { return g_DefaultLimits; }
void SetDefaultHttpTransferLimits(const HttpTransferLimits& limits) { g_DefaultLimits = limits; }

std::unique_ptr<HttpTransport> CreateCurlHttpTransport()
{
    return std::make_unique<CurlHttpTransport>();
}

namespace
{
// Gives access to the slot without filling it, so pumping can look for a default transport without
// creating one.
std::unique_ptr<HttpTransport>& DefaultTransport()
{
    static std::unique_ptr<HttpTransport> s_Default;
    return s_Default;
}
} // namespace

// An installed transport takes precedence; otherwise the curl one is created on first request and
// kept for the rest of the process.
HttpTransport& GetHttpTransport()
{
    if (g_InstalledTransport != nullptr)
        return *g_InstalledTransport;
    std::unique_ptr<HttpTransport>& transport = DefaultTransport();
    if (transport == nullptr)
        transport = CreateCurlHttpTransport();
    return *transport;
}

void PumpHttpTransfers()
{
    HttpTransport* transport = g_InstalledTransport != nullptr ? g_InstalledTransport : DefaultTransport().get();
    // A wait of 0 makes the pump return without blocking, so it can be called from a regular
    // update.
    if (transport != nullptr && transport->GetActiveTransferCount() > 0)
        transport->Pump(0);
}

// Passing null goes back to the default transport, which stays in place while another one is
// installed.
void SetHttpTransport(HttpTransport* transport)
{
    g_InstalledTransport = transport;
}
}
