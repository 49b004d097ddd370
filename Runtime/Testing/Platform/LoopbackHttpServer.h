#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// An HTTP/1.1 server on 127.0.0.1 (a free port) for tests, answering one connection at a time on
// a thread of its own. Each response closes its connection. Tests set a response per path and read
// back the requests it received.
class LoopbackHttpServer
{
public:
    struct Request
    {
        std::string method;
        std::string target; // the path with its query
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;

        // The values of every header of that name (names compared without case), in request order.
        std::vector<std::string> HeaderValues(const std::string& name) const;
    };

    struct Response
    {
        int status = 200;
        std::string reason = "OK";
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        // Without a "Content-Length" the body ends when the connection closes.
        bool announceLength = true;
        // When non-zero, the server sends this many body bytes, then waits for ReleaseHeldBodies.
        size_t holdAfter = 0;
        // When set, a request without exactly this "Authorization" value is answered 401 with a
        // Basic challenge of realm "loopback" instead.
        std::string requiredAuthorization;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool IsListening() const { return m_Listener >= 0; }
    uint16_t GetPort() const { return m_Port; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string Url(const std::string& path) const;

    // Paths without a response answer 404 "Not Found".
    void SetResponse(const std::string& path, const Response& response);
    // Lets every held body go on, now and for later requests.
    void ReleaseHeldBodies();

    std::vector<Request> GetRequests() const;
    size_t GetRequestCount() const;

private:
    void Serve();
    void Answer(int connection);

    int m_Listener = -1;
    uint16_t m_Port = 0;
    std::thread m_Thread;
    mutable std::mutex m_Lock;
    std::condition_variable m_Released;
    bool m_Stop = false;
    bool m_HeldBodiesReleased = false;
    std::map<std::string, Response> m_Responses;
    std::vector<Request> m_Requests;
};
