#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>
#include "Platform/Shell/HttpTransport.h"
#include "Platform/Threads/OperationQueue.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/SystemLogConsole.h"
#include "Platform/Shell/WWWConnection.h"
#include "Runtime/Testing/Platform/LoopbackHttpServer.h"

namespace
{
// What the engine's side heard, in order ("response 200 4", "data 4 4", "finished", ...).
struct EngineRecord
{
    std::vector<std::string> calls;
    std::string headers;
    std::string statusText;
    std::string failure;
    bool finished = false;
};
EngineRecord* g_Record = nullptr;

void RecordStatusError(void*, int status, const char* text)
{
    g_Record->calls.push_back("status error " + std::to_string(status));
    g_Record->statusText = text;
}
void RecordResponse(void*, int status, uint64_t expected, const char* headers)
{
    g_Record->calls.push_back("response " + std::to_string(status) + " " + std::to_string(expected));
    g_Record->headers = headers != nullptr ? headers : "(none)";
}
void RecordData(void*, uint64_t received, uint64_t expected)
{
    g_Record->calls.push_back("data " + std::to_string(received) + " " + std::to_string(expected));
}
void RecordFinished(void*)
{
    g_Record->calls.push_back("finished");
    g_Record->finished = true;
}
void RecordFailure(void*, const char* description)
{
    g_Record->calls.push_back("failure");
    g_Record->failure = description;
}
void RecordBodySent(void*, uint64_t written, uint64_t expected)
{
    g_Record->calls.push_back("sent " + std::to_string(written) + " " + std::to_string(expected));
}

std::vector<std::string> g_SystemLog;
void RecordSystemLog(int, const char* text) { g_SystemLog.emplace_back(text); }

class WWWConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Server.IsListening());
        g_Record = &m_Record;
        plat::DownloadEngineCallbacks callbacks;
        callbacks.onStatusError = &RecordStatusError;
        callbacks.onResponse = &RecordResponse;
        callbacks.onData = &RecordData;
        callbacks.onFinished = &RecordFinished;
        callbacks.onFailure = &RecordFailure;
        callbacks.onBodySent = &RecordBodySent;
        m_PreviousCallbacks = plat::GetDownloadEngineCallbacks();
        plat::SetDownloadEngineCallbacks(callbacks);
        plat::SetHttpTransport(m_Transport.get());
        g_SystemLog.clear();
        plat::SetSystemLogWriterForTesting(&RecordSystemLog);
        plat::RunLoop::Main().Reset();
    }

    void TearDown() override
    {
        plat::SetSystemLogWriterForTesting(nullptr);
        plat::SetHttpTransport(nullptr);
        plat::SetDownloadEngineCallbacks(m_PreviousCallbacks);
        plat::RunLoop::Main().Reset();
        g_Record = nullptr;
    }

    // The main run loop's passes and the transport, until the condition holds (a minute at most).
    bool RunUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            plat::RunLoop::Main().RunPass();
            m_Transport->Pump(5);
        }
        return true;
    }

    void* Get(const std::string& url, const DownloadHeaderDictionary& headers = {})
    {
        return OrlenDownloadBeginGet(nullptr, headers, url.c_str());
    }

    std::string WithUser(const std::string& userInfo, const std::string& path) const
    {
        return "http://" + userInfo + "@127.0.0.1:" + std::to_string(m_Server.GetPort()) + path;
    }

    LoopbackHttpServer m_Server;
    std::unique_ptr<plat::HttpTransport> m_Transport = plat::CreateCurlHttpTransport();
    EngineRecord m_Record;
    plat::DownloadEngineCallbacks m_PreviousCallbacks;
};
} // namespace

TEST(WWWConnectionUrl, CredentialsAreTakenOutAndTheRestOfTheUrlKept)
{
    struct Row
    {
        const char* url;
        const char* rebuilt;
        const char* user;
        const char* password;
    };
    const Row rows[] = {
        {"https://ann:secret@example.com:8443/a/b.txt?x=1&y=2#top", "https://example.com:8443/a/b.txt?x=1&y=2#top", "ann", "secret"},
        {"http://bob@example.com/file", "http://example.com/file", "bob", ""},
        {"http://cy:pw@example.com", "http://example.com", "cy", "pw"},
        // No user: the URL stays as given.
        {"https://example.com:8443/a?q#f", "https://example.com:8443/a?q#f", "", ""},
    };
    for (const Row& row : rows)
    {
        OrlenWWWConnectionDelegate delegate;
        delegate.initWithURL(row.url, nullptr);
        EXPECT_EQ(delegate.url(), row.rebuilt) << row.url;
        EXPECT_EQ(delegate.user(), row.user) << row.url;
        EXPECT_EQ(delegate.password(), row.password) << row.url;
        EXPECT_EQ(delegate.retryCount(), 0);
    }
    plat::URLParts parts;
    EXPECT_FALSE(plat::ParseURL("not a url", parts));
    EXPECT_FALSE(plat::ParseURL("http://", parts));
    EXPECT_FALSE(plat::ParseURL("http://host:8x/", parts));
    std::shared_ptr<OrlenWWWConnectionDelegate> noUrl = OrlenWWWConnectionDelegate::newDelegateWithCStringURL("::bad::", nullptr);
    EXPECT_EQ(noUrl->url(), "");
}

TEST(WWWConnectionUrl, StatusTextsAreThePlatformsOwn)
{
    EXPECT_EQ(plat::URLResponse::LocalizedStringForStatusCode(200), "no error");
    EXPECT_EQ(plat::URLResponse::LocalizedStringForStatusCode(404), "not found");
    EXPECT_EQ(plat::URLResponse::LocalizedStringForStatusCode(500), "internal server error");
    EXPECT_EQ(plat::URLResponse::LocalizedStringForStatusCode(418), "client error");
    EXPECT_EQ(plat::URLResponse::LocalizedStringForStatusCode(599), "server error");
}

TEST_F(WWWConnectionTest, AGetStartsOnALaterPassAndReportsResponseDataAndTheEnd)
{
    LoopbackHttpServer::Response response;
    response.body = "four";
    response.headers = {{"X-Kind", "test"}};
    m_Server.SetResponse("/four", response);
    void* handle = Get(m_Server.Url("/four"), {{"X-Asked", "yes"}});
    // Nothing is sent before the main queue runs the connection's start.
    m_Transport->Pump(20);
    EXPECT_EQ(m_Server.GetRequestCount(), 0u);
    ASSERT_TRUE(RunUntil([&] { return m_Record.finished; }));

    EXPECT_EQ(m_Record.calls, (std::vector<std::string>{"response 200 4", "data 4 4", "finished"}));
    EXPECT_EQ(m_Record.headers.rfind("Status: HTTP/1.1 200 no error\n", 0), 0u) << m_Record.headers;
    EXPECT_NE(m_Record.headers.find("X-Kind: test\n"), std::string::npos);
    EXPECT_NE(m_Record.headers.find("Content-Length: 4\n"), std::string::npos);
    ASSERT_EQ(OrlenDownloadLength(handle), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(OrlenDownloadBytes(handle)), 4), "four");
    EXPECT_EQ(OrlenDownloadUrl(handle), m_Server.Url("/four"));
    const std::vector<LoopbackHttpServer::Request> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].HeaderValues("X-Asked"), (std::vector<std::string>{"yes"}));
    // Plain http is warned about, once for the transfer.
    EXPECT_EQ(g_SystemLog, (std::vector<std::string>{OrlenWWWConnectionDelegate::kHttpWarning}));
    OrlenDownloadRelease(handle);
}

TEST_F(WWWConnectionTest, APostCarriesTheBodyWithItsLengthAndReportsTheUpload)
{
    LoopbackHttpServer::Response response;
    response.body = "ok";
    m_Server.SetResponse("/form", response);
    const std::string body = "a=1&b=2";
    void* handle = OrlenDownloadBeginPost(nullptr, {}, m_Server.Url("/form").c_str(), body.data(), uint32_t(body.size()));
    ASSERT_TRUE(RunUntil([&] { return m_Record.finished; }));
    const std::vector<LoopbackHttpServer::Request> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, body);
    EXPECT_EQ(requests[0].HeaderValues("Content-Length"), (std::vector<std::string>{"7"}));
    EXPECT_NE(std::find(m_Record.calls.begin(), m_Record.calls.end(), "sent 7 7"), m_Record.calls.end());
    EXPECT_EQ(m_Record.calls.back(), "finished");
    OrlenDownloadRelease(handle);
}

TEST_F(WWWConnectionTest, AnErrorStatusIsReportedWithItsTextBeforeTheResponseAndTheBodyStillArrives)
{
    LoopbackHttpServer::Response response;
    response.status = 404;
    response.reason = "Not Found";
    response.body = "no such page";
    m_Server.SetResponse("/gone", response);
    void* handle = Get(m_Server.Url("/gone"));
    ASSERT_TRUE(RunUntil([&] { return m_Record.finished; }));
    EXPECT_EQ(m_Record.calls, (std::vector<std::string>{"status error 404", "response 404 12", "data 12 12", "finished"}));
    EXPECT_EQ(m_Record.statusText, "not found");
    EXPECT_EQ(OrlenDownloadLength(handle), 12u);
    OrlenDownloadRelease(handle);
}

TEST_F(WWWConnectionTest, UrlCredentialsAnswerTheFirstChallengeOnly)
{
    LoopbackHttpServer::Response secret;
    secret.body = "welcome";
    secret.requiredAuthorization = "Basic YW5uOnNlc2FtZQ=="; // ann:sesame
    m_Server.SetResponse("/private", secret);
    struct Row
    {
        const char* userInfo;
        size_t requests;
        bool succeeds;
    };
    const Row rows[] = {
        {"ann:sesame", 2, true},
        // Wrong password: the second challenge is cancelled.
        {"ann:wrong", 2, false},
        // No password: the first one already.
        {"ann", 1, false},
    };
    for (const Row& row : rows)
    {
        m_Record = EngineRecord();
        const size_t before = m_Server.GetRequestCount();
        void* handle = Get(WithUser(row.userInfo, "/private"));
        ASSERT_TRUE(RunUntil([&] { return m_Record.finished; })) << row.userInfo;
        const std::vector<LoopbackHttpServer::Request> requests = m_Server.GetRequests();
        ASSERT_EQ(requests.size() - before, row.requests) << row.userInfo;
        EXPECT_TRUE(requests[before].HeaderValues("Authorization").empty());
        if (row.succeeds)
        {
            EXPECT_EQ(m_Record.calls, (std::vector<std::string>{"response 200 7", "data 7 7", "finished"}));
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(OrlenDownloadBytes(handle)), 7), "welcome");
        }
        else
        {
            EXPECT_EQ(m_Record.calls, (std::vector<std::string>{"failure", "finished"})) << row.userInfo;
            EXPECT_EQ(m_Record.failure, "cancelled");
        }
        // The request line never carries the user information.
        EXPECT_EQ(requests.back().target, "/private");
        OrlenDownloadRelease(handle);
    }
}

TEST_F(WWWConnectionTest, AbortTakesEffectAtTheNextChunkAndReleaseStopsTheConnection)
{
    LoopbackHttpServer::Response response;
    response.body = std::string(3000, 'x');
    response.holdAfter = 1000;
    m_Server.SetResponse("/slow", response);

    void* aborted = Get(m_Server.Url("/slow"));
    ASSERT_TRUE(RunUntil([&] { return OrlenDownloadLength(aborted) == 1000; }));
    OrlenDownloadCancel(aborted);
    m_Server.ReleaseHeldBodies();
    ASSERT_TRUE(RunUntil([&] { return m_Record.finished; }));
    EXPECT_EQ(m_Record.calls.back(), "finished");
    EXPECT_EQ(std::count(m_Record.calls.begin(), m_Record.calls.end(), "finished"), 1);
    EXPECT_EQ(m_Transport->GetActiveTransferCount(), 0);
    OrlenDownloadRelease(aborted);

    // Released while running: the connection is cancelled and nothing more is reported.
    m_Record = EngineRecord();
    LoopbackHttpServer::Response held = response;
    held.body = std::string(5000, 'y');
    held.holdAfter = 100;
    m_Server.SetResponse("/held", held);
    void* released = Get(m_Server.Url("/held"));
    ASSERT_TRUE(RunUntil([&] { return OrlenDownloadLength(released) >= 100; }));
    const size_t callsBefore = m_Record.calls.size();
    OrlenDownloadRelease(released);
    EXPECT_EQ(m_Transport->GetActiveTransferCount(), 0);
    for (int pass = 0; pass < 5; ++pass)
    {
        plat::RunLoop::Main().RunPass();
        m_Transport->Pump(5);
    }
    EXPECT_EQ(m_Record.calls.size(), callsBefore);
}

TEST_F(WWWConnectionTest, ATextThatIsNoUrlFailsAndHttpsLogsNothing)
{
    void* handle = Get("no url at all");
    ASSERT_TRUE(RunUntil([&] { return m_Record.finished; }));
    EXPECT_EQ(m_Record.calls, (std::vector<std::string>{"failure", "finished"}));
    EXPECT_EQ(m_Record.failure, plat::URLConnection::kBadURLDescription);
    EXPECT_EQ(OrlenDownloadBytes(handle), nullptr);
    OrlenDownloadRelease(handle);

    // The loopback server speaks no TLS: the https transfer fails, and logs no warning.
    m_Record = EngineRecord();
    const std::string https = "https://127.0.0.1:" + std::to_string(m_Server.GetPort()) + "/four";
    void* secure = Get(https);
    ASSERT_TRUE(RunUntil([&] { return m_Record.finished; }));
    EXPECT_EQ(m_Record.calls.front(), "failure");
    EXPECT_TRUE(g_SystemLog.empty());
    OrlenDownloadRelease(secure);
}

TEST(WWWConnectionClassesDeathTest, MisconfiguredClassNamesFailTheirAssertions)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            OrlenWWWConnectionDelegateClassName() = "NSObject";
            OrlenDownloadBeginGet(nullptr, {}, "https://example.com/");
        },
        "You MUST subclass OrlenWWWConnectionDelegate");
    EXPECT_DEATH(
        {
            OrlenWWWRequestProviderClassName() = "NSObject";
            OrlenDownloadBeginGet(nullptr, {}, "https://example.com/");
        },
        "You MUST implement OrlenWWWRequestProvider protocol");
}

TEST_F(WWWConnectionTest, AConfiguredSubclassAndProviderServeTheTransfers)
{
    // A subclass that takes every HTTP challenge over, and a provider that adds a header.
    struct TakingOver : OrlenWWWConnectionDelegate
    {
        bool handleAuthenticationChallenge(plat::URLConnection&, const plat::URLAuthenticationChallenge& challenge) override
        {
            challenge.sender->UseCredential(plat::URLCredential{"ann", "sesame"}, challenge);
            return true;
        }
    };
    RegisterWWWConnectionDelegateClass("TakingOver", [] { return std::make_shared<TakingOver>(); });
    RegisterWWWRequestProviderClass("Tagging", [](const std::string& method, const std::string& url, const DownloadHeaderDictionary& headers) {
        plat::URLRequest request = OrlenWWWRequestDefaultProviderAllocRequest(method, url, headers);
        request.SetValueForHTTPHeaderField("tagged", "X-Provider");
        return request;
    });
    const std::string previousDelegate = OrlenWWWConnectionDelegateClassName();
    const std::string previousProvider = OrlenWWWRequestProviderClassName();
    OrlenWWWConnectionDelegateClassName() = "TakingOver";
    OrlenWWWRequestProviderClassName() = "Tagging";
    LoopbackHttpServer::Response secret;
    secret.body = "hi";
    secret.requiredAuthorization = "Basic YW5uOnNlc2FtZQ==";
    m_Server.SetResponse("/private", secret);
    void* handle = Get(m_Server.Url("/private"));
    const bool finished = RunUntil([&] { return m_Record.finished; });
    OrlenWWWConnectionDelegateClassName() = previousDelegate;
    OrlenWWWRequestProviderClassName() = previousProvider;
    ASSERT_TRUE(finished);
    EXPECT_EQ(m_Record.calls.back(), "finished");
    EXPECT_EQ(OrlenDownloadLength(handle), 2u);
    EXPECT_EQ(m_Server.GetRequests().back().HeaderValues("X-Provider"), (std::vector<std::string>{"tagged"}));
    OrlenDownloadRelease(handle);
}

TEST_F(WWWConnectionTest, TheAsynchronousCategoryCompletesOnTheQueueWithResponseDataAndError)
{
    LoopbackHttpServer::Response response;
    response.body = "queued";
    m_Server.SetResponse("/queued", response);
    plat::OperationQueue queue;
    std::promise<std::tuple<int, std::string, std::string, bool>> result;
    plat::URLRequest request;
    request.url = m_Server.Url("/queued");
    plat::CustomSendAsynchronousRequest(request, queue,
                                        [&](std::shared_ptr<plat::URLResponse> answer, std::vector<uint8_t> data, std::string error) {
                                            result.set_value({answer != nullptr ? answer->statusCode : -1,
                                                              std::string(data.begin(), data.end()), error,
                                                              queue.IsCurrentQueue()});
                                        });
    const auto [status, body, error, onQueue] = result.get_future().get();
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, "queued");
    EXPECT_EQ(error, "");
    EXPECT_TRUE(onQueue);

    std::promise<std::string> failed;
    request.url = "http://127.0.0.1:1/closed";
    plat::CustomSendAsynchronousRequest(request, queue, [&](std::shared_ptr<plat::URLResponse> answer, std::vector<uint8_t>, std::string error) {
        failed.set_value(answer == nullptr ? error : std::string());
    });
    EXPECT_FALSE(failed.get_future().get().empty());
}
