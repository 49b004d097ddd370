/*
 * Tells an image's format and pixel size from its first bytes, and loads whole image files within
 * a caller's bound. The signature picks libpng or libjpeg, which then pulls the header through a
 * read callback over memory or an open file, with a bound on the bytes it may take. An error
 * inside either library leaves by a long jump back into the function that started the read, which
 * frees the library's state and gives false. Width and height are written only when a header was
 * read.
 */
#include "Platform/ARTracking/ImageHeader.h"
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#include "Platform/Shell/RegularFile.h"

namespace ark
{
namespace
{
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr unsigned char kJpegSignature[3] = {0xFF, 0xD8, 0xFF};

// Errors end the header read through a jump; warnings and messages are not printed.
struct JpegHeaderErrors
{
    // Must stay the first member: libjpeg hands back only this manager's address, and the error
    // exit casts it to the whole struct to reach the jump buffer.
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// libjpeg does not expect its error exit to return, so control goes back to the setjmp in
// ReadJpegHeaderSize.
void JumpOutOfJpegHeader(j_common_ptr info)
{
    longjmp(reinterpret_cast<JpegHeaderErrors*>(info->err)->jump, 1);
}

void KeepJpegMessageQuiet(j_common_ptr) {}

// The header read over a source that setSource installs: memory or a file.
template <typename SetSource>
bool ReadJpegHeaderSize(SetSource setSource, int& width, int& height)
{
    jpeg_decompress_struct info;
    JpegHeaderErrors errors;
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &JumpOutOfJpegHeader;
    errors.manager.output_message = &KeepJpegMessageQuiet;
    // Set before the first libjpeg call that can raise an error; one raised by any call below
    // lands here, and the decompressor is freed on this way out too.
    if (setjmp(errors.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    setSource(info);
    // With TRUE, a stream that holds only tables and no image is an error, which ends in the jump
    // above.
    const bool read = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
    const JDIMENSION w = info.image_width, h = info.image_height;
    jpeg_destroy_decompress(&info);
    if (!read || w == 0 || h == 0)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

// The file a header read reads from, at most its format's bound of bytes: past them, as at the
// file's end, the read ends without a header.
struct HeaderFileInput
{
    std::FILE* file;
    size_t left; // bytes the read may still take
};

size_t ReadHeaderFile(HeaderFileInput& input, void* destination, size_t count)
{
    // With 100 bytes left, a request for 4096 takes 100 and the next one gets 0, the same answer
    // as at the file's end.
    const size_t read = std::fread(destination, 1, std::min(count, input.left), input.file);
    input.left -= read;
    return read;
}

// A libjpeg source over an open file. The manager comes first because the fill callback casts
// info->src back to the whole struct.
struct JpegHeaderFileSource
{
    jpeg_source_mgr manager;
    HeaderFileInput input;
    JOCTET buffer[4096];
};

boolean FillJpegHeaderBuffer(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<JpegHeaderFileSource*>(info->src);
    const size_t read = ReadHeaderFile(source->input, source->buffer, sizeof source->buffer);
    // No byte left, by the file's end, the bound or a read error: the error exit jumps away, so
    // the lines below run only with data.
    if (read == 0)
        ERREXIT(info, JERR_INPUT_EOF);
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = read;
    return TRUE;
}

// Segments the read does not keep are skipped by reading through them: they count in the bound.
void SkipJpegHeaderBytes(j_decompress_ptr info, long count)
{
    jpeg_source_mgr& manager = *info->src;
    if (count <= 0)
        return;
    size_t skip = size_t(count);
    // A skip may be longer than the buffer. Skipping 10000 with 4096 buffered leaves 5904, a
    // refill leaves 1808, and after one more refill the pointer moves 1808 on with 2288 bytes
    // still to read.
    while (skip > manager.bytes_in_buffer)
    {
        skip -= manager.bytes_in_buffer;
        manager.bytes_in_buffer = 0;
        FillJpegHeaderBuffer(info);
    }
    manager.next_input_byte += skip;
    manager.bytes_in_buffer -= skip;
}

// Stands for both the start and the end callback: the buffer starts empty and is filled on the
// first request, and the file belongs to the caller.
void LeaveJpegHeaderSource(j_decompress_ptr) {}

struct PngHeaderInput
{
    const unsigned char* bytes;
    size_t size;
    size_t position;
};

void ReadPngHeaderBytes(png_structp png, png_bytep destination, png_size_t count)
{
    auto* input = static_cast<PngHeaderInput*>(png_get_io_ptr(png));
    // The position never passes the size, so this subtraction cannot wrap, as adding a huge count
    // to the position could.
    if (count > input->size - input->position)
        png_error(png, "the image ends inside its header");
    std::memcpy(destination, input->bytes + input->position, count);
    input->position += count;
}

void ReadPngHeaderFileBytes(png_structp png, png_bytep destination, png_size_t count)
{
    if (ReadHeaderFile(*static_cast<HeaderFileInput*>(png_get_io_ptr(png)), destination, count) != count)
        png_error(png, "the file ends inside its header");
}

// libpng's error handler must not return; the jump lands at the setjmp in ReadPngHeaderSize.
void JumpOutOfPngHeader(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void KeepPngWarningQuiet(png_structp, png_const_charp) {}

// The header read through the read function over its input: memory or a file.
bool ReadPngHeaderSize(void* input, png_rw_ptr read, int& width, int& height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &JumpOutOfPngHeader, &KeepPngWarningQuiet);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    // A missing info struct is tested before the jump is set; the destroy call below takes a null
    // info as well as a made one.
    if (info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, input, read);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    // Both sides must fit 31 bits, or the casts to int below could turn them negative.
    if (w == 0 || h == 0 || w > PNG_UINT_31_MAX || h > PNG_UINT_31_MAX)
        return false;
    width = int(w);
    height = int(h);
    return true;
}

} // namespace

ImageFormat SniffImageFormat(const unsigned char* bytes, size_t size)
{
    // The length is tested before the bytes, so input shorter than a signature, or empty, is
    // Unknown without being read.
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
        case ImageFormat::Png:
        {
            // Longer input is treated as if it ended at the bound, so a header that runs past it
            // fails like a cut-off one.
            PngHeaderInput input{bytes, std::min(size, kMaxPngHeaderBytes), 0};
            return ReadPngHeaderSize(&input, &ReadPngHeaderBytes, width, height);
        }
        case ImageFormat::Jpeg:
        {
            const size_t headerBytes = std::min(size, kMaxJpegHeaderBytes);
            return ReadJpegHeaderSize(
                [&](jpeg_decompress_struct& info) { jpeg_mem_src(&info, bytes, static_cast<unsigned long>(headerBytes)); }, width, height);
        }
        default: return false;
    }
}

ImageFileHeader ReadImageFileHeader(const std::string& path, ImageFormat& format, int& width, int& height)
{
    uint64_t fileBytes = 0;
    plat::OpenFile file;
    std::string why;
    if (plat::OpenRegularFile(path, file, fileBytes, why) != plat::FileOpening::kOpened)
        return ImageFileHeader::CannotRead;
    unsigned char signature[8] = {};
    const size_t read = std::fread(signature, 1, sizeof signature, file.get());
    // A file of fewer than eight bytes is no read failure by itself: three are enough for a JPEG
    // signature. Only the stream's error flag makes it one.
    if (read < sizeof signature && std::ferror(file.get()))
        return ImageFileHeader::CannotRead;
    format = SniffImageFormat(signature, read);
    if (format == ImageFormat::Unknown)
        return ImageFileHeader::UnknownFormat;
    // The header calls read the file from its start, signature included.
    std::rewind(file.get());
    std::FILE* input = file.get();
    HeaderFileInput pngInput{input, kMaxPngHeaderBytes};
    // Starts with no buffered bytes, so libjpeg's first request calls the fill callback. Both
    // inputs share the one file, and only the one matching the format is read.
    JpegHeaderFileSource jpegSource{{nullptr, 0, &LeaveJpegHeaderSource, &FillJpegHeaderBuffer, &SkipJpegHeaderBytes, &jpeg_resync_to_restart,
                                     &LeaveJpegHeaderSource},
                                    {input, kMaxJpegHeaderBytes},
                                    {}};
    const bool sized = format == ImageFormat::Png
                           ? ReadPngHeaderSize(&pngInput, &ReadPngHeaderFileBytes, width, height)
                           : ReadJpegHeaderSize([&](jpeg_decompress_struct& info) { info.src = &jpegSource.manager; }, width, height);
    if (sized)
        return ImageFileHeader::Read;
    // The rewind cleared the error flag, so if it is set now the header read itself failed on the
    // file; otherwise the bytes were there but gave no header.
    return std::ferror(input) ? ImageFileHeader::CannotRead : ImageFileHeader::Unreadable;
}

bool ReadImageFileSize(const std::string& path, int& width, int& height)
{
    ImageFormat format = ImageFormat::Unknown;
    return ReadImageFileHeader(path, format, width, height) == ImageFileHeader::Read;
}

FileBytes ReadFileBytes(const std::string& path, uint64_t maxBytes, std::vector<unsigned char>& bytes, uint64_t& fileBytes)
{
    // Cleared first, so no result other than Read leaves bytes of an earlier file in the array.
    bytes.clear();
    fileBytes = 0;
    plat::OpenFile file;
    std::string why;
    if (plat::OpenRegularFile(path, file, fileBytes, why) != plat::FileOpening::kOpened)
        return FileBytes::CannotRead;
    // The second test keeps the cast to size_t below from cutting the size short where size_t is
    // narrower than 64 bits.
    if (fileBytes > maxBytes || fileBytes > bytes.max_size())
        return FileBytes::TooLarge;
    try
    {
        bytes.resize(size_t(fileBytes));
    }
    catch (const std::bad_alloc&)
    {
        return FileBytes::NoMemory;
    }
    catch (const std::length_error&)
    {
        return FileBytes::NoMemory;
    }
    // Fewer bytes than the size found on opening means the file shrank or failed to read; the part
    // that came is dropped. An empty file passes as Read with no bytes.
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    {
        bytes.clear();
        return FileBytes::CannotRead;
    }
    return FileBytes::Read;
}
} // namespace ark
