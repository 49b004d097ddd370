#include "Runtime/Files/Bundles/WWW.h"
#include <algorithm>
#include <cstring>
#include <strings.h>
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Files/Bundles/iPhoneWWW.h"
#include "Runtime/Files/Streams/WebStream.h"
#include "Runtime/Files/Streams/WebStreamHeader.h"

namespace
{
bool EqualsIgnoringAsciiCase(const std::string& a, const char* b)
{
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Whether the bytes can still be the start of a container: a prefix of either signature with its
// zero byte. Without this a text download, which holds no zero byte, would never be classified and
// would be parsed again at every arrival.
bool CanStartWebStream(const uint8_t* data, int size)
{
    for (const char* signature : {kWebStreamCompressedSignature, kWebStreamStoredSignature})
    {
        const size_t compared = std::min(static_cast<size_t>(size), std::strlen(signature) + 1);
        if (std::memcmp(data, signature, compared) == 0)
            return true;
    }
    return false;
}
} // namespace

// What one CallWhenDone waits with.
struct WWW::DoneWait
{
    WWW* www;
    DoneCallback callback;
    int boundID;
    bool boundToBehaviour;
    void* userData;
    DoneCleanup cleanup;
    uint64_t serial; // tells this wait from a later one made at the same address
};

namespace
{
uint64_t gNextDoneWaitSerial = 1; // main thread
}

WWW::HeaderMap WWW::RequestHeadersFor(const char* url, const HeaderMap& headers)
{
    HeaderMap sent = headers;
    // A URL's scheme has no letter case: "HTTP://" is as much an http URL as "http://".
    if (url != nullptr && std::strlen(url) >= 4 && strncasecmp(url, "http", 4) == 0)
    {
        // Header names are case-insensitive: a caller's value under any spelling is replaced.
        for (auto it = sent.begin(); it != sent.end();)
            it = EqualsIgnoringAsciiCase(it->first, kVersionHeader) ? sent.erase(it) : std::next(it);
        sent[kVersionHeader] = kEngineVersion;
    }
    return sent;
}

WWW* WWW::Create(const char* url, const void* postData, int postLength, const HeaderMap& headers, bool cached,
                 uint64_t hashLow, uint64_t hashHigh, uint32_t expectedCRC)
{
    return new iPhoneWWW(url, postData, postLength, RequestHeadersFor(url, headers), cached, hashLow, hashHigh,
                           expectedCRC);
}

WWW::WWW(bool cached, uint64_t hashLow, uint64_t hashHigh, uint32_t expectedCRC)
    : m_Cached(cached), m_HashLow(hashLow), m_HashHigh(hashHigh), m_ExpectedCRC(expectedCRC)
{
}

WWW::~WWW()
{
    if (m_WebStream != nullptr)
        m_WebStream->Release();
}

void WWW::Retain()
{
    m_RefCount.fetch_add(1, std::memory_order_seq_cst);
}

void WWW::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        delete this;
}

bool WWW::IsDone()
{
    if (m_WebStream != nullptr)
        return m_WebStream->IsDone();
    return IsDownloadFinished();
}

const char* WWW::GetError()
{
    if (!m_Error.empty())
        return m_Error.c_str();
    if (m_WebStream != nullptr && m_WebStream->IsFailed())
    {
        m_Error = m_WebStream->GetError() + " URL: " + GetUrl();
        return m_Error.c_str();
    }
    return nullptr;
}

void WWW::WaitForWebStreamThread()
{
    if (m_WebStream != nullptr)
        m_WebStream->WaitForThread();
}

bool WWW::IsCached() const
{
    if (m_WebStream != nullptr)
        return !m_WebStream->GetCacheURL().empty();
    return m_Cached;
}

void WWW::SetThreadPriority(int priority)
{
    m_ThreadPriority = priority;
    if (m_WebStream != nullptr)
        m_WebStream->SetThreadPriority(priority);
}

void WWW::FeedWebStream(bool isDone)
{
    if (!m_HeaderChecked)
    {
        LockPartialData();
        const uint8_t* data = GetPartialData();
        const int size = GetPartialSize();
        int result = kWebStreamHeaderNeedsMoreData;
        if (data != nullptr && size > 0)
        {
            WebStreamHeader header;
            result = CanStartWebStream(data, size) ? ParseWebStreamHeader(header, data, data + size)
                                                   : kWebStreamHeaderInvalid;
        }
        UnlockPartialData();
        // A header still incomplete when the transfer has ended never will be.
        if (result == kWebStreamHeaderInvalid || (result == kWebStreamHeaderNeedsMoreData && isDone))
        {
            // Ordinary data: never examined again.
            m_HeaderChecked = true;
        }
        else if (result == kWebStreamHeaderComplete)
        {
            // The stream's first reference is this download's, released with it.
            if (m_Cached)
                m_WebStream = new WebStream(GetUrl(), m_HashLow, m_HashHigh, m_ExpectedCRC);
            else
                m_WebStream = new WebStream(nullptr, 0, 0, m_ExpectedCRC);
            m_WebStream->SetThreadPriority(m_ThreadPriority);
            m_HeaderChecked = true;
        }
    }

    if (m_WebStream != nullptr)
    {
        LockPartialData();
        const uint8_t* data = GetPartialData();
        const uint32_t size = static_cast<uint32_t>(GetPartialSize());
        if (size >= m_BytesFed)
            m_WebStream->FeedData(data + m_BytesFed, size - m_BytesFed, isDone);
        UnlockPartialData();
        m_BytesFed = size;
    }
}

void WWW::CallWhenDone(DoneCallback callback, Object* behaviour, void* userData, DoneCleanup cleanup)
{
    // Without a behaviour the wait is bound to the delayed-call manager itself: a call bound to
    // instance ID 0 would be dropped unanswered at its first pass. The callback still gets null.
    DelayedCallManager& calls = GetDelayedCallManager();
    const int boundID = behaviour != nullptr ? behaviour->GetInstanceID() : calls.GetInstanceID();
    DoneWait* wait = new DoneWait{this, callback, boundID, behaviour != nullptr, userData, cleanup, gNextDoneWaitSerial++};
    Retain();
    // Polled every frame from the next one on.
    calls.Schedule(&WWW::PollDoneWait, wait->boundID, wait, &WWW::DisposeDoneWait,
                   DelayedCallManager::kRunUpdate | DelayedCallManager::kWaitForNextFrame, 0.0f, -1.0f);
}

void WWW::PollDoneWait(Object* boundObject, void* userData)
{
    DoneWait* wait = static_cast<DoneWait*>(userData);
    if (!wait->www->IsDone())
        return;
    // The callback resumes the script, which may stop its coroutines or destroy its object: that
    // cancels this call and frees the wait. What the cancel below needs is read before.
    const int boundID = wait->boundID;
    uint64_t serial = wait->serial;
    wait->callback(wait->boundToBehaviour ? boundObject : nullptr, wait->userData);
    // Runs the disposal, which releases the download (nothing, when the script cancelled it).
    GetDelayedCallManager().CancelMatching(boundID, &WWW::PollDoneWait, &WWW::IsSameDoneWait, &serial);
}

bool WWW::IsSameDoneWait(void* userData, void* matchData)
{
    // The call is still scheduled, so its wait is alive; the match is the serial, not an address.
    return static_cast<const DoneWait*>(userData)->serial == *static_cast<const uint64_t*>(matchData);
}

void WWW::DisposeDoneWait(void* userData)
{
    DoneWait* wait = static_cast<DoneWait*>(userData);
    wait->www->Release();
    if (wait->cleanup != nullptr)
        wait->cleanup(wait->userData);
    delete wait;
}
