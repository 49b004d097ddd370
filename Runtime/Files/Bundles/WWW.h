#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <string>

class Object;
class WebStream;

// The engine's HTTP download object. The engine side adds the engine version header to HTTP
// requests, watches the incoming bytes for a web-stream container and, when it finds one, hands
// the download to a WebStream that unpacks it while it arrives. The transfer itself is the
// platform subclass's (iPhoneWWW, over the shell's download backend).
//
// Reference-counted: every holder (the creator, a waiting coroutine's record, an audio clip that
// streams from it) takes a reference; the last Release deletes it. Main thread only.
class WWW
{
public:
    // Request headers, ordered by name.
    using HeaderMap = std::map<std::string, std::string>;

    static constexpr const char* kVersionHeader = "X-Orlen-Version";
    static constexpr const char* kEngineVersion = "5.2.2p3";

    // Starts the download at once and answers it with one reference. A body of positive length
    // makes it a POST. Requests to "http" and "https" URLs carry kVersionHeader with the engine's
    // version, in place of any value the caller gave.
    static WWW* Create(const char* url, const void* postData, int postLength, const HeaderMap& headers, bool cached,
                       uint64_t hashLow, uint64_t hashHigh, uint32_t expectedCRC);
    // The headers a request to url is sent with.
    static HeaderMap RequestHeadersFor(const char* url, const HeaderMap& headers);

    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    void Retain();
    void Release();
    int GetRefCount() const { return m_RefCount.load(); }

    // The platform's side.
    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual int GetSize() = 0;
    virtual int GetPartialSize() = 0;
    // Seconds still to wait, 0 once done or when nothing tells.
    virtual double GetETA() = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    // Aborts a transfer that has not ended.
    virtual void Cancel() = 0;
    // With a web stream its own answer (a container download can be done while bytes still
    // arrive); otherwise whether the transfer has ended.
    virtual bool IsDone();
    // 1 when done, 0 while no total length is known, else received / expected.
    virtual float GetProgress() = 0;
    // 1 once a response has arrived, else the part of the body sent.
    virtual float GetUploadProgress() = 0;
    // The error text, or null: the base's own, else (once the web stream has failed) the stream's
    // error followed by " URL: " and the URL.
    virtual const char* GetError();
    void SetError(const std::string& error) { m_Error = error; }
    virtual const char* GetUrl() = 0;
    virtual std::string GetResponseHeaders() { return std::string(); }
    // The transfer has ended (completed, failed or cancelled).
    virtual bool IsDownloadFinished() = 0;
    // Waits for the web stream's thread to finish its work.
    virtual void WaitForWebStreamThread();

    WebStream* GetWebStream() const { return m_WebStream; }
    // With a web stream, whether it writes into the cache (false after it fell back to memory).
    bool IsCached() const;
    int GetThreadPriority() const { return m_ThreadPriority; }
    void SetThreadPriority(int priority);
    void* GetAudioClip() const { return m_AudioClip; }
    void SetAudioClip(void* clip) { m_AudioClip = clip; }
    bool HasCheckedHeader() const { return m_HeaderChecked; }

    // The platform object calls this on the main thread after each arrival of data (isDone false)
    // and once when the transfer has ended (isDone true): the bytes are classified once, and a
    // container's bytes go on to its web stream.
    void FeedWebStream(bool isDone);

    using DoneCallback = void (*)(Object* boundObject, void* userData);
    using DoneCleanup = void (*)(void* userData);
    // Calls callback(behaviour, userData) at the first per-frame poll that finds the download
    // done, then cleanup(userData); the download is kept alive until then. The poll is a delayed
    // call bound to the behaviour: a behaviour destroyed first ends the wait with the cleanup alone.
    // Without a behaviour the callback is still made, with null.
    void CallWhenDone(DoneCallback callback, Object* behaviour, void* userData, DoneCleanup cleanup);
    // The delayed call that polls those waits, for cancelling every wait bound to a behaviour.
    static DoneCallback GetDoneWaitPollFunction() { return &WWW::PollDoneWait; }

protected:
    WWW(bool cached, uint64_t hashLow, uint64_t hashHigh, uint32_t expectedCRC);
    virtual ~WWW();

private:
    struct DoneWait;
    static void PollDoneWait(Object* boundObject, void* userData);
    static void DisposeDoneWait(void* userData);
    static bool IsSameDoneWait(void* userData, void* matchData);

    WebStream* m_WebStream = nullptr;
    bool m_HeaderChecked = false;
    uint32_t m_BytesFed = 0;
    void* m_AudioClip = nullptr;
    std::string m_Error;
    bool m_Cached;
    uint64_t m_HashLow;
    uint64_t m_HashHigh;
    uint32_t m_ExpectedCRC;
    int m_ThreadPriority = 2;
    std::atomic<int> m_RefCount{1};
};
