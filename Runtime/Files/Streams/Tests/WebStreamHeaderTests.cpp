/*
 * Checks how ParseWebStreamHeader sorts its input into three results: complete, needs more data,
 * or invalid. HeaderOf turns a description into header bytes with the content builder's writer,
 * and Parse hands them to the parser, optionally with the end cut off. The cases pin down one
 * dividing rule: a header that later bytes could still complete asks for more, while one that
 * contradicts itself is refused at once.
 */
#include <gtest/gtest.h>
#include "Runtime/Files/Streams/WebStreamHeader.h"
#include "Tools/ContentBuilder/WebStreamWriter.h"

namespace
{
std::vector<uint8_t> HeaderOf(const WebStreamDescription& description)
{
    // The 100 is the count of data bytes taken to follow the header, which is why a stored file
    // size of the header's length plus 100 is expected below.
    return WriteWebStreamHeader(description, 100);
}

int Parse(const std::vector<uint8_t>& bytes, WebStreamHeader& header, size_t cut = 0)
{
    // cut only shortens the range the parser is given; it must not exceed the number of bytes.
    return ParseWebStreamHeader(header, bytes.data(), bytes.data() + bytes.size() - cut);
}

TEST(WebStreamHeader, ParsesEveryFieldOfEachVersion)
{
    for (uint32_t version : {1u, 2u, 3u, 4u})
    {
        WebStreamDescription description;
        description.formatVersion = version;
        // Odd versions are built compressed and even ones stored, so both kinds get parsed.
        description.compressed = version % 2 == 1;
        description.versionStringA = "a-text";
        description.versionStringB = "b";
        description.reserved = 0xA1B2C3D4;
        description.levels = {{7, 40}, {8, 90}};
        description.levelsBeforeStreaming = 1;
        // Padding adds bytes that belong to no field, and headerSize has to cover them to equal
        // the size of the whole header.
        description.headerPadding = 5;
        const std::vector<uint8_t> bytes = HeaderOf(description);
        WebStreamHeader header;
        ASSERT_EQ(Parse(bytes, header), kWebStreamHeaderComplete) << version;
        EXPECT_TRUE(header.complete);
        EXPECT_EQ(header.compressed, version % 2 == 1);
        EXPECT_EQ(header.formatVersion, version);
        EXPECT_EQ(header.versionStringA, "a-text");
        EXPECT_EQ(header.versionStringB, "b");
        EXPECT_EQ(header.reserved, 0xA1B2C3D4u);
        EXPECT_EQ(header.headerSize, bytes.size());
        EXPECT_EQ(header.levelsBeforeStreaming, 1u);
        ASSERT_EQ(header.levels.size(), 2u);
        EXPECT_EQ(header.levels[0].first, 7u);
        EXPECT_EQ(header.levels[0].dataEnd, 40u);
        EXPECT_EQ(header.levels[1].dataEnd, 90u);
        // Version 1 stores no size.
        EXPECT_EQ(header.fileSize, version >= 2 ? uint32_t(bytes.size() + 100) : 0u) << version;
    }
}

TEST(WebStreamHeader, ResultsForShortAndDamagedHeaders)
{
    struct Case
    {
        const char* what;
        WebStreamDescription description;
        size_t cut;
        int expected;
    };
    WebStreamDescription version3;
    WebStreamDescription wrongSignature;
    wrongSignature.signature = "OrlenXyz";
    WebStreamDescription tooManyBeforeStreaming;
    tooManyBeforeStreaming.levels = {{0, 10}, {0, 20}};
    // Three of two levels is impossible; two of two, used further down, is the largest value
    // allowed.
    tooManyBeforeStreaming.levelsBeforeStreaming = 3;
    WebStreamDescription allBeforeStreaming = tooManyBeforeStreaming;
    allBeforeStreaming.levelsBeforeStreaming = 2;
    WebStreamDescription headerSizeTooLarge;
    // 4096 bytes are promised but not given, which more data may still mend. A header size of 20
    // ends inside the fields, which no later byte can change.
    headerSizeTooLarge.headerSize = 4096;
    WebStreamDescription headerSizeTooSmall;
    headerSizeTooSmall.headerSize = 20;
    WebStreamDescription levelTablePastHeader;
    // Only the stored count is raised, not the table written. It has to be refused by comparison
    // with the header size, not by waiting for a table that can't fit.
    levelTablePastHeader.levelCount = 100000000;
    WebStreamDescription fileSizeBelowHeader;
    fileSizeBelowHeader.fileSize = 3;
    WebStreamDescription version1;
    version1.formatVersion = 1;

    const Case cases[] = {
        {"version 3 complete", version3, 0, kWebStreamHeaderComplete},
        {"version 3 without its last four bytes", version3, 4, kWebStreamHeaderNeedsMoreData},
        {"version 3 without its last byte", version3, 1, kWebStreamHeaderNeedsMoreData},
        {"version 1 ends after the levels", version1, 0, kWebStreamHeaderComplete},
        {"wrong signature", wrongSignature, 0, kWebStreamHeaderInvalid},
        {"more levels before streaming than levels", tooManyBeforeStreaming, 0, kWebStreamHeaderInvalid},
        {"levels before streaming equal to the count", allBeforeStreaming, 0, kWebStreamHeaderComplete},
        {"header size beyond the bytes given", headerSizeTooLarge, 0, kWebStreamHeaderNeedsMoreData},
        {"header size inside the fields", headerSizeTooSmall, 0, kWebStreamHeaderInvalid},
        {"a level table larger than the header", levelTablePastHeader, 0, kWebStreamHeaderInvalid},
        {"a stored size below the header size", fileSizeBelowHeader, 0, kWebStreamHeaderInvalid},
    };
    for (const Case& c : cases)
    {
        WebStreamHeader header;
        const std::vector<uint8_t> bytes = HeaderOf(c.description);
        EXPECT_EQ(Parse(bytes, header, c.cut), c.expected) << c.what;
        EXPECT_EQ(header.complete, c.expected == kWebStreamHeaderComplete) << c.what;
    }
}

TEST(WebStreamHeader, EveryPrefixOfAHeaderNeedsMoreDataAndNoneReadsPastItsEnd)
{
    WebStreamDescription description;
    description.levels = {{1, 2}, {3, 4}, {5, 6}};
    const std::vector<uint8_t> bytes = HeaderOf(description);
    // Stops one short of the full length, where the result would be complete.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        // A copy of exactly `length` bytes: a read past it is caught by the sanitizers.
        std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + ptrdiff_t(length));
        WebStreamHeader header;
        // data() of an empty vector may be null, so length 0 borrows a valid address; begin equals
        // end, and nothing may be read through it.
        const uint8_t* begin = prefix.empty() ? bytes.data() : prefix.data();
        EXPECT_EQ(ParseWebStreamHeader(header, begin, begin + length), kWebStreamHeaderNeedsMoreData) << length;
    }
    // A signature that is neither kind is refused as soon as its zero byte is seen.
    const uint8_t other[] = {'G', 'I', 'F', '8', '9', 'a', 0, 1};
    WebStreamHeader header;
    EXPECT_EQ(ParseWebStreamHeader(header, other, other + sizeof(other)), kWebStreamHeaderInvalid);
}
}
