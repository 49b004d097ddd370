/*
 * Connects a download object to the shell's download backend. The constructor registers the object
 * under a numeric ID and begins the transfer. The backend then reports through static callbacks
 * that receive the ID rather than a pointer, look the object up under a lock and do nothing when
 * it is gone. Those callbacks fill in the state that the getters read, and arriving data is passed
 * on to the base class, which looks for a web stream in it.
 */
#include "Runtime/Files/Bundles/iPhoneWWW.h"
#include <algorithm>
#include <cstdio>
#include <list>
#include <mutex>
#include <utility>
#include "Platform/Shell/MonotonicClock.h"
#include "Platform/Shell/WWWConnection.h"
#include "Runtime/Core/Foundation/Utilities/EstimateTimeRemaining.h"
#include "Runtime/Files/Streams/WebStream.h"

namespace
{
struct LiveDownload
{
    uint64_t id;
    iPhoneWWW* download;
};

// Created at load, destroyed at exit.
std::recursive_mutex g_LiveDownloadLock;
std::list<LiveDownload> g_LiveDownloads;
// IDs start at 1 and only count up, so a late callback for a deleted download can't match a newer
// one, as it could if it carried an address that had been reused.
uint64_t g_NextDownloadID = 1;

void* UdataOf(uint64_t id)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(id));
}

// The live-download lock for the scope, with the download of `udata` when it is still alive.
class LockLiveDownload
{
public:
    // The lock is taken before the search and held until the scope ends, so a destructor on
    // another thread waits in its unregistering step while a callback uses the object. The mutex
    // is recursive, so the same thread may release a download or count the live ones inside a
    // callback.
    explicit LockLiveDownload(void* udata) : m_Lock(g_LiveDownloadLock)
    {
        const uint64_t id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(udata));
        for (const LiveDownload& live : g_LiveDownloads)
        {
            if (live.id == id)
            {
                m_Download = live.download;
                break;
            }
        }
    }
    iPhoneWWW* Get() const { return m_Download; }

private:
    std::lock_guard<std::recursive_mutex> m_Lock;
    iPhoneWWW* m_Download = nullptr;
};

bool HoldsLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

void InstallEngineCallbacks()
{
    static std::once_flag s_Installed;
    // Every constructor comes through here before it begins a transfer, but only the first one
    // installs the table.
    std::call_once(s_Installed, [] {
        plat::DownloadEngineCallbacks callbacks;
        callbacks.onStatusError = &iPhoneWWW::OnStatusError;
        callbacks.onResponse = &iPhoneWWW::OnResponse;
        callbacks.onData = &iPhoneWWW::OnData;
        callbacks.onFinished = &iPhoneWWW::OnFinished;
        callbacks.onFailure = &iPhoneWWW::OnFailure;
        callbacks.onBodySent = &iPhoneWWW::OnBodySent;
        plat::SetDownloadEngineCallbacks(callbacks);
    });
}
} // namespace

double EstimateDownloadTime(uint64_t received, uint64_t expected, double startTime)
{
    // With nothing received there is no rate to extrapolate from, so the answer is 0.
    if (received == 0)
        return 0.0;
    return EstimateTimeRemaining(static_cast<int64_t>(received), static_cast<int64_t>(expected), startTime);
}

iPhoneWWW::iPhoneWWW(const char* url, const void* postData, int postLength, const HeaderMap& headers, bool cached,
                     uint64_t hashLow, uint64_t hashHigh, uint32_t expectedCRC)
    : WWW(cached, hashLow, hashHigh, expectedCRC)
{
    InstallEngineCallbacks();
    {
        std::lock_guard<std::recursive_mutex> lock(g_LiveDownloadLock);
        m_ID = g_NextDownloadID++;
        // Registered before the transfer begins, so that even a callback made during the begin
        // call finds this object.
        g_LiveDownloads.push_back({m_ID, this});
    }
    m_StartTime = plat::GetTimeSinceStartup();
    m_Url = url != nullptr ? url : "";

    DownloadHeaderDictionary dictionary;
    dictionary.reserve(headers.size());
    for (const auto& [name, value] : headers)
    {
        // A line break would let a value add headers of its own, or a body, to the request.
        if (HoldsLineBreak(name) || HoldsLineBreak(value))
        {
            m_ErrorText = "Request header " + name + " holds a line break: the request was not sent";
            // No transfer is begun on this path, so no callback would ever set this.
            m_Done = true;
            return;
        }
        dictionary.emplace_back(name, value);
    }
    // A body that is null or has no positive length makes the request a GET.
    if (postData != nullptr && postLength >= 1)
        m_Handle = OrlenDownloadBeginPost(UdataOf(m_ID), dictionary, url, postData, static_cast<uint32_t>(postLength));
    else
        m_Handle = OrlenDownloadBeginGet(UdataOf(m_ID), dictionary, url);
    m_Url = OrlenDownloadUrl(m_Handle);
}

iPhoneWWW::~iPhoneWWW()
{
    {
        std::lock_guard<std::recursive_mutex> lock(g_LiveDownloadLock);
        g_LiveDownloads.remove_if([this](const LiveDownload& live) { return live.download == this; });
    }
    // The entry is already gone from the list, so a callback that comes during the release finds
    // no download.
    OrlenDownloadRelease(m_Handle);
}

size_t iPhoneWWW::GetLiveDownloadCount()
{
    std::lock_guard<std::recursive_mutex> lock(g_LiveDownloadLock);
    return g_LiveDownloads.size();
}

const uint8_t* iPhoneWWW::GetData()
{
    return m_Handle != nullptr ? OrlenDownloadBytes(m_Handle) : nullptr;
}

int iPhoneWWW::GetSize()
{
    const uint64_t size = m_Handle != nullptr ? OrlenDownloadLength(m_Handle) : 0;
    // Clamped while still 64 bits wide, before the narrowing to int.
    return static_cast<int>(std::min<uint64_t>(size, kLargestDownload));
}

double iPhoneWWW::GetETA()
{
    return m_Done ? 0.0 : m_EstimatedTime;
}

void iPhoneWWW::Cancel()
{
    if (!m_Done && m_Handle != nullptr)
        OrlenDownloadCancel(m_Handle);
}

float iPhoneWWW::GetProgress()
{
    if (m_Done)
        return 1.0f;
    if (m_ExpectedLength == 0)
        return 0.0f;
    // 250 bytes of an expected 1000 give 0.25; receiving more than was announced stays at 1.
    return std::min(1.0f, static_cast<float>(GetSize()) / static_cast<float>(m_ExpectedLength));
}

float iPhoneWWW::GetUploadProgress()
{
    return m_ResponseReceived ? 1.0f : static_cast<float>(m_UploadProgress);
}

const char* iPhoneWWW::GetError()
{
    if (!m_ErrorText.empty())
        return m_ErrorText.c_str();
    return WWW::GetError();
}

uint64_t iPhoneWWW::GetExpectedSize()
{
    // The length from the response wins; without one, the file size in a parsed web stream header
    // serves, and 0 means unknown.
    if (m_ExpectedLength != 0)
        return m_ExpectedLength;
    if (const WebStream* stream = GetWebStream(); stream != nullptr && stream->HasParsedHeader())
        return stream->GetHeader().fileSize;
    return 0;
}

void iPhoneWWW::OnStatusError(void* udata, int status, const char* statusText)
{
    LockLiveDownload live(udata);
    if (iPhoneWWW* www = live.Get())
    {
        char code[9];
        std::snprintf(code, sizeof(code), "%d: ", status);
        // Status 404 with the text "Not Found" gives "404: Not Found"; a null text leaves just
        // "404: ".
        www->m_ErrorText = std::string(code) + (statusText != nullptr ? statusText : "");
        www->m_Done = true;
    }
}

void iPhoneWWW::OnResponse(void* udata, int, uint64_t expectedLength, const char* headers)
{
    LockLiveDownload live(udata);
    if (iPhoneWWW* www = live.Get())
    {
        www->m_ResponseReceived = true;
        www->m_ExpectedLength = expectedLength;
        if (headers != nullptr)
            www->m_ResponseHeader = headers;
    }
}

void iPhoneWWW::OnData(void* udata, uint64_t received, uint64_t expected)
{
    LockLiveDownload live(udata);
    if (iPhoneWWW* www = live.Get())
    {
        www->m_EstimatedTime = EstimateDownloadTime(received, expected, www->m_StartTime);
        // The error text also marks the limit as handled: later arrivals find it set and don't
        // cancel again.
        if (received > kLargestDownload && www->m_ErrorText.empty())
        {
            www->m_ErrorText = "The download is larger than " + std::to_string(kLargestDownload) + " bytes";
            www->Cancel();
        }
        www->FeedWebStream(false);
    }
}

void iPhoneWWW::OnFinished(void* udata)
{
    LockLiveDownload live(udata);
    if (iPhoneWWW* www = live.Get())
    {
        www->m_Done = true;
        // Passing true settles the classification: data whose container header is still incomplete
        // is now treated as ordinary data.
        www->FeedWebStream(true);
    }
}

void iPhoneWWW::OnFailure(void* udata, const char* description)
{
    LockLiveDownload live(udata);
    // Records the text only; m_Done is left as it is.
    if (iPhoneWWW* www = live.Get())
        www->m_ErrorText = description != nullptr ? description : "";
}

void iPhoneWWW::OnBodySent(void* udata, uint64_t written, uint64_t expected)
{
    LockLiveDownload live(udata);
    // 50 of 200 bytes written give 0.25; an expected length of 0 gives 0 instead of a division by
    // zero.
    if (iPhoneWWW* www = live.Get())
        www->m_UploadProgress = expected == 0 ? 0.0 : std::min(1.0, static_cast<double>(static_cast<float>(written) / static_cast<float>(expected)));
}
