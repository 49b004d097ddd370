// Textures: PNG and JPEG loads into a texture against libpng and libjpeg-turbo decoding the same
// bytes straight into memory; the RGBA32 → RGB565 conversion of a 2048² image against memcpy of
// its bytes; the high-quality 1024² → 512² scale against stb_image_resize called directly. The
// images are generated and encoded at start.
#include "Benchmarks/Common/CopyBytesPeer.h"
#include "Benchmarks/Common/RatioReporter.h"
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>
#include <jpeglib.h>
#include <png.h>
#include <stb/stb_image_resize.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Textures/Decoding/ImageDecoder.h"
#include "Runtime/Graphics/Textures/Decoding/LoadImageIntoTexture.h"
#include "Runtime/Graphics/Textures/Image/OwnedImage.h"
#include "Runtime/Graphics/Textures/Image/TextureImageBlitter.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TexturesClasses.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// Side of the square test image in pixels. The peers size their pixel and row buffers from this
// constant and not from the decoded header, so the encoded images must keep this size.
constexpr int kEncodedSize = 512;

// The encoded inputs and the target texture shared by the load benchmarks. Class registration and
// the blitter come first in the constructor because the images, the blit and the texture made
// after them rely on that setup.
struct TextureFixture
{
    dynamic_array<uint8_t> png{kMemDefault};
    dynamic_array<uint8_t> jpeg{kMemDefault};
    Texture2D* texture = nullptr;

    TextureFixture()
    {
        RegisterTexturesClasses();
        EnsurePersistenceTestEnvironment();
        InstallTextureImageBlitter();
        OwnedImage rgba(kEncodedSize, kEncodedSize, kTextureFormatRGBA32);
        OwnedImage rgb(kEncodedSize, kEncodedSize, kTextureFormatRGB24);
        for (int y = 0; y < kEncodedSize; ++y)
            for (int x = 0; x < kEncodedSize; ++x)
            {
                uint8_t* pixel = rgba.GetImageData() + (y * kEncodedSize + x) * 4;
                // The casts keep the low eight bits, so the gradients repeat every 256 pixels. At
                // x = 100, y = 200 the pixel is 100, 200, 56 (20000 >> 6 is 312, less 256) and
                // 172.
                pixel[0] = uint8_t(x);
                pixel[1] = uint8_t(y);
                pixel[2] = uint8_t((x * y) >> 6);
                pixel[3] = uint8_t(x ^ y);
            }
        // JPEG stores no alpha, so its source is a three-channel copy of the same picture.
        rgb.BlitImage(rgba, 0);
        EncodeImageToPNG(rgba, png);
        EncodeImageToJPEG(rgb, 90, jpeg);
        texture = CreateTexture2DObject(kAwakeCreatedFromCode, kMemTexture);
    }
};

// Built on the first call and kept for the whole run. The benchmarks call it ahead of their timing
// loops, so generating and encoding the images is not measured.
TextureFixture& Fixture()
{
    static TextureFixture fixture;
    return fixture;
}

void LoadPngOrlen(benchmark::State& state)
{
    // The same texture receives the image in every iteration, so no texture object is created
    // inside the loop.
    TextureFixture& fixture = Fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadImageIntoTexture(*fixture.texture, fixture.png.data(), fixture.png.size(), false, false));
}

// A read cursor over bytes it does not own. The position never passes the size, which keeps the
// unsigned subtraction in ReadPngPeer from wrapping.
struct PngPeerSource
{
    const uint8_t* data;
    size_t size;
    size_t at;
};

void ReadPngPeer(png_structp png, png_bytep out, png_size_t length)
{
    PngPeerSource* source = static_cast<PngPeerSource*>(png_get_io_ptr(png));
    // png_error does not return: it jumps back to the setjmp in DecodePngPeer, so the copy below
    // runs only when enough bytes are left.
    if (source->size - source->at < length)
        png_error(png, "short");
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

// Decodes into buffers the caller has already sized: rows needs one entry per image row and pixels
// needs height times row bytes. Nothing here grows them.
bool DecodePngPeer(const uint8_t* data, size_t size, std::vector<uint8_t>& pixels, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngPeerSource source{data, size, 0};
    // setjmp returns 0 when first called. A libpng error later on lands here again with a nonzero
    // value, and the structures are freed before reporting failure.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, &ReadPngPeer);
    // The same work as the engine's decoder, which uses the data of a chunk whose CRC is wrong.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_read_info(png, info);
    // Asks for ARGB byte order instead of RGBA. Transformations must be set before
    // png_read_update_info, which brings the row size up to date with them.
    png_set_swap_alpha(png);
    png_read_update_info(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    // Fills the buffer bottom row first: with 2048 bytes per row, image row 0 goes to offset 2048
    // * 511 and row 511 to offset 0.
    for (png_uint_32 i = 0; i < height; ++i)
        rows[i] = pixels.data() + rowBytes * (height - 1 - i);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void LoadPngPeer(benchmark::State& state)
{
    TextureFixture& fixture = Fixture();
    // Allocated once outside the loop, so the peer's time holds decoding but not the allocation of
    // its output.
    std::vector<uint8_t> pixels(size_t(kEncodedSize) * kEncodedSize * 4);
    std::vector<png_bytep> rows(kEncodedSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodePngPeer(fixture.png.data(), fixture.png.size(), pixels, rows));
}

void LoadJpegOrlen(benchmark::State& state)
{
    TextureFixture& fixture = Fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadImageIntoTexture(*fixture.texture, fixture.jpeg.data(), fixture.jpeg.size(), false, false));
}

void LoadJpegPeer(benchmark::State& state)
{
    TextureFixture& fixture = Fixture();
    std::vector<uint8_t> pixels(size_t(kEncodedSize) * kEncodedSize * 3);
    for (auto _ : state)
    {
        jpeg_decompress_struct info;
        jpeg_error_mgr error;
        // The error handler has to be in place before jpeg_create_decompress, which can already
        // report errors through it.
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, fixture.jpeg.data(), static_cast<unsigned long>(fixture.jpeg.size()));
        jpeg_read_header(&info, TRUE);
        // Reading the header sets default output settings, so the colour space is chosen after it
        // and before decompression starts.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height)
        {
            // output_scanline counts the rows already delivered, so the first one goes to row 511
            // of the buffer and the image ends up bottom row first, as in the PNG peer.
            JSAMPROW row = pixels.data() + size_t(info.output_height - 1 - info.output_scanline) * kEncodedSize * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
}

constexpr int kConvertSize = 2048;

// Each iteration blits a square RGBA32 image filled with one byte into the destination.
void BlitOrlen(benchmark::State& state, int sourceSize, uint8_t fill, int destinationSize, TextureFormat destinationFormat,
               int blitMode)
{
    // Called for its side effect: the fixture's constructor installs the texture image blitter.
    // This benchmark may be the first or the only one to run.
    Fixture();
    OwnedImage source(sourceSize, sourceSize, kTextureFormatRGBA32);
    std::memset(source.GetImageData(), fill, size_t(sourceSize) * sourceSize * 4);
    OwnedImage destination(destinationSize, destinationSize, destinationFormat);
    for (auto _ : state)
    {
        destination.BlitImage(source, blitMode);
        benchmark::DoNotOptimize(destination.GetImageData());
    }
}

// Source and destination have the same size, so the blit changes the format and does not scale.
void ConvertOrlen(benchmark::State& state) { BlitOrlen(state, kConvertSize, 0x5A, kConvertSize, kTextureFormatRGB565, 0); }

void ConvertPeer(benchmark::State& state)
{
    // Copies the 16 MiB of the RGBA32 source, twice the size of the RGB565 result. It converts
    // nothing, which is why it is registered as a floor and not as a peer.
    CopyBytesPeer(state, std::vector<uint8_t>(size_t(kConvertSize) * kConvertSize * 4, 0x5A));
}

constexpr int kScaleSource = 1024;
constexpr int kScaleDestination = 512;

void ScaleOrlen(benchmark::State& state)
{
    // Both images are RGBA32, so the work is the scaling alone, as in the direct library call.
    BlitOrlen(state, kScaleSource, 0x33, kScaleDestination, kTextureFormatRGBA32, kImageBlitHighQualityScale);
}

void ScalePeer(benchmark::State& state)
{
    std::vector<uint8_t> source(size_t(kScaleSource) * kScaleSource * 4, 0x33);
    std::vector<uint8_t> destination(size_t(kScaleDestination) * kScaleDestination * 4);
    for (auto _ : state)
    {
        // Strides are in bytes, 4 per pixel. Channel 3 is named as alpha and the flags are 0, so
        // the library treats colours as not premultiplied and weights them by alpha. Edge mode and
        // filter are given once for the horizontal and once for the vertical direction.
        stbir_resize(source.data(), kScaleSource, kScaleSource, kScaleSource * 4, destination.data(), kScaleDestination,
                     kScaleDestination, kScaleDestination * 4, STBIR_TYPE_UINT8, 4, 3, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP,
                     STBIR_FILTER_MITCHELL, STBIR_FILTER_MITCHELL, STBIR_COLORSPACE_LINEAR, nullptr);
        benchmark::DoNotOptimize(destination.data());
    }
}
} // namespace

BENCHMARK(LoadPngOrlen)->Name("LoadPNG/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadPngPeer)->Name("LoadPNG/Peer:libpng")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadJpegOrlen)->Name("LoadJPEG/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadJpegPeer)->Name("LoadJPEG/Peer:libjpeg-turbo")->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertOrlen)->Name("RGBA32ToRGB565/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertPeer)->Name("RGBA32ToRGB565/Floor:memcpy")->Unit(benchmark::kMillisecond);
BENCHMARK(ScaleOrlen)->Name("HighQualityScale/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(ScalePeer)->Name("HighQualityScale/Peer:stb_image_resize")->Unit(benchmark::kMillisecond);

ORLEN_BENCHMARK_MAIN()
