#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// URL loading for the engine's download object. A transport starts transfers and moves them along
// when the engine pumps it once per frame on the main thread; every observer call is made from
// inside Pump, never from another thread. The transport of this build is libcurl's
// (CreateCurlHttpTransport); the shell's full download backend plugs in behind the same interface.
namespace plat
{
// What ends a transfer whose server stops or trickles: a connection not made within
// connectSeconds, fewer than lowSpeedBytesPerSecond for lowSpeedSeconds on end, or the whole
// transfer taking longer than totalSeconds. A zero turns that limit off. The low-speed floor is
// far above a trickle that would hold a transfer for the hour of the total limit, and far below a
// slow mobile link.
struct HttpTransferLimits
{
    long connectSeconds = 60;
    long lowSpeedBytesPerSecond = 256;
    long lowSpeedSeconds = 30;
    long totalSeconds = 3600;
};
// The limits new requests start with (the process's setting).
const HttpTransferLimits& GetDefaultHttpTransferLimits();
void SetDefaultHttpTransferLimits(const HttpTransferLimits& limits);

struct HttpRequest
{
    std::string url;
    // Sent in this order; a header given twice is sent twice.
    std::vector<std::pair<std::string, std::string>> headers;
    // A non-empty body makes the request a POST with a "Content-Length" header; else a GET.
    std::vector<uint8_t> body;
    HttpTransferLimits limits = GetDefaultHttpTransferLimits();
};

class HttpTransfer;

// Told about one transfer, from inside HttpTransport::Pump.
class HttpTransferObserver
{
public:
    virtual ~HttpTransferObserver() = default;
    // Once, when the final response's status line and headers have arrived (before its data).
    virtual void OnHttpResponse(HttpTransfer& transfer) {}
    // Body bytes of the request went out since the previous call (GetUploadedBytes).
    virtual void OnHttpBodySent(HttpTransfer& transfer) {}
    // Bytes arrived since the previous call.
    virtual void OnHttpData(HttpTransfer& transfer) = 0;
    // Once, when the transfer has ended (completed, failed or cancelled).
    virtual void OnHttpFinished(HttpTransfer& transfer) = 0;
};

// One request and its response. Destroying it stops the transfer; its observer hears nothing more.
class HttpTransfer
{
public:
    virtual ~HttpTransfer() = default;

    virtual const std::string& GetUrl() const = 0;
    // The response body received so far (of the final response after redirects).
    virtual const std::vector<uint8_t>& GetData() const = 0;
    // Hands the bytes received so far over in `buffer` and takes the buffer's storage (emptied)
    // for the next ones: a reader that keeps the body itself copies nothing twice.
    virtual void SwapReceivedData(std::vector<uint8_t>& buffer) = 0;
    // The body length the response announced, -1 while none is known.
    virtual int64_t GetExpectedLength() const = 0;
    // Body bytes of the request sent so far, and their total.
    virtual uint64_t GetUploadedBytes() const = 0;
    virtual uint64_t GetUploadSize() const = 0;
    // True once the final response's status line and headers have arrived.
    virtual bool HasResponse() const = 0;
    virtual int GetStatusCode() const = 0;
    // The final response's header block as received ("HTTP/1.1 200 OK\r\nName: value\r\n...").
    virtual const std::string& GetResponseHeaders() const = 0;
    virtual bool IsDone() const = 0;
    // Empty while the transfer goes well; the reason it failed as text otherwise (a connection or
    // TLS failure, a limit reached, a malformed response head, or an error status as "404 Not
    // Found"; a redirect without a "Location" is one).
    virtual const std::string& GetError() const = 0;
    // True when the error is the connection's (no response, or one cut short, a limit, a cancel),
    // false while there is no error or when it only restates the server's status.
    virtual bool IsConnectionFailure() const = 0;
    // Stops a transfer that has not ended; it ends with the error "Cancelled".
    virtual void Cancel() = 0;
};

class HttpTransport
{
public:
    virtual ~HttpTransport() = default;
    // Starts the request at once; the observer (may be null) must outlive the transfer.
    virtual std::unique_ptr<HttpTransfer> Start(const HttpRequest& request, HttpTransferObserver* observer) = 0;
    // Moves every transfer along without blocking longer than waitMilliseconds (0: not at all)
    // and makes the observer calls. Main thread only; the engine calls it once per frame.
    virtual void Pump(int waitMilliseconds = 0) = 0;
    // Transfers started and not yet ended.
    virtual int GetActiveTransferCount() const = 0;
    // Transfers started and not yet destroyed, those that have ended among them.
    virtual int GetTransferCount() const = 0;
};

// libcurl's transport: one multi handle, TLS peer and host verification on.
std::unique_ptr<HttpTransport> CreateCurlHttpTransport();

// The transport the engine uses: the installed one, else libcurl's, made on first use.
HttpTransport& GetHttpTransport();
// The engine's per-frame step on the main thread: moves the transfers of the transport in use
// along without waiting, when it has any under way (nothing is made for a run without downloads).
void PumpHttpTransfers();
// Installs a transport (null: back to libcurl's); the caller keeps it alive while installed.
void SetHttpTransport(HttpTransport* transport);
}
