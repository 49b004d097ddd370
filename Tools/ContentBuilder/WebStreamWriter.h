#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writes web-stream containers: a header with its level table, then the data stream (a directory
// of named files followed by their bytes), stored ("OrlenRaw") or as one LZMA stream ("OrlenWeb").
// Every field can be set or overridden, so tests can write damaged containers too.

struct WebStreamFile
{
    std::string name;
    std::vector<uint8_t> bytes;
};

// A data stream and where its parts landed.
struct WebStreamDataStream
{
    std::vector<uint8_t> bytes;
    uint32_t directorySize = 0;            // fileCount and the entries
    std::vector<uint32_t> fileOffsets;     // per file, from the data stream's first byte
};

// The directory and the files, laid out in order right behind it; `gap` bytes of zeros between
// the directory and the first file and between files.
WebStreamDataStream BuildWebStreamDataStream(const std::vector<WebStreamFile>& files, uint32_t gap = 0);

// The directory alone, for entries written by hand: (name, offset, size) each.
struct WebStreamDirectoryEntry
{
    std::string name;
    uint32_t offset = 0;
    uint32_t size = 0;
};
std::vector<uint8_t> BuildWebStreamDirectory(const std::vector<WebStreamDirectoryEntry>& entries);

// The stand-alone LZMA form of `data`: 5 property bytes, the size as 8 bytes little-endian (the
// low four `announcedSize`, else the data's size; the high four `announcedHigh`), then the raw
// LZMA stream with its end marker. preset 0–9 as xz's.
std::vector<uint8_t> CompressLzmaAlone(const std::vector<uint8_t>& data, uint32_t preset = 6,
                                       std::optional<uint32_t> announcedSize = std::nullopt,
                                       uint32_t announcedHigh = 0);

struct WebStreamDescription
{
    bool compressed = true;
    std::string signature;  // empty: "OrlenWeb" or "OrlenRaw" by `compressed`
    uint32_t formatVersion = 3;
    std::string versionStringA = "5.x.x";
    std::string versionStringB = "5.2.2p3";
    uint32_t reserved = 0;
    // Levels as (first word, dataEnd). Empty: one level whose dataEnd is the data stream's size.
    std::vector<std::pair<uint32_t, uint32_t>> levels;
    std::optional<uint32_t> levelsBeforeStreaming; // default: the level count
    std::optional<uint32_t> levelCount;            // default: levels.size()
    uint32_t headerPadding = 0;                    // zero bytes after the fields, inside headerSize
    std::optional<uint32_t> headerSize;            // default: the fields and the padding
    std::optional<uint32_t> fileSize;              // default: the container's size (version ≥ 2)
    uint32_t lzmaPreset = 6;
};

// A container around the given data stream.
std::vector<uint8_t> WriteWebStream(const WebStreamDescription& description, const std::vector<uint8_t>& dataStream);
// A container around BuildWebStreamDataStream(files).
std::vector<uint8_t> WriteWebStream(const WebStreamDescription& description, const std::vector<WebStreamFile>& files);
// The header bytes alone (signature to the end of the header area) for a data stream that will
// take `dataStreamSize` bytes in the container.
std::vector<uint8_t> WriteWebStreamHeader(const WebStreamDescription& description, uint32_t dataStreamSize);
