#include "Runtime/Files/Streams/WebStreamHeader.h"
#include "Runtime/Files/Streams/ContainerCursor.h"

// The header cursor's end is the end of the bytes at hand until the header size is known, then the
// end of the header area.
int ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end)
{
    header.complete = false;
    if (begin == nullptr || end < begin)
        return kWebStreamHeaderNeedsMoreData;
    ContainerCursor cursor{begin, end};

    std::string signature;
    if (!cursor.ReadString(signature))
        return kWebStreamHeaderNeedsMoreData;
    if (signature != kWebStreamCompressedSignature && signature != kWebStreamStoredSignature)
        return kWebStreamHeaderInvalid;
    header.compressed = signature == kWebStreamCompressedSignature;

    if (!cursor.ReadWord(header.formatVersion) || !cursor.ReadString(header.versionStringA) ||
        !cursor.ReadString(header.versionStringB) || !cursor.ReadWord(header.reserved) ||
        !cursor.ReadWord(header.headerSize))
        return kWebStreamHeaderNeedsMoreData;
    const uint64_t given = uint64_t(end - begin);
    if (header.headerSize > given)
        return kWebStreamHeaderNeedsMoreData;
    // From here on every field must lie inside the header area, which is wholly at hand.
    if (uint64_t(cursor.position - begin) > header.headerSize)
        return kWebStreamHeaderInvalid;
    cursor.end = begin + header.headerSize;

    uint32_t levelCount = 0;
    if (!cursor.ReadWord(header.levelsBeforeStreaming) || !cursor.ReadWord(levelCount))
        return kWebStreamHeaderInvalid;
    if (header.levelsBeforeStreaming > levelCount)
        return kWebStreamHeaderInvalid;
    // The table's size is checked against the header area before anything is allocated for it.
    if (uint64_t(levelCount) * 8 > uint64_t(cursor.end - cursor.position))
        return kWebStreamHeaderInvalid;
    header.levels.resize(levelCount);
    for (WebStreamHeader::Level& level : header.levels)
    {
        cursor.ReadWord(level.first);
        cursor.ReadWord(level.dataEnd);
    }

    header.fileSize = 0;
    if (header.formatVersion >= 2)
    {
        if (!cursor.ReadWord(header.fileSize))
            return kWebStreamHeaderInvalid;
        if (header.fileSize != 0 && header.fileSize < header.headerSize)
            return kWebStreamHeaderInvalid;
        if (header.formatVersion >= 3)
        {
            uint32_t skipped = 0;
            if (!cursor.ReadWord(skipped))
                return kWebStreamHeaderInvalid;
        }
    }
    header.complete = true;
    return kWebStreamHeaderComplete;
}
