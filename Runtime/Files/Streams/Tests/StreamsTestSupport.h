#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/Streams/DownloadCache.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Tools/ContentBuilder/WebStreamWriter.h"

// A fresh file system and Library folder per test, a fresh caching manager, and a clock that
// stands where the test puts it.
class StreamsTest : public FilesTest
{
public:
    static std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }
    static std::vector<uint8_t> Pattern(size_t size, uint32_t seed)
    {
        const std::string text = PatternBytes(size, seed);
        return Bytes(text);
    }
    // Reads a file through the file layer (memory and local alike).
    static std::string ReadThroughFileLayer(const std::string& path)
    {
        std::string text;
        if (!ReadStringFromFile(&text, path.c_str()))
            return "<unreadable>";
        return text;
    }

protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        DestroyCachingManager();
        s_Now = 1700000000;
        m_PreviousClock = GetCacheTimeFunction();
        SetCacheTimeFunctionForTesting(&TestNow);
    }
    void TearDown() override
    {
        DestroyCachingManager();
        SetCacheTimeFunctionForTesting(m_PreviousClock);
        FilesTest::TearDown();
    }

    static uint64_t TestNow() { return s_Now; }
    static inline uint64_t s_Now = 0;

private:
    CacheTimeFunction m_PreviousClock = nullptr;
};
