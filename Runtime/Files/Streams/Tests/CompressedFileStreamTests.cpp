/*
 * Feeds LZMA files to a CompressedFileStream subclass that records each decoding step, then
 * compares the joined output with the source data. The tests cover how output is split into
 * windows, how input may be split into pieces, how an oversized dictionary claim is treated, and
 * which error text each kind of bad input leaves. One test also calls LzmaStreamDecoder directly
 * to reach its dictionary limit.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "Runtime/Files/Streams/CompressedFileStream.h"
#include "Runtime/Files/Streams/LzmaStreamDecoder.h"
#include "Runtime/Files/Streams/Tests/StreamsTestSupport.h"

namespace
{
// Records each decoding step's size, its mode and its output.
class StepRecordingStream : public CompressedFileStream
{
public:
    struct Step
    {
        uint64_t size;
        bool finishing;
    };
    std::vector<Step> steps;
    std::vector<uint8_t> output;

    void FinishedFeeding() override {}
    int GetStreamKind() const override { return kCompressedFileStreamMemory; }

protected:
    void ProcessDecompressedData(uint64_t size) override
    {
        // The available count must not yet include this step's bytes: it equals what earlier steps
        // delivered, and grows only after this call.
        EXPECT_EQ(GetAvailableBytes(), output.size());
        steps.push_back({size, IsFinishingStep()});
        // Each step's bytes start at the beginning of the window, so the pieces are joined here in
        // order.
        output.insert(output.end(), GetWindow(), GetWindow() + size);
    }
    // Nothing is stored, so both destination hooks simply succeed.
    bool PrepareDestination() override { return true; }
    bool FinishCaching() override { return true; }
};

TEST(CompressedFileStream, DecodesInWindowsAndFinishesWithTheRemainder)
{
    const std::vector<uint8_t> data = StreamsTest::Bytes(PatternBytes(300000, 7));
    const std::vector<uint8_t> compressed = CompressLzmaAlone(data, 1);
    StepRecordingStream stream;
    stream.FeedData(compressed.data(), compressed.size());
    EXPECT_EQ(stream.GetError(), "");
    ASSERT_EQ(stream.steps.size(), 2u);
    // One full window is 256 KiB, or 262144 bytes; the remaining 300000 - 262144 = 37856 come as
    // the finishing step.
    EXPECT_EQ(stream.steps[0].size, 262144u);
    EXPECT_FALSE(stream.steps[0].finishing);
    EXPECT_EQ(stream.steps[1].size, 37856u);
    EXPECT_TRUE(stream.steps[1].finishing);
    EXPECT_EQ(stream.GetTotalBytes(), 300000u);
    EXPECT_EQ(stream.GetAvailableBytes(), 300000u);
    EXPECT_EQ(stream.output, data);
}

TEST(CompressedFileStream, InputInSmallPiecesGivesTheSameBytesAndOnlyTheLowSizeWordCounts)
{
    const std::vector<uint8_t> data = StreamsTest::Bytes(PatternBytes(70000, 3));
    // The last argument puts a nonzero value in the high half of the header's 64-bit size. The
    // total must still read 70000, so that half is ignored.
    const std::vector<uint8_t> compressed = CompressLzmaAlone(data, 6, std::nullopt, 0xDEADBEEF);
    StepRecordingStream stream;
    // The LZMA header must come whole with the first piece.
    size_t offset = 0;
    // These pieces end at offsets 100, 101 and 1100, so the first covers the 13 header bytes and
    // the second is a single byte of data.
    for (size_t piece : {size_t(100), size_t(1), size_t(999)})
    {
        stream.FeedData(compressed.data() + offset, piece);
        offset += piece;
    }
    while (offset < compressed.size())
    {
        const size_t piece = std::min<size_t>(4096, compressed.size() - offset);
        stream.FeedData(compressed.data() + offset, piece);
        offset += piece;
    }
    EXPECT_EQ(stream.GetError(), "");
    EXPECT_EQ(stream.GetTotalBytes(), 70000u);
    EXPECT_EQ(stream.output, data);
    EXPECT_TRUE(stream.steps.back().finishing);
}

TEST(CompressedFileStream, ADictionaryLargerThanTheDataIsCutToItAndDecodesTheSame)
{
    const std::vector<uint8_t> data = StreamsTest::Bytes(PatternBytes(5000, 4));
    std::vector<uint8_t> compressed = CompressLzmaAlone(data, 6);
    // The header's dictionary size (bytes 1-4) says 4 GiB; the data needs 5000 bytes of it.
    std::fill(compressed.begin() + 1, compressed.begin() + 5, 0xFF);
    StepRecordingStream stream;
    stream.FeedData(compressed.data(), compressed.size());
    EXPECT_EQ(stream.GetError(), "");
    EXPECT_EQ(stream.output, data);

    // With a decoded size just as large, cutting the dictionary to it changes nothing: 0xFFFFFFFF
    // stays above the 256 MiB maximum and is refused. Only the first five bytes of the file are
    // read here.
    LzmaStreamDecoder decoder;
    EXPECT_EQ(decoder.Initialize(compressed.data(), 0xFFFFFFFFu), LzmaStreamDecoder::kInitializeMemoryError);
}

TEST(CompressedFileStream, HeaderAndDataFaultsGiveTheirTexts)
{
    const std::vector<uint8_t> good = CompressLzmaAlone(StreamsTest::Bytes(PatternBytes(5000, 1)), 6);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    std::vector<uint8_t> badProperties = good;
    // The first property byte packs lc, lp and pb and cannot exceed 224, so 255 is invalid. The
    // four distinct bytes after it show that the message prints the properties in header order.
    badProperties[0] = 0xFF;
    badProperties[1] = 0x01;
    badProperties[2] = 0x02;
    badProperties[3] = 0x03;
    badProperties[4] = 0x04;
    // A dictionary and a size of 4 GiB claimed by a small stream: refused, not allocated.
    std::vector<uint8_t> hugeDictionary = good;
    // Eight bytes are filled, the dictionary size and the low half of the decoded size, so the cut
    // to the decoded size cannot bring the dictionary under the limit.
    std::fill(hugeDictionary.begin() + 1, hugeDictionary.begin() + 9, 0xFF);
    // The 13 header bytes stay valid, so the failure comes from decoding the data and not from
    // reading the header.
    std::vector<uint8_t> corrupt(good.begin(), good.begin() + 13);
    corrupt.insert(corrupt.end(), 64, 0xFF);
    const Case cases[] = {
        {"no bytes", {}, "Invalid Orlen Web File (LZMA header to short, got 0, needed 13)."},
        {"twelve bytes", std::vector<uint8_t>(good.begin(), good.begin() + 12),
         "Invalid Orlen Web File (LZMA header to short, got 12, needed 13)."},
        {"properties out of range", badProperties,
         "Invalid Orlen Web File (Couldn't Decode LZMA Header, Error 4, props: ff01020304)"},
        {"corrupt data", corrupt, "Invalid Orlen Web File (Decompression Failure)."},
        {"a 4 GiB dictionary for 4 GiB", hugeDictionary,
         "Invalid Orlen Web File (Couldn't Decode LZMA Header, Error 2, props: 5dffffffff)"},
    };
    for (const Case& c : cases)
    {
        StepRecordingStream stream;
        const uint8_t none = 0;
        // An empty vector may give a null data pointer, so a real address goes with the zero
        // length.
        stream.FeedData(c.bytes.empty() ? &none : c.bytes.data(), c.bytes.size());
        EXPECT_EQ(stream.GetError(), c.error) << c.what;
        // A failed stream takes no more data.
        stream.FeedData(good.data(), good.size());
        // Even a complete, valid file must leave the first error text in place and produce no
        // output.
        EXPECT_EQ(stream.GetError(), c.error) << c.what;
        EXPECT_TRUE(stream.output.empty()) << c.what;
    }
}
}
