/*
 * Runs downloads against a loopback HTTP server and checks what a WWW reports while it is under
 * way, done, failed, released or waited for. The transport is pumped by the fixture's frames, so a
 * new download shows its initial state until a test runs one. Several tests make the server stop
 * partway through a body with holdAfter, look at the halfway state, then call ReleaseHeldBodies()
 * and run frames to the end. The waiting tests hand CallWhenDone a DoneRecord from their own
 * stack, which must outlive the wait. The container tests follow a body through its web stream to
 * files in memory and loaded assets.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <string>
#include <vector>
#include "Platform/Shell/HttpTransport.h"
#include "Platform/Shell/MonotonicClock.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Files/Bundles/iPhoneWWW.h"
#include "Runtime/Files/Bundles/WWW.h"
#include "Runtime/Files/Bundles/Tests/DownloadTestSupport.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/Streams/FileStream.h"
#include "Runtime/Files/Streams/WebStream.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Platform/LoopbackHttpServer.h"
#include "Tools/ContentBuilder/BundleWriter.h"
#include "Tools/ContentBuilder/WebStreamWriter.h"
#include "Runtime/Files/Bundles/AssetBundle.h"
#include "Runtime/Files/Bundles/AssetBundleManager.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "common/runtime/StandInClasses.gen.h"

namespace
{
// Response bodies are strings, so containers pass through here; building from the range keeps zero
// bytes, where a C string would end at the first.
std::string TextOf(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// What a wait did, counted by the callbacks below. It belongs to the test and not to the download,
// so it can still be read once the wait has dropped the last reference.
struct DoneRecord
{
    int calls = 0;
    int cleanups = 0;
    Object* boundObject = nullptr;
    // Asked inside the callback, because afterwards the download may be gone.
    bool doneWhenCalled = false;
    // Must be set before CallWhenDone, as RecordDone dereferences it. It is not a counted
    // reference.
    WWW* www = nullptr;
};

void RecordDone(Object* boundObject, void* userData)
{
    DoneRecord& record = *static_cast<DoneRecord*>(userData);
    ++record.calls;
    record.boundObject = boundObject;
    // Valid even after the creator's Release(), since the wait still holds its own reference
    // during the call.
    record.doneWhenCalled = record.www->IsDone();
}

// Counted apart from the calls: a cancelled wait runs the cleanup without the callback, and a
// completed one must run it exactly once.
void RecordDoneCleanup(void* userData)
{
    ++static_cast<DoneRecord*>(userData)->cleanups;
}

// A resumed script that destroys its own object: the wait is cancelled, and freed, inside the call.
void RecordDoneAndDestroyTheBehaviour(Object* boundObject, void* userData)
{
    // Recording comes first, while the wait still keeps the download alive for IsDone();
    // destroying the object ends the wait.
    RecordDone(boundObject, userData);
    DestroyObject(boundObject);
}
} // namespace

// Checks the header rule as a plain function of URL and given headers, with no server or transfer.
TEST(WWWHeaderTest, HttpRequestsCarryTheEngineVersion)
{
    struct Case
    {
        const char* url;
        WWW::HeaderMap given;
        WWW::HeaderMap sent;
    };
    // The rows fit a test of the URL's first four letters against "http", ignoring case: "http"
    // alone passes, "htt" does not. Where it passes, the engine's version replaces a given one
    // whatever its case, so "x-orlen-version" does not survive beside "X-Orlen-Version". For file
    // and ftp URLs the given headers stay as they are.
    const Case cases[] = {
        {"https://example.org/a", {}, {{"X-Orlen-Version", "5.2.2p3"}}},
        {"http://example.org/a", {{"Accept", "*/*"}}, {{"Accept", "*/*"}, {"X-Orlen-Version", "5.2.2p3"}}},
        {"http://example.org/a", {{"X-Orlen-Version", "1.0"}}, {{"X-Orlen-Version", "5.2.2p3"}}},
        {"http://example.org/a", {{"x-orlen-version", "1.0"}}, {{"X-Orlen-Version", "5.2.2p3"}}},
        {"http", {}, {{"X-Orlen-Version", "5.2.2p3"}}},
        {"file:///data/a", {{"X-Orlen-Version", "1.0"}}, {{"X-Orlen-Version", "1.0"}}},
        {"htt", {}, {}},
        {"HTTP://example.org/a", {}, {{"X-Orlen-Version", "5.2.2p3"}}},
        {"Https://example.org/a", {}, {{"X-Orlen-Version", "5.2.2p3"}}},
        {"ftp://example.org/a", {{"Accept", "*/*"}}, {{"Accept", "*/*"}}},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(WWW::RequestHeadersFor(testCase.url, testCase.given), testCase.sent) << testCase.url;
}

TEST_F(WWWTest, DownloadSendsTheHeadersAndGivesTheBody)
{
    LoopbackHttpServer::Response response;
    response.body = "plain text body";
    response.headers = {{"X-Served", "yes"}};
    m_Server.SetResponse("/plain.txt", response);

    // The caller's version value 0.1 must not reach the server, while the custom header must.
    WWW* www = Get("/plain.txt", {{"X-Orlen-Version", "0.1"}, {"X-Custom", "custom"}});
    // No frame has run yet, so nothing can have arrived.
    EXPECT_FALSE(www->IsDone());
    EXPECT_EQ(www->GetProgress(), 0.0f);
    ASSERT_TRUE(FramesUntil([&] { return www->IsDone(); }));
    EXPECT_EQ(www->GetError(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(www->GetData()), www->GetSize()), "plain text body");
    EXPECT_EQ(www->GetProgress(), 1.0f);
    // A request without a body counts as fully uploaded once it is done.
    EXPECT_EQ(www->GetUploadProgress(), 1.0f);
    EXPECT_EQ(www->GetETA(), 0.0);
    EXPECT_NE(www->GetResponseHeaders().find("X-Served: yes"), std::string::npos);
    EXPECT_TRUE(www->HasCheckedHeader()); // not a container: classified once, as ordinary data
    EXPECT_EQ(www->GetWebStream(), nullptr);
    EXPECT_FALSE(www->IsCached());
    www->Release();

    const std::vector<LoopbackHttpServer::Request> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // Comparing the whole list of values also shows that the header went out once, not once for
    // the caller and once for the engine.
    EXPECT_EQ(requests[0].HeaderValues("X-Orlen-Version"), (std::vector<std::string>{"5.2.2p3"}));
    EXPECT_EQ(requests[0].HeaderValues("X-Custom"), (std::vector<std::string>{"custom"}));
}

TEST_F(WWWTest, PostSendsTheBody)
{
    m_Server.SetResponse("/report", LoopbackHttpServer::Response());
    const std::string body = "a=1&b=2";
    // The length is passed separately from the text and decides the method: 7 bytes here make a
    // POST. The caller gives no Content-Length, yet the server must see "7".
    WWW* www = WWW::Create(m_Server.Url("/report").c_str(), body.data(), static_cast<int>(body.size()),
                           {{"Content-Type", "application/x-www-form-urlencoded"}}, false, 0, 0, 0);
    ASSERT_TRUE(FramesUntil([&] { return www->IsDone(); }));
    EXPECT_EQ(www->GetError(), nullptr);
    www->Release();
    const std::vector<LoopbackHttpServer::Request> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, body);
    EXPECT_EQ(requests[0].HeaderValues("Content-Length"), (std::vector<std::string>{"7"}));
}

TEST_F(WWWTest, ProgressFollowsTheArrivingBody)
{
    LoopbackHttpServer::Response response;
    response.body = std::string(4000, 'p');
    // The server sends 1000 of the 4000 bytes and waits, so the size below can be compared for
    // equality and the progress is exactly 1000 / 4000 = 0.25.
    response.holdAfter = 1000;
    m_Server.SetResponse("/big", response);
    WWW* www = Get("/big");
    ASSERT_TRUE(FramesUntil([&] { return www->GetPartialSize() == 1000; }));
    EXPECT_FLOAT_EQ(www->GetProgress(), 0.25f);
    EXPECT_FALSE(www->IsDone());
    EXPECT_EQ(static_cast<iPhoneWWW*>(www)->GetExpectedSize(), 4000u);
    // Only the sign is checked, because the estimate depends on how fast the first bytes came.
    EXPECT_GE(www->GetETA(), 0.0);
    m_Server.ReleaseHeldBodies();
    ASSERT_TRUE(FramesUntil([&] { return www->IsDone(); }));
    EXPECT_EQ(www->GetProgress(), 1.0f);
    EXPECT_EQ(www->GetSize(), 4000);
    www->Release();
}

TEST_F(WWWTest, ErrorsAreTheTransfersOrTheStreamsWithTheUrl)
{
    // A stored container that claims more bytes than arrive.
    WebStreamDescription description;
    description.compressed = false;
    // Written once just to learn the true size; the second writing below declares ten bytes more
    // than that in its header.
    const std::vector<uint8_t> whole = WriteWebStream(description, std::vector<WebStreamFile>{{"CAB-short", {1, 2, 3, 4}}});
    description.fileSize = static_cast<uint32_t>(whole.size() + 10);
    LoopbackHttpServer::Response shortContainer;
    shortContainer.body = TextOf(WriteWebStream(description, std::vector<WebStreamFile>{{"CAB-short", {1, 2, 3, 4}}}));
    m_Server.SetResponse("/short.bundle", shortContainer);

    // No response is set for this path, and the server's 404 becomes the download's error.
    WWW* missing = Get("/missing");
    ASSERT_TRUE(FramesUntil([&] { return missing->IsDone(); }));
    ASSERT_NE(missing->GetError(), nullptr);
    EXPECT_STREQ(missing->GetError(), "404: not found");
    missing->Release();

    // Its one level is complete before the thread finds the length wrong: the download may count
    // as done a little before it counts as failed.
    WWW* broken = Get("/short.bundle");
    ASSERT_TRUE(FramesUntil([&] { return broken->GetError() != nullptr; }));
    EXPECT_TRUE(broken->IsDone());
    // The failed stream stays attached to the download, so a caller must look at the error and not
    // take a stream as a sign of success.
    ASSERT_NE(broken->GetWebStream(), nullptr);
    // A stream's error gets the URL appended, whereas the transfer's error above stands without
    // it.
    EXPECT_EQ(std::string(broken->GetError()), "Bad file length. URL: " + m_Server.Url("/short.bundle"));
    broken->Release();
}

TEST_F(WWWTest, AnErrorStatusEndsTheDownloadAtTheResponseWhileItsBodyKeepsArriving)
{
    LoopbackHttpServer::Response response;
    response.status = 404;
    response.reason = "Not Found";
    response.body = std::string(2000, 'e');
    // Stopping at 500 of 2000 bytes leaves the transfer running while the status is already known.
    response.holdAfter = 500;
    m_Server.SetResponse("/gone", response);
    WWW* www = Get("/gone");
    ASSERT_TRUE(FramesUntil([&] { return www->GetPartialSize() == 500; }));
    // The error status alone finishes the download; the rest of the body is still held back at
    // this point.
    EXPECT_TRUE(www->IsDownloadFinished());
    ASSERT_NE(www->GetError(), nullptr);
    // The text is not the server's reason phrase as sent, which was "Not Found" with capitals.
    EXPECT_STREQ(www->GetError(), "404: not found");
    EXPECT_EQ(www->GetUploadProgress(), 1.0f);
    m_Server.ReleaseHeldBodies();
    // Bytes still collect after the error, so a finished download's partial size can grow from 500
    // to 2000.
    ASSERT_TRUE(FramesUntil([&] { return www->GetPartialSize() == 2000; }));
    // Cancelling what is done changes nothing.
    www->Cancel();
    Frame();
    EXPECT_EQ(www->GetSize(), 2000);
    EXPECT_STREQ(www->GetError(), "404: not found");
    www->Release();
}

TEST_F(WWWTest, AnEmptyBodySendsAGetAndAnUnannouncedLengthGivesNoProgressUntilDone)
{
    LoopbackHttpServer::Response response;
    response.body = std::string(1500, 'u');
    response.announceLength = false;
    response.holdAfter = 700;
    m_Server.SetResponse("/unsized", response);
    // A non-null body with length 0 is sent as a GET, so the length and not the pointer decides.
    const char body[] = "ignored";
    WWW* www = WWW::Create(m_Server.Url("/unsized").c_str(), body, 0, {}, false, 0, 0, 0);
    ASSERT_TRUE(FramesUntil([&] { return www->GetPartialSize() == 700; }));
    // With no announced length there is nothing to divide 700 by, so progress stays at 0 and jumps
    // to 1 when the download is done.
    EXPECT_EQ(www->GetProgress(), 0.0f);
    EXPECT_EQ(static_cast<iPhoneWWW*>(www)->GetExpectedSize(), 0u);
    EXPECT_EQ(www->GetETA(), 0.0); // nothing tells how much is left
    m_Server.ReleaseHeldBodies();
    ASSERT_TRUE(FramesUntil([&] { return www->IsDone(); }));
    EXPECT_EQ(www->GetProgress(), 1.0f);
    EXPECT_EQ(www->GetError(), nullptr);
    www->Release();
    ASSERT_EQ(m_Server.GetRequestCount(), 1u);
    EXPECT_EQ(m_Server.GetRequests()[0].method, "GET");

    // A container without an announced length: the expected size is the container's own.
    WebStreamDescription description;
    description.compressed = false;
    const std::vector<uint8_t> container = WriteWebStream(description, std::vector<WebStreamFile>{{"CAB-unsized", std::vector<uint8_t>(4000, 1)}});
    LoopbackHttpServer::Response unsizedContainer;
    unsizedContainer.body = TextOf(container);
    unsizedContainer.announceLength = false;
    // Half the container holds the complete header but not all the data, so the size below must
    // come from the header and not from the end of the transfer.
    unsizedContainer.holdAfter = container.size() / 2;
    m_Server.SetResponse("/unsized.bundle", unsizedContainer);
    WWW* bundle = Get("/unsized.bundle");
    // The stream can exist before its header is parsed, so both conditions are needed before the
    // expected size is asked for.
    ASSERT_TRUE(FramesUntil([&] { return bundle->GetWebStream() != nullptr && bundle->GetWebStream()->HasParsedHeader(); }));
    EXPECT_EQ(static_cast<iPhoneWWW*>(bundle)->GetExpectedSize(), container.size());
    m_Server.ReleaseHeldBodies();
    ASSERT_TRUE(FramesUntil([&] { return bundle->IsDone(); }));
    bundle->Release();
}

TEST_F(WWWTest, ADownloadReleasedWhileRunningLeavesTheLiveListAndHearsNothingMore)
{
    LoopbackHttpServer::Response response;
    response.body = std::string(6000, 'r');
    response.holdAfter = 100;
    m_Server.SetResponse("/released", response);
    // Later counts are compared with this one, so downloads still live from elsewhere in the
    // process do not disturb the check.
    const size_t liveBefore = iPhoneWWW::GetLiveDownloadCount();
    WWW* www = Get("/released");
    EXPECT_EQ(iPhoneWWW::GetLiveDownloadCount(), liveBefore + 1);
    ASSERT_TRUE(FramesUntil([&] { return www->GetPartialSize() == 100; }));
    // This drops the only reference with 100 of 6000 bytes received. The live count must fall at
    // once, without a frame in between.
    www->Release();
    EXPECT_EQ(iPhoneWWW::GetLiveDownloadCount(), liveBefore);
    m_Server.ReleaseHeldBodies();
    // The released body now arrives for a download that no longer exists; these frames let the
    // transfer run out.
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    EXPECT_EQ(m_Transport->GetActiveTransferCount(), 0);

    // Released before its connection even started: the connection still runs, unheard.
    WWW* early = Get("/released");
    // No frame has run since Get(), so the request has not been sent yet.
    early->Release();
    // The first download made request one; the second shows that the early release did not stop
    // this connection from going out.
    ASSERT_TRUE(FramesUntil([&] { return m_Server.GetRequestCount() == 2; }));
    ASSERT_TRUE(FramesUntil([&] { return m_Transport->GetActiveTransferCount() == 0; }));
}

TEST_F(WWWTest, AHeaderWithALineBreakIsRefusedAndNothingIsSent)
{
    // One break is in a value and the other in a name, the first as CR LF and the second as a bare
    // LF. Either would let one header pass for two lines on the wire.
    const WWW::HeaderMap headers[] = {{{"X-Note", "one\r\nX-Injected: two"}}, {{"X-Bad\nName", "v"}}};
    for (const WWW::HeaderMap& header : headers)
    {
        WWW* www = Get("/never", header);
        // The refusal happens during creation: the download is done, with its error, before any
        // frame.
        EXPECT_TRUE(www->IsDone());
        ASSERT_NE(www->GetError(), nullptr);
        EXPECT_NE(std::string(www->GetError()).find("line break"), std::string::npos);
        EXPECT_EQ(www->GetData(), nullptr);
        EXPECT_EQ(www->GetSize(), 0);
        www->Release();
    }
    // Gives a request that had been queued after all the chance to reach the server before the
    // count is read.
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(m_Server.GetRequestCount(), 0u);
}

TEST(WWWEstimateTest, TheEstimateIsTheRemainderAtTheAverageRateAndStaysFinite)
{
    const double start = plat::GetTimeSinceStartup() - 2.0;
    // 100 bytes in about two seconds, 300 to go: about six seconds.
    EXPECT_NEAR(EstimateDownloadTime(100, 400, start), 6.0, 0.5);
    // Nothing is left.
    EXPECT_EQ(EstimateDownloadTime(400, 400, start), 0.0);
    // More arrived than expected; an unsigned 400 - 500 would wrap to a huge remainder, so this
    // case has to give 0 by itself.
    EXPECT_EQ(EstimateDownloadTime(500, 400, start), 0.0);
    // Nothing has arrived, so there is no rate to divide by.
    EXPECT_EQ(EstimateDownloadTime(0, 400, start), 0.0);
    EXPECT_EQ(EstimateDownloadTime(0, 0, start), 0.0);
    // Sizes beyond 32 bits.
    EXPECT_NEAR(EstimateDownloadTime(uint64_t(1) << 32, uint64_t(3) << 32, start), 4.0, 0.5);
}

TEST_F(WWWTest, CallWhenDoneCallsOnceAndKeepsTheDownloadAlive)
{
    LoopbackHttpServer::Response response;
    response.body = "done soon";
    response.holdAfter = 2;
    m_Server.SetResponse("/wait", response);
    // A text asset serves as the bound object; the wait only needs some Object whose destruction
    // it can follow.
    Object* behaviour = CreateObjectOfClass(kClassTextAsset, 0, kMemBaseObject, kCreateObjectDefault);

    WWW* www = Get("/wait");
    DoneRecord record;
    record.www = www;
    www->CallWhenDone(&RecordDone, behaviour, &record, &RecordDoneCleanup);
    // One reference is the creator's and one the wait's.
    EXPECT_EQ(www->GetRefCount(), 2);
    // The creator lets go while the wait goes on.
    www->Release();
    EXPECT_EQ(www->GetRefCount(), 1);
    // The body is held after 2 of its 9 bytes, so the wait must stay silent however many frames
    // pass.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(record.calls, 0);
    EXPECT_EQ(www->GetRefCount(), 1);

    m_Server.ReleaseHeldBodies();
    // The condition reads the record and not the download, whose last reference goes when the wait
    // ends. From here on www must not be used.
    ASSERT_TRUE(FramesUntil([&] { return record.calls > 0; }));
    EXPECT_TRUE(record.doneWhenCalled);
    EXPECT_EQ(record.boundObject, behaviour);
    // The cleanup has to come in the same frame as the call, since no further frame has run.
    EXPECT_EQ(record.cleanups, 1);
    // Further frames would show a wait that was still queued and called again.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.cleanups, 1);
    EXPECT_EQ(m_Calls->GetQueuedCallCount(), 0u);
    DestroyObject(behaviour);
}

TEST_F(WWWTest, AWaitWithoutABehaviourStillCallsBackOnceWithNoObject)
{
    m_Server.SetResponse("/unbound", LoopbackHttpServer::Response());
    WWW* www = Get("/unbound");
    DoneRecord record;
    record.www = www;
    // The field is null by default, so without this value the null check below could not tell a
    // stored null from nothing stored.
    record.boundObject = reinterpret_cast<Object*>(&record); // anything but null
    www->CallWhenDone(&RecordDone, nullptr, &record, &RecordDoneCleanup);
    www->Release();
    ASSERT_TRUE(FramesUntil([&] { return record.calls > 0; }));
    EXPECT_TRUE(record.doneWhenCalled);
    EXPECT_EQ(record.boundObject, nullptr);
    EXPECT_EQ(record.cleanups, 1);
    Frame();
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(m_Calls->GetQueuedCallCount(), 0u);
}

TEST_F(WWWTest, ACallbackThatDestroysItsBehaviourEndsTheWaitOnce)
{
    m_Server.SetResponse("/self", LoopbackHttpServer::Response());
    Object* behaviour = CreateObjectOfClass(kClassTextAsset, 0, kMemBaseObject, kCreateObjectDefault);
    WWW* www = Get("/self");
    DoneRecord record;
    record.www = www;
    www->CallWhenDone(&RecordDoneAndDestroyTheBehaviour, behaviour, &record, &RecordDoneCleanup);
    www->Release();
    ASSERT_TRUE(FramesUntil([&] { return record.calls > 0; }));
    // The wait can end in two ways here, by its object's destruction and by the callback
    // returning, and only one of them may run the cleanup.
    EXPECT_EQ(record.cleanups, 1);
    Frame();
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.cleanups, 1);
    EXPECT_EQ(m_Calls->GetQueuedCallCount(), 0u);
}

TEST_F(WWWTest, ABehaviourDestroyedFirstEndsTheWaitWithTheCleanupAlone)
{
    LoopbackHttpServer::Response response;
    response.body = "never seen";
    response.holdAfter = 2;
    m_Server.SetResponse("/orphan", response);
    Object* behaviour = CreateObjectOfClass(kClassTextAsset, 0, kMemBaseObject, kCreateObjectDefault);
    WWW* www = Get("/orphan");
    DoneRecord record;
    record.www = www;
    www->CallWhenDone(&RecordDone, behaviour, &record, &RecordDoneCleanup);
    // The body is held, so the download cannot be done and the destruction alone ends the wait.
    DestroyObject(behaviour);
    Frame();
    Frame();
    EXPECT_EQ(record.calls, 0);
    EXPECT_EQ(record.cleanups, 1);
    // The wait has given its reference back; the one left is the creator's, released below.
    EXPECT_EQ(www->GetRefCount(), 1);
    m_Server.ReleaseHeldBodies();
    www->Release();
}

// Adds nothing to the fixture; the separate suite name lets these container tests be filtered by
// themselves.
class WWWContainerThreadTest : public WWWTest
{
};

TEST_F(WWWContainerThreadTest, AContainerIsClassifiedOnceItsWholeHeaderHasArrived)
{
    WebStreamDescription description;
    description.compressed = true;
    // Padding lengthens the header area, so that a stop after 30 bytes falls short of its end.
    description.headerPadding = 40;
    const std::vector<uint8_t> contents(3000, 7);
    const std::vector<uint8_t> container =
        WriteWebStream(description, std::vector<WebStreamFile>{{"CAB-download", contents}, {"CAB-download.resource", {9, 9}}});
    LoopbackHttpServer::Response response;
    response.body = TextOf(container);
    response.holdAfter = 30; // inside the header area
    m_Server.SetResponse("/bundle.bundle", response);

    WWW* www = Get("/bundle.bundle");
    ASSERT_TRUE(FramesUntil([&] { return www->GetPartialSize() == 30; }));
    // One more frame with the same 30 bytes: looking again must not lead to an early decision.
    Frame();
    // Undecided differs from ordinary data, for which the header counts as checked and there is no
    // stream either.
    EXPECT_FALSE(www->HasCheckedHeader());
    EXPECT_EQ(www->GetWebStream(), nullptr);

    m_Server.ReleaseHeldBodies();
    ASSERT_TRUE(FramesUntil([&] { return www->IsDone(); }));
    EXPECT_EQ(www->GetError(), nullptr);
    WebStream* stream = www->GetWebStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(www->HasCheckedHeader());
    EXPECT_TRUE(stream->GetHeader().compressed);
    EXPECT_EQ(stream->GetRefCount(), 1); // the download's reference only
    // Done can be reported while the unpacking thread is still ending, so the files are listed
    // only after it has finished.
    stream->WaitForThread();
    FileStream* files = stream->GetFileStream();
    ASSERT_NE(files, nullptr);
    const std::vector<FileStream::DirectoryEntry> entries = files->GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "CAB-download");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(entries[0].path.rfind("mem:/", 0), 0u);
    std::string written;
    ASSERT_TRUE(ReadStringFromFile(&written, entries[0].path.c_str()));
    EXPECT_EQ(written, std::string(contents.begin(), contents.end()));
    www->Release();
}

TEST_F(WWWContainerThreadTest, ADownloadedBundleLoadsItsAssetsFromMemory)
{
    // The bundle's serialised file: the bundle object, a script and two text assets.
    SerializedFileWriter file;
    BundleObjectDescription bundleObject;
    bundleObject.name = "downloaded";
    bundleObject.assetBundleName = "downloaded";
    // The readme's entry, start 0 and length 2, covers this whole table: script 3 and the asset
    // itself, 2.
    bundleObject.preloadTable = {3, 2};
    bundleObject.container = {{"assets/readme.txt", 0, 2, 2}, {"assets/notes.txt", 1, 1, 4}};
    bundleObject.mainAsset = {"", 0, 2, 2};
    AddBundleObject(file, 1, bundleObject);
    TextAsset text(kMemDefault, kCreateObjectFromNonMainThread);
    StandIn::MonoScript script(kMemDefault, kCreateObjectFromNonMainThread);
    // The same text object is written again under ID 4, which gives the file two separate assets
    // from one object in memory.
    file.AddObject(2, text);
    file.AddObject(3, script);
    file.AddObject(4, text);
    BundleDescription description;
    description.serializedFileName = "CAB-e2e";
    description.plainFiles = {{"CAB-e2e.resource", std::vector<uint8_t>(100, 5)}};
    LoopbackHttpServer::Response response;
    response.body = TextOf(WriteBundleContainer(description, file));
    m_Server.SetResponse("/e2e.bundle", response);

    WWW* www = Get("/e2e.bundle");
    ASSERT_TRUE(FramesUntil([&] { return www->IsDone(); }));
    ASSERT_EQ(www->GetError(), nullptr);
    WebStream* stream = www->GetWebStream();
    ASSERT_NE(stream, nullptr);
    stream->WaitForThread();
    const std::vector<FileStream::DirectoryEntry> entries = stream->GetFileStream()->GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_FALSE(entries[0].path.empty());
    // The serialised file comes first and the plain one second; the lookup below relies on that
    // order when it uses the path of entry 0.
    EXPECT_TRUE(IsSerializedFileName(entries[0].name));
    EXPECT_FALSE(IsSerializedFileName(entries[1].name));

    // Local ID 1 is the one AddBundleObject was given above, so resolving this instance ID loads
    // the bundle object itself.
    const int bundleID = GetPersistentManager().InstanceIDFromPathAndLocalID(entries[0].path.c_str(), 1);
    AssetBundle* bundle = PPtr<AssetBundle>(bundleID).Resolve();
    ASSERT_NE(bundle, nullptr);
    // This reference is for the bundle, separate from the download's own, so that releasing the
    // download below does not free the stream.
    stream->Retain();
    bundle->AdoptStream(stream);
    GetAssetBundleManager().RegisterBundle(*bundle);
    // The path expected for the scene is made of the serialised file's name and the scene's:
    // "CAB-e2e" and "Level" give "archive:/CAB-e2e/BuildPlayer-Level".
    GetAssetBundleManager().RegisterStreamedScene("Level", *bundle);
    www->Release(); // the bundle keeps the stream and its files alive

    EXPECT_STREQ(bundle->GetAssetBundleName(), "downloaded");
    EXPECT_EQ(GetAssetBundleManager().FindBundle("downloaded"), bundle);
    EXPECT_EQ(GetAssetBundleManager().GetStreamedScenePath("Level"), "archive:/CAB-e2e/BuildPlayer-Level");
    // Finds "assets/readme.txt" by its bare name: folder and extension may be left out, and case
    // does not matter.
    Object* readme = AssetBundle::LoadAsset(*bundle, "README", nullptr);
    ASSERT_NE(readme, nullptr);
    EXPECT_EQ(readme->GetClassID(), kClassTextAsset);
    // The main asset was described with object 2, the same as the readme, so both must lead to one
    // instance.
    EXPECT_EQ(readme->GetInstanceID(), bundle->GetMainAsset().asset.GetInstanceID());
    // Its preload slice (the script and the asset itself) is in memory.
    EXPECT_NE(FindInstanceIDInMap(bundle->GetPreloadTable()[0].GetInstanceID()), nullptr);
    std::vector<Object*> all;
    AssetBundle::LoadAssetWithSubAssets(*bundle, "", nullptr, all);
    EXPECT_EQ(all.size(), 2u);

    // Comes before the destruction below, so that the manager never lists a bundle that no longer
    // exists.
    GetAssetBundleManager().UnregisterBundle(*bundle);
    for (Object* object : all)
        DestroyObject(object);
    // The script, object 3, is no container entry and is destroyed separately. It is found through
    // the bundle's own preload table, so the bundle has to go last.
    DestroyObject(FindInstanceIDInMap(bundle->GetPreloadTable()[0].GetInstanceID()));
    DestroyObject(bundle);
    // The manager that gave out the instance IDs is shared by the whole process, so it is reset
    // for the tests that follow.
    ResetPersistentManagerForTests();
}
