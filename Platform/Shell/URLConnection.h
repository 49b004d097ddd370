#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "Platform/Shell/HttpTransport.h"

// The platform's URL loading as the shell's download backend sees it: mutable requests, responses
// (HTTP ones with their status and header fields), credentials, authentication challenges and a
// connection that reports to its delegate. A connection runs over the HTTP transport and its
// delegate calls are made while the transport is pumped, on the main thread.
namespace plat
{
class OperationQueue;

struct URLRequest
{
    std::string url;
    std::string httpMethod = "GET";
    // Header fields as set, in the order they were set; setting a field again replaces its value.
    std::vector<std::pair<std::string, std::string>> headerFields;
    std::vector<uint8_t> httpBody;

    void SetValueForHTTPHeaderField(const std::string& value, const std::string& field);
    const std::string* ValueForHTTPHeaderField(const std::string& field) const;
};

struct URLResponse
{
    std::string url;
    // False for a response of another scheme ("file"): no status, no header fields.
    bool isHTTP = false;
    int statusCode = 0;
    // In the order the server sent them.
    std::vector<std::pair<std::string, std::string>> allHeaderFields;
    // -1 when the response announces no length.
    int64_t expectedContentLength = -1;

    // The platform's short text for an HTTP status: "no error", "not found", ...; a class text
    // ("client error", "server error", ...) for a code it does not list.
    static std::string LocalizedStringForStatusCode(int statusCode);
};

// A URL split into its parts; false when the text is no absolute URL with a scheme and a host
// (or a "file" URL with a path).
struct URLParts
{
    std::string scheme;
    std::string user;
    std::string password;
    std::string host;
    std::optional<std::string> port;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    bool HasUser() const { return !user.empty(); }
};
bool ParseURL(const std::string& text, URLParts& parts);

enum class URLCredentialPersistence
{
    None,
    ForSession,
    Permanent,
};

struct URLCredential
{
    std::string user;
    std::string password;
    URLCredentialPersistence persistence = URLCredentialPersistence::None;
};

enum class URLAuthenticationMethod
{
    ServerTrust,
    HTTPBasic,
};

class URLConnection;

struct URLAuthenticationChallenge
{
    URLAuthenticationMethod authenticationMethod = URLAuthenticationMethod::HTTPBasic;
    std::string host;
    std::string realm;
    // Challenges of this kind this connection answered before.
    int previousFailureCount = 0;
    // The connection that asks; the answer goes to it (UseCredential, CancelChallenge,
    // PerformDefaultHandling) before the delegate's call returns.
    URLConnection* sender = nullptr;
};

// Told about one connection, on the main thread.
class URLConnectionDelegate
{
public:
    virtual ~URLConnectionDelegate() = default;
    virtual void DidReceiveResponse(URLConnection& connection, const URLResponse& response) {}
    virtual void DidReceiveData(URLConnection& connection, const uint8_t* bytes, size_t length) {}
    virtual void DidFailWithError(URLConnection& connection, const std::string& localizedDescription) {}
    virtual void DidFinishLoading(URLConnection& connection) {}
    virtual void DidSendBodyData(URLConnection& connection, uint64_t bytesWritten, uint64_t totalBytesWritten,
                                 uint64_t totalBytesExpectedToWrite)
    {
    }
    // Answers through the challenge's sender before returning; unanswered, a challenge is
    // cancelled. By default: the default handling.
    virtual void WillSendRequestForAuthenticationChallenge(URLConnection& connection,
                                                           const URLAuthenticationChallenge& challenge);
};

// One request under way, started when made. It keeps its delegate until it has ended or is
// cancelled; destroying it cancels it, and a delegate may drop the last reference from inside its
// own call. An "https" response first asks the delegate about the server's trust (libcurl has
// checked the certificate already; a cancel fails the connection), a 401 with a Basic challenge
// asks it for a credential, and the request is sent again with the credential it gives. A text
// that is no URL fails with kBadURLDescription.
class URLConnection : public std::enable_shared_from_this<URLConnection>, private HttpTransferObserver
{
public:
    static std::shared_ptr<URLConnection> Create(const URLRequest& request, std::shared_ptr<URLConnectionDelegate> delegate);
    URLConnection(const URLRequest& request, std::shared_ptr<URLConnectionDelegate> delegate);
    ~URLConnection() override;
    URLConnection(const URLConnection&) = delete;
    URLConnection& operator=(const URLConnection&) = delete;

    // Stops the connection at once; the delegate hears nothing more.
    void Cancel();
    bool IsFinished() const { return m_Finished; }
    const URLRequest& GetOriginalRequest() const { return m_Request; }

    // The challenge sender's answers.
    void UseCredential(const URLCredential& credential, const URLAuthenticationChallenge& challenge);
    void CancelChallenge(const URLAuthenticationChallenge& challenge);
    void PerformDefaultHandling(const URLAuthenticationChallenge& challenge);

    // The text of the platform's error for a cancelled challenge or connection.
    static constexpr const char* kCancelledDescription = "cancelled";
    static constexpr const char* kBadURLDescription = "unsupported URL";

    // Sends the request on the calling thread and waits for the whole response: the response
    // (null on failure), the body and the error description (empty on success). Challenges are
    // handled by default: server trust is checked and HTTP credentials are none.
    static void SendSynchronousRequest(const URLRequest& request, std::shared_ptr<URLResponse>& response,
                                       std::vector<uint8_t>& data, std::string& error);

private:
    enum class ChallengeAnswer
    {
        None,
        Credential,
        Cancel,
        Default,
    };

    void StartTransfer();
    ChallengeAnswer Ask(URLAuthenticationChallenge challenge);
    // False when the connection ended (cancelled trust).
    bool CheckServerTrust();
    void ReportResponse(HttpTransfer& transfer);
    void End();
    void OnHttpResponse(HttpTransfer& transfer) override;
    void OnHttpBodySent(HttpTransfer& transfer) override;
    void OnHttpData(HttpTransfer& transfer) override;
    void OnHttpFinished(HttpTransfer& transfer) override;

    URLRequest m_Request;
    std::shared_ptr<URLConnectionDelegate> m_Delegate;
    std::unique_ptr<HttpTransfer> m_Transfer;
    std::optional<std::string> m_Authorization;
    ChallengeAnswer m_Answer = ChallengeAnswer::None;
    URLCredential m_AnsweredCredential;
    int m_BasicChallenges = 0;
    bool m_BadURL = false;
    bool m_TrustChecked = false;
    // The bytes of one delivery, its storage reused from one to the next.
    std::vector<uint8_t> m_Chunk;
    uint64_t m_BodyReported = 0;
    bool m_ResponseReported = false;
    bool m_Finished = false;
};

// The platform's URL-connection category: runs the request synchronously in one operation on the
// queue and then calls the completion with the response, the data and the error, in that order,
// on the queue's thread.
using URLCompletionHandler = std::function<void(std::shared_ptr<URLResponse> response, std::vector<uint8_t> data,
                                                std::string error)>;
void CustomSendAsynchronousRequest(const URLRequest& request, OperationQueue& queue, URLCompletionHandler completion);
}
