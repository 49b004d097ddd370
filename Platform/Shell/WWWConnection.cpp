/*
 * Runs downloads for an engine that holds each one as an opaque handle and hears of progress
 * through one global table of callbacks. Beginning a download picks a delegate class and a request
 * provider by name, builds the request and posts the start of the connection to the main run loop.
 * The delegate then collects the response and the bytes, calling the engine at each step, and ends
 * in finishProcessing. The bytes stay readable through the handle until it is released, which
 * cancels a connection still held.
 */
#include "Platform/Shell/WWWConnection.h"
#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/ShellAssertion.h"
#include "Platform/Shell/SystemLogConsole.h"

namespace
{
constexpr const char* kAssertionSource = "Classes/Orlen/WWWConnection";
// The first chunk's buffer takes the announced length, up to this: a server's claim alone must not
// reserve more memory than large downloads really need (beyond it the buffer grows as bytes arrive).
constexpr int64_t kLargestInitialCapacity = int64_t(256) << 20;

// Each callback is optional: the delegate checks the pointer for null before calling it.
plat::DownloadEngineCallbacks g_EngineCallbacks;

std::map<std::string, OrlenWWWConnectionDelegateFactory>& DelegateClasses()
{
    // Built on first use, so a registration made while another file's globals are being set up
    // still finds the map ready.
    static std::map<std::string, OrlenWWWConnectionDelegateFactory> s_Classes{
        {"OrlenWWWConnectionDelegate", [] { return std::make_shared<OrlenWWWConnectionDelegate>(); }},
        {"OrlenWWWConnectionSelfSignedCertDelegate", [] { return std::make_shared<OrlenWWWConnectionSelfSignedCertDelegate>(); }},
    };
    return s_Classes;
}

std::map<std::string, OrlenWWWRequestProvider>& RequestProviderClasses()
{
    static std::map<std::string, OrlenWWWRequestProvider> s_Classes{
        {"OrlenWWWRequestDefaultProvider", &OrlenWWWRequestDefaultProviderAllocRequest},
    };
    return s_Classes;
}

// The handle must be one that BeginDownload returned and that is not yet released; null is not
// checked here.
std::shared_ptr<OrlenWWWConnectionDelegate>& DelegateOf(void* handle)
{
    return *static_cast<std::shared_ptr<OrlenWWWConnectionDelegate>*>(handle);
}

void* BeginDownload(void* udata, const DownloadHeaderDictionary& headers, const char* url, const char* method,
                    const void* body, uint32_t length)
{
    std::shared_ptr<OrlenWWWConnectionDelegate> delegate = OrlenWWWConnectionDelegate::newDelegateWithCStringURL(url, udata);
    plat::URLRequest request = OrlenWWWConnectionDelegate::newRequestForHTTPMethod(method, delegate->url(), headers);
    if (body != nullptr)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(body);
        // The body is copied, so the caller may free its buffer once this returns. A null body
        // sets neither a body nor a Content-Length, even for POST.
        request.httpBody.assign(bytes, bytes + length);
        request.SetValueForHTTPHeaderField(std::to_string(length), "Content-Length");
    }
    // The task holds its own reference to the delegate, apart from the one in the handle.
    plat::RunLoop::Main().Post([delegate, request = std::move(request)] {
        delegate->setConnection(plat::URLConnection::Create(request, delegate));
    });
    // The handle is a shared pointer on the heap, so it counts as one owner of the delegate until
    // OrlenDownloadRelease deletes it.
    return new std::shared_ptr<OrlenWWWConnectionDelegate>(std::move(delegate));
}
} // namespace

namespace plat
{
void SetDownloadEngineCallbacks(const DownloadEngineCallbacks& callbacks) { g_EngineCallbacks = callbacks; }
const DownloadEngineCallbacks& GetDownloadEngineCallbacks() { return g_EngineCallbacks; }
}

// Returned by reference so that a caller can assign another registered name; it is looked up anew
// for each delegate, so a change applies to later downloads.
std::string& OrlenWWWConnectionDelegateClassName()
{
    static std::string s_Name = "OrlenWWWConnectionDelegate";
    return s_Name;
}

std::string& OrlenWWWRequestProviderClassName()
{
    static std::string s_Name = "OrlenWWWRequestDefaultProvider";
    return s_Name;
}

void RegisterWWWConnectionDelegateClass(const std::string& name, OrlenWWWConnectionDelegateFactory factory)
{
    // Registering a name again replaces its factory, the built-in ones included.
    DelegateClasses()[name] = std::move(factory);
}

void RegisterWWWRequestProviderClass(const std::string& name, OrlenWWWRequestProvider provider)
{
    RequestProviderClasses()[name] = std::move(provider);
}

plat::URLRequest OrlenWWWRequestDefaultProviderAllocRequest(const std::string& httpMethod, const std::string& url,
                                                            const DownloadHeaderDictionary& headers)
{
    plat::URLRequest request;
    request.url = url;
    request.httpMethod = httpMethod;
    for (const auto& [name, value] : headers)
        request.SetValueForHTTPHeaderField(value, name);
    return request;
}

std::shared_ptr<OrlenWWWConnectionDelegate> OrlenWWWConnectionDelegate::newDelegateWithCStringURL(const char* url, void* udata)
{
    plat::URLParts parts;
    const std::string text = url != nullptr ? url : "";
    // Text that does not parse becomes an empty URL, and the delegate is still created.
    return newDelegateWithURL(plat::ParseURL(text, parts) ? text : std::string(), udata);
}

std::shared_ptr<OrlenWWWConnectionDelegate> OrlenWWWConnectionDelegate::newDelegateWithURL(const std::string& url, void* udata)
{
    const auto found = DelegateClasses().find(OrlenWWWConnectionDelegateClassName());
    // The code below dereferences the iterator, so it relies on this assertion not returning.
    if (found == DelegateClasses().end())
        FailShellAssertion("You MUST subclass OrlenWWWConnectionDelegate", kAssertionSource);
    std::shared_ptr<OrlenWWWConnectionDelegate> delegate = found->second();
    // A factory just constructs the object; the URL, the engine's udata and the retry count are
    // set here, before the delegate is used.
    delegate->initWithURL(url, udata);
    return delegate;
}

plat::URLRequest OrlenWWWConnectionDelegate::newRequestForHTTPMethod(const std::string& httpMethod, const std::string& url,
                                                                     const DownloadHeaderDictionary& headers)
{
    const auto found = RequestProviderClasses().find(OrlenWWWRequestProviderClassName());
    if (found == RequestProviderClasses().end())
        FailShellAssertion("You MUST implement OrlenWWWRequestProvider protocol", kAssertionSource);
    return found->second(httpMethod, url, headers);
}

void OrlenWWWConnectionDelegate::initWithURL(const std::string& url, void* udata)
{
    m_RetryCount = 0;
    plat::URLParts parts;
    const bool parsed = plat::ParseURL(url, parts);
    // A user and password in the URL move to their own members for a later challenge, and the
    // stored URL is rebuilt without them.
    m_Url = parsed && parts.HasUser() ? extractUserPassFromUrl(parts) : url;
    m_Udata = udata;
    if (parsed && parts.scheme == "http")
        plat::SystemLog(kHttpWarning);
}

std::string OrlenWWWConnectionDelegate::extractUserPassFromUrl(const plat::URLParts& url)
{
    m_User = url.user;
    m_Password = url.password;
    std::string rebuilt = url.scheme + "://" + url.host;
    // Port, query and fragment are optional, and each separator is written only with its part: a
    // port of 8080 adds ":8080", no port adds nothing.
    if (url.port)
        rebuilt += ":" + *url.port;
    rebuilt += url.path;
    if (url.query)
        rebuilt += "?" + *url.query;
    if (url.fragment)
        rebuilt += "#" + *url.fragment;
    return rebuilt;
}

void OrlenWWWConnectionDelegate::setConnection(std::shared_ptr<plat::URLConnection> connection)
{
    m_Connection = std::move(connection);
}

void OrlenWWWConnectionDelegate::cleanup()
{
    // Cancelled before the reference goes, since dropping it may not be enough to stop the
    // connection. Resetting the data invalidates pointers that OrlenDownloadBytes gave out.
    if (m_Connection != nullptr)
        m_Connection->Cancel();
    m_Connection.reset();
    m_Data.reset();
}

void OrlenWWWConnectionDelegate::finishProcessing()
{
    // The connection goes first, so a release from within onFinished finds nothing to cancel. The
    // data is kept for the engine to read, and the delegate is not touched after the callback.
    m_Connection.reset();
    if (g_EngineCallbacks.onFinished != nullptr)
        g_EngineCallbacks.onFinished(m_Udata);
}

bool OrlenWWWConnectionDelegate::handleAuthenticationChallenge(plat::URLConnection&, const plat::URLAuthenticationChallenge&)
{
    return false;
}

void OrlenWWWConnectionDelegate::DidReceiveResponse(plat::URLConnection&, const plat::URLResponse& response)
{
    // A response that is not HTTP counts as 200 and reports a null header text.
    m_Status = 200;
    const char* headerText = nullptr;
    if (response.isHTTP)
    {
        m_Status = static_cast<uint32_t>(response.statusCode);
        const std::string statusText = plat::URLResponse::LocalizedStringForStatusCode(response.statusCode);
        std::string header;
        header.reserve(1024);
        header += "Status: HTTP/1.1 " + std::to_string(response.statusCode) + " " + statusText + "\n";
        for (const auto& [name, value] : response.allHeaderFields)
            header += name + ": " + value + "\n";
        // Kept in a member so the text outlives this call. The status text is a local, so
        // onStatusError must copy it if it needs it later.
        m_ResponseHeader = std::move(header);
        headerText = m_ResponseHeader.c_str();
        // An unknown length becomes 0; a -1 cast to unsigned below would announce an enormous
        // download.
        m_EstimatedLength = response.expectedContentLength > 0 ? response.expectedContentLength : 0;
        // A 404 or a 304 is reported here and then again through onResponse. The download itself
        // goes on, so the body of an error page is still collected.
        if ((response.statusCode < 200 || response.statusCode > 299) && g_EngineCallbacks.onStatusError != nullptr)
            g_EngineCallbacks.onStatusError(m_Udata, response.statusCode, statusText.c_str());
    }
    if (g_EngineCallbacks.onResponse != nullptr)
        g_EngineCallbacks.onResponse(m_Udata, static_cast<int>(m_Status), static_cast<uint64_t>(m_EstimatedLength), headerText);
}

void OrlenWWWConnectionDelegate::DidReceiveData(plat::URLConnection& connection, const uint8_t* bytes, size_t length)
{
    if (m_Data == nullptr)
    {
        m_Data = std::make_unique<std::vector<uint8_t>>();
        // An announced 5 MB is reserved whole, an announced 1 GB reserves 256 MB, and no
        // announcement reserves 1024 bytes. This sets the capacity, not a limit on the size.
        m_Data->reserve(m_EstimatedLength > 0 ? static_cast<size_t>(std::min(m_EstimatedLength, kLargestInitialCapacity)) : 1024);
    }
    m_Data->insert(m_Data->end(), bytes, bytes + length);
    // The engine gets the running total, not the chunk: chunks of 1000 and 500 bytes report 1000,
    // then 1500.
    if (g_EngineCallbacks.onData != nullptr)
        g_EngineCallbacks.onData(m_Udata, m_Data->size(), static_cast<uint64_t>(m_EstimatedLength));
    // A cancel takes effect here, with the next chunk, which is still stored and reported. The
    // engine then gets onFinished without onFailure.
    if (m_ShouldAbort)
    {
        connection.Cancel();
        finishProcessing();
    }
}

void OrlenWWWConnectionDelegate::DidFailWithError(plat::URLConnection&, const std::string& localizedDescription)
{
    // A failure makes two calls, onFailure with the reason and then onFinished, which also ends a
    // success or an abort.
    if (g_EngineCallbacks.onFailure != nullptr)
        g_EngineCallbacks.onFailure(m_Udata, localizedDescription.c_str());
    finishProcessing();
}

void OrlenWWWConnectionDelegate::DidFinishLoading(plat::URLConnection&)
{
    finishProcessing();
}

void OrlenWWWConnectionDelegate::DidSendBodyData(plat::URLConnection&, uint64_t, uint64_t totalBytesWritten,
                                                 uint64_t totalBytesExpectedToWrite)
{
    if (g_EngineCallbacks.onBodySent != nullptr)
        g_EngineCallbacks.onBodySent(m_Udata, totalBytesWritten, totalBytesExpectedToWrite);
}

void OrlenWWWConnectionDelegate::WillSendRequestForAuthenticationChallenge(plat::URLConnection& connection,
                                                                           const plat::URLAuthenticationChallenge& challenge)
{
    // Answered before the counter below moves, so a server trust check does not use up the one
    // attempt with the password.
    if (challenge.authenticationMethod == plat::URLAuthenticationMethod::ServerTrust)
    {
        challenge.sender->PerformDefaultHandling(challenge);
        return;
    }
    // An override that returns true must have answered the challenge itself, as nothing more is
    // sent for it here.
    if (handleAuthenticationChallenge(connection, challenge))
        return;
    // The first challenge gets the URL's user and password if both are set. A second one means
    // they were refused, so it is cancelled instead of sending them again.
    const int previousRetries = m_RetryCount++;
    if (previousRetries == 0 && !m_User.empty() && !m_Password.empty())
        challenge.sender->UseCredential(plat::URLCredential{m_User, m_Password, plat::URLCredentialPersistence::None}, challenge);
    else
        challenge.sender->CancelChallenge(challenge);
}

bool OrlenWWWConnectionSelfSignedCertDelegate::handleAuthenticationChallenge(plat::URLConnection& connection,
                                                                             const plat::URLAuthenticationChallenge& challenge)
{
    if (challenge.authenticationMethod == plat::URLAuthenticationMethod::ServerTrust)
    {
        challenge.sender->UseCredential(plat::URLCredential{}, challenge);
        return true;
    }
    // For other methods the base returns false, which leaves the challenge to the user and
    // password attempt.
    return OrlenWWWConnectionDelegate::handleAuthenticationChallenge(connection, challenge);
}

void* OrlenDownloadBeginGet(void* udata, const DownloadHeaderDictionary& headers, const char* url)
{
    return BeginDownload(udata, headers, url, "GET", nullptr, 0);
}

void* OrlenDownloadBeginPost(void* udata, const DownloadHeaderDictionary& headers, const char* url, const void* body,
                             uint32_t length)
{
    return BeginDownload(udata, headers, url, "POST", body, length);
}

void OrlenDownloadRelease(void* handle)
{
    if (handle == nullptr)
        return;
    // Other references may keep the delegate alive after the handle is gone, so the connection and
    // the buffer are released explicitly.
    DelegateOf(handle)->cleanup();
    delete static_cast<std::shared_ptr<OrlenWWWConnectionDelegate>*>(handle);
}

const uint8_t* OrlenDownloadBytes(void* handle)
{
    // Null until the first chunk arrives. A later chunk may move the buffer, so fetch the pointer
    // again after each one.
    const std::vector<uint8_t>* data = DelegateOf(handle)->data();
    return data != nullptr ? data->data() : nullptr;
}

uint64_t OrlenDownloadLength(void* handle)
{
    const std::vector<uint8_t>* data = DelegateOf(handle)->data();
    return data != nullptr ? data->size() : 0;
}

std::string OrlenDownloadUrl(void* handle)
{
    return DelegateOf(handle)->url();
}

void OrlenDownloadCancel(void* handle)
{
    // Just sets a flag that DidReceiveData reads; the handle stays valid and must still be
    // released.
    DelegateOf(handle)->setShouldAbort(true);
}
