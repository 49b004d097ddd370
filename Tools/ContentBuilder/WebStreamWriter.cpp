/*
 * Builds a container from the inside out: named files become a directory plus their bytes, that
 * data stream is optionally compressed, and a header is put in front. File offsets count from the
 * start of the uncompressed data stream, whereas the container's size counts the stored bytes. The
 * header is assembled in two halves because its own size sits in the middle and covers both.
 * Failures in the LZMA library abort the process.
 */
#include "Tools/ContentBuilder/WebStreamWriter.h"
#include <cstdlib>
#include <lzma.h>

namespace
{
// Container integers are big-endian on every platform.
void AppendBigEndianWord(std::vector<uint8_t>& bytes, uint32_t value)
{
    bytes.push_back(uint8_t(value >> 24));
    bytes.push_back(uint8_t(value >> 16));
    bytes.push_back(uint8_t(value >> 8));
    bytes.push_back(uint8_t(value));
}

void AppendZeroTerminated(std::vector<uint8_t>& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

// Must agree byte for byte with BuildWebStreamDirectory, because file offsets are computed before
// the directory is written. Files named "a" and "bc" give 4 + (1 + 1 + 8) + (2 + 1 + 8) = 25.
uint32_t DirectorySizeOf(const std::vector<WebStreamFile>& files)
{
    uint64_t size = 4;
    for (const WebStreamFile& file : files)
        size += file.name.size() + 1 + 8;
    return uint32_t(size);
}
}

std::vector<uint8_t> BuildWebStreamDirectory(const std::vector<WebStreamDirectoryEntry>& entries)
{
    std::vector<uint8_t> bytes;
    AppendBigEndianWord(bytes, uint32_t(entries.size()));
    for (const WebStreamDirectoryEntry& entry : entries)
    {
        AppendZeroTerminated(bytes, entry.name);
        AppendBigEndianWord(bytes, entry.offset);
        AppendBigEndianWord(bytes, entry.size);
    }
    return bytes;
}

WebStreamDataStream BuildWebStreamDataStream(const std::vector<WebStreamFile>& files, uint32_t gap)
{
    WebStreamDataStream stream;
    stream.directorySize = DirectorySizeOf(files);
    std::vector<WebStreamDirectoryEntry> entries;
    uint32_t offset = stream.directorySize + gap;
    for (const WebStreamFile& file : files)
    {
        entries.push_back({file.name, offset, uint32_t(file.bytes.size())});
        stream.fileOffsets.push_back(offset);
        // With a directory of 25 bytes, a gap of 3 and a first file of 100 bytes, the files start
        // at 28 and 131. The loop below inserts the same gap before each file, which keeps the
        // bytes in step with these offsets.
        offset += uint32_t(file.bytes.size()) + gap;
    }
    stream.bytes = BuildWebStreamDirectory(entries);
    for (const WebStreamFile& file : files)
    {
        stream.bytes.insert(stream.bytes.end(), gap, 0);
        stream.bytes.insert(stream.bytes.end(), file.bytes.begin(), file.bytes.end());
    }
    return stream;
}

std::vector<uint8_t> CompressLzmaAlone(const std::vector<uint8_t>& data, uint32_t preset,
                                       std::optional<uint32_t> announcedSize, uint32_t announcedHigh)
{
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, preset))
        std::abort();
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    std::vector<uint8_t> out(13);
    if (lzma_properties_encode(filters, out.data()) != LZMA_OK)
        std::abort();
    const uint32_t size = announcedSize ? *announcedSize : uint32_t(data.size());
    for (int index = 0; index < 4; ++index)
    {
        // These sizes are little-endian, unlike the container's own integers: 0x00012345 is stored
        // as 45 23 01 00.
        out[size_t(5 + index)] = uint8_t(size >> (8 * index));
        out[size_t(9 + index)] = uint8_t(announcedHigh >> (8 * index));
    }

    // The raw encoder emits no header of its own, which is why the 13 bytes in front are filled in
    // by hand.
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK)
        std::abort();
    stream.next_in = data.data();
    stream.avail_in = data.size();
    uint8_t buffer[65536];
    lzma_ret result = LZMA_OK;
    while (result == LZMA_OK)
    {
        stream.next_out = buffer;
        stream.avail_out = sizeof(buffer);
        // All the input is supplied up front, so LZMA_FINISH is right from the first call. Each
        // round appends just the part of the buffer that was filled, and LZMA_STREAM_END is the
        // result that means success.
        result = lzma_code(&stream, LZMA_FINISH);
        out.insert(out.end(), buffer, buffer + (sizeof(buffer) - stream.avail_out));
    }
    lzma_end(&stream);
    if (result != LZMA_STREAM_END)
        std::abort();
    return out;
}

std::vector<uint8_t> WriteWebStreamHeader(const WebStreamDescription& description, uint32_t dataStreamSize)
{
    const std::string signature = !description.signature.empty() ? description.signature
                                  : description.compressed      ? "OrlenWeb"
                                                                : "OrlenRaw";
    // This default uses the stored size, which is wrong for a compressed body, so WriteWebStream
    // fills in the level before calling here.
    std::vector<std::pair<uint32_t, uint32_t>> levels = description.levels;
    if (levels.empty())
        levels.push_back({0, dataStreamSize});

    // The fields before headerSize, then those after it; headerSize counts both and the padding.
    std::vector<uint8_t> front;
    AppendZeroTerminated(front, signature);
    AppendBigEndianWord(front, description.formatVersion);
    AppendZeroTerminated(front, description.versionStringA);
    AppendZeroTerminated(front, description.versionStringB);
    AppendBigEndianWord(front, description.reserved);

    std::vector<uint8_t> back;
    AppendBigEndianWord(back, description.levelsBeforeStreaming.value_or(uint32_t(levels.size())));
    // An overridden count changes this word alone; the loop below still writes the levels that are
    // actually listed.
    AppendBigEndianWord(back, description.levelCount.value_or(uint32_t(levels.size())));
    for (const auto& level : levels)
    {
        AppendBigEndianWord(back, level.first);
        AppendBigEndianWord(back, level.second);
    }
    // The file size depends on the header size, which is known once this half is complete. A zero
    // word holds its place, and its position is remembered for the patch below.
    const size_t fileSizeAt = back.size();
    if (description.formatVersion >= 2)
        AppendBigEndianWord(back, 0);
    if (description.formatVersion >= 3)
        AppendBigEndianWord(back, 0);
    back.insert(back.end(), description.headerPadding, 0);

    // The 4 is the header size word itself. With the default description and one level, the front
    // takes 31 bytes and the back 24, giving 59; a body of 400 bytes then makes the file size 459.
    const uint32_t headerSize = description.headerSize.value_or(uint32_t(front.size() + 4 + back.size()));
    if (description.formatVersion >= 2)
    {
        const uint32_t fileSize = description.fileSize.value_or(headerSize + dataStreamSize);
        for (int index = 0; index < 4; ++index)
            back[fileSizeAt + size_t(index)] = uint8_t(fileSize >> (24 - 8 * index));
    }

    std::vector<uint8_t> header = front;
    AppendBigEndianWord(header, headerSize);
    header.insert(header.end(), back.begin(), back.end());
    return header;
}

std::vector<uint8_t> WriteWebStream(const WebStreamDescription& description, const std::vector<uint8_t>& dataStream)
{
    const std::vector<uint8_t> body =
        description.compressed ? CompressLzmaAlone(dataStream, description.lzmaPreset) : dataStream;
    // Levels count data-stream bytes after decompression; the container's size counts what is stored.
    WebStreamDescription filled = description;
    // If 1000 bytes compress to 400, the level ends at 1000 while the file size adds 400 to the
    // header size.
    if (filled.levels.empty())
        filled.levels.push_back({0, uint32_t(dataStream.size())});
    std::vector<uint8_t> header = WriteWebStreamHeader(filled, uint32_t(body.size()));
    // A header size given larger than the fields leaves zero padding up to it.
    if (description.headerSize && *description.headerSize > header.size())
        header.resize(*description.headerSize, 0);
    header.insert(header.end(), body.begin(), body.end());
    return header;
}

std::vector<uint8_t> WriteWebStream(const WebStreamDescription& description, const std::vector<WebStreamFile>& files)
{
    return WriteWebStream(description, BuildWebStreamDataStream(files).bytes);
}
