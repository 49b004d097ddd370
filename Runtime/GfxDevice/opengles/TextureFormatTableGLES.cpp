/*
 * Fills the table that turns a texture format into the GL enumerants and flags read by the upload
 * path. Every row first gets an invalid mark, then the plain formats, BGRA32 and the compressed
 * families overwrite theirs, so a format left out keeps the mark and UploadTextureGLES turns it
 * away. The choices rest on the GL level, immutable storage, the swizzle kind and the sRGB and ETC
 * caps. Order counts: BGRA32 reads the finished RGBA32 row, and the ETC restriction rewrites flags
 * that the ETC rows have just received.
 */
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"
#include "Runtime/GfxDevice/opengles/ApiLayerGLES.h"

namespace
{
constexpr GLenum kGLAlpha8 = 0x803C;                 // GL_ALPHA8_EXT
constexpr GLenum kGLSRGBEXT = 0x8C40;                // GL_SRGB_EXT
constexpr GLenum kGLCompressedSRGBDXT1 = 0x8C4C, kGLCompressedSRGBAlphaDXT3 = 0x8C4E, kGLCompressedSRGBAlphaDXT5 = 0x8C4F;
constexpr GLenum kGLCompressedDXT1 = 0x83F0, kGLCompressedDXT3 = 0x83F2, kGLCompressedDXT5 = 0x83F3;
constexpr GLenum kGLPVRTC[4] = {0x8C01, 0x8C03, 0x8C00, 0x8C02};       // RGB 2, RGBA 2, RGB 4, RGBA 4
// Keeps the order of kGLPVRTC, because one loop index picks from both arrays; that is why the
// values do not ascend.
constexpr GLenum kGLPVRTCsRGB[4] = {0x8A54, 0x8A56, 0x8A55, 0x8A57};
// Runs in step with the formats from kTexFormatEAC_R on. Index 4 also serves kTexFormatETC_RGB4
// when the level is not ES 2.0.
constexpr GLenum kGLEACETC2[7] = {0x9270, 0x9271, 0x9272, 0x9273, 0x9274, 0x9276, 0x9278};
constexpr GLenum kGLASTC[6] = {0x93B0, 0x93B2, 0x93B4, 0x93B7, 0x93BB, 0x93BD};

struct TextureFormatRowGLES
{
    GLenum sized;
    GLenum base;       // the pixel-transfer format, also the internal format on ES 2.0 without storage
    GLenum type;
    // A code, not a count: BGR24 carries 5 and ARGB32 carries 8, though they hold three and four
    // channels. UploadTextureGLES hands it to SetTextureSwizzle.
    int channels;
};
}

// Rows by texture format: the internal format glTexImage takes, the sRGB internal format, the
// pixel-transfer format and type, the flags, the sized internal format and the channel code.
void BuildTextureFormatTableGLES(const GraphicsCaps& caps, int level, GLenum (&table)[kTextureFormatCount][kGLESTextureFormatColumnCount])
{
    const GraphicsCapsGL& gl = caps.gl;
    const bool es20 = level == kGLLevelES20;
    const bool storage = gl.hasTextureStorage;
    // On ES 2.0 glTexImage2D wants the internal format equal to the transfer format, while
    // glTexStorage wants a sized one; hence base formats only when storage is absent.
    const bool unsized = es20 && !storage;
    const bool swizzle = gl.textureSwizzleKind == 2;
    const GLenum half = gl.halfFloatType != 0 ? gl.halfFloatType : GLenum(GL_HALF_FLOAT);
    const uint32_t storageFlag = storage ? uint32_t(kGLESTextureFlagStorage) : 0u;

    for (auto& row : table)
    {
        for (GLenum& value : row)
            value = kGLESInvalidEnum;
        // Flags are tested bit by bit, so they start at 0: the invalid mark could read as set
        // flags.
        row[kGLESTextureFlags] = 0;
    }
    // An srgb of 0 means no sRGB variant, and the linear format fills that column. Flags of ~0u
    // mean the default, since 0 is a real value that Alpha8 passes. RGBA32 on ES 2.0 without
    // storage gets GL_RGBA as internal, GL_SRGB_ALPHA_EXT as sRGB, and still GL_RGBA8 as sized.
    auto setPlain = [&](int format, TextureFormatRowGLES row, GLenum srgb = 0, uint32_t flags = ~0u) {
        GLenum* entry = table[format];
        entry[kGLESTextureInternal] = unsized ? row.base : row.sized;
        entry[kGLESTextureSRGBInternal] = srgb != 0 ? srgb : entry[kGLESTextureInternal];
        entry[kGLESTextureFormat] = row.base;
        entry[kGLESTextureType] = row.type;
        entry[kGLESTextureFlags] = flags != ~0u ? flags : storageFlag;
        entry[kGLESTextureSized] = row.sized;
        entry[kGLESTextureChannels] = static_cast<GLenum>(row.channels);
    };
    // Compressed uploads in GL name no separate transfer format or type, so the format column
    // repeats the internal format and the type is a filler.
    auto setCompressed = [&](int format, GLenum internal, GLenum srgb, int channels, uint32_t extraFlags = 0) {
        GLenum* entry = table[format];
        entry[kGLESTextureInternal] = internal;
        entry[kGLESTextureSRGBInternal] = srgb;
        entry[kGLESTextureFormat] = internal;
        entry[kGLESTextureType] = GL_UNSIGNED_BYTE;
        entry[kGLESTextureFlags] = kGLESTextureFlagCompressed | extraFlags | storageFlag;
        entry[kGLESTextureSized] = internal;
        entry[kGLESTextureChannels] = static_cast<GLenum>(channels);
    };

    const GLenum srgbRGB = unsized ? kGLSRGBEXT : GLenum(GL_SRGB8);
    const GLenum srgbRGBA = unsized ? GLenum(GL_SRGB_ALPHA_EXT) : GLenum(GL_SRGB8_ALPHA8);
    // Alpha8 lives in the red channel where the swizzle can move it to alpha. On ES 2.0 its flags
    // are 0, so UploadTextureGLES skips immutable storage for it even when the device has it.
    setPlain(kTexFormatAlpha8, swizzle ? TextureFormatRowGLES{GL_R8, GL_RED, GL_UNSIGNED_BYTE, 7} : TextureFormatRowGLES{kGLAlpha8, GL_ALPHA, GL_UNSIGNED_BYTE, 7},
             0, es20 ? 0u : storageFlag);
    setPlain(kTexFormatARGB4444, {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 6});
    setPlain(kTexFormatRGB24, {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, 4}, srgbRGB);
    setPlain(kTexFormatRGBA32, {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4}, srgbRGBA);
    // Same GL layout as RGBA32; only the channel code tells the two rows apart, as with ARGB4444
    // and RGBA4444.
    setPlain(kTexFormatARGB32, {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 8}, srgbRGBA);
    setPlain(kTexFormatARGBFloat, {GL_RGBA32F, GL_RGBA, GL_FLOAT, 4});
    setPlain(kTexFormatRGB565, {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 3});
    setPlain(kTexFormatBGR24, {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, 5}, srgbRGB);
    setPlain(kTexFormatR16, {GL_R16_EXT, GL_RED, GL_UNSIGNED_SHORT, 7});
    setPlain(kTexFormatRGBA4444, {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 4});
    setPlain(kTexFormatRHalf, {GL_R16F, GL_RED, half, 1});
    setPlain(kTexFormatRGHalf, {GL_RG16F, GL_RG, half, 2});
    setPlain(kTexFormatRGBAHalf, {GL_RGBA16F, GL_RGBA, half, 4});
    setPlain(kTexFormatRFloat, {GL_R32F, GL_RED, GL_FLOAT, 1});
    setPlain(kTexFormatRGFloat, {GL_RG32F, GL_RG, GL_FLOAT, 2});
    setPlain(kTexFormatRGBAFloat, {GL_RGBA32F, GL_RGBA, GL_FLOAT, 4});
    setPlain(kTexFormatRGBFloat, {GL_RGB32F, GL_RGB, GL_FLOAT, 3});

    // BGRA32: with the BGRA8888 extensions (swizzle kind 1) the data goes in as BGRA; otherwise as RGBA32.
    {
        GLenum* entry = table[kTexFormatBGRA32];
        const bool bgraTransfer = gl.textureSwizzleKind == 1;
        // Desktop GL accepts BGRA transfer into GL_RGBA8, while the ES extension wants a BGRA
        // internal format: sized with storage, unsized without.
        if (bgraTransfer)
            entry[kGLESTextureInternal] = IsGLLevelDesktop(level) ? GLenum(GL_RGBA8) : storage ? GLenum(GL_BGRA8_EXT) : GLenum(GL_BGRA_EXT);
        else
            entry[kGLESTextureInternal] = table[kTexFormatRGBA32][kGLESTextureInternal];
        entry[kGLESTextureSRGBInternal] = gl.hasSRGB ? srgbRGBA : entry[kGLESTextureInternal];
        entry[kGLESTextureFormat] = bgraTransfer ? GLenum(GL_BGRA_EXT) : GLenum(GL_RGBA);
        entry[kGLESTextureType] = GL_UNSIGNED_BYTE;
        entry[kGLESTextureFlags] = storageFlag;
        // Stored as what goes in: BGRA only with the BGRA transfer, else RGBA read through the swizzle.
        entry[kGLESTextureSized] = bgraTransfer ? GLenum(GL_BGRA8_EXT) : table[kTexFormatRGBA32][kGLESTextureSized];
        entry[kGLESTextureChannels] = 6;
    }

    const bool srgbS3TC = gl.hasSRGBCompressedS3TC;
    setCompressed(kTexFormatDXT1, kGLCompressedDXT1, srgbS3TC ? kGLCompressedSRGBDXT1 : kGLCompressedDXT1, 4);
    setCompressed(kTexFormatDXT3, kGLCompressedDXT3, srgbS3TC ? kGLCompressedSRGBAlphaDXT3 : kGLCompressedDXT3, 4);
    setCompressed(kTexFormatDXT5, kGLCompressedDXT5, srgbS3TC ? kGLCompressedSRGBAlphaDXT5 : kGLCompressedDXT5, 4);
    // Odd indices are the RGBA variants: i = 1 gives 4 channels, i = 2 gives 3.
    for (int i = 0; i < 4; ++i)
        setCompressed(kTexFormatPVRTC_RGB2 + i, kGLPVRTC[i], gl.hasPVRTCsRGB ? kGLPVRTCsRGB[i] : kGLPVRTC[i], (i & 1) ? 4 : 3);
    // The ETC family: bit 1; without immutable storage when the driver is restricted.
    const uint32_t etcFlags = kGLESTextureFlagETC;
    // ETC2 decoders also read ETC1 data, so outside ES 2.0 the ETC2 RGB enumerant stands in for
    // ETC1.
    setCompressed(kTexFormatETC_RGB4, es20 ? GLenum(GL_ETC1_RGB8_OES) : kGLEACETC2[4], es20 ? GLenum(GL_ETC1_RGB8_OES) : kGLEACETC2[4], 3, etcFlags);
    table[kTexFormatETC_RGB4][kGLESTextureSized] = GL_ETC1_RGB8_OES;
    setCompressed(kTexFormatATC_RGB4, GL_ATC_RGB_AMD, GL_ATC_RGB_AMD, 3);
    setCompressed(kTexFormatATC_RGBA8, GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 4);
    static const int kEACETC2Channels[7] = {1, 1, 2, 2, 3, 4, 4};
    for (int i = 0; i < 7; ++i)
        setCompressed(kTexFormatEAC_R + i, kGLEACETC2[i], kGLEACETC2[i], kEACETC2Channels[i], etcFlags);
    // Rewrites the flags without the storage bit, so it must follow the setCompressed calls above.
    // AllocateTextureStorage applies the same restriction to render textures.
    if (gl.restrictETCFormats)
    {
        table[kTexFormatETC_RGB4][kGLESTextureFlags] = kGLESTextureFlagCompressed | kGLESTextureFlagETC;
        for (int i = 0; i < 7; ++i)
            table[kTexFormatEAC_R + i][kGLESTextureFlags] = kGLESTextureFlagCompressed | kGLESTextureFlagETC;
    }
    // GL has one enumerant per ASTC block size for both RGB and RGBA; the rows differ in the
    // channel code.
    for (int i = 0; i < 6; ++i)
    {
        setCompressed(kTexFormatASTC_RGB_4x4 + i, kGLASTC[i], kGLASTC[i], 3);
        setCompressed(kTexFormatASTC_RGBA_4x4 + i, kGLASTC[i], kGLASTC[i], 4);
    }
}
