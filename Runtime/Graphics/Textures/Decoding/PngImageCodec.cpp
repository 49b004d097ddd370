/*
 * Decodes PNG bytes to 32-bit pixels and encodes images to PNG in memory, both through libpng.
 * Reading the header leaves the library structs open, and the decode carries on from that point in
 * the stream, so the order is fixed. The row work sits in helper functions that own no objects
 * with destructors, because libpng leaves them by long jump; their callers hold the row table, the
 * converted image and the cleanup.
 */
#include <png.h>
#include <csetjmp>
#include <vector>
#include "Runtime/Core/Foundation/Image/ImageReference.h"
#include "Runtime/Graphics/Textures/Decoding/ImageDecoder.h"
#include "Runtime/Graphics/Textures/Image/OwnedImage.h"
#include "Runtime/Graphics/Textures/Image/TextureImageBlitter.h"

namespace
{
void ReadPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    // A short read is an error here, where the JPEG source ends the image instead. png_error
    // doesn't return.
    if (static_cast<ImageDecoder*>(png_get_io_ptr(png))->ReadSource(data, length) != length)
        png_error(png, "Read Error");
}

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* bytes = static_cast<dynamic_array<uint8_t>*>(png_get_io_ptr(png));
    // Growing by at least half keeps the many small writes from reallocating each time. At
    // capacity 4096 and size 4000, adding 200 bytes reserves 6144; adding 10000 reserves 14000.
    if (bytes->size() + length > bytes->capacity())
        bytes->reserve(std::max(bytes->size() + length, bytes->capacity() * 3 / 2));
    bytes->append_range(data, data + length);
}

// Empty because the bytes are already in memory. Passing null instead would select libpng's own
// flush, which treats the io pointer as a FILE.
void FlushPngBytes(png_structp) {}
} // namespace

PngDecoder::~PngDecoder() { Close(); }

void PngDecoder::Close()
{
    png_structp png = static_cast<png_structp>(m_ReadStruct);
    png_infop info = static_cast<png_infop>(m_InfoStruct);
    // The info struct is null when its creation failed, so it is passed only if present.
    if (png != nullptr)
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    m_ReadStruct = nullptr;
    m_InfoStruct = nullptr;
}

void PngDecoder::ReadHeader()
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
    {
        Fail();
        return;
    }
    // Stored at once, so that Close can free it on each failure path below.
    m_ReadStruct = png;
    png_infop info = png_create_info_struct(png);
    m_InfoStruct = info;
    if (info == nullptr)
    {
        Close();
        Fail();
        return;
    }
    // libpng reports errors by long jump: nothing with a destructor lives in this frame.
    if (setjmp(png_jmpbuf(png)))
    {
        Close();
        Fail();
        return;
    }
    // The cast matters: ReadPngBytes turns the void pointer back into an ImageDecoder, so that
    // exact type must go in.
    png_set_read_fn(png, static_cast<ImageDecoder*>(this), &ReadPngBytes);
    png_read_info(png, info);
    m_Width = static_cast<int>(png_get_image_width(png, info));
    m_Height = static_cast<int>(png_get_image_height(png, info));
    const int colorType = png_get_color_type(png, info);
    // A palette or plain colour type has no alpha bit, yet a tRNS chunk still gives the image
    // transparency, so both are tested.
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    m_StoredChannels = alpha ? 4 : 3;
}

namespace
{
// Nothing with a destructor lives in this frame: libpng leaves it by long jump on errors.
bool ReadPngRows(png_structp png, png_infop info, png_bytep* rows, size_t rowCount, uint8_t* destination, int rowBytes,
                 bool flipVertically, TextureFormat format, bool strictCRC)
{
    // Replaces the jump target of ReadHeader, whose frame has returned. On false the caller closes
    // the structs.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Each target has four bytes per pixel. The stored or expanded alpha is used where there is
    // one; otherwise a filler of 255 takes its place, before or after the colours as the format
    // needs.
    switch (format)
    {
        case kTextureFormatBGRA32:
            png_set_bgr(png);
            if (!hasAlpha)
                png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
            break;
        case kTextureFormatARGB32:
            if (hasAlpha)
                png_set_swap_alpha(png);
            else
                png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
            break;
        case kTextureFormatRGBA32:
            if (!hasAlpha)
                png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
            break;
        default:
            // Jumps to the setjmp above, so an unsupported format never reaches the reading code.
            png_error(png, "unsupported target format");
    }
    // Drops the low byte of 16-bit samples: 0x12FF becomes 0x12.
    png_set_strip_16(png);
    png_set_packing(png);
    // Unless strict, chunks with a wrong checksum are used without a warning.
    if (!strictCRC)
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    // These calls only register conversions. Together they bring palette and grey images, with bit
    // depths below 8, to 8-bit colour, the layout the filler and alpha settings above count on.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    double fileGamma = 0.0;
    // Only files with a gAMA chunk are corrected; others keep their sample values.
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.0, fileGamma);
    // Gives 7 passes for an interlaced file and 1 otherwise. It must come before
    // png_read_update_info, which puts the registered conversions into effect.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row table was sized from the height read earlier; a larger one here would write past its
    // end.
    if (height != rowCount)
        png_error(png, "unexpected height");
    for (png_uint_32 i = 0; i < height; ++i)
        rows[i] = destination + size_t(rowBytes) * (flipVertically ? height - 1 - i : i);
    // Each pass goes over the same rows and adds its own pixels, so the row table must stay
    // unchanged between passes.
    for (int pass = 0; pass < passes; ++pass)
        png_read_rows(png, rows, nullptr, height);
    png_read_end(png, nullptr);
    return true;
}
} // namespace

void PngDecoder::Decode(uint8_t* destination, int rowBytes, bool flipVertically, TextureFormat format)
{
    if (m_Failed || m_ReadStruct == nullptr)
        return;
    // Allocated here and not in ReadPngRows, where a long jump would skip its destructor and leak
    // it.
    std::vector<png_bytep> rows(size_t(std::max(m_Height, 0)));
    if (!ReadPngRows(static_cast<png_structp>(m_ReadStruct), static_cast<png_infop>(m_InfoStruct), rows.data(), rows.size(),
                     destination, rowBytes, flipVertically, format, m_StrictCRC))
    {
        Close();
        Fail();
    }
}

namespace
{
// Nothing with a destructor lives in this frame: libpng leaves it by long jump on errors.
bool WritePngImage(const ImageReference& source, bool alpha, dynamic_array<uint8_t>& bytes)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    bytes.reserve(4096);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // Output is appended to whatever the array already holds; it isn't cleared first.
    png_set_write_fn(png, &bytes, &AppendPngBytes, &FlushPngBytes);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(source.GetWidth()), png_uint_32(source.GetHeight()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are stored bottom-up, so starting at the last one writes the top of the image first.
    for (int row = source.GetHeight() - 1; row >= 0; --row)
        png_write_row(png, source.GetImageData() + int64_t(row) * source.GetRowBytes());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

bool EncodeImageToPNG(const ImageReference& image, dynamic_array<uint8_t>& bytes)
{
    if (!image.IsValid())
        return false;
    const bool alpha = HasAlphaTextureFormat(static_cast<TextureFormat>(image.GetFormat()));
    // Must agree with the colour type WritePngImage derives from the same flag, or the library
    // would read rows with the wrong pixel size.
    const int32_t outputFormat = alpha ? kTextureFormatRGBA32 : kTextureFormatRGB24;
    if (image.GetFormat() == outputFormat)
        return WritePngImage(image, alpha, bytes) && !bytes.empty();
    // Other layouts are first copied into a temporary image of the output format; a matching image
    // is written without a copy.
    OwnedImage converted;
    converted.Reallocate(image.GetWidth(), image.GetHeight(), outputFormat, true);
    BlitTextureImage(converted, image, kImageBlitCopy);
    return WritePngImage(converted, alpha, bytes) && !bytes.empty();
}
