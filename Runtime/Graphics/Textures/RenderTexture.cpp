/*
 * Turns a stored description (size, formats, dimension, samples, mips) into device surfaces, binds
 * them as render targets and destroys them again. Setters edit the description while no surfaces
 * exist; Create checks it against gGraphicsCaps, adjusts what it can and builds the colour, depth
 * and sometimes resolve surfaces. SetActive and SetRenderTargetFromBuffers both end in
 * SetRenderTargets, which resolves outgoing multisampled targets before binding the new ones and
 * setting viewport and projection flip. Textures join a global linked list in AwakeAfterLoad and
 * leave it on destruction, which lets ReleaseAll reach them. Device memory is counted in the frame
 * stats on creation and taken off by DestroySurfaces.
 */
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include <algorithm>
#include <cstdint>
#include <string>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
// Every render texture past its AwakeAfterLoad, for ReleaseAll.
RenderTexture* gRenderTextureListHead = nullptr;

// Bytes per pixel, indexed directly by the format code, so the order of the entries must follow
// the codes. Check a code with IsValidRTFormatCode before indexing.
constexpr int kRenderTextureFormatBytes[kRTFormatLast + 1] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4, 4};

// A power of two has a single bit set: 64 & 63 is 0, while 96 & 95 is 64. The test for value > 0
// is needed because 0 & -1 is also 0.
bool IsRenderTexturePowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

bool IsValidRTFormatCode(int format) { return format >= 0 && format <= kRTFormatLast; }

// Native depth: the depth surface is the texture, the colour surface a placeholder.
bool IsNativeDepthFormat(int format)
{
    // The answer depends on the device as well as the code: without the matching capability a
    // depth format is treated as an ordinary colour texture with a separate depth surface.
    return (format == kRTFormatDepth && gGraphicsCaps.hasDepthTexture) || (format == kRTFormatShadowMap && gGraphicsCaps.hasNativeShadowMap);
}

// Shared by SetMipMap, which ignores a request the device can't meet, and Create, which checks
// again because the dimension may have changed since.
bool MipsAllowedForDimension(int dimension)
{
    if (!gGraphicsCaps.hasRenderTargetMipMaps)
        return false;
    if (dimension == kTexDimCube && gGraphicsCaps.noRenderTargetMipMapsForCubemaps)
        return false;
    if (dimension == kTexDim3D && gGraphicsCaps.noRenderTargetMipMapsForVolumes)
        return false;
    return true;
}

// A depth surface's pending load and store actions move into the set-up; the surface's reset.
void TakeSurfaceActions(RenderSurfaceBase* surface, bool dontLoad, int32_t& load, int32_t& store)
{
    // dontLoad overrides whatever load action was pending, yet the pending one is still cleared
    // below, so it can't leak into a later bind. A null surface gives 0 for store, and for load
    // unless dontLoad is set.
    load = dontLoad ? kLoadActionDontCare : (surface != nullptr ? surface->loadAction : 0);
    store = surface != nullptr ? surface->storeAction : 0;
    if (surface != nullptr)
    {
        surface->loadAction = 0;
        surface->storeAction = 0;
    }
}

// Fallback viewport for the back buffer when no camera supplies a rectangle.
RectInt ScreenRect(GfxDevice& device)
{
    const GfxDeviceStats& stats = device.GetFrameStats();
    return RectInt{0, 0, stats.GetScreenWidth(), stats.GetScreenHeight()};
}
} // namespace

// Gives 0 for codes outside the table, so a bad code adds no colour memory to an estimate instead
// of reading past the array.
int GetRenderTextureFormatBytes(int format)
{
    return IsValidRTFormatCode(format) ? kRenderTextureFormatBytes[format] : 0;
}

bool IsDepthRTFormat(int format) { return format == kRTFormatDepth || format == kRTFormatShadowMap; }

// Together with IsFloatRTFormat this decides in ApplySettings which textures lose linear filtering
// on OpenGL. Both depth formats count as half here.
bool IsHalfRTFormat(int format)
{
    return format == kRTFormatDepth || format == kRTFormatARGBHalf || format == kRTFormatShadowMap || format == kRTFormatRGHalf ||
           format == kRTFormatRHalf;
}

bool IsFloatRTFormat(int format) { return format == kRTFormatARGBFloat || format == kRTFormatRGFloat || format == kRTFormatRFloat; }

bool RenderTexturesSupported() { return gGraphicsCaps.hasRenderToTexture; }

// Rounds up to the nearest supported depth: 0 or less gives none, 1 to 16 gives the 16 bit format,
// and 17 or more gives the 24 bit one.
int DepthBitsToDepthFormat(int depthBits)
{
    if (depthBits <= 0)
        return kDepthFormatNone;
    return depthBits <= 16 ? kDepthFormat16 : kDepthFormat24;
}

// Sums colour and depth for one sample; GetMemorySize multiplies by the sample count. For 256 x
// 256 with a 4 byte colour format, mips and 24 bit depth: 262144 colour, plus 87381 for mips, plus
// 262144 depth, gives 611669 bytes.
int EstimateRenderTextureMemory(int width, int height, int volumeDepth, int format, int depthFormat, int dimension, bool mipMap)
{
    // Native depth has only a placeholder colour surface, so it costs nothing here. The 64 bit
    // type carries through the products below, which could overflow an int.
    int64_t colorBytes = IsNativeDepthFormat(format) ? 0 : GetRenderTextureFormatBytes(format);
    int64_t color = colorBytes * std::max(width, 0) * std::max(height, 0);
    if (dimension == kTexDimCube)
        color *= 6;
    else if (dimension == kTexDim3D)
        color *= std::max(volumeDepth, 1);
    // Each mip has a quarter of the texels of the one above it, so a full chain adds about a
    // third.
    if (mipMap && gGraphicsCaps.hasRenderTargetMipMaps)
        color += color / 3;
    // The 24 bit format is counted as 4 bytes per pixel. Depth is added once, even for cubes and
    // volumes, whose colour was multiplied above.
    const int64_t depthBytes = depthFormat == kDepthFormat16 ? 2 : depthFormat == kDepthFormat24 ? 4 : 0;
    const int64_t total = color + depthBytes * std::max(width, 0) * std::max(height, 0);
    // Descriptions beyond every device's limits are never created; their estimate saturates.
    return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
}

// Publishes the texture to the global shader properties with scale 1 and offset 0. A null texture
// is passed on as a null info, while a missing sheet or name makes the call do nothing.
void SetGlobalTextureProperty(Texture* texture, const char* propertyName)
{
    Pipeform::PropertySheet* sheet = Pipeform::GetGlobalShaderState().properties;
    if (sheet == nullptr || propertyName == nullptr)
        return;
    const TextureInfo info = texture != nullptr ? texture->GetTextureInfo() : TextureInfo();
    sheet->SetTextureWithScaleOffset(FastPropertyName::Init(propertyName), texture != nullptr ? &info : nullptr, 1.0f, 1.0f, 0.0f, 0.0f);
}

ORLEN_DEFINE_INTERFACE_SLOT(IRenderTextureCameras)

bool GetCurrentCameraPixelRect(bool renderingOnly, RectInt& rect)
{
    // With no camera interface registered the result is false and rect is left unwritten, so
    // callers must supply their own rectangle.
    IRenderTextureCameras* cameras = GetIRenderTextureCameras();
    return cameras != nullptr && cameras->GetCurrentCameraRect(renderingOnly, rect);
}

// The depth texture ID is reserved here, long before Create knows whether depth will be sampled.
// Without a device no ID is made, and later code has to cope with that.
RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        m_DepthTexID = device->CreateTextureID();
}

// Goes straight to DestroySurfaces, not Release, so no active-texture error is logged here. After
// CleanupBeforeDestroy both calls return early, since the surfaces and the links are already gone.
RenderTexture::~RenderTexture()
{
    DestroySurfaces();
    Unlink();
    if (m_DepthTexID != 0)
    {
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->FreeTextureID(m_DepthTexID);
    }
}

// Defaults are 256 x 256, 2D, one sample, with 24 bit depth and automatic mip generation on but
// mips themselves off. Wrap mode is set after Super::Reset so that clamp is what remains.
void RenderTexture::Reset()
{
    Super::Reset();
    m_Width = 256;
    m_Height = 256;
    m_AntiAliasing = 1;
    m_VolumeDepth = 1;
    m_ColorFormat = kRTFormatARGB32;
    m_DepthFormat = kDepthFormat24;
    m_Dimension = kTexDim2D;
    m_MipMap = false;
    m_GenerateMips = true;
    m_SRGB = false;
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

// Releases the surfaces while the object is still whole, then takes it off the list and drops the
// depth ID from the map, so neither can lead to a dying texture. The ID itself is freed in the
// destructor.
void RenderTexture::CleanupBeforeDestroy()
{
    Release();
    Unlink();
    TextureIDMap::Remove(m_DepthTexID);
    Super::CleanupBeforeDestroy();
}

void RenderTexture::Link()
{
    // AwakeAfterLoad can run more than once. Linking the head a second time would make m_Next
    // point at itself and turn every list walk into an endless loop.
    if (m_Linked)
        return;
    m_Previous = nullptr;
    m_Next = gRenderTextureListHead;
    if (gRenderTextureListHead != nullptr)
        gRenderTextureListHead->m_Previous = this;
    gRenderTextureListHead = this;
    m_Linked = true;
}

void RenderTexture::Unlink()
{
    if (!m_Linked)
        return;
    // No previous entry means this texture is the head, so the head has to move on instead of a
    // neighbour's link.
    if (m_Previous != nullptr)
        m_Previous->m_Next = m_Next;
    else
        gRenderTextureListHead = m_Next;
    if (m_Next != nullptr)
        m_Next->m_Previous = m_Previous;
    m_Previous = m_Next = nullptr;
    m_Linked = false;
}

size_t RenderTexture::CountLinked()
{
    size_t count = 0;
    for (RenderTexture* texture = gRenderTextureListHead; texture != nullptr; texture = texture->m_Next)
        ++count;
    return count;
}

// Keeps the derived values in step with the size; the size and mip setters call it after each
// change. A width of 256 gives a texel size of 0.00390625, and sizes of 0 or less give 1.0 instead
// of a division by zero.
void RenderTexture::UpdateMipCountAndTexelSize(bool mipMapped)
{
    m_MipCount = mipMapped && m_Width > 0 && m_Height > 0 ? CalculateMipMapCount3D(m_Width, m_Height, 1) : 1;
    m_TexelSizeX = m_Width > 0 ? 1.0f / float(m_Width) : 1.0f;
    m_TexelSizeY = m_Height > 0 ? 1.0f / float(m_Height) : 1.0f;
}

// Brings loaded values into a range the rest of the class can work with. Order matters: cube
// height is forced to the width before the power-of-two test, and the mip count is computed last
// from the corrected size and mip flag.
void RenderTexture::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Zero and negative sizes become 1, so a loaded texture passes the size test in Create.
    if (m_Width < 2)
        m_Width = 1;
    if (m_Height < 2)
        m_Height = 1;
    if (m_VolumeDepth < 2)
        m_VolumeDepth = 1;
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, 8);
    if (IsDepthRTFormat(m_ColorFormat))
        m_MipMap = false;
    if (m_Dimension == kTexDimCube)
        m_Height = m_Width;
    // Repeat wrapping is kept only for power-of-two sizes: 256 x 256 may repeat, 300 x 256 falls
    // back to clamp. Depth formats clamp at any size.
    const bool powerOfTwo = IsRenderTexturePowerOfTwo(m_Width) && IsRenderTexturePowerOfTwo(m_Height);
    if ((!powerOfTwo && m_TextureSettings.m_WrapMode == kTexWrapRepeat) || IsDepthRTFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    Link();
    UpdateMipCountAndTexelSize(m_MipMap);
}

size_t RenderTexture::GetMemorySize() const
{
    // Widened to size_t before multiplying, because the estimate may already be at INT32_MAX and
    // the sample count can raise it eightfold.
    return size_t(std::max(m_AntiAliasing, 1)) *
           size_t(EstimateRenderTextureMemory(m_Width, m_Height, m_VolumeDepth, m_ColorFormat, m_DepthFormat, m_Dimension, m_MipMap));
}

// Writes its corrections into m_TextureSettings itself, so a filter or anisotropy forced here
// stays in the stored settings after the call.
void RenderTexture::ApplySettings()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    // On OpenGL, linear filtering of half and full float textures is a separate capability.
    // Without it the filter drops to nearest.
    if (device != nullptr && IsOpenGLRenderer(device->GetRenderer()))
    {
        if (IsHalfRTFormat(m_ColorFormat) && !gGraphicsCaps.gl.hasHalfFloatTextureLinear)
            m_TextureSettings.m_FilterMode = kTexFilterNearest;
        if (IsFloatRTFormat(m_ColorFormat) && !gGraphicsCaps.gl.hasFloatTextureLinear)
            m_TextureSettings.m_FilterMode = kTexFilterNearest;
    }
    if (IsDepthRTFormat(m_ColorFormat) || m_DepthTextureCreated)
        m_TextureSettings.m_Aniso = 0;
    const int colorSpace = GetActiveTextureColorSpace();
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), colorSpace);
    // The sampled depth buffer has its own texture ID, so the same settings must be applied to it
    // separately.
    if (m_DepthTextureCreated)
        m_TextureSettings.Apply(m_DepthTexID, GetDimension(), HasMipMap(), colorSpace);
}

// Builds the surfaces from the description and returns true at once if they exist already. Checks
// run before any surface is made, so a refused description leaves none behind. It may rewrite the
// stored size and depth format, so read them again afterwards.
bool RenderTexture::Create()
{
    if (!RenderTexturesSupported())
        return false;
    if (IsCreated())
        return true;
    DestroySurfaces();
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return false;
    const int instanceID = GetInstanceID();
    auto fail = [instanceID](const char* message) {
        ErrorStringObject(message, instanceID);
        return false;
    };

    if (m_Width < 1 || m_Height < 1)
        return fail("RenderTexture.Create failed: width & height must be larger than 0");
    const bool cube = m_Dimension == kTexDimCube;
    const bool volume = m_Dimension == kTexDim3D;
    // Tested before the size reduction below, which halves both sides alike and so keeps a cube
    // square.
    if (cube && (!IsRenderTexturePowerOfTwo(m_Width) || !IsRenderTexturePowerOfTwo(m_Height) || m_Width != m_Height))
        return fail("RenderTexture.Create failed: cube maps must be power of two and width must match height");
    // Too large a size is halved until the device accepts it, but only for powers of two, since
    // halving keeps them so. If the device takes up to 4096 a side, 16384 x 8192 goes to 8192 x
    // 4096 and then 4096 x 2048. The floor of 4 guarantees that the loop ends.
    if (!device->SupportsRenderTextureSize(m_Width, m_Height))
    {
        if (!IsRenderTexturePowerOfTwo(m_Width) || !IsRenderTexturePowerOfTwo(m_Height))
            return fail("RenderTexture.Create failed: requested size is too large.");
        if (gGraphicsCaps.maxRenderTextureSize <= 3)
            return fail("RenderTexture.Create failed: maxRenderTextureSize is too small");
        int width = m_Width;
        int height = m_Height;
        do
        {
            width = std::max(width / 2, 4);
            height = std::max(height / 2, 4);
        } while (!device->SupportsRenderTextureSize(width, height) && (width > 4 || height > 4));
        // The reduced size replaces the requested one for good; releasing the texture doesn't
        // bring the old size back.
        m_Width = width;
        m_Height = height;
    }
    // Stored codes are checked before they index the device's tables.
    if (!IsValidRTFormatCode(m_ColorFormat) || m_DepthFormat < kDepthFormatNone || m_DepthFormat > kDepthFormat24 ||
        !gGraphicsCaps.supportsRenderTextureFormat[m_ColorFormat])
        return fail("RenderTexture.Create failed: format unsupported.");
    const bool powerOfTwo = IsRenderTexturePowerOfTwo(m_Width) && IsRenderTexturePowerOfTwo(m_Height);
    if (!powerOfTwo && gGraphicsCaps.npotRenderTextures == 0)
        return fail("RenderTexture.Create failed: non-power-of-two sizes not supported.");
    if (cube && (!gGraphicsCaps.hasRenderToCubemap || IsDepthRTFormat(m_ColorFormat)))
        return fail("RenderTexture.Create failed: cubemap not supported.");
    if (volume && (!gGraphicsCaps.has3DTexture || !gGraphicsCaps.hasRenderTo3D))
        return fail("RenderTexture.Create failed: volume texture not supported.");

    const bool nativeDepth = IsNativeDepthFormat(m_ColorFormat);
    // With native depth the depth surface is the texture, so having no depth format would leave
    // nothing to render into.
    if (nativeDepth && m_DepthFormat == kDepthFormatNone)
    {
        WarningStringObject("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. Changing to a 16 bit depth buffer.",
                            instanceID);
        m_DepthFormat = kDepthFormat16;
    }
    const bool wantMips = m_MipMap && MipsAllowedForDimension(m_Dimension);

    // The default codes stand for whatever the device prefers and are resolved in a local, so
    // m_ColorFormat keeps the code. The result is checked again because it indexes the sample
    // count table next.
    int format = m_ColorFormat;
    if (format == kRTFormatDefault)
        format = device->GetDefaultRenderTextureFormat();
    else if (format == kRTFormatDefaultHDR)
        format = device->GetDefaultHDRRenderTextureFormat();
    if (!IsValidRTFormatCode(format))
        return fail("RenderTexture.Create failed: format unsupported.");

    int samples = std::clamp(m_AntiAliasing, 1, 8);
    if (!gGraphicsCaps.hasMultiSample)
        samples = 1;
    // Bit n of a mask means n samples are supported, and colour and depth must agree. With 8
    // requested, a colour mask of 20 (bits 2 and 4) and a depth mask of 16 (bit 4), 8 fails and 4
    // is taken.
    const uint32_t colorMask = gGraphicsCaps.renderTextureSampleCounts[m_SRGB ? 1 : 0][format];
    const uint32_t depthMask = gGraphicsCaps.depthBufferSampleCounts[m_DepthFormat];
    while (samples >= 2 && ((colorMask & (1u << samples)) == 0 || (depthMask & (1u << samples)) == 0))
    {
        const int tested = samples;
        samples /= 2;
        if (tested <= 3)
            break;
    }
    // Cubes and volumes are never multisampled, whatever was asked for.
    if (m_Dimension != kTexDim2D)
        samples = 1;
    const bool generateMips = wantMips && powerOfTwo && samples == 1;

    TextureID colorID = 0;
    TextureID depthID = 0;
    bool needsResolve = false;
    m_DepthTextureCreated = false;
    // Decides which surface receives m_TexID, the ID that shaders sample. With native depth it's
    // the depth surface, and only at one sample.
    if (nativeDepth)
    {
        depthID = samples == 1 ? m_TexID : 0;
    }
    else
    {
        // Without automatic resolve a multisampled colour surface can't be sampled directly. It
        // gets no texture ID, and the resolve surface made below takes m_TexID instead.
        if (samples > 1 && !gGraphicsCaps.hasMultiSampleAutoResolve)
            needsResolve = true;
        else
            colorID = m_TexID;
        // Where the device can sample a depth buffer that is also in use, depth is bound to its
        // own ID. ApplySettings and the ID map rely on m_DepthTextureCreated to know this.
        if (samples == 1 && m_Dimension == kTexDim2D && m_DepthFormat != kDepthFormatNone && gGraphicsCaps.hasSampleDepthWithDepthBuffer &&
            !gGraphicsCaps.forbidSampleDepthWithDepthBuffer)
        {
            depthID = m_DepthTexID;
            m_DepthTextureCreated = true;
        }
    }

    uint32_t colorFlags = 0;
    if (generateMips)
        colorFlags |= kSurfaceCreateMipmap;
    if (m_GenerateMips)
        colorFlags |= kSurfaceCreateAutoGenMips;
    if (m_SRGB)
        colorFlags |= kSurfaceCreateSRGB;
    // Marks the placeholder colour surface. A multisampled colour surface without an ID isn't
    // marked, because it's rendered to and resolved from.
    if (colorID == 0 && (samples == 1 || nativeDepth))
        colorFlags |= kSurfaceCreateNeverUsed;
    m_ColorSurface = device->CreateRenderColorSurface(colorID, m_Width, m_Height, samples, m_VolumeDepth, m_Dimension, format, colorFlags);
    if (needsResolve)
        m_ResolveSurface = device->CreateRenderColorSurface(m_TexID, m_Width, m_Height, 1, m_VolumeDepth, m_Dimension, format,
                                                            colorFlags | kSurfaceCreateResolveTarget);

    uint32_t depthFlags = 0;
    if (m_ColorFormat == kRTFormatShadowMap)
        depthFlags |= kSurfaceCreateShadowmap;
    if (m_DepthBufferOption)
        depthFlags |= kSurfaceCreateDepthBufferOption;
    if (m_DepthFormat == kDepthFormatNone && depthID == 0)
        depthFlags |= kSurfaceCreateNeverUsed;
    m_DepthSurface = device->CreateRenderDepthSurface(depthID, m_Width, m_Height, samples, m_Dimension, m_DepthFormat, depthFlags);

    // Runs before any memory is counted or ID mapped, so a failure has just the surfaces and the
    // depth flag to undo.
    if (m_ColorSurface == nullptr || m_DepthSurface == nullptr)
    {
        ErrorStringObject("RenderTexture.Create failed", instanceID);
        DestroySurfaces();
        m_DepthTextureCreated = false;
        return false;
    }
    // The amount is remembered so that DestroySurfaces takes off exactly what was added, even if
    // the description changes in between. It's capped to fit the 32 bit field.
    m_RegisteredMemory = static_cast<int32_t>(std::min<size_t>(GetMemorySize(), INT32_MAX));
    device->GetFrameStats().ChangeRenderTextureBytes(m_RegisteredMemory);
    TextureIDMap::Update(m_TexID, this);
    if (m_DepthTextureCreated)
        TextureIDMap::Update(m_DepthTexID, this);
    const std::string name = GetName();
    device->SetRenderSurfaceName(m_ColorSurface, name.c_str());
    device->SetRenderSurfaceName(m_DepthSurface, name.c_str());
    SetStoredColorSpaceNoApply(m_SRGB ? 1 : 0);
    // Replaces the count derived from m_MipMap with what was really built: a non-power-of-two or
    // multisampled texture has one level even if mips were requested.
    m_MipCount = generateMips ? CalculateMipMapCount3D(m_Width, m_Height, 1) : 1;
    m_TexelSizeX = 1.0f / float(m_Width);
    m_TexelSizeY = 1.0f / float(m_Height);
    // Comes last because it needs the final m_DepthTextureCreated to know whether the depth ID
    // needs settings too.
    ApplySettings();
    return true;
}

void RenderTexture::DestroySurfaces()
{
    // Makes repeated calls harmless and keeps the memory from being taken off twice.
    if (m_ColorSurface == nullptr && m_ResolveSurface == nullptr && m_DepthSurface == nullptr)
        return;
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device != nullptr)
        device->GetFrameStats().ChangeRenderTextureBytes(-int64_t(m_RegisteredMemory));
    m_RegisteredMemory = 0;
    // Walks the addresses of the members so that each pointer can be cleared. Cameras are told
    // before the surface is destroyed, while the pointer is still good for comparing or reading.
    // Without a device the pointers are just dropped.
    for (RenderSurfaceBase** surface : {&m_ColorSurface, &m_ResolveSurface, &m_DepthSurface})
    {
        if (*surface == nullptr)
            continue;
        if (IRenderTextureCameras* cameras = GetIRenderTextureCameras())
            cameras->OnRenderSurfaceReleased(*surface);
        if (device != nullptr)
            device->DestroyRenderSurface(*surface);
        *surface = nullptr;
    }
}

void RenderTexture::Release()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    // The device must stop referring to this texture before its surfaces go. Only slot 0 is
    // tested, but the active textures are cleared together.
    if (device != nullptr && device->GetActiveRenderTexture(0) == this)
    {
        ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        device->ClearActiveRenderTextures();
    }
    DestroySurfaces();
}

// Creates on demand and returns null when that fails. SetActive takes that null as a request for
// the back buffer.
RenderTexture* RenderTexture::EnsureCreated(RenderTexture* texture)
{
    if (texture == nullptr || !RenderTexturesSupported())
        return nullptr;
    if (!texture->IsCreated())
        texture->Create();
    return texture->IsCreated() ? texture : nullptr;
}

// Guards the setters: the surfaces were built from the description, so changing it under them
// would leave the two out of step. True means the caller must return without storing.
bool RenderTexture::RefuseWhenCreated(const char* message) const
{
    if (!IsCreated())
        return false;
    ErrorStringObject(message, GetInstanceID());
    return true;
}

// Stores the value unchecked; AwakeAfterLoad or Create deals with sizes below 1.
void RenderTexture::SetWidth(int width)
{
    if (RefuseWhenCreated("Setting width of already created render texture is not supported!"))
        return;
    m_Width = width;
    UpdateMipCountAndTexelSize(m_MipMap);
}

void RenderTexture::SetHeight(int height)
{
    if (RefuseWhenCreated("Setting height of already created render texture is not supported!"))
        return;
    m_Height = height;
    UpdateMipCountAndTexelSize(m_MipMap);
}

void RenderTexture::SetAntiAliasing(int samples)
{
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    {
        ErrorStringObject("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    if (RefuseWhenCreated("Setting anti-aliasing of already created render texture is not supported!"))
        return;
    m_AntiAliasing = samples;
}

void RenderTexture::SetDepthFormat(int format)
{
    if (RefuseWhenCreated("Setting depth format of already created render texture is not supported!"))
        return;
    if (format < kDepthFormatNone || format > kDepthFormat24)
    {
        ErrorString("Invalid DepthBufferFormat!");
        return;
    }
    m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(int format)
{
    if (RefuseWhenCreated("Setting color format of already created render texture is not supported!"))
        return;
    // The default code is resolved at once when a device exists. Without one it's stored as it is,
    // and Create resolves it later.
    if (format == kRTFormatDefault)
    {
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            format = device->GetDefaultRenderTextureFormat();
    }
    // Negative codes are refused like those past the table.
    if (!IsValidRTFormatCode(format))
    {
        ErrorString("Invalid RenderTextureFormat!");
        return;
    }
    m_ColorFormat = format;
    if (IsDepthRTFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(int dimension)
{
    if (RefuseWhenCreated("Setting dimension of already created render texture is not supported!"))
        return;
    m_Dimension = dimension;
}

void RenderTexture::SetVolumeDepth(int depth)
{
    if (RefuseWhenCreated("Setting dimension of already created render texture is not supported!"))
        return;
    m_VolumeDepth = depth;
}

void RenderTexture::SetMipMap(bool value)
{
    if (RefuseWhenCreated("Setting mipmap mode of already created render texture is not supported!"))
        return;
    // A refused request keeps the old value silently. The test uses the current dimension, so set
    // the dimension first.
    if (MipsAllowedForDimension(m_Dimension))
        m_MipMap = value;
    UpdateMipCountAndTexelSize(m_MipMap);
}

void RenderTexture::SetGenerateMips(bool value)
{
    if (RefuseWhenCreated("Setting mipmap generation of already created render texture is not supported!"))
        return;
    // Manual mip generation is turned back to automatic when mips and a depth buffer are both set.
    // The check sees the values of the moment, so it depends on the order of the setter calls.
    if (m_MipMap && m_DepthFormat != kDepthFormatNone && !value)
    {
        WarningStringObject("Mipmapped RenderTextures with manual mip generation can't have depth buffer", GetInstanceID());
        value = true;
    }
    m_GenerateMips = value;
}

void RenderTexture::SetSRGBReadWrite(bool value)
{
    if (RefuseWhenCreated("Setting sRGB mode of already created render texture is not supported!"))
        return;
    GfxDevice* device = GetGfxDeviceUnchecked();
    const int defaultHDR = device != nullptr ? device->GetDefaultHDRRenderTextureFormat() : kRTFormatARGBHalf;
    // sRGB sticks only in linear colour space and never for the device's default HDR format. It's
    // compared with the current colour format, so choose that before calling this.
    m_SRGB = value && GetActiveColorSpace() == kLinearColorSpace && m_ColorFormat != defaultHDR;
}

void RenderTexture::GrabPixels(int x, int y, int width, int height)
{
    if (!IsCreated())
        Create();
    RenderSurfaceBase* target = m_AntiAliasing > 1 ? m_ResolveSurface : m_ColorSurface;
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (target == nullptr || device == nullptr)
        return;
    // A negative origin is moved to 0 and the size shrinks by the same amount: x = -10 with width
    // 100 becomes x = 0 with width 90.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    device->GrabIntoRenderTexture(target, m_DepthSurface, x, y, width, height);
    device->GetFrameStats().Draws().renderTextureGrabs++;
}

void RenderTexture::DiscardContents(bool color, bool depth)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (!IsCreated() || device == nullptr)
        return;
    // A separate resolve surface holds its own copy of the colour, so it's discarded along with
    // the multisampled one.
    if (color)
    {
        device->DiscardContents(m_ColorSurface);
        if (m_ResolveSurface != nullptr)
            device->DiscardContents(m_ResolveSurface);
    }
    if (depth)
        device->DiscardContents(m_DepthSurface);
}

void RenderTexture::DiscardBackBufferContents(bool color, bool depth)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    if (color)
        device->DiscardContents(device->GetBackBufferColorSurface());
    if (depth)
        device->DiscardContents(device->GetBackBufferDepthSurface());
}

void RenderTexture::MarkRestoreExpected()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    // The resolve surface exists just for some multisampled textures, hence the null test.
    for (RenderSurfaceBase* surface : {m_ColorSurface, m_DepthSurface, m_ResolveSurface})
    {
        if (surface != nullptr)
            device->ResetRenderSurfaceFlags(surface);
    }
}

// Binds one texture, creating it if needed. A null texture, or one that can't be created, selects
// the back buffer at mip 0.
bool RenderTexture::SetActive(RenderTexture* texture, int mipLevel, int face, uint32_t flags)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return false;
    RenderTexture* created = EnsureCreated(texture);
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    if (created != nullptr)
    {
        color = created->m_ColorSurface;
        depth = created->m_DepthSurface;
        if (!created->HasMipMap())
            mipLevel = 0;
    }
    else
    {
        color = device->GetBackBufferColorSurface();
        depth = device->GetBackBufferDepthSurface();
        mipLevel = 0;
    }
    // created serves as a one-entry array. It holds null for the back buffer, so the device
    // records no active texture in that case.
    return SetRenderTargets(1, &color, depth, &created, mipLevel, face, flags);
}

// The common path for binding: collects surfaces and their pending actions, clamps the mip,
// resolves what is being unbound, binds, then sets viewport and projection. Returns false without
// binding if there's no device or the first texture is a volume.
bool RenderTexture::SetRenderTargets(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth, RenderTexture* const* textures,
                                     int mipLevel, int face, uint32_t flags)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return false;
    const bool supported = RenderTexturesSupported();
    // Without render texture support just the back buffer can be bound, so one colour target is
    // enough.
    if (!supported)
        count = 1;
    count = std::clamp(count, 1, kMaxSupportedRenderTargets);

    RenderTargetSetup setup;
    setup.colorCount = count;
    for (int i = 0; i < count; ++i)
    {
        // A null entry falls back to the back buffer's colour surface, as a null depth does below
        // with its depth surface.
        RenderSurfaceBase* surface = supported && colors != nullptr && colors[i] != nullptr ? colors[i] : device->GetBackBufferColorSurface();
        setup.color[i] = surface;
        int32_t load = 0;
        int32_t store = 0;
        TakeSurfaceActions(surface, (flags & kRTBindDontLoadColor) != 0, load, store);
        setup.colorLoadActions[i] = static_cast<uint8_t>(load);
        setup.colorStoreActions[i] = static_cast<uint8_t>(store);
        if (i == 0)
        {
            setup.colorLoadAction = load;
            setup.colorStoreAction = store;
        }
    }
    setup.depth = supported && depth != nullptr ? depth : device->GetBackBufferDepthSurface();
    TakeSurfaceActions(setup.depth, (flags & kRTBindDontLoadDepth) != 0, setup.depthLoadAction, setup.depthStoreAction);

    RenderSurfaceBase* first = setup.color[0];
    // The back buffer has a single level. For other surfaces the mip is held to the last level of
    // a full chain for the surface's size, so the viewport shift below stays in range.
    if (mipLevel < 0 || first == nullptr || first->backBuffer)
        mipLevel = 0;
    else
        mipLevel = std::min(mipLevel, CalculateMipMapCount3D(std::max(first->width, 1), std::max(first->height, 1), 1) - 1);
    setup.mipLevel = mipLevel;
    setup.cubeFace = face;
    // Translates the binding flags into the set-up's own bits. Not loading colour and forcing a
    // resolve together give 1 | 8 = 9.
    setup.flags = ((flags & kRTBindKeepFlag16) ? 16u : 0u) | ((flags & kRTBindDontLoadDepth) ? 2u : 0u) |
                  ((flags & kRTBindDontLoadColor) ? 1u : 0u) | ((flags & kRTBindForceResolve) ? 8u : 0u);

    RenderTexture* firstTexture = supported && textures != nullptr ? textures[0] : nullptr;
    if (firstTexture != nullptr && firstTexture->m_Dimension == kTexDim3D)
    {
        LogMessageOnce("3D RenderTexture cannot be set as active render target", kLogModeError, firstTexture->GetInstanceID());
        return false;
    }

    // Multisampled textures that stop being bound (or are bound again with flag 2) get resolved.
    const int boundCount = std::min(device->GetActiveRenderTargetCount(), kMaxSupportedRenderTargets);
    // Must run before the device's SetRenderTargets, because it asks the device what is bound now,
    // and afterwards that would be the new targets.
    for (int i = 0; i < boundCount; ++i)
    {
        RenderSurfaceBase* bound = device->GetActiveRenderColorSurface(i);
        if (bound == nullptr)
            continue;
        const bool stillBound = std::find(setup.color, setup.color + count, bound) != setup.color + count;
        if (stillBound && (setup.flags & 2u) == 0)
            continue;
        RenderTexture* boundTexture = static_cast<RenderTexture*>(device->GetActiveRenderTexture(i));
        // Resolves only if the bound surface is really that texture's own multisampled colour
        // surface and it has a separate surface to resolve into.
        if (boundTexture != nullptr && boundTexture->m_ColorSurface == bound && bound->samples > 1 && boundTexture->m_ResolveSurface != nullptr)
            device->ResolveColorSurface(bound, boundTexture->m_ResolveSurface);
    }

    device->SetRenderTargets(setup);
    // Goes through every slot, not just count, so that textures from an earlier, wider binding
    // don't stay recorded as active.
    for (int i = 0; i < kMaxSupportedRenderTargets; ++i)
        device->SetActiveRenderTexture(i, supported && textures != nullptr && i < count ? textures[i] : nullptr);

    const bool backBuffer = first == nullptr || first->backBuffer != 0;
    // The caller keeps its viewport, so only the flip is touched, and it's switched on for a
    // render texture but never off here.
    if (flags & kRTBindKeepViewport)
    {
        if (!backBuffer && !gGraphicsCaps.renderTexturesNeedNoFlip)
            device->SetInvertProjectionMatrix(true);
    }
    else if (backBuffer)
    {
        RectInt viewport;
        // A back buffer bind restores the current camera's rectangle, or the whole screen when
        // there's none.
        if (!GetCurrentCameraPixelRect(true, viewport))
            viewport = ScreenRect(*device);
        device->SetViewport(viewport);
        device->SetInvertProjectionMatrix(false);
    }
    else
    {
        // The viewport follows the mip: a 1024 x 512 surface at mip 2 gets 256 x 128.
        device->SetViewport(RectInt{0, 0, first->width >> mipLevel, first->height >> mipLevel});
        device->SetInvertProjectionMatrix(!gGraphicsCaps.renderTexturesNeedNoFlip);
    }
    return true;
}

// Binds surfaces held in handles. The texture is looked up by instance ID, so a handle whose
// texture is gone falls back to the back buffer.
void RenderTexture::SetRenderTargetFromBuffers(const RenderBufferHandle& color, const RenderBufferHandle& depth, int mipLevel, int face)
{
    int32_t colorLoad = 0, colorStore = 0, depthLoad = 0, depthStore = 0;
    // Taken before the checks, so that on the fallback path no pending action stays behind on the
    // surfaces.
    TakeSurfaceActions(color.surface, false, colorLoad, colorStore);
    TakeSurfaceActions(depth.surface, false, depthLoad, depthStore);
    RenderTexture* texture = ObjectCast<RenderTexture>(FindInstanceIDInMap(color.textureInstanceID));
    if (texture == nullptr || color.surface == nullptr || color.surface->backBuffer)
    {
        SetActive(nullptr, 0, -1, 0);
        return;
    }
    // The taken actions go back on the surfaces for the set-up to take.
    color.surface->loadAction = static_cast<uint8_t>(colorLoad);
    color.surface->storeAction = static_cast<uint8_t>(colorStore);
    if (depth.surface != nullptr)
    {
        depth.surface->loadAction = static_cast<uint8_t>(depthLoad);
        depth.surface->storeAction = static_cast<uint8_t>(depthStore);
    }
    RenderSurfaceBase* colorSurface = color.surface;
    SetRenderTargets(1, &colorSurface, depth.surface, &texture, mipLevel, face, 0);
}

RenderTexture* RenderTexture::GetActive()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device != nullptr ? static_cast<RenderTexture*>(device->GetActiveRenderTexture(0)) : nullptr;
}

// Unbinds first, so that Release doesn't find one of the textures active and log an error. Release
// leaves the list links alone, which keeps m_Next valid during the walk and the textures ready to
// be created again.
void RenderTexture::ReleaseAll()
{
    SetActive(nullptr, 0, -1, 0);
    for (RenderTexture* texture = gRenderTextureListHead; texture != nullptr; texture = texture->m_Next)
        texture->Release();
}

// The order of the calls is the stored layout, so moving a field changes the data format.
// Dimension and volume depth aren't transferred and keep their present values on load. The fields
// hold no object references, so a remapping pass stops after the base class.
template<class Kind>
void RenderTexture::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    if constexpr (Kind::IsRemapping())
        return;
    else
    {
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
        transfer.Transfer(m_DepthFormat, "m_DepthFormat");
        transfer.Transfer(m_ColorFormat, "m_ColorFormat");
        transfer.Transfer(m_MipMap, "m_MipMap");
        transfer.Transfer(m_GenerateMips, "m_GenerateMips");
        transfer.Transfer(m_SRGB, "m_SRGB");
        // Pads after the three bools so that the settings start on an aligned position.
        transfer.Align();
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    }
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(RenderTexture)

void RegisterClassCallbacks_RenderTexture()
{
    RegisterClassCallbacks(RenderTexture::kClassID, &RegisterObjectClass<RenderTexture>, nullptr, nullptr, nullptr);
}
