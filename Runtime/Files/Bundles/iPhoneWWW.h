#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Files/Bundles/WWW.h"

// The download object over the shell's download backend (Platform/Shell/WWWConnection.h): a GET,
// or a POST with the body when one of positive length is given, with the WWW's headers. The shell
// reports back through the download callbacks below, on the main thread, and those feed the web
// stream. Every download is in the live-download list under an ID of its own from construction to
// destruction; the shell is handed the ID, so a callback for a download that is gone (or for a
// new one that happens to live at the same address) finds nothing and does nothing.
class iPhoneWWW final : public WWW
{
public:
    // The most bytes a download takes: sizes reach scripts as 32-bit numbers.
    static constexpr uint64_t kLargestDownload = 0x7FFFFFFF;

    iPhoneWWW(const char* url, const void* postData, int postLength, const HeaderMap& headers, bool cached,
              uint64_t hashLow, uint64_t hashHigh, uint32_t expectedCRC);

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override { return GetData(); }
    int GetSize() override;
    int GetPartialSize() override { return GetSize(); }
    double GetETA() override;
    // The bytes change only on the main thread, from the shell's callbacks.
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override;
    // The transfer's own error first, then the base's (the web stream's).
    const char* GetError() override;
    const char* GetUrl() override { return m_Url.c_str(); }
    std::string GetResponseHeaders() override { return m_ResponseHeader; }
    bool IsDownloadFinished() override { return m_Done; }
    // The length the response announced, else the container's size once its header is parsed, else 0.
    uint64_t GetExpectedSize();

    // The engine's callbacks the shell's delegate makes (see plat::DownloadEngineCallbacks).
    static void OnStatusError(void* udata, int status, const char* statusText);
    static void OnResponse(void* udata, int status, uint64_t expectedLength, const char* headers);
    static void OnData(void* udata, uint64_t received, uint64_t expected);
    static void OnFinished(void* udata);
    static void OnFailure(void* udata, const char* description);
    static void OnBodySent(void* udata, uint64_t written, uint64_t expected);

    // Downloads alive now (in the live-download list).
    static size_t GetLiveDownloadCount();

private:
    ~iPhoneWWW() override;

    uint64_t m_ID = 0;
    void* m_Handle = nullptr;
    std::string m_Url;
    std::string m_ResponseHeader;
    std::string m_ErrorText;
    double m_StartTime = 0.0;
    double m_EstimatedTime = 0.0;
    double m_UploadProgress = 0.0;
    uint64_t m_ExpectedLength = 0;
    bool m_Done = false;
    bool m_ResponseReceived = false;
};

// Seconds a download still needs at its average rate so far; 0 while nothing has arrived.
double EstimateDownloadTime(uint64_t received, uint64_t expected, double startTime);
