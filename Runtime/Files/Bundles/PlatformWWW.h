#pragma once
#include <chrono>
#include <memory>
#include <string>
#include "Platform/Shell/HttpTransport.h"
#include "Runtime/Files/Bundles/WWW.h"

// The download object over the platform's HTTP transport: a GET, or a POST with the body when one
// of positive length is given, with the WWW's headers. The transport's calls, made while the
// engine pumps it on the main thread, feed the web stream.
class PlatformWWW final : public WWW, private plat::HttpTransferObserver
{
public:
    PlatformWWW(const char* url, const void* postData, int postLength, const HeaderMap& headers, bool cached,
                uint64_t hashLow, uint64_t hashHigh, uint32_t expectedCRC);

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override { return GetData(); }
    int GetSize() override;
    int GetPartialSize() override { return GetSize(); }
    double GetETA() override;
    // The bytes change only while the transport is pumped, on this same thread.
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override;
    // The transfer's own error first, then the base's (the web stream's).
    const char* GetError() override;
    const char* GetUrl() override { return m_Url.c_str(); }
    std::string GetResponseHeaders() override;
    bool IsDownloadFinished() override;
    // The length the response announced, else the container's size once its header is parsed, else 0.
    uint64_t GetTotalBytes();

private:
    ~PlatformWWW() override = default;
    void OnHttpData(plat::HttpTransfer& transfer) override;
    void OnHttpFinished(plat::HttpTransfer& transfer) override;

    std::string m_Url;
    std::chrono::steady_clock::time_point m_Started;
    std::unique_ptr<plat::HttpTransfer> m_Transfer;
};
