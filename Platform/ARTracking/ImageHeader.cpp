#include "Platform/ARTracking/ImageHeader.h"
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <jpeglib.h>
#include <png.h>

namespace ark
{
namespace
{
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr unsigned char kJpegSignature[3] = {0xFF, 0xD8, 0xFF};

// Errors end the header read through a jump; warnings and messages are not printed.
struct JpegHeaderErrors
{
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void JumpOutOfJpegHeader(j_common_ptr info)
{
    longjmp(reinterpret_cast<JpegHeaderErrors*>(info->err)->jump, 1);
}

void KeepJpegMessageQuiet(j_common_ptr) {}

bool ReadJpegHeaderSize(const unsigned char* bytes, size_t size, int& width, int& height)
{
    jpeg_decompress_struct info;
    JpegHeaderErrors errors;
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &JumpOutOfJpegHeader;
    errors.manager.output_message = &KeepJpegMessageQuiet;
    if (setjmp(errors.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    const bool read = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    const JDIMENSION w = info.image_width, h = info.image_height;
    jpeg_destroy_decompress(&info);
    if (!read || w == 0 || h == 0)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

struct PngHeaderInput
{
    const unsigned char* bytes;
    size_t size;
    size_t position;
};

void ReadPngHeaderBytes(png_structp png, png_bytep destination, png_size_t count)
{
    auto* input = static_cast<PngHeaderInput*>(png_get_io_ptr(png));
    if (count > input->size - input->position)
        png_error(png, "the image ends inside its header");
    std::memcpy(destination, input->bytes + input->position, count);
    input->position += count;
}

void JumpOutOfPngHeader(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void KeepPngWarningQuiet(png_structp, png_const_charp) {}

bool ReadPngHeaderSize(const unsigned char* bytes, size_t size, int& width, int& height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &JumpOutOfPngHeader, &KeepPngWarningQuiet);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    PngHeaderInput input{bytes, size, 0};
    if (info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &input, &ReadPngHeaderBytes);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    if (w == 0 || h == 0 || w > PNG_UINT_31_MAX || h > PNG_UINT_31_MAX)
        return false;
    width = int(w);
    height = int(h);
    return true;
}
} // namespace

ImageFormat SniffImageFormat(const unsigned char* bytes, size_t size)
{
    if (size >= sizeof kPngSignature && std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0)
        return ImageFormat::Png;
    if (size >= sizeof kJpegSignature && std::memcmp(bytes, kJpegSignature, sizeof kJpegSignature) == 0)
        return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

bool ReadImageSize(const unsigned char* bytes, size_t size, int& width, int& height)
{
    switch (SniffImageFormat(bytes, size))
    {
        case ImageFormat::Png: return ReadPngHeaderSize(bytes, size, width, height);
        case ImageFormat::Jpeg: return ReadJpegHeaderSize(bytes, size, width, height);
        default: return false;
    }
}

bool ReadImageFileSize(const std::string& path, int& width, int& height)
{
    std::vector<unsigned char> bytes;
    return ReadFileBytes(path, bytes) && ReadImageSize(bytes.data(), bytes.size(), width, height);
}

bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    if (size < 0)
        return false;
    bytes.resize(size_t(size));
    in.seekg(0);
    return bool(in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)));
}
} // namespace ark
