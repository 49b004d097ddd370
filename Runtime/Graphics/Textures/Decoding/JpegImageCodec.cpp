/*
 * Decodes JPEG bytes in two steps and encodes RGB rows to JPEG in memory. The header step creates
 * the library state and connects it to the decoder's read callback; the decode step continues with
 * that same state, writes one row at a time and then frees it. Library errors leave by long jump,
 * so each function that calls the library sets its own jump target first and cleans up there.
 */
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <cstdlib>
#include "Runtime/Core/Foundation/Image/ImageReference.h"
#include "Runtime/Graphics/Textures/Decoding/ImageDecoder.h"

namespace
{
constexpr size_t kJpegSourceBufferBytes = 65536;

struct JpegErrorRecord
{
    // Must stay the first member: the error handler gets a pointer to it and casts that to the
    // whole record.
    jpeg_error_mgr manager;
    jmp_buf jump;
};

struct JpegSource
{
    // First for the same reason: info->src is cast back to JpegSource.
    jpeg_source_mgr manager;
    ImageDecoderReadFunction read;
    void* userData;
    // The two spare bytes hold the end marker. A read of 65535 bytes puts it at indexes 65535 and
    // 65536.
    JOCTET buffer[kJpegSourceBufferBytes + 2];
};

// The library requires that its error exit doesn't return, so after printing the message control
// goes to the latest setjmp on this record.
void ExitWithJump(j_common_ptr info)
{
    (*info->err->output_message)(info);
    longjmp(reinterpret_cast<JpegErrorRecord*>(info->err)->jump, 1);
}

void InitJpegSource(j_decompress_ptr) {}
void TermJpegSource(j_decompress_ptr) {}

// A stream that ends early gets an end-of-image marker, so a truncated image ends cleanly.
boolean FillJpegSource(j_decompress_ptr info)
{
    JpegSource* source = reinterpret_cast<JpegSource*>(info->src);
    // Any short read counts as the end of the stream. With 10 bytes read, the marker fills indexes
    // 10 and 11 and the count becomes 12; with none read the library still gets 2 bytes.
    size_t count = source->read(source->userData, source->buffer, kJpegSourceBufferBytes);
    if (count < kJpegSourceBufferBytes)
    {
        source->buffer[count] = 0xFF;
        source->buffer[count + 1] = JPEG_EOI;
        count += 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = count;
    return TRUE;
}

void SkipJpegSource(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    JpegSource* source = reinterpret_cast<JpegSource*>(info->src);
    // To skip 100 bytes with 30 buffered, 70 remain after the first round, and the refilled buffer
    // is then advanced by 70. Each refill supplies at least two bytes, so the loop ends even past
    // the end of the stream.
    while (size_t(count) > source->manager.bytes_in_buffer)
    {
        count -= long(source->manager.bytes_in_buffer);
        FillJpegSource(info);
    }
    source->manager.next_input_byte += count;
    source->manager.bytes_in_buffer -= size_t(count);
}
} // namespace

struct JpegDecoder::JpegState
{
    jpeg_decompress_struct decompressor;
    JpegErrorRecord error;
    // Tells Close whether the decompressor was fully created and so has to be destroyed.
    bool created = false;
};

JpegDecoder::~JpegDecoder() { Close(); }

void JpegDecoder::Close()
{
    if (m_State == nullptr)
        return;
    if (m_State->created)
        jpeg_destroy_decompress(&m_State->decompressor);
    delete m_State;
    // Clearing the pointer makes a second call do nothing, so the destructor can follow a failed
    // or finished decode.
    m_State = nullptr;
}

void JpegDecoder::ReadHeader()
{
    m_State = new JpegState();
    std::memset(&m_State->decompressor, 0, sizeof m_State->decompressor);
    std::memset(&m_State->error, 0, sizeof m_State->error);
    jpeg_decompress_struct& info = m_State->decompressor;
    info.err = jpeg_std_error(&m_State->error.manager);
    // Replaces the default exit, which would end the process. It has to come after jpeg_std_error,
    // which fills in all the handlers.
    m_State->error.manager.error_exit = &ExitWithJump;
    // Set before the decompressor is created, since creation itself can report an error.
    if (setjmp(m_State->error.jump))
    {
        Close();
        Fail();
        return;
    }
    // The installed library's own version and record size: older fixed values are refused by
    // libjpeg-turbo on 64-bit systems.
    jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    m_State->created = true;
    // Permanent pool memory lives until the decompressor is destroyed, so the source survives from
    // the header to the decode and needs no delete of its own.
    JpegSource* source = static_cast<JpegSource*>(
        (*info.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&info), JPOOL_PERMANENT, sizeof(JpegSource)));
    source->manager.init_source = &InitJpegSource;
    source->manager.fill_input_buffer = &FillJpegSource;
    source->manager.skip_input_data = &SkipJpegSource;
    source->manager.resync_to_restart = &jpeg_resync_to_restart;
    source->manager.term_source = &TermJpegSource;
    // An empty buffer makes the library call FillJpegSource for its first byte.
    source->manager.bytes_in_buffer = 0;
    source->manager.next_input_byte = nullptr;
    source->read = m_Read;
    source->userData = m_UserData;
    info.src = &source->manager;
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_height == 0)
    {
        Close();
        Fail();
        return;
    }
    m_Width = int(info.image_width);
    m_Height = int(info.image_height);
}

void JpegDecoder::Decode(uint8_t* destination, int rowBytes, bool flipVertically, TextureFormat format)
{
    if (m_Failed || m_State == nullptr)
        return;
    jpeg_decompress_struct& info = m_State->decompressor;
    // The target set in ReadHeader belongs to a frame that has returned, so it must be set again
    // before any library call here.
    if (setjmp(m_State->error.jump))
    {
        Close();
        Fail();
        return;
    }
    switch (format)
    {
        // The output layout has to be chosen after the header is read, which sets a default, and
        // before decompression starts.
        case kTextureFormatRGB24: info.out_color_space = JCS_RGB; break;
        case kTextureFormatRGBA32: info.out_color_space = JCS_EXT_RGBA; break;
        case kTextureFormatARGB32: info.out_color_space = JCS_EXT_ARGB; break;
        case kTextureFormatBGR24: info.out_color_space = JCS_EXT_BGR; break;
        case kTextureFormatBGRA32: info.out_color_space = JCS_EXT_BGRA; break;
        // An unsupported format takes the same cleanup path as a library error.
        default: longjmp(m_State->error.jump, 1);
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height)
    {
        const size_t line = info.output_scanline;
        JSAMPROW row = destination + size_t(rowBytes) * (flipVertically ? size_t(m_Height) - 1 - line : line);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    // The state is gone after one decode, so another call returns at once. Width and height stay
    // valid.
    Close();
}

namespace
{
// Nothing with a destructor lives in this frame: the library leaves it by long jump on errors.
bool CompressJpegRows(const ImageReference& image, int quality, unsigned char** output, unsigned long* outputSize)
{
    jpeg_compress_struct info;
    JpegErrorRecord error;
    std::memset(&info, 0, sizeof info);
    std::memset(&error, 0, sizeof error);
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &ExitWithJump;
    if (setjmp(error.jump))
    {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_CreateCompress(&info, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
    // Given a null output pointer, the library allocates the buffer with malloc and enlarges it as
    // needed.
    jpeg_mem_dest(&info, output, outputSize);
    info.image_width = JDIMENSION(image.GetWidth());
    info.image_height = JDIMENSION(image.GetHeight());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the quality call then
    // adjusts the tables the defaults made.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // The file's top row is the image's last.
        JSAMPROW row = image.GetImageData() + int64_t(image.GetHeight() - 1 - int(info.next_scanline)) * image.GetRowBytes();
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}
} // namespace

bool EncodeImageToJPEG(const ImageReference& image, int quality, dynamic_array<uint8_t>& bytes)
{
    if (!image.IsValid() || image.GetFormat() != kTextureFormatRGB24)
        return false;
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    const bool encoded = CompressJpegRows(image, quality, &output, &outputSize);
    if (encoded)
        bytes.assign(output, output + outputSize);
    // The bytes have been copied out by now; the buffer came from malloc, so it goes back with
    // free.
    std::free(output);
    return encoded && !bytes.empty();
}
