/*
 * Converts between raw 8-bit pixels and PNG data in memory by giving libpng callbacks that append
 * to an array or read from a buffer. Both directions walk the rows from last to first, because PNG
 * stores the top row first while the pixel arrays start at the bottom. A libpng error jumps back
 * to the setjmp of the function at work, which frees the libpng structures and returns false.
 */
#include "Runtime/Player/Services/PNGEncoding.h"
#include <png.h>
#include <cstring>

namespace
{
void AppendPNGBytes(png_structp png, png_bytep data, png_size_t length)
{
    // Appends without clearing, so bytes already in the caller's array stay in front, and a failed
    // encode may leave a partial file behind them.
    auto* bytes = static_cast<dynamic_array<uint8_t>*>(png_get_io_ptr(png));
    bytes->append_range(data, data + length);
}

// The output is memory, so there is nothing to flush.
void FlushPNGBytes(png_structp)
{
}
} // namespace

bool EncodePNG(const uint8_t* pixels, int width, int height, int channels, dynamic_array<uint8_t>& bytes)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || (channels != 3 && channels != 4))
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports its errors by longjmp; nothing with a destructor lives in this frame past here.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, &AppendPNGBytes, &FlushPNGBytes);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    // With a height of 3 this writes rows 2, 1 and 0.
    for (int row = height - 1; row >= 0; --row)
        png_write_row(png, const_cast<png_bytep>(pixels + static_cast<size_t>(row) * rowBytes));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

namespace
{
// The unread part of the input; position never passes size.
struct PNGReadSource
{
    const uint8_t* bytes;
    size_t size;
    size_t position;
};

void ReadPNGBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* source = static_cast<PNGReadSource*>(png_get_io_ptr(png));
    // Compares with what is left: at position 8 of 10 bytes a request for 4 fails, since 2 < 4.
    // png_error does not return, so the copy below is not reached.
    if (source->size - source->position < length)
        png_error(png, "truncated");
    std::memcpy(data, source->bytes + source->position, length);
    source->position += length;
}
} // namespace

bool DecodePNG(const uint8_t* bytes, size_t size, int& width, int& height, int& channels, dynamic_array<uint8_t>& pixels)
{
    if (bytes == nullptr || size < 8 || png_sig_cmp(bytes, 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // libpng keeps only the address of this source, so it must stay alive until the last read.
    PNGReadSource source{bytes, size, 0};
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, &ReadPNGBytes);
    png_read_info(png, info);
    const int colorType = png_get_color_type(png, info);
    // Palette, grey and 16-bit images are refused rather than converted, so a pixel is exactly 3
    // or 4 bytes below.
    if (png_get_bit_depth(png, info) != 8 || (colorType != PNG_COLOR_TYPE_RGB && colorType != PNG_COLOR_TYPE_RGB_ALPHA))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // The outputs are set before the rows are read, so they may have changed even when damaged row
    // data makes the result false.
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    channels = colorType == PNG_COLOR_TYPE_RGB ? 3 : 4;
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    pixels.resize_uninitialized(rowBytes * static_cast<size_t>(height));
    for (int row = height - 1; row >= 0; --row)
        png_read_row(png, pixels.data() + static_cast<size_t>(row) * rowBytes, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}
