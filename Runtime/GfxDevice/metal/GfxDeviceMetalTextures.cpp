/*
 * Creates, fills, binds, reads back and frees the Metal textures behind engine texture ids and
 * render surfaces. Uploads and surface creation register a native texture under its id, and
 * binding, parameter changes and sub-image updates find it again through that record. Draw-time
 * bindings are cached in m_TextureTable, so they can be replayed on a new encoder. Readbacks and
 * grabs interrupt the running render pass: they first mark the active targets to be loaded again,
 * end the encoder, and finally set the pass state so that rendering can resume. The Metal context,
 * with its encoder, command buffer and active setup, is the state these steps share.
 */
#include <algorithm>
#include <cstring>
#include <vector>
#include "Runtime/Core/Foundation/Image/ImageReference.h"
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"
#include "Runtime/GfxDevice/Core/TextureIdMap.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

namespace
{
// The public upload methods pass one of these to UploadTexture, where it decides the Metal texture
// type, the number of slices and whether depth layers are walked.
constexpr int kTextureKind2D = 2;
constexpr int kTextureKind3D = 3;
constexpr int kTextureKindCube = 4;

// Rounds down by counting halvings: 16 gives 4, 5 gives 2, and 1 or less gives 0.
int Log2(int value)
{
    int result = 0;
    while (value > 1)
    {
        value >>= 1;
        ++result;
    }
    return result;
}

bool IsPVRTC(int format) { return format >= 30 && format <= 33; }

// The caller owns the returned record; it is released by DestroyRenderSurface or
// DeallocRenderSurface. Width and height are stored as given, while the creation methods raise
// them to at least 1 for the texture itself.
RenderSurfaceMetal* NewSurfaceRecord(TextureID texture, int width, int height, int samples, uint32_t flags, bool color)
{
    auto* surface = new RenderSurfaceMetal();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    // A request for 0 samples becomes 1 and a request for 8 becomes 4, so later tests can rely on
    // a count from 1 to 4.
    surface->samples = std::clamp(samples, 1, 4);
    surface->flags = flags;
    surface->colorSurface = color ? 1 : 0;
    return surface;
}

// Rows of an image in reverse order, in place.
void FlipRows(uint8_t* data, int rowBytes, int height)
{
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    // The two indices meet in the middle: with 5 rows, 0 and 4 are swapped, then 1 and 3, and row
    // 2 stays. A height of 0 or 1 does nothing.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    {
        std::memcpy(row.data(), data + size_t(top) * rowBytes, size_t(rowBytes));
        std::memcpy(data + size_t(top) * rowBytes, data + size_t(bottom) * rowBytes, size_t(rowBytes));
        std::memcpy(data + size_t(bottom) * rowBytes, row.data(), size_t(rowBytes));
    }
}

// A multisampled color surface keeps its single-sample texture in secondTexture, and that is the
// one that can be copied or read by the CPU. Other color surfaces fall back to the main texture.
// The reference points into the surface, so it lasts no longer than the surface does.
const mtl::TextureRef& SourceTexture(const RenderSurfaceMetal& surface) { return surface.secondTexture != nullptr ? surface.secondTexture : surface.texture; }
}

void GfxDeviceMetal::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture)
{
    MetalRegisterTexture(texture, mtl::TextureRef(reinterpret_cast<mtl::Texture*>(nativeTexture)));
}

void GfxDeviceMetal::UnregisterNativeTexture(TextureID texture) { MetalFreeTextureRecord(texture); }

// The pointer is borrowed from the record, with no ownership handed over; an unknown id gives
// null.
void* GfxDeviceMetal::GetNativeTexturePointer(TextureID texture)
{
    const MetalTextureRecord* record = FindMetalTextureRecord(texture);
    return record != nullptr ? record->texture.get() : nullptr;
}

// Unlike UnregisterNativeTexture, this also drops the byte count that the upload methods entered
// in the statistics.
void GfxDeviceMetal::DeleteTexture(TextureID texture)
{
    m_Stats.ForgetTextureBytes(texture);
    MetalFreeTextureRecord(texture);
}

// Only the record changes here. The sampler is derived from these fields in MetalBindTexture, so
// new settings take effect when the texture is next bound.
void GfxDeviceMetal::SetTextureParams(TextureID texture, int, int filterMode, int wrapMode, int anisoLevel, bool hasMipMap, int, float)
{
    MetalTextureRecord* record = FindMetalTextureRecord(texture);
    if (record == nullptr)
        return;
    record->filterMode = uint8_t(filterMode);
    record->wrapMode = uint8_t(wrapMode);
    // Clamped because the field is one byte: 300 is kept as 255, where a bare cast would wrap it
    // to 44.
    record->anisoLevel = uint8_t(std::clamp(anisoLevel, 0, 255));
    // Bit 0 holds the mipmap flag; the other bits of the record are carried over.
    record->flags = uint8_t((record->flags & ~1u) | (hasMipMap ? 1u : 0u));
}

// Returns false only when the id has no record. The result tells SetTextures whether the binding
// may be entered in the table.
bool GfxDeviceMetal::MetalBindTexture(int stage, int textureUnit, int samplerUnit, TextureID texture)
{
    const MetalTextureRecord* record = FindMetalTextureRecord(texture);
    if (record == nullptr)
        return false;
    // Without an encoder there is nothing to bind to yet, but the id is known, so the answer is
    // still true: the caller records the binding and RebindTextures can apply it later. Stages
    // other than vertex and fragment are accepted the same way, with no Metal call.
    mtl::RenderCommandEncoder* encoder = GetMetalContext().encoder.get();
    if (encoder == nullptr || (stage != kShaderVertex && stage != kShaderFragment))
        return true;
    const mtl::SamplerStateRef sampler = m_Samplers.Get(*GetMetalContext().device, GetSamplerSettings(*record));
    // A negative sampler unit means the sampler shares the index of its texture.
    const uint64_t samplerIndex = uint64_t(samplerUnit >= 0 ? samplerUnit : textureUnit);
    if (stage == kShaderFragment)
    {
        encoder->SetFragmentTexture(record->texture, uint64_t(textureUnit));
        encoder->SetFragmentSamplerState(sampler, samplerIndex);
    }
    else
    {
        encoder->SetVertexTexture(record->texture, uint64_t(textureUnit));
        encoder->SetVertexSamplerState(sampler, samplerIndex);
    }
    return true;
}

// Binds what differs from m_TextureTable and skips units outside the table, so repeating a binding
// costs no encoder calls.
void GfxDeviceMetal::SetTextures(int stage, int count, const GfxTextureBinding* bindings)
{
    if (stage < 0 || stage >= kShaderStageCount || bindings == nullptr)
        return;
    for (int i = 0; i < count; ++i)
    {
        const GfxTextureBinding& binding = bindings[i];
        if (binding.textureUnit < 0 || binding.textureUnit >= kTextureUnits || m_TextureTable[stage][binding.textureUnit] == binding.texture)
            continue;
        // The table is updated only after a successful bind. An id with no record yet is therefore
        // tried again on the next call instead of being taken as already bound.
        if (MetalBindTexture(stage, binding.textureUnit, binding.samplerIndex, binding.texture))
            m_TextureTable[stage][binding.textureUnit] = binding.texture;
    }
}

// Replays the table on the current encoder, since a new Metal encoder starts with no textures or
// samplers set. Ids 0 and -1 stand for empty units and are skipped.
void GfxDeviceMetal::RebindTextures()
{
    for (int stage = 0; stage < kShaderStageCount; ++stage)
        for (int unit = 0; unit < kTextureUnits; ++unit)
            if (m_TextureTable[stage][unit] != TextureID(-1) && m_TextureTable[stage][unit] != 0)
                MetalBindTexture(stage, unit, unit, m_TextureTable[stage][unit]);
    m_TexturesDirty = false;
}

// Shared path of the 2D, cube and 3D uploads. The data must hold, for each face in turn, its
// levels from largest to smallest, tightly packed in the given format. faceStride is the distance
// between faces and matters only for cubes.
void GfxDeviceMetal::UploadTexture(TextureID texture, int kind, const uint8_t* data, size_t dataSize, size_t faceStride, int width, int height, int depth,
                                   int format, int mipCount, bool sRGB)
{
    if (width <= 0 || height <= 0 || depth <= 0 || data == nullptr)
        return;
    // Metal may not take the engine format directly; uploadFormat is then a different one, and
    // each image is converted to it before it is written.
    const MetalPixelFormatChoice choice = GetMetalPixelFormat(format, sRGB);
    const int upload = choice.uploadFormat;
    const int block = kind == kTextureKindCube && (upload == 32 || upload == 33) ? 16 : GetTextureFormatBlockSize(upload);
    // Levels smaller than one compression block are left out. With a block size of 4, a 256 pixel
    // texture with 9 levels keeps 9 - 2 = 7, the last being 4x4. At least one level always
    // remains.
    const int levels = std::max(1, mipCount - Log2(block));

    MetalTextureRecord* record = FindMetalTextureRecord(texture);
    mtl::TextureRef native = record != nullptr ? record->texture : nullptr;
    const bool mismatched = native != nullptr && (native->GetWidth() != uint64_t(width) || native->GetHeight() != uint64_t(height) ||
                                                  native->GetPixelFormat() != choice.pixelFormat || native->GetMipmapLevelCount() != uint64_t(levels));
    if (native == nullptr || mismatched)
    {
        // A texture of another size, format or level count is made again: writing the new image
        // into the old one would leave it wrong or write past its levels.
        mtl::TextureDescriptor descriptor;
        descriptor.textureType = kind == kTextureKind3D ? mtl::TextureType3D : kind == kTextureKindCube ? mtl::TextureTypeCube : mtl::TextureType2D;
        descriptor.pixelFormat = choice.pixelFormat;
        descriptor.width = uint64_t(width);
        descriptor.height = uint64_t(height);
        descriptor.depth = uint64_t(depth);
        descriptor.mipmapLevelCount = uint64_t(levels);
        native = GetMetalContext().device->NewTextureWithDescriptor(descriptor);
        if (native == nullptr)
        {
            // On failure the record goes too, so the id does not keep showing an old texture that
            // no longer matches the requested image.
            MetalFreeTextureRecord(texture);
            return;
        }
        MetalRegisterTexture(texture, native);
    }
    const int slices = kind == kTextureKindCube ? 6 : 1;
    std::vector<uint8_t> converted;
    // Sized once for the largest level and reused, as the smaller levels need no more room than
    // that.
    if (upload != format)
        converted.resize(CalculateImageSize(width, height, upload));
    for (int slice = 0; slice < slices; ++slice)
    {
        const uint8_t* source = data + size_t(slice) * faceStride;
        for (int level = 0; level < levels; ++level)
        {
            // Each side halves per level but stops at 1: a 16x2 image is 2x1 at level 3. Depth
            // shrinks as well, so a volume 8 deep has 2 layers at level 2.
            const int levelWidth = std::max(1, width >> level), levelHeight = std::max(1, height >> level), levelDepth = std::max(1, depth >> level);
            const size_t rowBytes = CalculateImageSize(levelWidth, 1, upload);
            const size_t imageBytes = CalculateImageSize(levelWidth, levelHeight, upload);
            const size_t sourceImageBytes = CalculateImageSize(levelWidth, levelHeight, format);
            for (int z = 0; z < (kind == kTextureKind3D ? levelDepth : 1); ++z)
            {
                // The levels the data holds are uploaded; a short buffer is never read past.
                if (dataSize != 0 && size_t(source - data) + sourceImageBytes > dataSize)
                    return;
                const uint8_t* bytes = source;
                if (upload != format)
                {
                    ImageReference from(levelWidth, levelHeight, int32_t(CalculateImageSize(levelWidth, 1, format)), format, const_cast<uint8_t*>(source));
                    ImageReference to(levelWidth, levelHeight, int32_t(rowBytes), upload, converted.data());
                    to.BlitImage(from, 0);
                    bytes = converted.data();
                }
                // Metal requires zero row and image strides for PVRTC data, which is not laid out
                // in rows.
                const bool pvrtc = IsPVRTC(upload);
                native->ReplaceRegion({{0, 0, uint64_t(z)}, {uint64_t(levelWidth), uint64_t(levelHeight), 1}}, uint64_t(level), uint64_t(slice), bytes,
                                      pvrtc ? 0 : rowBytes, pvrtc ? 0 : imageBytes);
                // Advances by the size in the source format, not the converted one, since it walks
                // the caller's data.
                source += sourceImageBytes;
            }
        }
    }
}

void GfxDeviceMetal::UploadTexture2D(TextureID texture, int, const uint8_t* data, size_t dataSize, int width, int height, int format, int mipCount, uint32_t,
                                     int, int colorSpace)
{
    // The byte count is entered before the size test, so an empty texture is still accounted for.
    m_Stats.SetTextureBytes(texture, dataSize);
    if (width == 0 || height == 0)
        return;
    UploadTexture(texture, kTextureKind2D, data, dataSize, 0, width, height, 1, format, mipCount, colorSpace == 1);
}

void GfxDeviceMetal::UploadTextureCube(TextureID texture, const uint8_t* data, size_t dataSize, int faceSize, int mipCount, int format, uint32_t,
                                       int colorSpace)
{
    m_Stats.SetTextureBytes(texture, dataSize);
    // Six equal faces are assumed, each with its full level chain: 6144 bytes give a stride of
    // 1024, and face 3 starts at 3072.
    UploadTexture(texture, kTextureKindCube, data, dataSize, dataSize / 6, faceSize, faceSize, 1, format, mipCount, colorSpace == 1);
}

void GfxDeviceMetal::UploadTexture3D(TextureID texture, const uint8_t* data, size_t dataSize, int width, int height, int depth, int format, int mipCount,
                                     uint32_t)
{
    m_Stats.SetTextureBytes(texture, dataSize);
    UploadTexture(texture, kTextureKind3D, data, dataSize, 0, width, height, depth, format, mipCount, false);
}

// The bytes are written without the conversion that UploadTexture can do, so format must describe
// pixels laid out as the texture stores them. x and y are passed on unflipped, and as in
// UploadTexture a dataSize of 0 skips the size check.
void GfxDeviceMetal::UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y, int width, int height,
                                            int format, int)
{
    const MetalTextureRecord* record = FindMetalTextureRecord(texture);
    if (record == nullptr || record->texture == nullptr || data == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0 || mipLevel < 0)
        return;
    const size_t rowBytes = GetRowBytesFromWidthAndFormat(width, format);
    if (dataSize != 0 && dataSize < CalculateImageSize(width, height, format))
        return;
    // The texture refuses a region outside the level.
    record->texture->ReplaceRegion(mtl::Region::Make2D(uint64_t(x), uint64_t(y), uint64_t(width), uint64_t(height)), uint64_t(mipLevel), data, rowBytes);
}

// Returns a record even if Metal could not create the texture; its texture is then null and the id
// is not registered, so users of the surface must test for null.
RenderSurfaceBase* GfxDeviceMetal::CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int, int dimension, int format,
                                                            uint32_t createFlags)
{
    RenderSurfaceMetal* surface = NewSurfaceRecord(texture, width, height, samples, createFlags, true);
    // Such a surface exists only as a description and gets no texture memory.
    if ((createFlags & kSurfaceCreateNeverUsed) != 0)
        return surface;
    mtl::TextureDescriptor descriptor;
    descriptor.pixelFormat = GetMetalRenderTextureFormat(format, (createFlags & kSurfaceCreateSRGB) != 0);
    // A cube takes precedence over multisampling: whatever the sample count, it is made with one
    // sample, which the sampleCount line below has to match.
    descriptor.textureType = dimension == kTexDimCube ? mtl::TextureTypeCube : surface->samples > 1 ? mtl::TextureType2DMultisample : mtl::TextureType2D;
    descriptor.width = uint64_t(std::max(width, 1));
    descriptor.height = uint64_t(std::max(height, 1));
    descriptor.mipmapLevelCount = (createFlags & kSurfaceCreateMipmap) != 0 ? uint64_t(CalculateMipMapCount3D(width, height, 1)) : 1;
    descriptor.sampleCount = dimension == kTexDimCube ? 1 : uint64_t(surface->samples);
    surface->texture = GetMetalContext().device->NewTextureWithDescriptor(descriptor);
    if (surface->texture != nullptr && texture != 0)
        MetalRegisterTexture(texture, surface->texture);
    // The main texture holds the samples, and this second one, of equal size and format, is the
    // single-sample image that SourceTexture and ResolveColorSurface use. The descriptor is
    // reused, so only the sample count and type change.
    if (descriptor.sampleCount >= 2)
    {
        descriptor.sampleCount = 1;
        descriptor.textureType = mtl::TextureType2D;
        surface->secondTexture = GetMetalContext().device->NewTextureWithDescriptor(descriptor);
    }
    return surface;
}

// Here secondTexture is the stencil plane, not a resolved image as on color surfaces. The sRGB
// flag is removed because it has no meaning for depth.
RenderSurfaceBase* GfxDeviceMetal::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension, int depthFormat,
                                                            uint32_t createFlags)
{
    RenderSurfaceMetal* surface = NewSurfaceRecord(texture, width, height, samples, createFlags & ~uint32_t(kSurfaceCreateSRGB), false);
    if ((createFlags & kSurfaceCreateNeverUsed) != 0 || depthFormat == 0)
        return surface;
    mtl::TextureDescriptor descriptor;
    descriptor.pixelFormat = mtl::PixelFormatDepth32Float;
    descriptor.textureType = dimension == kTexDimCube ? mtl::TextureTypeCube : surface->samples > 1 ? mtl::TextureType2DMultisample : mtl::TextureType2D;
    descriptor.width = uint64_t(std::max(width, 1));
    descriptor.height = uint64_t(std::max(height, 1));
    descriptor.sampleCount = dimension == kTexDimCube ? 1 : uint64_t(surface->samples);
    surface->texture = GetMetalContext().device->NewTextureWithDescriptor(descriptor);
    if (surface->texture != nullptr && texture != 0)
        MetalRegisterTexture(texture, surface->texture);
    // Stencil lives in its own texture with the size, type and sample count of the depth texture,
    // as the two are attached to the same pass.
    if (depthFormat == 2)
    {
        descriptor.pixelFormat = mtl::PixelFormatStencil8;
        surface->secondTexture = GetMetalContext().device->NewTextureWithDescriptor(descriptor);
    }
    return surface;
}

void GfxDeviceMetal::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    // Back buffer surfaces are not destroyed here, and the caller's pointer is left unchanged for
    // them.
    if (surface == nullptr || surface->backBuffer)
        return;
    auto* metal = static_cast<RenderSurfaceMetal*>(surface);
    if (metal->textureID != 0)
    {
        GetRealGfxDevice().DeleteTexture(metal->textureID);
        MetalFreeTextureRecord(metal->textureID);
    }
    // The active setup holds raw surface pointers that KeepActiveContents writes through, so this
    // has to come before the delete.
    MetalForgetActiveSurface(surface);
    delete metal;
    surface = nullptr;
}

// No pixels are copied: the destination takes a shared reference to the source's single-sample
// texture, and its id is registered again so that later binds find it. The source is expected to
// be a multisampled color surface.
void GfxDeviceMetal::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (source == nullptr || destination == nullptr)
        return;
    auto* target = static_cast<RenderSurfaceMetal*>(destination);
    target->texture = static_cast<RenderSurfaceMetal*>(source)->secondTexture;
    if (target->textureID != 0)
        MetalRegisterTexture(target->textureID, target->texture);
}

// Affects the next pass that loads the surface; KeepActiveContents overrides it if the surface is
// an active target at a readback or grab.
void GfxDeviceMetal::DiscardContents(RenderSurfaceBase* surface)
{
    if (surface != nullptr)
        surface->loadAction = kLoadActionDontCare;
}

RenderSurfaceBase* GfxDeviceMetal::AllocRenderSurface(bool colorSurface)
{
    auto* surface = new RenderSurfaceMetal();
    surface->colorSurface = colorSurface ? 1 : 0;
    return surface;
}

// Assigns the base part as a whole, then the Metal references. Afterwards both records share the
// same textures rather than owning copies.
void GfxDeviceMetal::CopyRenderSurfaceDesc(RenderSurfaceBase* destination, const RenderSurfaceBase* source)
{
    if (destination == nullptr || source == nullptr)
        return;
    auto* target = static_cast<RenderSurfaceMetal*>(destination);
    const auto* from = static_cast<const RenderSurfaceMetal*>(source);
    static_cast<RenderSurfaceBase&>(*target) = *source;
    target->texture = from->texture;
    target->secondTexture = from->secondTexture;
}

void GfxDeviceMetal::DeallocRenderSurface(RenderSurfaceBase* surface) { delete static_cast<RenderSurfaceMetal*>(surface); }

// Must run before a pass is interrupted. When the pass is opened again, a clear or don't-care
// action would otherwise lose what was already drawn. The actions are set both on the surfaces and
// in the setup so that the two agree.
void GfxDeviceMetal::KeepActiveContents()
{
    RenderTargetSetup& setup = GetMetalContext().activeSetup;
    if (setup.color[0] != nullptr)
        setup.color[0]->loadAction = kLoadActionLoad;
    if (setup.depth != nullptr)
        setup.depth->loadAction = kLoadActionLoad;
    setup.colorLoadAction = kLoadActionLoad;
    setup.colorLoadActions[0] = kLoadActionLoad;
    setup.depthLoadAction = kLoadActionLoad;
}

// Reads a rectangle into pixels with the top row first; callers flip it for the engine's bottom-up
// order. Pending work is ended and submitted even when the result is false, leaving encoder and
// command buffer null, so callers must restore them afterwards.
bool GfxDeviceMetal::ReadbackSurface(const RenderSurfaceMetal* surface, int x, int y, int width, int height, std::vector<uint8_t>& pixels, int& format,
                                     int& rowBytes)
{
    KeepActiveContents();
    MetalContext& context = GetMetalContext();
    if (context.encoder != nullptr)
    {
        // Metal requires the encoder to be ended before its command buffer is committed.
        context.encoder->EndEncoding();
        context.encoder = nullptr;
    }
    if (context.commandBuffer != nullptr)
    {
        context.commandBuffer->Commit();
        // The CPU may read the texture only after the GPU has finished drawing into it.
        context.commandBuffer->WaitUntilCompleted();
        context.commandBuffer = nullptr;
    }
    if (surface == nullptr || SourceTexture(*surface) == nullptr || width <= 0 || height <= 0)
        return false;
    const mtl::TextureRef& texture = SourceTexture(*surface);
    format = GetReadbackTextureFormat(texture->GetPixelFormat());
    rowBytes = int(GetRowBytesFromWidthAndFormat(width, format));
    pixels.assign(size_t(rowBytes) * size_t(height), 0);
    // The engine's rectangle has its origin at the bottom; only what lies on the surface is read,
    // the rest of the image stays zero.
    const int surfaceWidth = int(std::min<uint64_t>(texture->GetWidth(), uint64_t(INT32_MAX)));
    const int surfaceHeight = std::min(surface->height, int(std::min<uint64_t>(texture->GetHeight(), uint64_t(INT32_MAX))));
    // Turns the bottom-up y into a top-down row: on a surface 100 high, y = 10 and height = 20
    // give 70, so rows 70 to 89 are read.
    const int top = surface->height - y - height;
    const int left = std::max(x, 0), right = std::min(x + width, surfaceWidth);
    const int first = std::max(top, 0), last = std::min(top + height, surfaceHeight);
    // A rectangle wholly off the surface counts as a successful read of an all-zero image.
    if (left >= right || first >= last)
        return true;
    const size_t bytesPerPixel = size_t(rowBytes) / size_t(width);
    // Skips the part cut off at the top and left. With x = -3, left is 0 and the first pixel read
    // lands in column 3, so the visible part keeps its place in the image.
    uint8_t* inside = pixels.data() + size_t(first - top) * size_t(rowBytes) + size_t(left - x) * bytesPerPixel;
    return texture->GetBytes(inside, size_t(rowBytes),
                             mtl::Region::Make2D(uint64_t(left), uint64_t(first), uint64_t(right - left), uint64_t(last - first)), 0);
}

// Counterpart of ReadbackSurface: provides a command buffer again, marks the targets as set but
// the pass as not running, and drops cached state, because the next encoder starts without any.
void GfxDeviceMetal::AfterReadback()
{
    MetalEnsureCommandBuffer();
    GetMetalContext().passState = kMetalPassTargetsSet;
    InvalidateState();
}

bool GfxDeviceMetal::ReadPixelsRGBA32(int x, int y, int width, int height, uint8_t* destination)
{
    std::vector<uint8_t> pixels;
    int format = 0, rowBytes = 0;
    const auto* surface = static_cast<const RenderSurfaceMetal*>(GetBackBufferColorSurface());
    // A null destination skips the readback altogether. AfterReadback below still runs in each
    // case, since a failed readback may already have submitted the command buffer.
    const bool read = destination != nullptr && ReadbackSurface(surface, x, y, width, height, pixels, format, rowBytes);
    if (read)
    {
        FlipRows(pixels.data(), rowBytes, height);
        ImageReference from(width, height, rowBytes, format, pixels.data());
        // The destination must hold width * 4 * height bytes, with no padding between rows.
        ImageReference to(width, height, width * 4, 4, destination);
        to.BlitImage(from, 0);
    }
    AfterReadback();
    return read;
}

// Reads from the first active color target, where ReadPixelsRGBA32 reads from the back buffer. The
// target rectangle must fit in the image, or nothing is read.
bool GfxDeviceMetal::ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destinationX, int destinationY)
{
    std::vector<uint8_t> pixels;
    int format = 0, rowBytes = 0;
    const RenderTargetSetup& setup = GetMetalContext().activeSetup;
    const auto* surface = static_cast<const RenderSurfaceMetal*>(setup.colorCount > 0 ? setup.color[0] : nullptr);
    const bool fits = image.IsValid() && destinationX >= 0 && destinationY >= 0 && destinationX + width <= image.GetWidth() &&
                      destinationY + height <= image.GetHeight();
    const bool read = fits && ReadbackSurface(surface, x, y, width, height, pixels, format, rowBytes);
    if (read)
    {
        FlipRows(pixels.data(), rowBytes, height);
        ImageReference from(width, height, rowBytes, format, pixels.data());
        const int pixelBytes = int(GetRowBytesFromWidthAndFormat(1, image.GetFormat()));
        // Address of the first target pixel: with 64 byte rows and 4 byte pixels, position (2, 3)
        // is 3 * 64 + 2 * 4 = 200 bytes in. Keeping the image's own row stride below lets the
        // small rectangle land inside the larger image.
        uint8_t* start = image.GetImageData() + size_t(destinationY) * size_t(image.GetRowBytes()) + size_t(destinationX) * size_t(pixelBytes);
        ImageReference to(width, height, image.GetRowBytes(), image.GetFormat(), start);
        to.BlitImage(from, 0);
    }
    AfterReadback();
    return read;
}

// Copies to the top left corner of the destination. All checks come before the pass is touched, so
// a refused grab leaves the encoder running.
void GfxDeviceMetal::GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase*, int x, int y, int width, int height)
{
    MetalContext& context = GetMetalContext();
    const RenderTargetSetup& setup = context.activeSetup;
    const auto* source = static_cast<const RenderSurfaceMetal*>(setup.colorCount > 0 ? setup.color[0] : nullptr);
    auto* destination = static_cast<RenderSurfaceMetal*>(colorSurface);
    if (context.encoder == nullptr || source == nullptr || destination == nullptr || destination->texture == nullptr || SourceTexture(*source) == nullptr ||
        x < 0 || y < 0 || width <= 0 || height <= 0)
        return;
    const mtl::TextureRef sourceTexture = SourceTexture(*source);
    if (uint64_t(x + width) > sourceTexture->GetWidth() || uint64_t(y + height) > sourceTexture->GetHeight() ||
        uint64_t(width) > destination->texture->GetWidth() || uint64_t(height) > destination->texture->GetHeight())
        return;
    KeepActiveContents();
    if (sourceTexture->GetPixelFormat() == destination->texture->GetPixelFormat())
    {
        // Only one encoder may be open on a command buffer, so the render encoder has to end
        // before the blit encoder is made. The command buffer itself stays open, and the copy runs
        // in order after the earlier draws.
        context.encoder->EndEncoding();
        context.encoder = nullptr;
        if (mtl::BlitCommandEncoderRef blit = context.commandBuffer->NewBlitCommandEncoder())
        {
            blit->CopyFromTexture(sourceTexture, 0, 0, {uint64_t(x), uint64_t(y), 0}, {uint64_t(width), uint64_t(height), 1}, destination->texture, 0, 0,
                                  {0, 0, 0});
            blit->EndEncoding();
        }
    }
    else
    {
        // A blit cannot convert between formats, so the pixels go through the CPU: read back,
        // converted, then written to the destination. This waits for the GPU and is much slower
        // than the blit.
        std::vector<uint8_t> pixels;
        int format = 0, rowBytes = 0;
        if (ReadbackSurface(source, x, y, width, height, pixels, format, rowBytes))
        {
            const int halfRowBytes = int(GetRowBytesFromWidthAndFormat(width, 17));
            std::vector<uint8_t> half(size_t(halfRowBytes) * size_t(height));
            ImageReference from(width, height, rowBytes, format, pixels.data());
            ImageReference to(width, height, halfRowBytes, 17, half.data());
            to.BlitImage(from, 0);
            destination->texture->ReplaceRegion(mtl::Region::Make2D(0, 0, uint64_t(width), uint64_t(height)), 0, 0, half.data(), size_t(halfRowBytes), 0);
        }
        // ReadbackSurface has submitted and cleared the command buffer, whether or not it
        // succeeded; the blit branch keeps its own and needs no new one.
        MetalEnsureCommandBuffer();
    }
    // Both branches ended the render encoder, so the next draw has to open the pass again and set
    // its state anew.
    context.passState = kMetalPassTargetsSet;
    InvalidateState();
}
