/*
 * Moves texture data into GL and creates render surfaces with their storage. An upload binds the
 * texture, maps its format to one the device takes, reserves immutable storage where the format
 * row allows it, then walks faces and levels, decoding or converting through one scratch buffer
 * when the formats differ. Surface creation allocates a record, fills it, names the texture if
 * needed and then gives it storage. The storage helpers act on whichever texture is bound, so
 * binding must come first. Format rows come from the API layer's enum tables, and device limits
 * from gGraphicsCaps.
 */
#include "Runtime/GfxDevice/opengles/TextureUploadGLES.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Image/ImageReference.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/PVRTCDecoder.h"
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

namespace
{
// Clamping keeps the lookup inside the table: a negative format reads the first row, one past the
// end reads the last.
const GLenum* GetFormatRowGLES(ApiLayerGLES& api, int format)
{
    return api.GetEnumTables().textureFormats[std::clamp(format, 0, kTextureFormatCount - 1)];
}

// Rows that BuildTextureFormatTableGLES never filled still hold the invalid mark.
bool HasFormatEntryGLES(const GLenum* row) { return row[kGLESTextureInternal] != kGLESInvalidEnum; }

// The pixel-transfer type and format of a GL internal format; 0 and 0 for an unknown one.
void LookUpTransferFormatGLES(GLenum internal, GLenum& format, GLenum& type)
{
    // Uses the same fallback as the format table, so storage and later uploads agree on the
    // half-float token.
    const GLenum half = gGraphicsCaps.gl.halfFloatType != 0 ? gGraphicsCaps.gl.halfFloatType : GLenum(GL_HALF_FLOAT);
    format = 0;
    type = GL_UNSIGNED_BYTE;
    switch (internal)
    {
        case GL_ALPHA: case 0x803C: format = GL_ALPHA; break;
        case GL_RGB8: case 0x8C40: case GL_SRGB8: format = GL_RGB; break;
        case GL_RGBA8: case GL_SRGB_ALPHA_EXT: case GL_SRGB8_ALPHA8: format = GL_RGBA; break;
        case GL_R8: format = GL_RED; break;
        case GL_BGRA8_EXT: format = GL_BGRA_EXT; break;
        case GL_RGBA4: format = GL_RGBA; type = GL_UNSIGNED_SHORT_4_4_4_4; break;
        case GL_RGB5_A1: format = GL_RGBA; type = GL_UNSIGNED_SHORT_5_5_5_1; break;
        case GL_RGB10_A2: format = GL_RGBA; type = GL_UNSIGNED_INT_2_10_10_10_REV; break;
        case GL_RGB565: format = GL_RGB; type = GL_UNSIGNED_SHORT_5_6_5; break;
        case GL_R11F_G11F_B10F: format = GL_RGB; type = GL_UNSIGNED_INT_10F_11F_11F_REV; break;
        case GL_R16_EXT: format = GL_RED; type = GL_UNSIGNED_SHORT; break;
        case GL_R16F: format = GL_RED; type = half; break;
        case GL_RG16F: format = GL_RG; type = half; break;
        case GL_RGBA16F: format = GL_RGBA; type = half; break;
        case GL_R32F: format = GL_RED; type = GL_FLOAT; break;
        case GL_RG32F: format = GL_RG; type = GL_FLOAT; break;
        case GL_RGBA32F: format = GL_RGBA; type = GL_FLOAT; break;
        case GL_RGB32F: format = GL_RGB; type = GL_FLOAT; break;
        case GL_R32I: format = GL_RED_INTEGER; type = GL_INT; break;
        case GL_RG32I: format = GL_RG_INTEGER; type = GL_INT; break;
        case GL_RGBA32I: format = GL_RGBA_INTEGER; type = GL_INT; break;
        case GL_DEPTH_COMPONENT16: case GL_DEPTH_COMPONENT16_NONLINEAR_NV: format = GL_DEPTH_COMPONENT; type = GL_UNSIGNED_SHORT; break;
        case GL_DEPTH_COMPONENT24: format = GL_DEPTH_COMPONENT; type = GL_UNSIGNED_INT; break;
        case GL_DEPTH_STENCIL: case GL_DEPTH24_STENCIL8: format = GL_DEPTH_STENCIL; type = GL_UNSIGNED_INT_24_8; break;
        // Clears the GL_UNSIGNED_BYTE preset, which the 8-bit cases above rely on by leaving type
        // alone.
        default: type = 0; break;
    }
}

bool IsAlphaInternalFormatGLES(GLenum internal) { return internal == GL_ALPHA || internal == 0x803C; }
// The range spans the ETC2 and EAC enumerants, their sRGB variants included.
bool IsETCInternalFormatGLES(GLenum internal) { return internal == GL_ETC1_RGB8_OES || (internal >= 0x9270 && internal <= 0x9279); }

// Answers the edge in pixels below which AllocateImmutableStorage drops levels. Formats outside
// PVRTC and ETC answer 1, which drops nothing.
int GetCompressionBlockGLES(int dimension, GLenum internal)
{
    if (internal == GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG || internal == GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG)
        return dimension == kTexDim2D ? 8 : 16;
    if (internal == GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG || internal == GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG)
        return 16;
    return IsETCInternalFormatGLES(internal) ? 4 : 1;
}

// Works in place on 4-byte pixels: bytes 1, 2, 3, 4 become 4, 3, 2, 1.
void ReverseBytesOfPixelsGLES(uint8_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        std::reverse(pixels + 4 * i, pixels + 4 * i + 4);
}
}

bool NeedsDecompression(int format)
{
    const bool candidate = (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) || (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatATC_RGBA8) ||
                           (format >= kTexFormatEAC_R && format <= kTexFormatASTC_RGBA_12x12);
    // The candidate test runs first, so supportsTextureFormat is indexed only by formats inside
    // the compressed ranges. The warning below is printed on each call, not once per format.
    if (!candidate || gGraphicsCaps.supportsTextureFormat[format])
        return false;
    if (IsPVRTCFormat(format))
        PrintfConsole("WARNING: PVRTC texture format is not supported, decompressing texture\n");
    else if (format <= kTexFormatDXT5)
        PrintfConsole("WARNING: DXT texture format is not supported, decompressing texture\n");
    else if (format == kTexFormatETC_RGB4)
        PrintfConsole("WARNING: ETC texture format is not supported, decompressing texture\n");
    else if (format >= kTexFormatETC2_RGB && format <= kTexFormatETC2_RGBA8)
        PrintfConsole("WARNING: ETC2 texture format is not supported, decompressing texture\n");
    else if (format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8)
        PrintfConsole("WARNING: ATC texture format is not supported, decompressing texture\n");
    else
        PrintfConsole("WARNING: Compressed texture format (%d) is not supported, decompressing texture\n", format);
    return true;
}

// Unsupported compressed formats become RGBA32. Among the rest, formats with swapped channel order
// go to their RGB or RGBA counterpart. A result different from the argument tells the upload
// functions that the data must be rewritten first.
int GetUploadTextureFormat(int format)
{
    if (NeedsDecompression(format))
        return kTexFormatRGBA32;
    switch (format)
    {
        case kTexFormatAlpha8:
            // Alpha8 stays as it is on ES, and on desktop only when the swizzle (kind 2) can serve
            // it from the red channel.
            return IsGLLevelDesktop(gGraphicsCaps.gl.level) && gGraphicsCaps.gl.textureSwizzleKind != 2 ? int(kTexFormatRGBA32) : format;
        case kTexFormatARGB4444: return kTexFormatRGBA4444;
        case kTexFormatARGB32: return kTexFormatRGBA32;
        case kTexFormatBGR24: return kTexFormatRGB24;
        case kTexFormatARGBFloat:
        case kTexFormatBGRA32:
            return gGraphicsCaps.supportsTextureFormat[format] ? format : int(kTexFormatRGBA32);
        default: return format;
    }
}

// Acts on the texture bound to the target for this dimension. Callers must use the returned count,
// as it may be lower than the one they asked for.
int AllocateImmutableStorage(int dimension, uint32_t internalFormat, int width, int height, int depth, int levels)
{
    ApiLayerGLES& api = *GetCurrentApiLayerGLES();
    if (levels >= 2)
    {
        const int block = GetCompressionBlockGLES(dimension, internalFormat);
        // Removes the levels smaller than a block. A 256×256 ETC texture has 9 levels and a 4×4
        // block has 3, so 9 - 3 + 1 = 7 remain, the last being 4×4. The floor of 1 covers textures
        // smaller than a block.
        levels = std::max(1, levels - CalculateMipMapCount3D(block, block, 1) + 1);
    }
    const GLenum target = api.GetTextureTarget(dimension);
    GLint immutable = 0;
    // Immutable storage can be specified only once per texture, and a second glTexStorage call is
    // a GL error. A texture that already has it is left alone, and the trimmed request is
    // returned.
    GLES_CALL(api, glGetTexParameteriv)(target, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
    if (immutable != 0)
        return levels;
    if (dimension == kTexDim3D)
        GLES_CALL(api, glTexStorage3D)(target, levels, internalFormat, width, height, depth);
    else
        GLES_CALL(api, glTexStorage2D)(target, levels, internalFormat, width, height);
    // Sampling must stop at the last level that exists, which is one less than the count.
    if (gGraphicsCaps.hasMipMaxLevel)
        GLES_CALL(api, glTexParameteri)(target, GL_TEXTURE_MAX_LEVEL, levels - 1);
    return levels;
}

// Prefers immutable storage and falls back to glTexImage with no data, which reserves memory but
// leaves its contents undefined.
void AllocateTextureStorage(int dimension, uint32_t internalFormat, int width, int height, int depth, bool mipmapped, int samples)
{
    ApiLayerGLES& api = *GetCurrentApiLayerGLES();
    const GraphicsCaps& caps = gGraphicsCaps;
    const int levels = mipmapped ? CalculateMipMapCount3D(width, height, std::max(depth, 1)) : 1;
    // Alpha formats need the ES 2.0 storage extension, and ETC formats are shut out on restricted
    // drivers. Multisampled requests also bypass this path, because glTexStorage2D takes no sample
    // count.
    const bool storageAllowed = (!IsAlphaInternalFormatGLES(internalFormat) || caps.gl.hasES2TextureStorage) &&
                                !(caps.gl.restrictETCFormats && IsETCInternalFormatGLES(internalFormat));
    if (caps.gl.hasTextureStorage && storageAllowed && samples <= 1)
    {
        AllocateImmutableStorage(dimension, internalFormat, width, height, depth, levels);
        return;
    }
    GLenum format = 0, type = 0;
    LookUpTransferFormatGLES(internalFormat, format, type);
    GLenum texImageInternal = internalFormat;
    // BGRA repeats the choice made for the BGRA32 row of the format table, so a texture gets the
    // same internal format on both routes. It is tested before the ES 2.0 rule for that reason.
    if (internalFormat == GL_BGRA8_EXT && caps.gl.textureSwizzleKind == 1)
        texImageInternal = IsGLLevelDesktop(caps.gl.level) ? GLenum(GL_RGBA8) : caps.gl.hasTextureStorage ? GLenum(GL_BGRA8_EXT) : GLenum(GL_BGRA_EXT);
    else if (caps.gl.level == kGLLevelES20)
        texImageInternal = format; // OpenGL ES 2 takes the base format
    const GLenum target = api.GetTextureTarget(dimension);
    // glTexImage2D takes a single face, so a cube needs six calls; the cube target itself is not
    // accepted there. The storage path needs no such loop, as one glTexStorage2D call covers all
    // faces.
    if (dimension == kTexDimCube)
        for (GLenum face = 0; face < 6; ++face)
            GLES_CALL(api, glTexImage2D)(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, static_cast<GLint>(texImageInternal), width, height, 0, format, type, nullptr);
    else if (dimension == kTexDim3D)
        GLES_CALL(api, glTexImage3D)(target, 0, static_cast<GLint>(texImageInternal), width, height, depth, 0, format, type, nullptr);
    else if (samples > 1 && caps.gl.hasTextureMultisample)
        GLES_CALL(api, glTexStorage2DMultisample)(GL_TEXTURE_2D_MULTISAMPLE, samples, internalFormat, width, height, GL_TRUE);
    else
        GLES_CALL(api, glTexImage2D)(target, 0, static_cast<GLint>(texImageInternal), width, height, 0, format, type, nullptr);
    // Only level 0 was specified above; generating mipmaps creates the remaining levels.
    if (mipmapped)
        GLES_CALL(api, glGenerateMipmap)(target);
}

// Both buffers are tightly packed, slice after slice. For 4×4 RGBA32 a slice is 64 bytes, so the
// second begins at byte 64. The destination must already hold slices × the destination slice size.
void ConvertImage(int sourceFormat, int destinationFormat, int width, int height, int slices, const uint8_t* source, uint8_t* destination)
{
    const size_t sourceSlice = CalculateImageSize(width, height, sourceFormat);
    const size_t destinationSlice = CalculateImageSize(width, height, destinationFormat);
    for (int slice = 0; slice < slices; ++slice)
    {
        // The cast only satisfies the ImageReference constructor; this image is the source of the
        // blit.
        ImageReference from(width, height, static_cast<int32_t>(GetRowBytesFromWidthAndFormat(width, sourceFormat)), sourceFormat,
                            const_cast<uint8_t*>(source + sourceSlice * size_t(slice)));
        ImageReference to(width, height, static_cast<int32_t>(GetRowBytesFromWidthAndFormat(width, destinationFormat)), destinationFormat,
                          destination + destinationSlice * size_t(slice));
        to.BlitImage(from, 0);
    }
}

// Returns source bytes consumed, counted in the caller's format even when the pixels were decoded
// or converted, so the result can be compared with dataSize.
size_t UploadTextureGLES(GfxDeviceGLES& device, uint32_t texture, int dimension, int format, const uint8_t* data, size_t dataSize,
                         size_t faceStride, int width, int height, int depth, int levelCount, bool sRGB)
{
    ApiLayerGLES& api = device.GetApi();
    const GraphicsCaps& caps = gGraphicsCaps;
    // The swizzle and storage calls below act on the bound texture, so this must stay first.
    device.BindTextureOnUnit(texture, dimension, 0, 4);
    if (caps.gl.textureSwizzleKind == 2 &&
        (format == kTexFormatAlpha8 || format == kTexFormatBGR24 || format == kTexFormatR16 || format == kTexFormatBGRA32))
        api.SetTextureSwizzle(dimension, static_cast<int>(GetFormatRowGLES(api, format)[kGLESTextureChannels]));

    const int uploadFormat = GetUploadTextureFormat(format);
    const bool decompress = IsCompressedTextureFormat(format) && uploadFormat != format;
    const GLenum* row = GetFormatRowGLES(api, uploadFormat);
    // Leaves before any storage is reserved, yet after the bind and the swizzle have taken effect.
    if (!HasFormatEntryGLES(row) || data == nullptr)
        return 0;
    depth = std::max(depth, 1);
    levelCount = std::max(levelCount, 1);
    // Formats whose row lacks the storage flag keep the caller's level count. Otherwise the
    // trimmed count replaces it, so the loop never writes a level that the storage does not have.
    if (caps.gl.hasTextureStorage && (row[kGLESTextureFlags] & kGLESTextureFlagStorage) != 0)
        levelCount = AllocateImmutableStorage(dimension, sRGB ? row[kGLESTextureSRGBInternal] : row[kGLESTextureSized], width, height, depth, levelCount);

    uint8_t* scratch = nullptr;
    if (uploadFormat != format)
    {
        const int block = GetTextureFormatBlockSize(format);
        // Sized for level 0, the largest, so one buffer serves all levels and faces. Rounding up
        // to a block matters for small textures: a 2×2 DXT image still decodes a whole 4×4 block,
        // 64 bytes of RGBA32.
        const size_t bytes = CalculateImageSize(std::max(width, block), std::max(height, block), uploadFormat) * size_t(depth);
        scratch = static_cast<uint8_t*>(ORLEN_MALLOC(kMemTexture, bytes));
    }
    const int faces = dimension == kTexDimCube ? 6 : 1;
    size_t uploaded = 0;
    for (int face = 0; face < faces; ++face)
    {
        const GLenum target = dimension == kTexDimCube ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) : api.GetTextureTarget(dimension);
        // Each face starts at its own stride, independent of how many levels of the previous face
        // were uploaded.
        size_t offset = faceStride * size_t(face);
        for (int level = 0; level < levelCount; ++level)
        {
            // Halving stops at 1 per axis: 8×2 goes 4×1, 2×1, 1×1.
            const int w = std::max(width >> level, 1), h = std::max(height >> level, 1), d = std::max(depth >> level, 1);
            const size_t levelSize = CalculateImageSize(w, h, format) * size_t(d);
            // The data must hold the whole level: a short buffer ends the upload here.
            if (offset > dataSize || levelSize > dataSize - offset)
                break;
            const uint8_t* levelData = data + offset;
            if (decompress)
            {
                const int pitch = std::max(w, GetTextureFormatBlockSize(format));
                // The buffer is reused, so clearing it keeps pixels of an earlier level or face
                // out of places the decoder leaves unwritten.
                std::memset(scratch, 0, CalculateImageSize(pitch, std::max(h, GetTextureFormatBlockSize(format)), uploadFormat));
                DecompressPVRTC(format, w, h, levelData, levelSize, w, scratch);
                // For these two formats the decoded pixels need their four bytes turned round
                // before they go up as RGBA32.
                if (format == kTexFormatDXT3 || format == kTexFormatDXT5)
                    ReverseBytesOfPixelsGLES(scratch, size_t(w) * size_t(h));
                levelData = scratch;
            }
            else if (scratch != nullptr)
            {
                ConvertImage(format, uploadFormat, w, h, d, levelData, scratch);
                levelData = scratch;
            }
            // The pointer comparison tells whether the pixels were rewritten, and so which size
            // applies. An unsupported 8×8 DXT1 level reads 32 bytes but uploads 8 × 8 × 4 = 256.
            api.UploadTextureImage(dimension, target, uploadFormat, sRGB, level, w, h, d, levelData,
                                   levelData == scratch ? CalculateImageSize(w, h, uploadFormat) * size_t(d) : levelSize);
            // Advances by the source size, since offset walks the caller's data and not the
            // scratch buffer.
            offset += levelSize;
            uploaded += levelSize;
        }
    }
    if (scratch != nullptr)
        FreeWithLabel(scratch, kMemTexture);
    return uploaded;
}

// Replaces part of an existing 2D level and allocates no storage, so the level must already exist.
void UploadTextureSubRectGLES(GfxDeviceGLES& device, uint32_t texture, int format, const uint8_t* data, size_t dataSize, int level, int x, int y,
                              int width, int height)
{
    ApiLayerGLES& api = device.GetApi();
    // Bad rectangles and short data are dropped before the bind, leaving the device's bindings as
    // they were.
    if (data == nullptr || width <= 0 || height <= 0 || dataSize < CalculateImageSize(width, height, format))
        return;
    device.BindTextureOnUnit(texture, kTexDim2D, 0, 4);
    const int uploadFormat = GetUploadTextureFormat(format);
    if (!HasFormatEntryGLES(GetFormatRowGLES(api, uploadFormat)))
        return;
    // With equal formats, compressed ones included, the caller's data goes straight through
    // without a copy.
    if (uploadFormat == format)
    {
        api.UploadTextureSubData(texture, kTexDim2D, level, format, false, x, y, 0, width, height, 1, CalculateImageSize(width, height, format), data);
        return;
    }
    if (IsCompressedTextureFormat(format))
        return; // a compressed rectangle has no decoder-sized counterpart in the upload format
    const int block = GetTextureFormatBlockSize(format);
    const int w = std::max(width, block), h = std::max(height, block);
    uint8_t* scratch = static_cast<uint8_t*>(ORLEN_MALLOC(kMemTexture, CalculateImageSize(w, h, uploadFormat)));
    ConvertImage(format, uploadFormat, width, height, 1, data, scratch);
    api.UploadTextureSubData(texture, kTexDim2D, level, uploadFormat, false, x, y, 0, width, height, 1, CalculateImageSize(width, height, uploadFormat), scratch);
    FreeWithLabel(scratch, kMemTexture);
}

// The caller owns the record and gives it back through FreeRenderSurfaceRecord, which uses the
// same memory label.
RenderSurfaceGLES* AllocateRenderSurfaceRecord(bool color)
{
    RenderSurfaceGLES* surface = ORLEN_NEW(RenderSurfaceGLES, kMemGfxDevice)();
    surface->colorSurface = color ? 1 : 0;
    return surface;
}

void FreeRenderSurfaceRecord(RenderSurfaceGLES* surface)
{
    if (surface != nullptr)
        ORLEN_DELETE(surface, kMemGfxDevice);
}

// Fills the record and makes sure its texture ID has a GL name. Storage comes afterwards from
// GiveRenderSurfaceStorageGLES, which reads the fields set here.
void CreateRenderSurfaceGLES(GfxDeviceGLES& device, RenderSurfaceGLES& surface, bool color, int dimension, TextureID texture,
                             uint32_t renderbuffer, uint32_t glFormat, const RenderSurfaceDescGLES& desc)
{
    surface.width = desc.width;
    surface.height = desc.height;
    surface.samples = std::max(desc.samples, 1);
    // A never-used surface keeps this one flag and drops the others; no GL object is made for it.
    if (desc.flags & kSurfaceCreateNeverUsed)
    {
        surface.flags = kSurfaceCreateNeverUsed;
        return;
    }
    surface.colorSurface = color ? 1 : 0;
    surface.depth = std::max(desc.depth, 1);
    surface.dimension = dimension;
    surface.flags = desc.flags;
    // Clamps to the device's range: 8 requested with a limit of 4 gives 4, and a limit of 0 counts
    // as 1.
    surface.samples = std::min(std::max(desc.samples, 1), std::max(gGraphicsCaps.gl.maxSamples, 1));
    surface.textureID = texture;
    surface.renderbuffer = renderbuffer;
    surface.glFormat = glFormat;
    if (texture != 0 && renderbuffer == 0)
    {
        TextureEntryGLES& entry = FindOrCreateTextureEntryGLES(texture);
        // An ID that already has a GL texture keeps it. The target field receives the dimension
        // value, not a GL enumerant.
        if (entry.name == 0)
        {
            entry.name = device.GetApi().CreateTexture(dimension);
            entry.target = static_cast<uint32_t>(dimension);
        }
    }
}

namespace
{
// A texture takes precedence. Without one, a renderbuffer is created only if the caller brought
// none; a renderbuffer passed in is taken as having its storage.
void GiveRenderSurfaceStorageGLES(GfxDeviceGLES& device, RenderSurfaceGLES& surface, int requestedSamples)
{
    ApiLayerGLES& api = device.GetApi();
    device.BindTextureOnUnit(0, kTexDim2D, 0, 4);
    if (surface.textureID != 0)
    {
        // No virtual-reality module exists to provide storage: a surface flagged for one gets the
        // device's own.
        TextureEntryGLES& entry = FindOrCreateTextureEntryGLES(surface.textureID);
        // AllocateTextureStorage has no texture parameter and writes to what is bound here. The
        // binding also outlives this function, which CreateDepthSurfaceGLES relies on.
        device.BindTextureOnUnit(entry.name, surface.dimension, 0, 4);
        AllocateTextureStorage(surface.dimension, surface.glFormat, surface.width, surface.height, surface.depth, (surface.flags & kSurfaceCreateMipmap) != 0,
                               requestedSamples);
        if (surface.dimension == kTexDim2D)
            api.SetTextureSampling(kTexDim2D, 1, 1, 0, (surface.flags & kSurfaceCreateMipmap) != 0, 0.0f);
    }
    else if (surface.renderbuffer == 0)
        surface.renderbuffer = api.CreateRenderbuffer(surface.samples, surface.glFormat, surface.width, surface.height);
}
}

RenderSurfaceGLES* CreateColorSurfaceGLES(GfxDeviceGLES& device, int renderTextureFormat, TextureID texture, uint32_t renderbuffer, int dimension,
                                          const RenderSurfaceDescGLES& desc)
{
    RenderSurfaceGLES* surface = AllocateRenderSurfaceRecord(true);
    if (desc.flags & kSurfaceCreateNeverUsed)
    {
        CreateRenderSurfaceGLES(device, *surface, true, dimension, 0, 0, 0, desc);
        return surface;
    }
    const int index = std::clamp(renderTextureFormat, 0, kRenderTextureFormatCount - 1);
    GLenum format = device.GetApi().GetEnumTables().renderTextureFormats[index];
    // The sRGB flag overrides the format looked up from the table, whatever renderTextureFormat
    // was asked for.
    if (desc.flags & kSurfaceCreateSRGB)
        format = gGraphicsCaps.gl.sRGBAlphaFormat;
    CreateRenderSurfaceGLES(device, *surface, true, dimension, texture, renderbuffer, format, desc);
    GiveRenderSurfaceStorageGLES(device, *surface, desc.samples);
    // Binding the texture for random writes needs its render-texture format.
    if (texture != 0 && renderbuffer == 0)
        FindOrCreateTextureEntryGLES(texture).renderTextureFormat = index;
    return surface;
}

RenderSurfaceGLES* CreateDepthSurfaceGLES(GfxDeviceGLES& device, int depthFormat, TextureID texture, uint32_t renderbuffer, int dimension,
                                          const RenderSurfaceDescGLES& desc)
{
    RenderSurfaceGLES* surface = AllocateRenderSurfaceRecord(false);
    RenderSurfaceDescGLES depthDesc = desc;
    // Depth surfaces have a single slice whatever the caller asks; the change is made on a copy
    // because desc is const.
    depthDesc.depth = 1;
    if (desc.flags & kSurfaceCreateNeverUsed)
    {
        CreateRenderSurfaceGLES(device, *surface, false, dimension, 0, 0, 0, depthDesc);
        return surface;
    }
    const GLenum format = device.GetApi().GetEnumTables().depthFormats[std::clamp(depthFormat, 0, 2)];
    CreateRenderSurfaceGLES(device, *surface, false, dimension, texture, renderbuffer, format, depthDesc);
    GiveRenderSurfaceStorageGLES(device, *surface, desc.samples);
    // Depth comparison turns the texture into a shadow sampler: a lookup passes when the reference
    // is less than or equal to the stored depth. The parameters go to the texture still bound from
    // the storage step.
    if (texture != 0 && (desc.flags & kSurfaceCreateShadowmap) && (desc.samples < 2 || gGraphicsCaps.gl.hasTextureMultisample))
    {
        ApiLayerGLES& api = device.GetApi();
        const GLenum target = api.GetTextureTarget(dimension);
        GLES_CALL(api, glTexParameteri)(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        GLES_CALL(api, glTexParameteri)(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    return surface;
}

// Makes the same kind of record as the never-used path of the functions above, but needs no device
// and issues no GL call.
RenderSurfaceGLES* CreateDummySurfaceGLES(bool color, const RenderSurfaceDescGLES& desc)
{
    RenderSurfaceGLES* surface = AllocateRenderSurfaceRecord(color);
    surface->width = desc.width;
    surface->height = desc.height;
    surface->samples = std::max(desc.samples, 1);
    surface->flags = kSurfaceCreateNeverUsed;
    return surface;
}

void RegisterNativeSurfaceTexture(GfxDeviceGLES& device, RenderSurfaceGLES& surface, uint32_t textureName)
{
    // A new ID is made only when the surface has none, so a later call points the same ID at
    // another GL texture.
    if (surface.textureID == 0)
        surface.textureID = device.CreateTextureID();
    device.RegisterNativeTextureWithDimension(surface.textureID, textureName, kTexDim2D);
}
