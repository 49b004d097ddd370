#include "Platform/Shell/URLConnection.h"
#include <openssl/evp.h>
#include <chrono>
#include "Platform/Shell/HttpText.h"
#include "Platform/Threads/OperationQueue.h"

namespace plat
{
namespace
{
// "Name: value" lines after the status line of the transport's header block.
std::vector<std::pair<std::string, std::string>> HeaderFieldsOf(const std::string& block)
{
    std::vector<std::pair<std::string, std::string>> fields;
    size_t lineStart = block.find('\n');
    while (lineStart != std::string::npos && lineStart + 1 < block.size())
    {
        const size_t begin = lineStart + 1;
        const size_t end = block.find('\n', begin);
        const std::string line = block.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        const size_t colon = line.find(':');
        if (colon != std::string::npos && colon > 0)
            fields.emplace_back(TrimHeaderValue(line.substr(0, colon)), TrimHeaderValue(line.substr(colon + 1)));
        lineStart = end;
    }
    return fields;
}

std::string Base64(const std::string& text)
{
    std::string encoded(4 * ((text.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    encoded.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return encoded;
}

// The realm of a Basic challenge ("Basic realm=\"...\""), empty when it gives none.
std::string RealmOf(const std::string& challenge)
{
    const size_t at = challenge.find("realm=");
    if (at == std::string::npos)
        return std::string();
    std::string realm = challenge.substr(at + 6);
    if (!realm.empty() && realm[0] == '"')
    {
        const size_t close = realm.find('"', 1);
        return realm.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return realm.substr(0, realm.find_first_of(", "));
}

HttpRequest TransportRequestFor(const URLRequest& request, const std::optional<std::string>& authorization)
{
    HttpRequest transportRequest;
    transportRequest.url = request.url;
    transportRequest.headers = request.headerFields;
    if (authorization)
        transportRequest.headers.emplace_back("Authorization", *authorization);
    transportRequest.body = request.httpBody;
    return transportRequest;
}

std::shared_ptr<URLResponse> ResponseOf(const std::string& url, const HttpTransfer& transfer)
{
    auto response = std::make_shared<URLResponse>();
    response->url = url;
    URLParts parts;
    response->isHTTP = ParseURL(url, parts) && (parts.scheme == "http" || parts.scheme == "https");
    if (response->isHTTP)
    {
        response->statusCode = transfer.GetStatusCode();
        response->allHeaderFields = HeaderFieldsOf(transfer.GetResponseHeaders());
        response->expectedContentLength = transfer.GetExpectedLength();
    }
    return response;
}
} // namespace

void URLRequest::SetValueForHTTPHeaderField(const std::string& value, const std::string& field)
{
    for (auto& [name, existing] : headerFields)
    {
        if (EqualsIgnoringAsciiCase(name, field))
        {
            existing = value;
            return;
        }
    }
    headerFields.emplace_back(field, value);
}

const std::string* URLRequest::ValueForHTTPHeaderField(const std::string& field) const
{
    for (const auto& [name, value] : headerFields)
    {
        if (EqualsIgnoringAsciiCase(name, field))
            return &value;
    }
    return nullptr;
}

std::string URLResponse::LocalizedStringForStatusCode(int statusCode)
{
    switch (statusCode)
    {
        case 100: return "continue";
        case 101: return "switching protocols";
        case 200: return "no error";
        case 201: return "created";
        case 202: return "accepted";
        case 203: return "non-authoritative information";
        case 204: return "no content";
        case 205: return "reset content";
        case 206: return "partial content";
        case 300: return "multiple choices";
        case 301: return "moved permanently";
        case 302: return "found";
        case 303: return "see other";
        case 304: return "not modified";
        case 305: return "needs proxy";
        case 307: return "redirected";
        case 400: return "bad request";
        case 401: return "unauthorized";
        case 402: return "payment required";
        case 403: return "forbidden";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 406: return "unacceptable";
        case 407: return "proxy authentication required";
        case 408: return "request timed out";
        case 409: return "conflict";
        case 410: return "no longer exists";
        case 411: return "length required";
        case 412: return "precondition failed";
        case 413: return "request too large";
        case 414: return "requested URL too long";
        case 415: return "unsupported media type";
        case 416: return "requested range not satisfiable";
        case 417: return "expectation failed";
        case 500: return "internal server error";
        case 501: return "unimplemented";
        case 502: return "bad gateway";
        case 503: return "service unavailable";
        case 504: return "gateway timed out";
        case 505: return "unsupported version";
        default: break;
    }
    if (statusCode >= 100 && statusCode < 200)
        return "informational";
    if (statusCode >= 200 && statusCode < 300)
        return "success";
    if (statusCode >= 300 && statusCode < 400)
        return "redirected";
    if (statusCode >= 400 && statusCode < 500)
        return "client error";
    return "server error";
}

bool ParseURL(const std::string& text, URLParts& parts)
{
    parts = URLParts();
    const size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0)
        return false;
    for (size_t i = 0; i < schemeEnd; ++i)
    {
        const char c = text[i];
        const bool allowed = std::isalpha(static_cast<unsigned char>(c)) != 0 ||
                             (i > 0 && (std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.'));
        if (!allowed)
            return false;
    }
    for (const char c : text)
    {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            return false;
    }
    parts.scheme = text.substr(0, schemeEnd);
    for (char& c : parts.scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    std::string rest = text.substr(schemeEnd + 3);
    if (const size_t hash = rest.find('#'); hash != std::string::npos)
    {
        parts.fragment = rest.substr(hash + 1);
        rest.resize(hash);
    }
    if (const size_t question = rest.find('?'); question != std::string::npos)
    {
        parts.query = rest.substr(question + 1);
        rest.resize(question);
    }
    const size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    parts.path = slash == std::string::npos ? std::string() : rest.substr(slash);
    if (const size_t at = authority.rfind('@'); at != std::string::npos)
    {
        const std::string userInfo = authority.substr(0, at);
        authority = authority.substr(at + 1);
        const size_t colon = userInfo.find(':');
        parts.user = userInfo.substr(0, colon);
        if (colon != std::string::npos)
            parts.password = userInfo.substr(colon + 1);
    }
    // A bracketed IPv6 host keeps its colons.
    const size_t hostEnd = !authority.empty() && authority[0] == '[' ? authority.find(']') : 0;
    if (hostEnd == std::string::npos)
        return false;
    const size_t portColon = authority.find(':', hostEnd);
    parts.host = authority.substr(0, portColon);
    if (portColon != std::string::npos)
    {
        const std::string port = authority.substr(portColon + 1);
        for (const char c : port)
        {
            if (std::isdigit(static_cast<unsigned char>(c)) == 0)
                return false;
        }
        if (!port.empty())
            parts.port = port;
    }
    return !parts.host.empty() || parts.scheme == "file";
}

void URLConnectionDelegate::WillSendRequestForAuthenticationChallenge(URLConnection& connection,
                                                                      const URLAuthenticationChallenge& challenge)
{
    connection.PerformDefaultHandling(challenge);
}

std::shared_ptr<URLConnection> URLConnection::Create(const URLRequest& request, std::shared_ptr<URLConnectionDelegate> delegate)
{
    return std::make_shared<URLConnection>(request, std::move(delegate));
}

URLConnection::URLConnection(const URLRequest& request, std::shared_ptr<URLConnectionDelegate> delegate)
    : m_Request(request), m_Delegate(std::move(delegate))
{
    URLParts parts;
    m_BadURL = !ParseURL(m_Request.url, parts);
    StartTransfer();
}

URLConnection::~URLConnection() = default;

void URLConnection::StartTransfer()
{
    m_BodyReported = 0;
    m_ResponseReported = false;
    m_Transfer = GetHttpTransport().Start(TransportRequestFor(m_Request, m_Authorization), this);
}

void URLConnection::Cancel()
{
    m_Transfer.reset();
    End();
}

void URLConnection::End()
{
    m_Finished = true;
    m_Delegate.reset();
}

void URLConnection::UseCredential(const URLCredential& credential, const URLAuthenticationChallenge&)
{
    m_Answer = ChallengeAnswer::Credential;
    m_AnsweredCredential = credential;
}

void URLConnection::CancelChallenge(const URLAuthenticationChallenge&)
{
    m_Answer = ChallengeAnswer::Cancel;
}

void URLConnection::PerformDefaultHandling(const URLAuthenticationChallenge&)
{
    m_Answer = ChallengeAnswer::Default;
}

URLConnection::ChallengeAnswer URLConnection::Ask(URLAuthenticationChallenge challenge)
{
    challenge.sender = this;
    m_Answer = ChallengeAnswer::None;
    m_Delegate->WillSendRequestForAuthenticationChallenge(*this, challenge);
    return m_Answer == ChallengeAnswer::None ? ChallengeAnswer::Cancel : m_Answer;
}

bool URLConnection::CheckServerTrust()
{
    URLParts parts;
    if (m_TrustChecked || !ParseURL(m_Request.url, parts) || parts.scheme != "https")
        return true;
    m_TrustChecked = true;
    URLAuthenticationChallenge challenge;
    challenge.authenticationMethod = URLAuthenticationMethod::ServerTrust;
    challenge.host = parts.host;
    if (Ask(challenge) != ChallengeAnswer::Cancel)
        return true;
    m_Transfer.reset();
    std::shared_ptr<URLConnectionDelegate> delegate = m_Delegate;
    End();
    delegate->DidFailWithError(*this, kCancelledDescription);
    return false;
}

void URLConnection::ReportResponse(HttpTransfer& transfer)
{
    m_ResponseReported = true;
    m_Delegate->DidReceiveResponse(*this, *ResponseOf(m_Request.url, transfer));
}

void URLConnection::OnHttpResponse(HttpTransfer& transfer)
{
    const std::shared_ptr<URLConnection> keep = shared_from_this();
    if (m_Finished || !CheckServerTrust())
        return;
    const std::shared_ptr<URLResponse> response = ResponseOf(m_Request.url, transfer);
    const std::string* challengeText = nullptr;
    for (const auto& [name, value] : response->allHeaderFields)
    {
        if (EqualsIgnoringAsciiCase(name, "WWW-Authenticate") && StartsWithIgnoringAsciiCase(value, "Basic"))
            challengeText = &value;
    }
    if (response->isHTTP && response->statusCode == 401 && challengeText != nullptr)
    {
        URLParts parts;
        ParseURL(m_Request.url, parts);
        URLAuthenticationChallenge challenge;
        challenge.authenticationMethod = URLAuthenticationMethod::HTTPBasic;
        challenge.host = parts.host;
        challenge.realm = RealmOf(*challengeText);
        challenge.previousFailureCount = m_BasicChallenges++;
        const ChallengeAnswer answer = Ask(challenge);
        if (answer == ChallengeAnswer::Credential)
        {
            m_Authorization = "Basic " + Base64(m_AnsweredCredential.user + ":" + m_AnsweredCredential.password);
            StartTransfer();
            return;
        }
        if (answer == ChallengeAnswer::Cancel)
        {
            m_Transfer.reset();
            std::shared_ptr<URLConnectionDelegate> delegate = m_Delegate;
            End();
            delegate->DidFailWithError(*this, kCancelledDescription);
            return;
        }
    }
    ReportResponse(transfer);
}

void URLConnection::OnHttpBodySent(HttpTransfer& transfer)
{
    const std::shared_ptr<URLConnection> keep = shared_from_this();
    if (m_Finished)
        return;
    const uint64_t total = transfer.GetUploadedBytes();
    const uint64_t written = total > m_BodyReported ? total - m_BodyReported : 0;
    m_BodyReported = total;
    m_Delegate->DidSendBodyData(*this, written, total, transfer.GetUploadSize());
}

void URLConnection::OnHttpData(HttpTransfer& transfer)
{
    const std::shared_ptr<URLConnection> keep = shared_from_this();
    if (m_Finished)
        return;
    if (!m_ResponseReported)
    {
        OnHttpResponse(transfer);
        if (m_Finished || m_Transfer.get() != &transfer)
            return;
    }
    transfer.SwapReceivedData(m_Chunk);
    if (!m_Chunk.empty())
        m_Delegate->DidReceiveData(*this, m_Chunk.data(), m_Chunk.size());
}

void URLConnection::OnHttpFinished(HttpTransfer& transfer)
{
    const std::shared_ptr<URLConnection> keep = shared_from_this();
    if (m_Finished)
        return;
    // What arrived is delivered first: the response (also one without a body) and the last bytes.
    if (!transfer.IsConnectionFailure() || m_ResponseReported)
    {
        OnHttpData(transfer);
        if (m_Finished || m_Transfer.get() != &transfer)
            return;
    }
    std::shared_ptr<URLConnectionDelegate> delegate = m_Delegate;
    const bool failed = transfer.IsConnectionFailure();
    const std::string error = m_BadURL ? std::string(kBadURLDescription) : transfer.GetError();
    End();
    if (failed)
        delegate->DidFailWithError(*this, error);
    else
        delegate->DidFinishLoading(*this);
}

void URLConnection::SendSynchronousRequest(const URLRequest& request, std::shared_ptr<URLResponse>& response,
                                           std::vector<uint8_t>& data, std::string& error)
{
    response.reset();
    data.clear();
    error.clear();
    URLParts parts;
    if (!ParseURL(request.url, parts))
    {
        error = kBadURLDescription;
        return;
    }
    // A transport of its own: the engine's is pumped only on the main thread.
    const std::unique_ptr<HttpTransport> transport = CreateCurlHttpTransport();
    const std::unique_ptr<HttpTransfer> transfer = transport->Start(TransportRequestFor(request, std::nullopt), nullptr);
    while (!transfer->IsDone())
        transport->Pump(100);
    if (transfer->IsConnectionFailure())
    {
        error = transfer->GetError();
        return;
    }
    response = ResponseOf(request.url, *transfer);
    data = transfer->GetData();
}

void CustomSendAsynchronousRequest(const URLRequest& request, OperationQueue& queue, URLCompletionHandler completion)
{
    queue.AddOperation([request, completion = std::move(completion)] {
        std::shared_ptr<URLResponse> response;
        std::vector<uint8_t> data;
        std::string error;
        URLConnection::SendSynchronousRequest(request, response, data, error);
        completion(std::move(response), std::move(data), std::move(error));
    });
}
}
