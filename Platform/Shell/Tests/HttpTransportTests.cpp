#include <gtest/gtest.h>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include "Platform/Shell/HttpTransport.h"
#include "Runtime/Testing/Platform/LoopbackHttpServer.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"

namespace
{
class RecordingObserver : public plat::HttpTransferObserver
{
public:
    void OnHttpData(plat::HttpTransfer& transfer) override
    {
        ++dataCalls;
        lastSizeSeen = transfer.GetData().size();
        if (onData)
            onData(transfer);
    }
    void OnHttpFinished(plat::HttpTransfer&) override { ++finishCalls; }

    int dataCalls = 0;
    int finishCalls = 0;
    size_t lastSizeSeen = 0;
    std::function<void(plat::HttpTransfer&)> onData;
};

std::string TextOf(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class HttpTransportTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Server.IsListening()); }

    // Pumps until the condition holds, for at most a minute.
    bool PumpUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            m_Transport->Pump(10);
        }
        return true;
    }

    std::unique_ptr<plat::HttpTransfer> Run(const plat::HttpRequest& request, RecordingObserver& observer)
    {
        std::unique_ptr<plat::HttpTransfer> transfer = m_Transport->Start(request, &observer);
        EXPECT_TRUE(PumpUntil([&] { return observer.finishCalls > 0; }));
        return transfer;
    }

    LoopbackHttpServer m_Server;
    std::unique_ptr<plat::HttpTransport> m_Transport = plat::CreateCurlHttpTransport();
};

TEST_F(HttpTransportTest, GetSendsTheHeadersAndReceivesTheResponse)
{
    LoopbackHttpServer::Response response;
    response.body = "hello body";
    response.headers = {{"X-Answer", "42"}};
    m_Server.SetResponse("/file.txt", response);

    plat::HttpRequest request;
    request.url = m_Server.Url("/file.txt?query=1");
    request.headers = {{"X-First", "one"}, {"X-Second", "two words"}, {"X-First", "again"}};
    RecordingObserver observer;
    std::unique_ptr<plat::HttpTransfer> transfer = Run(request, observer);

    EXPECT_TRUE(transfer->IsDone());
    EXPECT_EQ(transfer->GetError(), "");
    EXPECT_EQ(transfer->GetStatusCode(), 200);
    EXPECT_TRUE(transfer->HasResponse());
    EXPECT_EQ(TextOf(transfer->GetData()), "hello body");
    EXPECT_EQ(transfer->GetExpectedLength(), 10);
    EXPECT_EQ(transfer->GetUrl(), request.url);
    EXPECT_EQ(transfer->GetResponseHeaders().rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_NE(transfer->GetResponseHeaders().find("X-Answer: 42\r\n"), std::string::npos);
    EXPECT_EQ(observer.finishCalls, 1);
    EXPECT_GE(observer.dataCalls, 1);
    EXPECT_EQ(m_Transport->GetActiveTransferCount(), 0);

    const std::vector<LoopbackHttpServer::Request> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/file.txt?query=1");
    EXPECT_EQ(requests[0].HeaderValues("X-First"), (std::vector<std::string>{"one", "again"}));
    EXPECT_EQ(requests[0].HeaderValues("X-Second"), (std::vector<std::string>{"two words"}));
    EXPECT_TRUE(requests[0].HeaderValues("Expect").empty());
    EXPECT_EQ(requests[0].body, "");
}

TEST_F(HttpTransportTest, ALocalFileIsReadAndItsTransferCountedUntilItIsDestroyed)
{
    TemporaryFolder folder("transport");
    std::ofstream(folder.Join("local.txt"), std::ios::binary) << "local body";
    plat::HttpRequest request;
    request.url = "file://" + folder.Join("local.txt");
    RecordingObserver observer;
    std::unique_ptr<plat::HttpTransfer> transfer = m_Transport->Start(request, &observer);
    EXPECT_EQ(m_Transport->GetTransferCount(), 1);
    ASSERT_TRUE(PumpUntil([&] { return observer.finishCalls > 0; }));
    EXPECT_EQ(transfer->GetError(), "");
    EXPECT_EQ(TextOf(transfer->GetData()), "local body");
    // Ended, but held until its owner lets it go.
    EXPECT_EQ(m_Transport->GetActiveTransferCount(), 0);
    EXPECT_EQ(m_Transport->GetTransferCount(), 1);
    transfer.reset();
    EXPECT_EQ(m_Transport->GetTransferCount(), 0);
}

TEST_F(HttpTransportTest, BodyMakesAPostWithItsLength)
{
    m_Server.SetResponse("/form", LoopbackHttpServer::Response());
    plat::HttpRequest request;
    request.url = m_Server.Url("/form");
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    const std::string body(5000, 'b'); // large enough that a waiting client would ask to continue
    request.body.assign(body.begin(), body.end());
    RecordingObserver observer;
    std::unique_ptr<plat::HttpTransfer> transfer = Run(request, observer);

    EXPECT_EQ(transfer->GetError(), "");
    EXPECT_EQ(transfer->GetUploadSize(), 5000u);
    EXPECT_EQ(transfer->GetUploadedBytes(), 5000u);
    const std::vector<LoopbackHttpServer::Request> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].HeaderValues("Content-Length"), (std::vector<std::string>{"5000"}));
    EXPECT_EQ(requests[0].HeaderValues("Content-Type"), (std::vector<std::string>{"application/x-www-form-urlencoded"}));
    EXPECT_EQ(requests[0].body, body);
}

TEST_F(HttpTransportTest, FailuresEndWithTheirReasonAsText)
{
    LoopbackHttpServer::Response forbidden;
    forbidden.status = 403;
    forbidden.reason = "Forbidden";
    forbidden.body = "go away";
    m_Server.SetResponse("/forbidden", forbidden);

    uint16_t closedPort = 0;
    {
        LoopbackHttpServer gone;
        closedPort = gone.GetPort();
    }
    struct Case
    {
        const char* what;
        std::string url;
        std::string error; // empty: any non-empty text
    };
    const Case cases[] = {
        {"missing path", m_Server.Url("/nothing"), "404 Not Found"},
        {"error status", m_Server.Url("/forbidden"), "403 Forbidden"},
        {"nothing listening", "http://127.0.0.1:" + std::to_string(closedPort) + "/x", ""},
        {"TLS with a plain server", "https://127.0.0.1:" + std::to_string(m_Server.GetPort()) + "/forbidden", ""},
        {"unsupported scheme", "gopher://127.0.0.1/", ""},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.what);
        plat::HttpRequest request;
        request.url = testCase.url;
        RecordingObserver observer;
        std::unique_ptr<plat::HttpTransfer> transfer = Run(request, observer);
        EXPECT_TRUE(transfer->IsDone());
        EXPECT_EQ(observer.finishCalls, 1);
        if (testCase.error.empty())
            EXPECT_FALSE(transfer->GetError().empty());
        else
            EXPECT_EQ(transfer->GetError(), testCase.error);
    }
}

TEST_F(HttpTransportTest, ProgressIsVisibleWhileTheBodyArrives)
{
    const std::string body(64 * 1024, 'x');
    for (const bool announce : {true, false})
    {
        SCOPED_TRACE(announce ? "length announced" : "no length");
        LoopbackHttpServer server;
        LoopbackHttpServer::Response response;
        response.body = body;
        response.announceLength = announce;
        response.holdAfter = 1000;
        server.SetResponse("/big", response);

        plat::HttpRequest request;
        request.url = server.Url("/big");
        RecordingObserver observer;
        std::unique_ptr<plat::HttpTransfer> transfer = m_Transport->Start(request, &observer);
        ASSERT_TRUE(PumpUntil([&] { return transfer->GetData().size() == 1000; }));
        EXPECT_TRUE(transfer->HasResponse());
        EXPECT_FALSE(transfer->IsDone());
        EXPECT_EQ(observer.finishCalls, 0);
        EXPECT_EQ(observer.lastSizeSeen, 1000u);
        EXPECT_EQ(transfer->GetExpectedLength(), announce ? static_cast<int64_t>(body.size()) : -1);
        EXPECT_EQ(m_Transport->GetActiveTransferCount(), 1);

        server.ReleaseHeldBodies();
        ASSERT_TRUE(PumpUntil([&] { return observer.finishCalls > 0; }));
        EXPECT_EQ(transfer->GetError(), "");
        EXPECT_EQ(transfer->GetData().size(), body.size());
        EXPECT_EQ(observer.lastSizeSeen, body.size());
        EXPECT_EQ(observer.finishCalls, 1);
    }
}

TEST_F(HttpTransportTest, CancelEndsTheTransferOnce)
{
    LoopbackHttpServer::Response response;
    response.body = std::string(10000, 'c');
    response.holdAfter = 10;
    m_Server.SetResponse("/slow", response);
    plat::HttpRequest request;
    request.url = m_Server.Url("/slow");
    RecordingObserver observer;
    std::unique_ptr<plat::HttpTransfer> transfer = m_Transport->Start(request, &observer);
    ASSERT_TRUE(PumpUntil([&] { return transfer->GetData().size() == 10; }));

    transfer->Cancel();
    transfer->Cancel();
    EXPECT_TRUE(transfer->IsDone());
    EXPECT_EQ(transfer->GetError(), "Cancelled");
    EXPECT_EQ(observer.finishCalls, 0); // reported from the next pump, not from inside Cancel
    m_Transport->Pump(0);
    m_Transport->Pump(0);
    EXPECT_EQ(observer.finishCalls, 1);
    m_Server.ReleaseHeldBodies();
}

TEST_F(HttpTransportTest, AnObserverMayDestroyTheTransferFromItsCall)
{
    LoopbackHttpServer::Response response;
    response.body = "some bytes";
    m_Server.SetResponse("/a", response);
    plat::HttpRequest request;
    request.url = m_Server.Url("/a");
    RecordingObserver observer;
    std::unique_ptr<plat::HttpTransfer> transfer = m_Transport->Start(request, &observer);
    observer.onData = [&](plat::HttpTransfer&) { transfer.reset(); };
    ASSERT_TRUE(PumpUntil([&] { return transfer == nullptr; }));
    m_Transport->Pump(0);
    EXPECT_EQ(observer.finishCalls, 0);
    EXPECT_EQ(m_Transport->GetActiveTransferCount(), 0);
}

TEST_F(HttpTransportTest, RedirectsAreFollowedToTheFinalResponse)
{
    LoopbackHttpServer::Response moved;
    moved.status = 302;
    moved.reason = "Found";
    moved.headers = {{"Location", "/final"}};
    moved.body = "moved";
    m_Server.SetResponse("/start", moved);
    LoopbackHttpServer::Response final;
    final.body = "final body";
    m_Server.SetResponse("/final", final);

    plat::HttpRequest request;
    request.url = m_Server.Url("/start");
    RecordingObserver observer;
    std::unique_ptr<plat::HttpTransfer> transfer = Run(request, observer);
    EXPECT_EQ(transfer->GetError(), "");
    EXPECT_EQ(transfer->GetStatusCode(), 200);
    EXPECT_EQ(TextOf(transfer->GetData()), "final body");
    EXPECT_EQ(transfer->GetExpectedLength(), 10);
    EXPECT_EQ(transfer->GetResponseHeaders().find("Location"), std::string::npos);
    EXPECT_EQ(m_Server.GetRequestCount(), 2u);
}

// Responses that must end as errors rather than hang or pass for a success.
TEST_F(HttpTransportTest, StalledServersAndMalformedHeadsEndWithAnError)
{
    struct Case
    {
        const char* name;
        LoopbackHttpServer::Response response;
        plat::HttpTransferLimits limits;
        const char* errorStart;
    };
    auto response = [](int status, const char* reason, std::vector<std::pair<std::string, std::string>> headers, bool announce,
                       size_t holdAfter) {
        LoopbackHttpServer::Response made;
        made.status = status;
        made.reason = reason;
        made.headers = std::move(headers);
        made.body = std::string(64, 'x');
        made.announceLength = announce;
        made.holdAfter = holdAfter;
        return made;
    };
    const plat::HttpTransferLimits slow{5, 100, 1, 0};  // under 100 bytes a second for a second
    const plat::HttpTransferLimits overall{5, 0, 0, 1}; // one second in all
    const Case cases[] = {
        {"stalled body", response(200, "OK", {}, true, 8), slow, "Operation too slow"},
        {"overall time", response(200, "OK", {}, true, 8), overall, "Operation timed out"},
        {"length past 2^53", response(200, "OK", {{"Content-Length", "9007199254740993"}}, false, 0), {}, "Invalid Content-Length: 9007199254740993"},
        {"negative length", response(200, "OK", {{"Content-Length", "-5"}}, false, 0), {}, "Invalid Content-Length"},
        {"two lengths", response(200, "OK", {{"Content-Length", "64"}, {"Content-Length", "640"}}, false, 0), {},
         "Conflicting Content-Length: 64 and 640"},
        {"redirect without Location", response(302, "Found", {}, true, 0), {}, "302 Found"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A server of its own: a held body keeps the server's one thread until released.
        LoopbackHttpServer server;
        server.SetResponse("/answer", c.response);
        plat::HttpRequest request;
        request.url = server.Url("/answer");
        request.limits = c.limits;
        RecordingObserver observer;
        std::unique_ptr<plat::HttpTransfer> transfer = Run(request, observer);
        EXPECT_TRUE(transfer->IsDone());
        EXPECT_EQ(transfer->GetError().rfind(c.errorStart, 0), 0u) << transfer->GetError();
        server.ReleaseHeldBodies();
    }
}

TEST(HttpTransportInstallTest, AnInstalledTransportReplacesTheDefaultUntilRemoved)
{
    plat::HttpTransport& fallback = plat::GetHttpTransport();
    std::unique_ptr<plat::HttpTransport> own = plat::CreateCurlHttpTransport();
    plat::SetHttpTransport(own.get());
    EXPECT_EQ(&plat::GetHttpTransport(), own.get());
    plat::SetHttpTransport(nullptr);
    EXPECT_EQ(&plat::GetHttpTransport(), &fallback);
}
} // namespace
