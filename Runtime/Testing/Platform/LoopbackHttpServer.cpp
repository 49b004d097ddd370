/*
 * Runs a small HTTP server on one thread: Serve polls the listener and hands each connection to
 * Answer, which reads one request, records it, picks the response set for its path and sends it.
 * m_Lock guards the responses, the requests and the two flags, which test threads and the server
 * thread share. A held body makes the server thread wait on m_Released until a test releases it or
 * the destructor stops the server.
 */
#include "Runtime/Testing/Platform/LoopbackHttpServer.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace
{
// How long the server waits for a client that went quiet before it drops the connection.
constexpr int kLoopbackReadTimeoutMilliseconds = 5000;

// The cast to unsigned char matters: std::tolower is undefined for negative values other than EOF,
// which a plain char above 127 may be.
std::string LowerCaseText(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool SendAllBytes(int connection, const char* data, size_t size)
{
    while (size > 0)
    {
        // MSG_NOSIGNAL turns a client that has gone into an error return; without it SIGPIPE would
        // end the test program. A send may take only part of the data, hence the loop.
        const ssize_t sent = send(connection, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// Reads more bytes into text; false on close, error or a client quiet for too long.
bool ReadMoreBytes(int connection, std::string& text)
{
    // The time limit starts anew with each call, so it bounds a silence and not the whole request.
    pollfd waiting{connection, POLLIN, 0};
    if (poll(&waiting, 1, kLoopbackReadTimeoutMilliseconds) <= 0)
        return false;
    char buffer[4096];
    const ssize_t received = recv(connection, buffer, sizeof(buffer), 0);
    if (received <= 0)
        return false;
    text.append(buffer, static_cast<size_t>(received));
    return true;
}
} // namespace

std::vector<std::string> LoopbackHttpServer::Request::HeaderValues(const std::string& name) const
{
    std::vector<std::string> values;
    const std::string wanted = LowerCaseText(name);
    for (const auto& [headerName, value] : headers)
    {
        if (LowerCaseText(headerName) == wanted)
            values.push_back(value);
    }
    return values;
}

LoopbackHttpServer::LoopbackHttpServer()
{
    m_Listener = socket(AF_INET, SOCK_STREAM, 0);
    if (m_Listener < 0)
        return;
    const int reuse = 1;
    setsockopt(m_Listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    // On failure no thread starts and m_Listener goes back to -1, which IsListening reports and
    // the destructor takes as nothing to close.
    if (bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(m_Listener, 16) != 0 ||
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        close(m_Listener);
        m_Listener = -1;
        return;
    }
    m_Port = ntohs(address.sin_port);
    // Started last: Serve reads m_Listener without the lock, which works because it is set by now
    // and changes no more until the thread has been joined.
    m_Thread = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        // Setting the flag under the lock keeps a waiting Answer from testing it just before the
        // change and then sleeping through the notification.
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Stop = true;
    }
    m_Released.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
    // Closed only after the join, since Serve polls this descriptor until it returns.
    if (m_Listener >= 0)
        close(m_Listener);
}

std::string LoopbackHttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

void LoopbackHttpServer::SetResponse(const std::string& path, const Response& response)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Responses[path] = response;
}

void LoopbackHttpServer::ReleaseHeldBodies()
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_HeldBodiesReleased = true;
    }
    m_Released.notify_all();
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::GetRequests() const
{
    // The copy is made under the lock, so the caller can go through it while the server adds more.
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Requests;
}

size_t LoopbackHttpServer::GetRequestCount() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Requests.size();
}

void LoopbackHttpServer::Serve()
{
    for (;;)
    {
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            if (m_Stop)
                return;
        }
        pollfd waiting{m_Listener, POLLIN, 0};
        // The short timeout brings the loop back to m_Stop every 20 ms while no client comes;
        // without it the destructor's join could wait forever.
        if (poll(&waiting, 1, 20) <= 0)
            continue;
        const int connection = accept(m_Listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        Answer(connection);
        close(connection);
    }
}

void LoopbackHttpServer::Answer(int connection)
{
    std::string text;
    size_t headerEnd = std::string::npos;
    // The end of the header may be split between two reads, so the whole text is searched again
    // after each. ReadMoreBytes returns true only with at least one byte added, which makes
    // text[0] below valid.
    while ((headerEnd = text.find("\r\n\r\n")) == std::string::npos)
    {
        if (!ReadMoreBytes(connection, text))
            return;
        // Not HTTP (a TLS handshake, say): the client learns at once that nothing here speaks it.
        if (!std::isupper(static_cast<unsigned char>(text[0])))
            return;
    }

    Request request;
    const std::string head = text.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t firstSpace = requestLine.find(' ');
    const size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    request.method = requestLine.substr(0, firstSpace);
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 10 - 3 - 1 = 6
    // characters from 4: "/a?x=1".
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    size_t contentLength = 0;
    // lineEnd is the break before the next header line; it becomes npos on the last line, or at
    // once when the request line stands alone.
    while (lineEnd != std::string::npos)
    {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ')
            value.erase(value.begin());
        request.headers.emplace_back(line.substr(0, colon), value);
        if (LowerCaseText(line.substr(0, colon)) == "content-length")
            contentLength = static_cast<size_t>(std::strtoull(value.c_str(), nullptr, 10));
    }
    // The reads above may have taken in the start of the body too; the 4 skips the blank line's
    // "\r\n\r\n". Without a "Content-Length" nothing more is read.
    request.body = text.substr(headerEnd + 4);
    while (request.body.size() < contentLength)
    {
        if (!ReadMoreBytes(connection, request.body))
            return;
    }

    Response response;
    response.status = 404;
    response.reason = "Not Found";
    response.body = "missing";
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // "/a?x=1" looks up "/a"; without a query find gives npos and the whole target is the
        // path.
        const std::string path = request.target.substr(0, request.target.find('?'));
        auto found = m_Responses.find(path);
        if (found != m_Responses.end())
            response = found->second;
        // Recorded before any of the reply is sent, so a client that has its answer finds its
        // request in GetRequests. Requests about to be refused with 401 are recorded too.
        m_Requests.push_back(request);
    }
    if (!response.requiredAuthorization.empty())
    {
        const std::vector<std::string> given = request.HeaderValues("Authorization");
        if (given.size() != 1 || given[0] != response.requiredAuthorization)
        {
            Response challenge;
            challenge.status = 401;
            challenge.reason = "Unauthorized";
            challenge.headers = {{"WWW-Authenticate", "Basic realm=\"loopback\""}};
            challenge.body = "who are you?";
            response = challenge;
        }
    }

    std::string reply = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    for (const auto& [name, value] : response.headers)
        reply += name + ": " + value + "\r\n";
    if (response.announceLength)
        reply += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    reply += "Connection: close\r\n\r\n";
    // With a body of 10 bytes, a holdAfter of 4 sends 4 and holds 6, while 0, or 10 and more,
    // sends everything at once. The announced length is that of the whole body either way.
    const size_t held = response.holdAfter != 0 && response.holdAfter < response.body.size() ? response.holdAfter : response.body.size();
    reply.append(response.body, 0, held);
    if (!SendAllBytes(connection, reply.data(), reply.size()) || held == response.body.size())
        return;
    {
        std::unique_lock<std::mutex> guard(m_Lock);
        // The wait lets go of m_Lock, so tests can still set responses and read requests, but no
        // other connection is answered meanwhile. Testing m_Stop as well lets the destructor end a
        // body that was never released.
        m_Released.wait(guard, [this] { return m_HeldBodiesReleased || m_Stop; });
        if (m_Stop)
            return;
    }
    SendAllBytes(connection, response.body.data() + held, response.body.size() - held);
}
