/*
 * Checks how a linear read follows a string or array out of the stream into a separate resource
 * image. Each test puts a (count, offset) pair of 32-bit words in the stream, hands the cursor an
 * image through SetResourceImage, and transfers one value, whose bytes then come from the image at
 * that offset. The tests pin when the result is a view and when a copy, that a string transfer
 * ends the mode, and what a bad pair or an absent image leaves behind.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Serialization/Transfer/LinearRead.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferString.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Transfer/CorruptedStreamMessage.h"

namespace
{
constexpr const char* kImageNotLoaded = "Resource image for 'MemoryStream' couldn't be loaded!";

// An object's stream of 32-bit words and the resource image its arrays point into.
struct ImageFixture
{
    std::vector<uint32_t> words;
    // The alignment lets a view at a multiple of 4, such as offset 8, serve as a uint32_t array.
    alignas(8) uint8_t image[64] = {};

    template<class Kind>
    void Start(Kind& transfer, MemoryCacheReader& reader)
    {
        transfer.GetCursor().InitRead(reader, 0, reader.GetFileLength());
    }
};

uint32_t Swapped(uint32_t value) { return SwapBytes(value); }
} // namespace

TEST(ResourceImageTest, AStringKeptInTheImageIsReadFromThereAndTheModeEndsWithIt)
{
    ImageFixture fixture;
    // Characters need no alignment, so the odd offset 3 is valid; the text fills image[3] to
    // image[7].
    std::memcpy(fixture.image + 3, "hello", 5);
    // (length 5, offset 3) from the image, then a plain string "ab" in the stream.
    fixture.words = {5, 3, 2, 0};
    std::memcpy(&fixture.words[3], "ab\0\0", 4);
    MemoryCacheReader reader(fixture.words.data(), fixture.words.size() * 4);
    LinearRead transfer;
    fixture.Start(transfer, reader);
    const ResourceImage image{fixture.image, sizeof(fixture.image)};

    std::string first;
    std::string second;
    // Covers the next transfer alone: first comes from the image, and second, with no further
    // call, from the stream.
    transfer.GetCursor().SetResourceImage(&image);
    transfer.Transfer(first);
    EXPECT_FALSE(transfer.GetCursor().IsInResourceImageMode());
    transfer.Transfer(second);
    EXPECT_EQ(first, "hello");
    EXPECT_EQ(second, "ab");
    // The pair takes 8 bytes, the second length 4 and its padded text 4; the bytes taken from the
    // image do not count.
    EXPECT_EQ(transfer.GetCursor().EndRead(), 16u);
}

TEST(ResourceImageTest, AnArrayKeptInTheImageIsAViewOfItAndASwappedReadCopiesAndSwaps)
{
    ImageFixture fixture;
    const uint32_t values[] = {7, 0x01020304u, 42};
    std::memcpy(fixture.image + 8, values, sizeof(values));
    const ResourceImage image{fixture.image, sizeof(fixture.image)};

    fixture.words = {3, 8};
    MemoryCacheReader reader(fixture.words.data(), fixture.words.size() * 4);
    LinearRead transfer;
    fixture.Start(transfer, reader);
    dynamic_array<uint32_t> view;
    transfer.GetCursor().SetResourceImage(&image);
    transfer.Transfer(view);
    ASSERT_EQ(view.size(), 3u);
    EXPECT_FALSE(view.owns_data());
    // The same address means nothing was copied, so the array is valid only as long as the image
    // is.
    EXPECT_EQ(static_cast<const void*>(view.data()), static_cast<const void*>(fixture.image + 8));
    EXPECT_EQ(view[1], 0x01020304u);

    // The other byte order: the pair and the elements are swapped, into the array's own storage.
    uint32_t swappedImage[3] = {Swapped(7), Swapped(0x01020304u), Swapped(42)};
    const ResourceImage other{reinterpret_cast<const uint8_t*>(swappedImage), sizeof(swappedImage)};
    // The first read is over, so its words can be replaced; view points into the image and does
    // not depend on them.
    fixture.words = {Swapped(3), Swapped(0)};
    MemoryCacheReader swappedReader(fixture.words.data(), fixture.words.size() * 4);
    LinearReadSwapped swappedTransfer;
    fixture.Start(swappedTransfer, swappedReader);
    dynamic_array<uint32_t> copy;
    swappedTransfer.GetCursor().SetResourceImage(&other);
    swappedTransfer.Transfer(copy);
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_TRUE(copy.owns_data());
    EXPECT_EQ(copy[0], 7u);
    EXPECT_EQ(copy[1], 0x01020304u);
    EXPECT_EQ(copy[2], 42u);
}

TEST(ResourceImageTest, AnImageThatIsMissingOrTooShortGivesNothingWithItsMessage)
{
    // With a 64-byte image, offset 62 plus 4 characters ends at 66, two bytes too far. 0x40000000
    // is positive as a signed count but far beyond the image, and 0xFFFFFFFF is -1.
    const struct
    {
        const char* what;
        bool loaded;
        uint32_t count;
        uint32_t offset;
        const char* message;
    } cases[] = {
        {"image not loaded", false, 4, 0, kImageNotLoaded},
        {"offset past the image", true, 4, 62, kCorruptedMemoryStream},
        {"count beyond the image", true, 0x40000000u, 0, kCorruptedMemoryStream},
        {"negative count", true, 0xFFFFFFFFu, 0, kCorruptedMemoryStream},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ImageFixture fixture;
        const ResourceImage image{c.loaded ? fixture.image : nullptr, c.loaded ? sizeof(fixture.image) : 0};
        fixture.words = {c.count, c.offset};
        MemoryCacheReader reader(fixture.words.data(), fixture.words.size() * 4);
        LinearRead transfer;
        fixture.Start(transfer, reader);
        LogCapture log;
        // Starts non-empty, so the check below shows that a failed read clears the string and does
        // not just leave it alone.
        std::string text = "before";
        transfer.GetCursor().SetResourceImage(&image);
        transfer.Transfer(text);
        EXPECT_EQ(text, "");
        // The mode ends on failure too; otherwise the next field would also be looked up in the
        // image.
        EXPECT_FALSE(transfer.GetCursor().IsInResourceImageMode());
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message, c.message);
    }
}
