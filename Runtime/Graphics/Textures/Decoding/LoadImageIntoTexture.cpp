/*
 * Turns encoded image bytes into the pixels of a texture. The first byte picks the decoder, which
 * reads the size; the texture is then re-initialised if its size or format differs, and the rows
 * are decoded straight into its store, bottom row first. If that fails at any step, a small
 * built-in picture takes the place of the image. Uploading is a separate step on top of this.
 */
#include "Runtime/Graphics/Textures/Decoding/LoadImageIntoTexture.h"
#include <cstring>
#include <limits>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Decoding/ImageDecoder.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
// The error picture, top row first; W white, R red.
constexpr const char* kErrorPictureRows[8] = {"WWRRRRWW", "WRRWWRRW", "WRRWWRRW", "WWWWRRWW",
                                              "WWWRRWWW", "WWWWWWWW", "WWWRRWWW", "WWWRRWWW"};

bool FillErrorPicture(Texture2D& texture)
{
    if (!texture.InitTexture(8, 8, kTextureFormatRGB24, 0, 1, -1, 0))
        return false;
    uint8_t* pixels = texture.GetTextureDataForWriting()->GetData();
    for (int row = 0; row < 8; ++row)
    {
        // Stored bottom-up: the top row of the picture is the last row.
        const char* line = kErrorPictureRows[7 - row];
        for (int x = 0; x < 8; ++x)
        {
            uint8_t* pixel = pixels + (row * 8 + x) * 3;
            pixel[0] = 255;
            // Red is 255 in both colours; clearing green and blue turns white into red.
            pixel[1] = line[x] == 'R' ? 0 : 255;
            pixel[2] = line[x] == 'R' ? 0 : 255;
        }
    }
    return true;
}

bool TryDecode(Texture2D& texture, ImageDecoder& decoder, const uint8_t* data, size_t size, TextureFormat target, bool compress)
{
    decoder.SetMemorySource(data, size);
    if (decoder.IsFailed())
        return false;
    const int width = decoder.GetWidth();
    const int height = decoder.GetHeight();
    const bool toDXT = compress && gGraphicsCaps.hasS3TCCompression;
    const TextureFormat format = toDXT ? kTextureFormatDXT5 : target;
    // Read before any re-initialisation, so that the new store has mip maps just when the old one
    // did.
    const bool mips = texture.HasMipMap();
    // A store of the right size and format is reused as it is; only a change of either needs
    // InitTexture.
    if (texture.GetDataWidth() == width && texture.GetDataHeight() == height && texture.GetTextureData() != nullptr)
    {
        if (texture.GetTextureFormat() != format &&
            !texture.InitTexture(width, height, format, (mips ? kTextureInitMipMaps : 0) | kTextureInitNoFill, 1, -1, 0))
            return false;
    }
    else if (!texture.InitTexture(width, height, format, (mips ? kTextureInitMipMaps : 0) | kTextureInitNoFill, 1, -1, 0))
    {
        return false;
    }
    if (toDXT)
    {
        // Keeps the RGBA byte count within a signed 32-bit integer. 32768 × 16384 is 536870912
        // pixels, one over the limit, and is refused.
        if (int64_t(width) * int64_t(height) > std::numeric_limits<int32_t>::max() / 4)
            return false;
        // Decoded for a compressor this runtime does not have; the caller refuses DXT afterwards.
        dynamic_array<uint8_t> pixels(size_t(width) * size_t(height) * 4, kMemTempAlloc);
        decoder.Decode(pixels.data(), width * 4, true, kTextureFormatRGBA32);
        return !decoder.IsFailed();
    }
    SharedTextureData* store = texture.GetTextureDataForWriting();
    if (store == nullptr)
        return false;
    // The row stride must be the store's own. Flipping puts the file's top row last, as the store
    // is bottom-up.
    decoder.Decode(store->GetData(), GetStoredRowBytesFromWidthAndFormat(width, format), true, format);
    return !decoder.IsFailed();
}
} // namespace

bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool markNonReadable, bool compress)
{
    texture.UnshareTextureData();
    bool loaded = false;
    if (data != nullptr && size > 0)
    {
        if (data[0] == 0xFF)
        {
            JpegDecoder jpeg;
            loaded = TryDecode(texture, jpeg, data, size, kTextureFormatRGB24, compress);
        }
        if (!loaded && data[0] == 0x89)
        {
            PngDecoder png;
            loaded = TryDecode(texture, png, data, size, kTextureFormatARGB32, compress);
        }
    }
    // A failed decode may already have resized the texture; the error picture initialises it
    // again. The result can then still be true, so true doesn't prove that the input was decoded.
    if (!loaded && !FillErrorPicture(texture))
        return false;
    const TextureFormat format = texture.GetTextureFormat();
    if (format == kTextureFormatDXT1 || format == kTextureFormatDXT3 || format == kTextureFormatDXT5)
        return false;
    if (markNonReadable)
    {
        texture.SetIsReadable(false);
        texture.MarkScriptUnreadable();
    }
    return true;
}

bool LoadImageData(Texture2D& texture, const uint8_t* data, size_t size, bool markNonReadable, bool compress)
{
    if (!LoadImageIntoTexture(texture, data, size, markNonReadable, compress))
        return false;
    // Decoding filled only the base level, so the smaller levels are rebuilt from it before the
    // upload.
    texture.RebuildMipMapAndUpload();
    return true;
}
