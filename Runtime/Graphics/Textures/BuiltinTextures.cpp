/*
 * Makes the engine's built-in textures from code and hands them to the graphics device as
 * fallbacks. Initialisation computes pixels through fill callbacks, uploads them and stores each
 * object's instance ID in a slot table; lookups resolve those IDs again on use, so no pointer is
 * kept here. The default bindings per dimension and per shader parameter are read back from the
 * same table, which is why they come after creation. Cleanup empties the table and the created
 * flag together, so that a later initialisation starts afresh.
 */
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include <cmath>
#include <cstring>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/Texture3D.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Textures/DefaultTextures.h"

namespace
{
constexpr uint32_t kBuiltinTextureHideFlags = 61;
constexpr float kBuiltinPi = 3.14159265358979f;

// Indexes both the ID table and the name table; kBuiltinSlotCount sizes them and has to stay last.
enum BuiltinTextureSlot
{
    kBuiltinNormalMap, kBuiltinWhite, kBuiltinBlack, kBuiltinRandomRotation, kBuiltinRed, kBuiltinGrey,
    kBuiltinGrayscaleRamp, kBuiltinHalo, kBuiltinAttenuation, kBuiltinBlackCube, kBuiltinDefault2D, kBuiltinDefault3D,
    kBuiltinDefaultCube, kBuiltinDitherMask2D, kBuiltinDitherMask3D, kBuiltinNHxRoughness, kBuiltinSlotCount
};

// Same order as the enum, since FindBuiltinTexture turns the index of a matching name into a slot.
// A missing entry would leave a null pointer for strcmp to read.
constexpr const char* kBuiltinTextureNames[kBuiltinSlotCount] = {
    "OrlenNormalMap", "OrlenWhite", "OrlenBlack", "OrlenRandomRotation", "OrlenRed", "OrlenGrey",
    "OrlenGrayscaleRamp", "OrlenHalo", "OrlenAttenuation", "OrlenBlackCube", "OrlenDefault2D", "OrlenDefault3D",
    "OrlenDefaultCube", "OrlenDitherMask2D", "OrlenDitherMask3D", "OrlenNHxRoughness"};

// Instance IDs: the objects may be unloaded and come back through the persistent manager.
int s_BuiltinTextureIDs[kBuiltinSlotCount] = {};
bool s_BuiltinTexturesCreated = false;

// Checks the class as well as the ID, so an ID that resolves to something other than a texture
// gives null. Callers must therefore handle null even after initialisation.
Texture* BuiltinTexture(BuiltinTextureSlot slot)
{
    Object* object = ResolveInstanceIDToObject(s_BuiltinTextureIDs[slot]);
    return object != nullptr && object->IsDerivedFrom(kClassTexture) ? static_cast<Texture*>(object) : nullptr;
}

uint8_t UnitToBuiltinByte(float value)
{
    // The comparisons are ordered so that NaN fails the first one and becomes 0. Adding 0.5 before
    // the floor rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
    return uint8_t(std::floor(clamped * 255.0f + 0.5f));
}

// Captures the channels by value because the returned function outlives the parameters. It writes
// four bytes, so the format needs at least four bytes per pixel.
BuiltinPixelFill ConstantFill(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return [=](uint8_t* pixel, int, int, int, int) {
        pixel[0] = r;
        pixel[1] = g;
        pixel[2] = b;
        pixel[3] = a;
    };
}

// The engine's random generator seeded with 0, stepped once per pixel.
struct BuiltinXorshift
{
    uint32_t x = 0, y = 1, z = 0x6C078966u, w = 0x714ACB3Fu;
    uint32_t Next()
    {
        // Unsigned arithmetic drops the bits shifted out at the top. On the first step x is 0, so
        // t is 0 and w becomes 0x714ACB3F ^ 0xE29 = 0x714AC516.
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};

// Light falloff over t from 0 to 1: 1 / (1 + 25t), with a linear fade over the last 0.36 so that
// it reaches exactly zero at t = 1. At t = 0.82 the curve gives 1 / 21.5 = 0.0465 and the fade
// halves it to 0.0233.
float AttenuationAt(float t)
{
    if (t > 1.0f)
        return 0.0f;
    const float attenuation = 1.0f / (1.0f + 25.0f * t);
    if (t < 0.64000005f)
        return attenuation;
    return attenuation * (1.0f - (t - 0.64000005f) / 0.35999995f);
}

// Specular lobe lookup: x holds the fourth power of n, which gives more columns to values near 1,
// and y holds roughness. The result stays within 0 to 1, as the integer conversion in
// CreateLookup16OrAlpha8 requires. Width must be above 1 to avoid dividing by zero.
float NHxRoughnessAt(int x, int y, int width, int height)
{
    const float n = std::pow(float(x) / float(width - 1), 0.25f);
    const float r = float(y) / (float(height) - 0.5f);
    // The logarithm's argument runs from 0.998 at r = 0 down towards 0.03. It never reaches 1,
    // where log2 would be 0 and the division would blow up; row 0 still gets an exponent p of
    // about three million.
    const float root = 10.0f / std::log2((1.0f - r) * 0.968f + 0.03f);
    const float p = root * root * 0.25f;
    float v = (p + 2.0f) / (2.0f * kBuiltinPi) * std::pow(n, p) / 445.72195f;
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    // Encodes with the sRGB transfer curve; 0 and 1 map to themselves and skip it.
    if (v > 0.0f && v < 1.0f)
        v = v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 0.41666f) - 0.055f;
    // In the last column n is 1, so the power no longer shrinks the huge factor and v clamps to 1.
    // This ramps the smoothest rows down to 0 at r = 0; with height 64 it touches rows 0 to 3, as
    // 3 / 63.5 = 0.047.
    if (x >= width - 1 && r <= 0.05f)
        v *= r / 0.05f;
    return v;
}

// 16 patterns of a 4×4 cell: pattern k lights k cells (k < 8) or k + 1 (k ≥ 8).
void FillDitherPatterns(uint8_t bytes[256])
{
    // The values 0 to 7 occur once each and give the order in which cells light up; the eight 9s
    // exceed any k in the loop, so those cells light only in the upper patterns.
    static constexpr int kThresholds[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    for (int k = 0; k < 8; ++k)
        for (int j = 0; j < 16; ++j)
        {
            // Patterns k and 15 - k are complements, so one pass fills both halves. For k = 3,
            // pattern 3 lights cells 0, 8 and 10, and pattern 12 lights the other 13.
            bytes[k * 16 + j] = kThresholds[j] < k ? 255 : 0;
            bytes[(15 - k) * 16 + j] = kThresholds[j] >= k ? 255 : 0;
        }
}

TextureFormat SixteenBitOrAlpha8() { return gGraphicsCaps.supportsTextureFormat[kTextureFormatR16] ? kTextureFormatR16 : kTextureFormatAlpha8; }

void Remember(BuiltinTextureSlot slot, Texture* texture) { s_BuiltinTextureIDs[slot] = texture != nullptr ? texture->GetInstanceID() : 0; }

void ClampAndApply(Texture& texture)
{
    texture.GetSettings().m_WrapMode = kTexWrapClamp;
    texture.ApplySettings();
}

// Runs after InitTexture has succeeded and before the upload. The settings are only stored here;
// wrap or filter changes made later need their own ApplySettings.
void PrepareBuiltin(Texture& texture, const char* name, int colorSpace)
{
    texture.SetHideFlags(kBuiltinTextureHideFlags);
    texture.SetStoredColorSpaceNoApply(colorSpace);
    texture.SetName(name);
    texture.GetSettings().m_Aniso = 0;
}

// Stores a 0 to 1 function in 16 bits where the device supports R16, else in 8. Values are not
// clamped here, so the function must keep the range: 0.5 becomes 32768 or 128. Capturing by
// reference works because the fill runs before the call returns.
Texture2D* CreateLookup16OrAlpha8(const char* name, int width, int height, const std::function<float(int, int, int, int)>& value)
{
    const TextureFormat format = SixteenBitOrAlpha8();
    if (format == kTextureFormatR16)
        return CreateFilledTexture2D16(name, width, height, format,
                                       [&](int x, int y, int w, int h) { return uint16_t(std::floor(value(x, y, w, h) * 65535.0f + 0.5f)); }, 0);
    return CreateFilledTexture2D(name, width, height, format,
                                 [&](uint8_t* pixel, int x, int y, int w, int h) { pixel[0] = uint8_t(std::floor(value(x, y, w, h) * 255.0f + 0.5f)); },
                                 0, false);
}
} // namespace

Texture2D* CreateFilledTexture2D(const char* name, int width, int height, TextureFormat format, const BuiltinPixelFill& fill,
                                 int colorSpace, bool mipmaps)
{
    Texture2D* texture = CreateTexture2DObject(kAwakeCreatedFromCode, kMemTexture);
    // Set before InitTexture so that a texture returned after a failed initialisation carries the
    // flags too. Such a texture is not null, but has no name or pixels from here.
    texture->SetHideFlags(kBuiltinTextureHideFlags);
    if (!texture->InitTexture(width, height, format, mipmaps ? kTextureInitMipMaps : 0, 1, -1, 0))
        return texture;
    PrepareBuiltin(*texture, name, colorSpace);
    uint8_t* pixels = texture->GetTextureDataForWriting()->GetData();
    const int bpp = GetBytesFromTextureFormat(format);
    // Row by row, left to right; fills with state, such as the random rotation tile, depend on
    // this order. Pixel (2, 1) of a 4-wide RGBA32 image starts at byte (4 + 2) * 4 = 24.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            fill(pixels + (size_t(y) * width + x) * bpp, x, y, width, height);
    if (mipmaps)
        texture->RebuildMipMapAndUpload();
    else
        texture->UploadTexture(false);
    return texture;
}

Texture2D* CreateFilledTexture2D16(const char* name, int width, int height, TextureFormat format,
                                   const std::function<uint16_t(int x, int y, int width, int height)>& fill, int colorSpace)
{
    return CreateFilledTexture2D(
        name, width, height, format,
        [&](uint8_t* pixel, int x, int y, int w, int h) {
            // Copied with memcpy because the target is a byte pointer; the bytes land in the
            // machine's own order. The format must have two bytes per pixel.
            const uint16_t value = fill(x, y, w, h);
            std::memcpy(pixel, &value, sizeof value);
        },
        colorSpace, false);
}

// The fill is not told which face it writes, so a stateless one gives six equal faces. On failure
// the cubemap comes back unnamed, unfilled and unclamped.
Cubemap* CreateFilledCubemap(const char* name, int size, TextureFormat format, const BuiltinPixelFill& fill, int colorSpace)
{
    Cubemap* cube = static_cast<Cubemap*>(CreateObjectOfClass(Cubemap::kClassID, 0, kMemTexture, kCreateObjectDefault));
    cube->Reset();
    cube->AwakeAfterLoad(kAwakeCreatedFromCode);
    if (!cube->InitTexture(size, size, format, 0, 6, -1, 0))
        return cube;
    PrepareBuiltin(*cube, name, colorSpace);
    SharedTextureData* store = cube->GetTextureDataForWriting();
    const int bpp = GetBytesFromTextureFormat(format);
    for (int face = 0; face < 6; ++face)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                fill(store->GetImageData(face) + (size_t(y) * size + x) * bpp, x, y, size, size);
    cube->UploadTexture(false);
    ClampAndApply(*cube);
    return cube;
}

// Treats the volume as one image of height * depth rows, which relies on the slices lying one
// after another in memory. With height 4, the texel at y = 2, z = 3 is in row 14.
Texture3D* CreateFilledTexture3D(const char* name, int width, int height, int depth, TextureFormat format,
                                 const BuiltinPixelFill& fill, int colorSpace)
{
    Texture3D* volume = static_cast<Texture3D*>(CreateObjectOfClass(Texture3D::kClassID, 0, kMemTexture, kCreateObjectDefault));
    volume->Reset();
    volume->AwakeAfterLoad(kAwakeCreatedFromCode);
    if (!volume->InitTexture(width, height, depth, format, false))
        return volume;
    PrepareBuiltin(*volume, name, colorSpace);
    const int bpp = GetBytesFromTextureFormat(format);
    for (int row = 0; row < height * depth; ++row)
        for (int x = 0; x < width; ++x)
            fill(volume->GetData() + (size_t(row) * width + x) * bpp, x, row, width, height * depth);
    volume->Apply(false);
    return volume;
}

void InitializeBuiltinTextures()
{
    if (s_BuiltinTexturesCreated)
        return;
    // Set before any texture is made, so a failure part way is not retried until
    // CleanupBuiltinTextures clears it.
    s_BuiltinTexturesCreated = true;

    // A flat normal: decoded as 2c - 1, 127 is about -0.004 and 255 is 1. Alpha repeats red, so x
    // reads the same from either channel.
    Remember(kBuiltinNormalMap, CreateFilledTexture2D("OrlenNormalMap", 4, 4, kTextureFormatRGBA32, ConstantFill(127, 127, 255, 127), 0, false));
    Remember(kBuiltinWhite, CreateFilledTexture2D("OrlenWhite", 4, 4, kTextureFormatRGBA32, ConstantFill(255, 255, 255, 255), 1, false));
    Remember(kBuiltinBlack, CreateFilledTexture2D("OrlenBlack", 4, 4, kTextureFormatRGBA32, ConstantFill(0, 0, 0, 0), 1, false));
    BuiltinXorshift random;
    Remember(kBuiltinRandomRotation,
             CreateFilledTexture2D("OrlenRandomRotation", 16, 16, kTextureFormatRGBA32,
                                   [&](uint8_t* pixel, int, int, int, int) {
                                       // The low 23 bits over 2^23 give a fraction in [0, 1) that
                                       // a float holds exactly. The first draw gives 0.584, an
                                       // angle of about 210 degrees, and the pixel (17, 192, 63,
                                       // 17).
                                       const float angle = float(random.Next() & 0x7FFFFFu) * (1.0f / 8388608.0f) * 2.0f * kBuiltinPi;
                                       const float s = std::sin(angle);
                                       const float c = std::cos(angle);
                                       // Stores the rotation matrix entries c, -s, s, c, moved
                                       // from -1..1 into 0..1; a reader has to undo that with 2v -
                                       // 1.
                                       pixel[0] = UnitToBuiltinByte(c * 0.5f + 0.5f);
                                       pixel[1] = UnitToBuiltinByte(0.5f - s * 0.5f);
                                       pixel[2] = UnitToBuiltinByte(s * 0.5f + 0.5f);
                                       pixel[3] = pixel[0];
                                   },
                                   0, false));
    Remember(kBuiltinRed, CreateFilledTexture2D("OrlenRed", 4, 4, kTextureFormatRGBA32, ConstantFill(255, 0, 0, 0), 1, true));
    Remember(kBuiltinGrey, CreateFilledTexture2D("OrlenGrey", 4, 4, kTextureFormatRGBA32, ConstantFill(127, 127, 127, 127), 1, false));
    // Width 256 matches the byte range: column x holds the value x in its four channels, and a
    // wider ramp would wrap back to 0.
    Texture2D* ramp = CreateFilledTexture2D("OrlenGrayscaleRamp", 256, 2, kTextureFormatRGBA32,
                                            [](uint8_t* pixel, int x, int, int, int) { std::memset(pixel, x, 4); }, 0, false);
    ClampAndApply(*ramp);
    Remember(kBuiltinGrayscaleRamp, ramp);
    Texture2D* halo = CreateFilledTexture2D("OrlenHalo", 64, 64, kTextureFormatAlpha8,
                                            [](uint8_t* pixel, int x, int y, int, int) {
                                                // Measured from pixel centres, so the disc is
                                                // symmetric about the middle of the image. Column 0
                                                // gives -0.984 and column 31 gives -0.016; a corner
                                                // has g = 1.94 and is cut to 0.
                                                const float dx = (float(x) - 32.0f + 0.5f) / 32.0f;
                                                const float dy = (float(y) - 32.0f + 0.5f) / 32.0f;
                                                const float g = dx * dx + dy * dy;
                                                pixel[0] = g > 1.0f ? 0 : uint8_t(std::floor((1.0f - g) * 255.0f + 0.5f));
                                            },
                                            0, false);
    ClampAndApply(*halo);
    Remember(kBuiltinHalo, halo);
    // Texel x samples t = x / 1024, so t = 1 itself is not stored. The last texel rounds to 7 in
    // 16 bits and to 0 in Alpha8; clamping keeps lookups past the end from wrapping to full
    // brightness.
    Texture2D* attenuation = CreateLookup16OrAlpha8("OrlenAttenuation", 1024, 1,
                                                    [](int x, int, int, int) { return AttenuationAt(float(x) / 1024.0f); });
    ClampAndApply(*attenuation);
    Remember(kBuiltinAttenuation, attenuation);
    Remember(kBuiltinBlackCube, CreateFilledCubemap("OrlenBlackCube", 1, kTextureFormatRGBA32, ConstantFill(0, 0, 0, 0), 1));
    Remember(kBuiltinDefault2D, CreateFilledTexture2D("OrlenDefault2D", 16, 16, kTextureFormatRGBA32, ConstantFill(128, 128, 128, 128), 1, false));
    // Without 3D support the slot keeps ID 0, and the code below passes 0 as the 3D default.
    if (gGraphicsCaps.has3DTexture)
        Remember(kBuiltinDefault3D, CreateFilledTexture3D("OrlenDefault3D", 1, 1, 1, kTextureFormatRGBA32, ConstantFill(128, 128, 128, 128), 1));
    Remember(kBuiltinDefaultCube, CreateFilledCubemap("OrlenDefaultCube", 1, kTextureFormatRGBA32, ConstantFill(128, 128, 128, 128), 1));

    uint8_t dither[256];
    FillDitherPatterns(dither);
    // One fill serves both masks, because the 4×4×16 volume is stacked into the same 64 rows as
    // the 4×64 image. Texel (1, 14) reads byte 57, which is cell 9 of pattern 3.
    const BuiltinPixelFill ditherFill = [&](uint8_t* pixel, int x, int y, int width, int) { pixel[0] = dither[y * width + x]; };
    if (gGraphicsCaps.has3DTexture)
    {
        Texture3D* mask3D = CreateFilledTexture3D("OrlenDitherMask3D", 4, 4, 16, kTextureFormatAlpha8, ditherFill, 0);
        // Filtering would blend lit and unlit cells, and neighbouring patterns, into in-between
        // values.
        mask3D->GetSettings().m_FilterMode = kTexFilterNearest;
        mask3D->ApplySettings();
        Remember(kBuiltinDitherMask3D, mask3D);
    }
    Texture2D* mask2D = CreateFilledTexture2D("OrlenDitherMask2D", 4, 64, kTextureFormatAlpha8, ditherFill, 0, false);
    mask2D->GetSettings().m_FilterMode = kTexFilterNearest;
    mask2D->ApplySettings();
    Remember(kBuiltinDitherMask2D, mask2D);

    Texture2D* specular = CreateLookup16OrAlpha8("OrlenNHxRoughness", 256, 64, &NHxRoughnessAt);
    ClampAndApply(*specular);
    Remember(kBuiltinNHxRoughness, specular);

    const Texture* default2D = BuiltinTexture(kBuiltinDefault2D);
    const Texture* default3D = BuiltinTexture(kBuiltinDefault3D);
    const Texture* defaultCube = BuiltinTexture(kBuiltinDefaultCube);
    SetDefaultTextureIDForDimension(kTexDimNone, 0);
    SetDefaultTextureIDForDimension(kTexDim1D, 0);
    SetDefaultTextureIDForDimension(kTexDim2D, default2D != nullptr ? default2D->GetTextureID() : 0);
    SetDefaultTextureIDForDimension(kTexDim3D, default3D != nullptr ? default3D->GetTextureID() : 0);
    SetDefaultTextureIDForDimension(kTexDimCube, defaultCube != nullptr ? defaultCube->GetTextureID() : 0);
    // A sampler of unspecified dimension falls back to the 2D grey texture, whereas None and 1D
    // get no texture.
    SetDefaultTextureIDForDimension(kTexDimAny, default2D != nullptr ? default2D->GetTextureID() : 0);
    SetBuiltinTextureDefaults();
}

// Matches table entries to the device's parameters by name, so the two lists can be ordered
// differently. It depends on the slot IDs being filled; with no device it does nothing.
void SetBuiltinTextureDefaults()
{
    struct Default
    {
        const char* parameter;
        BuiltinTextureSlot slot;
    };
    static constexpr Default kDefaults[] = {
        {"white", kBuiltinWhite}, {"black", kBuiltinBlack}, {"red", kBuiltinRed}, {"gray", kBuiltinGrey}, {"grey", kBuiltinGrey},
        {"grayscaleRamp", kBuiltinGrayscaleRamp}, {"greyscaleRamp", kBuiltinGrayscaleRamp}, {"bump", kBuiltinNormalMap},
        {"blackCube", kBuiltinBlackCube}, {"lightmap", kBuiltinBlack}, {"orlen_Lightmap", kBuiltinBlack},
        {"orlen_LightmapInd", kBuiltinBlack}, {"orlen_DynamicLightmap", kBuiltinBlack},
        {"orlen_DynamicDirectionality", kBuiltinBlack}, {"orlen_DynamicNormal", kBuiltinBlack},
        {"_DitherMaskLOD", kBuiltinDitherMask3D}, {"_DitherMaskLOD2D", kBuiltinDitherMask2D},
        {"orlen_RandomRotation16", kBuiltinRandomRotation}, {"orlen_NHxRoughness", kBuiltinNHxRoughness},
        {"orlen_SpecCube0", kBuiltinBlackCube},
    };
    if (GetGfxDeviceUnchecked() == nullptr)
        return;
    for (const Default& entry : kDefaults)
    {
        const Texture* texture = BuiltinTexture(entry.slot);
        // An unavailable texture, such as the 3D mask without 3D support, leaves its parameter as
        // it was.
        if (texture == nullptr)
            continue;
        // Runs over the device's parameters, not the slots. A name the device doesn't know is
        // passed over silently, and the scan goes on after a match.
        for (int index = 0; index < kBuiltinTextureCount; ++index)
        {
            if (std::strcmp(GetBuiltinTextureName(index), entry.parameter) != 0)
                continue;
            const TextureInfo info = texture->GetTextureInfo();
            Pipeform::SetBuiltinTexture(index, &info);
        }
    }
}

void CleanupBuiltinTextures()
{
    for (int& id : s_BuiltinTextureIDs)
        id = 0;
    s_BuiltinTexturesCreated = false;
    // Stops the per-dimension defaults from naming textures that are about to go. The loop needs
    // the dimension values to be contiguous from None to Any.
    for (int dimension = kTexDimNone; dimension <= kTexDimAny; ++dimension)
        SetDefaultTextureIDForDimension(dimension, 0);
}

// The casts below are unchecked beyond the base texture class: they hold because initialisation
// puts that kind of texture in the slot. Null passes through as null.
Texture2D* GetWhiteTexture() { return static_cast<Texture2D*>(BuiltinTexture(kBuiltinWhite)); }
Texture2D* GetBlackTexture() { return static_cast<Texture2D*>(BuiltinTexture(kBuiltinBlack)); }
Texture2D* GetAttenuationTexture() { return static_cast<Texture2D*>(BuiltinTexture(kBuiltinAttenuation)); }
Texture2D* GetHaloTexture() { return static_cast<Texture2D*>(BuiltinTexture(kBuiltinHalo)); }
Cubemap* GetBlackCubeTexture() { return static_cast<Cubemap*>(BuiltinTexture(kBuiltinBlackCube)); }

uint32_t GetBlackTextureID()
{
    const Texture* texture = BuiltinTexture(kBuiltinBlack);
    return texture != nullptr ? texture->GetTextureID() : 0;
}

uint32_t GetBlackCubeTextureID()
{
    const Texture* texture = BuiltinTexture(kBuiltinBlackCube);
    return texture != nullptr ? texture->GetTextureID() : 0;
}

// Exact, case-sensitive match; name must not be null. Null comes back both for an unknown name and
// for a known texture that doesn't resolve.
Texture* FindBuiltinTexture(const char* name)
{
    for (int slot = 0; slot < kBuiltinSlotCount; ++slot)
        if (std::strcmp(kBuiltinTextureNames[slot], name) == 0)
            return BuiltinTexture(BuiltinTextureSlot(slot));
    return nullptr;
}
