#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The head of a web-stream container: a signature, the format version, two version texts, the
// header size (where the data stream starts), the level table and, from version 2 on, the
// container's total size. Integers are unsigned 32-bit big-endian; texts end with one zero byte.
inline constexpr const char* kWebStreamCompressedSignature = "OrlenWeb";
inline constexpr const char* kWebStreamStoredSignature = "OrlenRaw";

struct WebStreamHeader
{
    // Per level: a word that is read and kept, and the number of data-stream bytes (after
    // decompression) that must be present for the level's files to be complete.
    struct Level
    {
        uint32_t first = 0;
        uint32_t dataEnd = 0;
    };

    uint32_t formatVersion = 0;
    std::string versionStringA;
    std::string versionStringB;
    uint32_t reserved = 0;
    uint32_t headerSize = 0;
    uint32_t fileSize = 0; // 0 for version 1, which does not store it
    uint32_t levelsBeforeStreaming = 0;
    std::vector<Level> levels;
    bool complete = false;
    bool compressed = false; // "OrlenWeb": the data stream is one LZMA stream
};

enum WebStreamHeaderResult
{
    kWebStreamHeaderComplete = 0,
    kWebStreamHeaderNeedsMoreData = 1,
    kWebStreamHeaderInvalid = 2,
};

// Parses the start of a container in [begin, end). Never reads at or past end; allocates only the
// level table, and only once the bytes for it are at hand. The whole header area (headerSize
// bytes) must be present before the header counts as complete. Besides a wrong signature and more
// levels before streaming than levels, a header is invalid when its fields run past headerSize or
// its stored total size is smaller than the header.
int ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end);
