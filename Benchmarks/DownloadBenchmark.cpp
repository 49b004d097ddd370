// Downloads: 64 MiB from a loopback server through the engine's download object (the shell's
// connection delegate over the libcurl transport, pumped as the player's frames and the main run
// loop pump it) against a plain libcurl easy handle fetching the same body into memory, reserving
// the announced length as ours does.
#include "Benchmarks/Common/RatioReporter.h"
#include <curl/curl.h>
#include <strings.h>
#include <string>
#include <vector>
#include "Platform/Shell/HttpTransport.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/Files/Bundles/WWW.h"
#include "Runtime/Testing/Platform/LoopbackHttpServer.h"

namespace
{
constexpr size_t kBodyBytes = size_t(64) << 20;

// Both statics are set up on the first call. The benchmarks ask for the URL before their loops, so
// filling the body is not timed, and both sides fetch the same bytes.
LoopbackHttpServer& Server()
{
    static LoopbackHttpServer s_Server;
    static const bool s_Ready = [] {
        LoopbackHttpServer::Response response;
        response.body.resize(kBodyBytes);
        for (size_t i = 0; i < kBodyBytes; ++i)
            response.body[i] = char('a' + i % 26);
        s_Server.SetResponse("/big.bin", response);
        return true;
    }();
    (void)s_Ready;
    return s_Server;
}

// Each iteration creates, drives and releases a download of its own.
void DownloadThroughWWW(benchmark::State& state)
{
    const std::string url = Server().Url("/big.bin");
    for (auto _ : state)
    {
        WWW* www = WWW::Create(url.c_str(), nullptr, 0, WWW::HeaderMap(), false, 0, 0, 0);
        // The download is driven from this thread: each turn makes one pass of the main run loop,
        // then pumps the transport, until the object reports that it is done.
        while (!www->IsDone())
        {
            plat::RunLoop::Main().RunPass();
            plat::GetHttpTransport().Pump(5);
        }
        if (www->GetSize() != int(kBodyBytes) || www->GetError() != nullptr)
            state.SkipWithError("the download did not deliver the body");
        www->Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBodyBytes));
}

// Called by libcurl for one header line at a time. Reserving here spares AppendToBody from
// regrowing and copying the vector as the body arrives.
size_t ReserveAnnouncedLength(char* line, size_t size, size_t count, void* user)
{
    const std::string header(line, size * count);
    // Header names ignore case, and "content-length:" is 15 characters long. std::stoull skips the
    // space after the colon and stops at the line's end.
    if (header.size() > 15 && strncasecmp(header.c_str(), "content-length:", 15) == 0)
        static_cast<std::vector<uint8_t>*>(user)->reserve(std::stoull(header.substr(15)));
    // Any other count would make libcurl abort the transfer.
    return size * count;
}

// Called once per chunk received; the chunks come in order, so appending them rebuilds the body.
size_t AppendToBody(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::vector<uint8_t>*>(user)->insert(static_cast<std::vector<uint8_t>*>(user)->end(), data, data + size * count);
    return size * count;
}

void DownloadThroughCurl(benchmark::State& state)
{
    const std::string url = Server().Url("/big.bin");
    for (auto _ : state)
    {
        // A new vector and a new handle each time, so that every iteration pays for its own
        // connection and memory.
        std::vector<uint8_t> body;
        CURL* handle = curl_easy_init();
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &AppendToBody);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &ReserveAnnouncedLength);
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, &body);
        const CURLcode result = curl_easy_perform(handle);
        curl_easy_cleanup(handle);
        if (result != CURLE_OK || body.size() != kBodyBytes)
            state.SkipWithError("curl did not deliver the body");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBodyBytes));
}
} // namespace

// Real time is used because waiting on the socket takes no processor time. The iterations are
// fixed at 5 on both sides.
BENCHMARK(DownloadThroughWWW)->Name("Download64MiB/Orlen")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(DownloadThroughCurl)->Name("Download64MiB/Peer:plain libcurl easy handle into memory, reserving the announced length")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
ORLEN_BENCHMARK_MAIN()
