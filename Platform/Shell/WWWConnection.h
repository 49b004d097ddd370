#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "Platform/Shell/URLConnection.h"

// The shell's side of the engine's downloads: one URL-connection delegate per transfer, the
// request provider that builds its request, and the free functions the engine calls. The delegate
// reports back through the engine's download callbacks (DownloadEngineCallbacks), passing the
// engine's opaque `udata` unchanged. Main thread only.

// Header names to values, converted from the engine's ordered map.
using DownloadHeaderDictionary = std::vector<std::pair<std::string, std::string>>;

namespace plat
{
// The engine's download callbacks, installed by the engine's download object before its first
// transfer starts. Sizes are 64-bit; each callback ignores a `udata` whose download is gone.
struct DownloadEngineCallbacks
{
    void (*onStatusError)(void* udata, int status, const char* statusText) = nullptr;
    void (*onResponse)(void* udata, int status, uint64_t expectedLength, const char* headers) = nullptr;
    void (*onData)(void* udata, uint64_t received, uint64_t expected) = nullptr;
    void (*onFinished)(void* udata) = nullptr;
    void (*onFailure)(void* udata, const char* description) = nullptr;
    void (*onBodySent)(void* udata, uint64_t written, uint64_t expected) = nullptr;
};
void SetDownloadEngineCallbacks(const DownloadEngineCallbacks& callbacks);
const DownloadEngineCallbacks& GetDownloadEngineCallbacks();
}

class OrlenWWWConnectionDelegate;

// What builds the request of a transfer (the class named by OrlenWWWRequestProviderClassName).
using OrlenWWWRequestProvider = std::function<plat::URLRequest(const std::string& httpMethod, const std::string& url,
                                                               const DownloadHeaderDictionary& headers)>;
using OrlenWWWConnectionDelegateFactory = std::function<std::shared_ptr<OrlenWWWConnectionDelegate>()>;

// The class names looked up for every transfer; "OrlenWWWConnectionDelegate" and
// "OrlenWWWRequestDefaultProvider" by default.
std::string& OrlenWWWConnectionDelegateClassName();
std::string& OrlenWWWRequestProviderClassName();
// A delegate class (OrlenWWWConnectionDelegate or a subclass) and a request-provider class by
// name. The base delegate, OrlenWWWConnectionSelfSignedCertDelegate and the default provider are
// registered from the start.
void RegisterWWWConnectionDelegateClass(const std::string& name, OrlenWWWConnectionDelegateFactory factory);
void RegisterWWWRequestProviderClass(const std::string& name, OrlenWWWRequestProvider provider);

// The default provider: a request with the URL, the method and every header field; the timeout and
// cache policy stay the platform's.
plat::URLRequest OrlenWWWRequestDefaultProviderAllocRequest(const std::string& httpMethod, const std::string& url,
                                                            const DownloadHeaderDictionary& headers);

class OrlenWWWConnectionDelegate : public plat::URLConnectionDelegate,
                                   public std::enable_shared_from_this<OrlenWWWConnectionDelegate>
{
public:
    static constexpr const char* kHttpWarning =
        "You are using download over http. Currently orlen adds NSAllowsArbitraryLoads to Info.plist to simplify "
        "transition, but it will be removed soon. Please consider updating to https.";

    // A delegate of the configured class for the URL text (a text that is no URL gives no URL, and
    // the connection then fails). A class name that names no delegate class fails the assertion
    // "You MUST subclass OrlenWWWConnectionDelegate".
    static std::shared_ptr<OrlenWWWConnectionDelegate> newDelegateWithCStringURL(const char* url, void* udata);
    static std::shared_ptr<OrlenWWWConnectionDelegate> newDelegateWithURL(const std::string& url, void* udata);
    // The request of the configured provider; a name that names none fails the assertion "You MUST
    // implement OrlenWWWRequestProvider protocol".
    static plat::URLRequest newRequestForHTTPMethod(const std::string& httpMethod, const std::string& url,
                                                    const DownloadHeaderDictionary& headers);

    OrlenWWWConnectionDelegate() = default;
    ~OrlenWWWConnectionDelegate() override = default;

    // Takes the user and password out of a URL that carries them; warns about plain "http".
    void initWithURL(const std::string& url, void* udata);
    // Keeps the URL's user and password and answers the URL without them: scheme, "://", host, ":"
    // and the port when given, the path, "?" and the query when given, "#" and the fragment when given.
    std::string extractUserPassFromUrl(const plat::URLParts& url);
    // Cancels the connection and drops it and the data.
    void cleanup();
    // Drops the connection and tells the engine the transfer is finished.
    void finishProcessing();
    // A subclass that answers a challenge itself returns true.
    virtual bool handleAuthenticationChallenge(plat::URLConnection& connection, const plat::URLAuthenticationChallenge& challenge);

    void* udata() const { return m_Udata; }
    void setUdata(void* udata) { m_Udata = udata; }
    const std::shared_ptr<plat::URLConnection>& connection() const { return m_Connection; }
    void setConnection(std::shared_ptr<plat::URLConnection> connection);
    const std::string& url() const { return m_Url; }
    const std::string& user() const { return m_User; }
    const std::string& password() const { return m_Password; }
    const std::string& responseHeader() const { return m_ResponseHeader; }
    uint32_t status() const { return m_Status; }
    int64_t estimatedLength() const { return m_EstimatedLength; }
    int retryCount() const { return m_RetryCount; }
    // Null before the first data.
    const std::vector<uint8_t>* data() const { return m_Data.get(); }
    bool shouldAbort() const { return m_ShouldAbort; }
    void setShouldAbort(bool abort) { m_ShouldAbort = abort; }

    void DidReceiveResponse(plat::URLConnection& connection, const plat::URLResponse& response) override;
    void DidReceiveData(plat::URLConnection& connection, const uint8_t* bytes, size_t length) override;
    void DidFailWithError(plat::URLConnection& connection, const std::string& localizedDescription) override;
    void DidFinishLoading(plat::URLConnection& connection) override;
    void DidSendBodyData(plat::URLConnection& connection, uint64_t bytesWritten, uint64_t totalBytesWritten,
                         uint64_t totalBytesExpectedToWrite) override;
    void WillSendRequestForAuthenticationChallenge(plat::URLConnection& connection,
                                                   const plat::URLAuthenticationChallenge& challenge) override;

private:
    void* m_Udata = nullptr;
    std::shared_ptr<plat::URLConnection> m_Connection;
    std::string m_Url;
    std::string m_User;
    std::string m_Password;
    std::string m_ResponseHeader;
    uint32_t m_Status = 0;
    int64_t m_EstimatedLength = 0;
    int m_RetryCount = 0;
    std::unique_ptr<std::vector<uint8_t>> m_Data;
    bool m_ShouldAbort = false;
};

// Overrides the challenge hook for server trust alone; since server trust is always settled by
// the platform's own check first, it behaves as its base class.
class OrlenWWWConnectionSelfSignedCertDelegate : public OrlenWWWConnectionDelegate
{
public:
    bool handleAuthenticationChallenge(plat::URLConnection& connection, const plat::URLAuthenticationChallenge& challenge) override;
};

// The entry points the engine calls. A handle is one reference to the transfer's delegate, given
// back with OrlenDownloadRelease. The connection starts on a later pass of the main run loop.
void* OrlenDownloadBeginGet(void* udata, const DownloadHeaderDictionary& headers, const char* url);
// "POST" with a copy of the body and "Content-Length" set to its length.
void* OrlenDownloadBeginPost(void* udata, const DownloadHeaderDictionary& headers, const char* url, const void* body,
                             uint32_t length);
void OrlenDownloadRelease(void* handle);
const uint8_t* OrlenDownloadBytes(void* handle);
uint64_t OrlenDownloadLength(void* handle);
std::string OrlenDownloadUrl(void* handle);
void OrlenDownloadCancel(void* handle);
