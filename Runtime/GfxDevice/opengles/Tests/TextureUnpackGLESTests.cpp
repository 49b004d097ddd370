#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <cstring>
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"
#include "Runtime/GfxDevice/opengles/Tests/GLESDeviceTestContext.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Bytes that end right where an unreadable page begins: a read past them faults at once, in the
// driver's own copy as in ours.
class GuardedBytes
{
public:
    explicit GuardedBytes(size_t size) : m_Size(size)
    {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        m_Mapped = ((size + page - 1) / page + 1) * page;
        m_Base = static_cast<uint8_t*>(mmap(nullptr, m_Mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(m_Base + m_Mapped - page, page, PROT_NONE);
        m_Data = m_Base + m_Mapped - page - size;
        for (size_t i = 0; i < size; ++i)
            m_Data[i] = uint8_t(i * 37 + 11);
    }
    ~GuardedBytes() { munmap(m_Base, m_Mapped); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    const uint8_t* Data() const { return m_Data; }
    size_t Size() const { return m_Size; }

private:
    size_t m_Size;
    size_t m_Mapped = 0;
    uint8_t* m_Base = nullptr;
    uint8_t* m_Data = nullptr;
};

class TextureUnpackGLES : public GLESDeviceTest, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override { StartDevice(GetParam()); }
    // What another user of the context (the shell's camera textures, a plug-in) may leave behind.
    void LeaveForeignUnpackState()
    {
        GLES_CALL(Api(), glPixelStorei)(GL_UNPACK_ALIGNMENT, 8);
        if (GetParam() == 3)
        {
            GLES_CALL(Api(), glPixelStorei)(GL_UNPACK_ROW_LENGTH, 64);
            GLES_CALL(Api(), glPixelStorei)(GL_UNPACK_SKIP_ROWS, 2);
        }
    }
};

// Odd widths make rows that no alignment above one matches: each upload must read the rows tightly
// packed, from the start of the data, and never past its end.
TEST_P(TextureUnpackGLES, OddWidthsOfEveryUncompressedFormatReadOnlyTheirOwnBytes)
{
    int formats = 0;
    for (int format = 1; format < kTextureFormatCount; ++format)
    {
        if (IsCompressedTextureFormat(format) || !gGraphicsCaps.supportsTextureFormat[format] || GetBytesPerPixel(format) == 0)
            continue;
        SCOPED_TRACE(format);
        ++formats;
        for (const auto& [width, height] : {std::pair{5, 3}, std::pair{7, 1}, std::pair{1, 9}})
        {
            const TextureID texture = m_Device->CreateTextureID();
            GuardedBytes image(CalculateImageSize(width, height, format));
            LeaveForeignUnpackState();
            m_Device->UploadTexture2D(texture, kTexDim2D, image.Data(), image.Size(), width, height, format, 1, 0, 0, 0);
            EXPECT_EQ(GLES_CALL(Api(), glGetError)(), GLenum(GL_NO_ERROR)) << "whole " << width << "x" << height;
            // A sub-rectangle the size of the whole image, from bytes of its own.
            GuardedBytes rectangle(CalculateImageSize(width, height, format));
            LeaveForeignUnpackState();
            m_Device->UploadTextureSubData2D(texture, rectangle.Data(), rectangle.Size(), 0, 0, 0, width, height, format, 0);
            EXPECT_EQ(GLES_CALL(Api(), glGetError)(), GLenum(GL_NO_ERROR)) << width << "x" << height;
            m_Device->DeleteTexture(texture);
        }
    }
    EXPECT_GT(formats, 5) << "the device's table has uncompressed formats";
}

// The rows as they were handed over reach the texture: an RGB24 image three pixels wide, each row
// nine bytes, reads back pixel for pixel.
TEST_P(TextureUnpackGLES, TightRowsReachTheTextureAsTheyWereGiven)
{
    constexpr int kWidth = 3, kHeight = 2;
    const uint8_t rows[kWidth * kHeight * 3] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 11, 21, 31, 41, 51, 61, 71, 81, 91};
    const TextureID texture = m_Device->CreateTextureID();
    LeaveForeignUnpackState();
    m_Device->UploadTexture2D(texture, kTexDim2D, rows, sizeof(rows), kWidth, kHeight, kTexFormatRGB24, 1, 0, 0, 0);
    const std::vector<uint8_t> pixels = ReadTexturePixels(FindTextureEntryGLES(texture)->name, kWidth, kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i)
    {
        EXPECT_EQ(pixels[size_t(i) * 4 + 0], rows[i * 3 + 0]) << i;
        EXPECT_EQ(pixels[size_t(i) * 4 + 1], rows[i * 3 + 1]) << i;
        EXPECT_EQ(pixels[size_t(i) * 4 + 2], rows[i * 3 + 2]) << i;
    }
    m_Device->DeleteTexture(texture);
}

// The last check before GL: data short of the image is refused with an error, and nothing is read
// (a read of the guard page would fault).
TEST_P(TextureUnpackGLES, TheUploadCallRefusesDataShortOfTheImage)
{
    const TextureID texture = m_Device->CreateTextureID();
    m_Device->UploadTexture2D(texture, kTexDim2D, nullptr, 0, 4, 4, kTexFormatRGBA32, 1, 0, 0, 0);
    Api().BindTexture(FindTextureEntryGLES(texture)->name, kTexDim2D);
    GuardedBytes shortImage(CalculateImageSize(3, 3, kTexFormatRGBA32) - 1);
    LogCapture log;
    Api().UploadTextureImage(kTexDim2D, GL_TEXTURE_2D, kTexFormatRGBA32, false, 0, 3, 3, 1, shortImage.Data(), shortImage.Size());
    Api().UploadTextureSubData(FindTextureEntryGLES(texture)->name, kTexDim2D, 0, kTexFormatRGBA32, false, 0, 0, 0, 3, 3, 1,
                               shortImage.Size(), shortImage.Data());
    EXPECT_EQ(log.Count("Texture upload of 3x3x1 (format 4) refused: it needs 36 bytes, the data holds 35"), 2) << log.Console();
    m_Device->DeleteTexture(texture);
}

INSTANTIATE_TEST_SUITE_P(Levels, TextureUnpackGLES, testing::Values(2, 3), [](const testing::TestParamInfo<int>& info) {
    return info.param == 2 ? std::string("GLES2") : std::string("GLES3");
});
} // namespace
