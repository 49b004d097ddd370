/*
 * These GoogleTest cases pin down how property sheets store values by name and kind, how texture
 * environments keep their companion vectors in step, and how lookups fall from a given sheet to
 * the global one and then to the device's built-in block. Many cases lean on process-wide state:
 * the effective colour space, the current graphics device, the default texture per dimension and
 * the property-name registry. The small helper structs install a colour space or device when built
 * and clear it when destroyed, so their scope decides which reads see it. Built-in values are
 * checked both on a standalone block and through the current device.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Shaders/Core/Pipeform/BuiltinShaderTime.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyLookup.h"
#include "Runtime/Shaders/Core/Textures/DefaultTextures.h"
#include "Runtime/Shaders/Core/Textures/TextureDecodeValues.h"
#include "Runtime/Shaders/Core/Textures/TextureInfo.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"

using Pipeform::PropertySheet;
using Pipeform::TexEnv;

namespace
{
// Installs itself as the source of the effective colour space for as long as it lives. The
// destructor installs null, not the source that was there before, so an override nested inside
// another would leave none active when it ends.
struct ColorSpaceOverride : IEffectiveColorSpace
{
    int space;
    explicit ColorSpaceOverride(int value) : space(value) { SetIEffectiveColorSpace(this); }
    ~ColorSpaceOverride() override { SetIEffectiveColorSpace(nullptr); }
    int GetEffectiveColorSpace() override { return space; }
};

// A current device for the tests that read or write its built-in block.
struct CurrentNullDevice
{
    // Built before the constructor body publishes its address, and destroyed only after the
    // destructor body has withdrawn it, so the current-device pointer never refers to a dead
    // object.
    NullGfxDevice device;
    CurrentNullDevice() { SetGfxDevice(&device); }
    ~CurrentNullDevice() { SetGfxDevice(nullptr); }
};

// Reads a vector back by its text name. The index from the search goes straight into the read, so
// ask only for names the sheet already holds as vectors.
Vector4f VectorOf(const PropertySheet& sheet, const char* name) { return sheet.GetVectorAt(sheet.FindVector(FastPropertyName::Init(name))); }

void ExpectVector(const Vector4f& actual, float x, float y, float z, float w, const char* what)
{
    EXPECT_FLOAT_EQ(actual.x, x) << what;
    EXPECT_FLOAT_EQ(actual.y, y) << what;
    EXPECT_FLOAT_EQ(actual.z, z) << what;
    EXPECT_FLOAT_EQ(actual.w, w) << what;
}

// Describes a 256 by 128 texture whose texel sizes are the matching reciprocals, so a _TexelSize
// check can tell width from height. Only the ID and dimension vary; the remaining fields keep what
// TextureInfo's own initialisation gives them.
TextureInfo MakeTexture(TextureID id, int dimension)
{
    TextureInfo texture;
    texture.textureID = id;
    texture.dimension = dimension;
    texture.texelSizeX = 1.0f / 256.0f;
    texture.texelSizeY = 1.0f / 128.0f;
    texture.glWidth = 256;
    texture.glHeight = 128;
    return texture;
}
}

// One name may hold a float and a vector at once, since an entry is identified by name and kind
// together. The second SetFloat overwrites the first, which leaves two entries, not three. Entries
// are grouped by kind and not by time of insertion: the vector was set first, yet the float gets
// index 0 and the vectors start at 1.
TEST(PropertySheet, KindsAreSeparateEntries)
{
    PropertySheet sheet(kMemShader);
    const int32_t name = FastPropertyName::Init("_SheetValue");
    sheet.SetVector(name, Vector4f(1, 2, 3, 4));
    sheet.SetFloat(name, 7.0f);
    sheet.SetFloat(name, 8.0f);
    EXPECT_EQ(sheet.GetEntryCount(), 2);
    EXPECT_FLOAT_EQ(sheet.GetFloatAt(sheet.FindFloat(name)), 8.0f);
    ExpectVector(sheet.GetVectorAt(sheet.FindVector(name)), 1, 2, 3, 4, "vector");
    EXPECT_EQ(sheet.FindMatrix(name), -1);
    EXPECT_EQ(sheet.FindEntryIndex(name), 0); // floats come first
    EXPECT_EQ(sheet.GetKindStart(PropertySheet::kVector), 1);
}

TEST(PropertySheet, ProgramsFindFloatsAsVectors)
{
    PropertySheet sheet(kMemShader);
    const int32_t onlyFloat = FastPropertyName::Init("_SheetOnlyFloat"), both = FastPropertyName::Init("_SheetBoth");
    sheet.SetFloat(onlyFloat, 0.25f);
    sheet.SetFloat(both, 5.0f);
    sheet.SetVector(both, Vector4f(1, 2, 3, 4));
    // The search through the base type fills a Vector4f and falls back to floats, unlike the
    // sheet's own one-argument FindVector.
    const ShaderPropertySheet& asDeviceSees = sheet;
    // Starts at -1 in each lane so that the check for 0.25 can only pass if the search wrote all
    // four.
    Vector4f value(-1, -1, -1, -1);
    EXPECT_GE(asDeviceSees.FindVector(onlyFloat, value), 0);
    ExpectVector(value, 0.25f, 0.25f, 0.25f, 0.25f, "a float answers in every lane");
    asDeviceSees.FindVector(both, value);
    ExpectVector(value, 1, 2, 3, 4, "a vector of the name wins");
    EXPECT_EQ(asDeviceSees.FindVector(FastPropertyName::Init("_SheetNeither"), value), -1);
}

// Even a null texture creates the full set: one texture entry plus the vectors _ST, _TexelSize and
// _HDR, four in total. Without a texture the tiling is the identity (scale 1, offset 0) and the
// texel size is all ones.
TEST(PropertySheet, FirstTextureAddsItsCompanions)
{
    PropertySheet sheet(kMemShader);
    const int32_t name = FastPropertyName::Init("_SheetTex");
    sheet.SetTexture(name, nullptr);
    EXPECT_EQ(sheet.GetEntryCount(), 4);
    ExpectVector(VectorOf(sheet, "_SheetTex_ST"), 1, 1, 0, 0, "_ST");
    ExpectVector(VectorOf(sheet, "_SheetTex_TexelSize"), 1, 1, 1, 1, "_TexelSize");
    const Vector4f decode = GetTextureDecodeValues(0, false);
    ExpectVector(VectorOf(sheet, "_SheetTex_HDR"), decode.x, decode.y, decode.z, decode.w, "_HDR");
    // Vectors lie between the start of their kind and the start of the matrices, so this range
    // covers exactly the three companions.
    for (int i = sheet.GetKindStart(PropertySheet::kVector); i < sheet.GetKindStart(PropertySheet::kMatrix); ++i)
        EXPECT_EQ(sheet.GetEntryFlags(i), PropertySheet::kFlagTextureCompanion);
}

TEST(PropertySheet, TexturesWriteTexelSizeDecodeAndTiling)
{
    PropertySheet sheet(kMemShader);
    const int32_t name = FastPropertyName::Init("_SheetTiled");
    TextureInfo texture = MakeTexture(42, kTexDim2D);
    // Format 2 outside linear space decodes as (5, 1, 0, 0), which is what the _HDR check below
    // expects.
    texture.lightmapFormat = 2;
    const TexEnv& env = sheet.SetTextureWithScaleOffset(name, &texture, 2.0f, 3.0f, 0.5f, 0.25f);
    EXPECT_EQ(env.boundTextureID, 42u);
    ExpectVector(VectorOf(sheet, "_SheetTiled_ST"), 2, 3, 0.5f, 0.25f, "_ST");
    ExpectVector(VectorOf(sheet, "_SheetTiled_TexelSize"), 1.0f / 256, 1.0f / 128, 256, 128, "_TexelSize");
    ExpectVector(VectorOf(sheet, "_SheetTiled_HDR"), 5, 1, 0, 0, "_HDR");
    // Both values lie within about half a millionth of 1 and must be snapped to it. The checks use
    // exact equality on purpose: EXPECT_FLOAT_EQ allows four representable steps, and 1.0000004 is
    // only three steps above 1, so it would pass even without snapping.
    sheet.SetTextureScale(name, 0.9999995f, 1.0000004f);
    EXPECT_EQ(sheet.FindTexEnv(name)->scale.x, 1.0f);
    EXPECT_EQ(sheet.FindTexEnv(name)->scale.y, 1.0f);
    // Offsets this close to 0 snap as well. Here the float comparison is strict enough, because
    // four representable steps from zero are far smaller than 0.0000005.
    sheet.SetTextureOffset(name, 0.0000005f, -0.0000005f);
    ExpectVector(VectorOf(sheet, "_SheetTiled_ST"), 1, 1, 0, 0, "snapped");
    // Changes the environment directly, not through a sheet setter, and the sheet's _ST vector
    // must still follow.
    sheet.GetOrCreateTexEnv(name).SetUVScale(0.5f, 0.25f);
    ExpectVector(VectorOf(sheet, "_SheetTiled_ST"), 0.5f, 0.25f, 0, 0, "uv scale");
    // Binds by bare ID, so the caller passes what a TextureInfo would have supplied: width and
    // height, their reciprocals, then the UV scale that ends up in the first two lanes of _ST.
    sheet.SetTextureByID(name, 9, 64, 32, 1.0f / 64, 1.0f / 32, 0.5f, 1.0f);
    EXPECT_EQ(sheet.FindTexEnv(name)->textureDimension, kTexDim2D);
    ExpectVector(VectorOf(sheet, "_SheetTiled_TexelSize"), 1.0f / 64, 1.0f / 32, 64, 32, "by ID");
    ExpectVector(VectorOf(sheet, "_SheetTiled_ST"), 0.5f, 1, 0, 0, "by ID uv");
}

// A dimension mismatch is reported but doesn't block the assignment: the cubemap's ID 77 ends up
// bound to a property declared as 2D. Two messages are logged in a fixed order, the general one
// first and then the one naming the property.
TEST(PropertySheet, DimensionMismatchLogsBothMessagesAndStillBinds)
{
    PropertySheet sheet(kMemShader);
    const int32_t name = FastPropertyName::Init("_SheetFlat");
    sheet.AddTextureFromTemplate(name, TexEnv(kTexDim2D, -1));
    const TextureInfo cube = MakeTexture(77, kTexDimCube);
    LogCapture log;
    const TexEnv& env = sheet.SetTexture(name, &cube);
    EXPECT_EQ(env.boundTextureID, 77u);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].message, "Error assigning cubemap texture to 2D texture property: Dimensions must match");
    EXPECT_EQ(log.Entries()[1].message, "Error assigning cubemap texture to 2D texture property '_SheetFlat': Dimensions must match");
}

// Setting a null texture resolves the default name stored by the template. "white" comes from the
// current device's built-in textures, another name from the global sheet, and a name found in
// neither, or no name (-1), gives texture 0.
TEST(PropertySheet, DefaultTexturesByName)
{
    CurrentNullDevice current;
    // The ID of "white" is 0xC0000000, whose index part is 0, hence slot 0.
    current.device.GetBuiltinParamValues().textures[0].boundTextureID = 501; // "white"
    const int32_t globalTexture = FastPropertyName::Init("_SheetGlobalDefault");
    const TextureInfo texture = MakeTexture(602, kTexDim2D);
    // Nothing here removes this entry from the global sheet, so keep its name unique to this test.
    Pipeform::GetGlobalShaderState().properties->SetTexture(globalTexture, &texture);

    struct Case
    {
        int32_t defaultName;
        TextureID bound;
    };
    const Case cases[] = {{FastPropertyName::Init("white"), 501}, {globalTexture, 602}, {FastPropertyName::Init("_SheetNoSuchGlobal"), 0}, {-1, 0}};
    for (const Case& c : cases)
    {
        // A new sheet for each case keeps an earlier case's template and binding from deciding the
        // result.
        PropertySheet sheet(kMemShader);
        const int32_t name = FastPropertyName::Init("_SheetDefaulted");
        sheet.AddTextureFromTemplate(name, TexEnv(kTexDim2D, c.defaultName));
        EXPECT_EQ(sheet.SetTexture(name, nullptr).boundTextureID, c.bound) << c.defaultName;
    }
}

// Both ways of copying, the constructor and CopyFrom, must give the new sheet its own texture
// environments. Otherwise binding 6 in the copy would also change the original's 5. The owner
// pointer has to be redirected to the new sheet too, not carried over from the source.
TEST(PropertySheet, CopiesOwnTheirTextureEnvironments)
{
    PropertySheet original(kMemShader);
    const int32_t name = FastPropertyName::Init("_SheetCopied");
    const TextureInfo first = MakeTexture(5, kTexDim2D);
    original.SetTexture(name, &first);
    original.SetFloat(FastPropertyName::Init("_SheetF"), 2.0f);
    PropertySheet copy(kMemShader, original);
    const TextureInfo second = MakeTexture(6, kTexDim2D);
    copy.SetTexture(name, &second);
    EXPECT_EQ(original.FindTexEnv(name)->boundTextureID, 5u);
    EXPECT_EQ(copy.FindTexEnv(name)->boundTextureID, 6u);
    EXPECT_EQ(copy.FindTexEnv(name)->owner, &copy);
    PropertySheet assigned(kMemShader);
    assigned.CopyFrom(copy);
    EXPECT_EQ(assigned.FindTexEnv(name)->owner, &assigned);
    EXPECT_FLOAT_EQ(assigned.GetFloatAt(assigned.FindFloat(FastPropertyName::Init("_SheetF"))), 2.0f);
}

TEST(PropertySheet, GammaColoursReadLinearInLinearSpace)
{
    PropertySheet sheet(kMemShader);
    const int32_t name = FastPropertyName::Init("_SheetColor");
    sheet.SetVector(name, Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    // Marks the entry as a colour. Conversion then happens when the value is read: in linear space
    // the stored 0.5 reads as ((0.5 + 0.055) / 1.055)^2.4, about 0.214, while alpha stays 0.5.
    sheet.SetColorFlag(sheet.FindEntryIndex(name));
    {
        ColorSpaceOverride linear(kLinearColorSpace);
        EXPECT_NEAR(sheet.GetVectorAt(sheet.FindVector(name)).x, 0.214f, 0.001f);
        EXPECT_FLOAT_EQ(sheet.GetVectorAt(sheet.FindVector(name)).w, 0.5f);
    }
    // With the override gone the same entry reads 0.5 again, which shows that the earlier reads
    // left the stored value alone.
    EXPECT_FLOAT_EQ(sheet.GetVectorAt(sheet.FindVector(name)).x, 0.5f);
}

// An environment with no texture of its own takes the default registered for the dimension it was
// created with, here the cube default 31, although textureDimension has been set to kTexDimAny.
// Preparing the binding also writes that ID back into the environment, so the call isn't a pure
// query.
TEST(TexEnv, BindingTakesTheDefaultOfTheRequiredDimension)
{
    SetDefaultTextureIDForDimension(kTexDimCube, 31);
    TexEnv env(kTexDimCube, -1);
    env.textureDimension = kTexDimAny;
    const GfxTextureBinding binding = env.PrepareForBinding(3, 4);
    EXPECT_EQ(binding.textureUnit, 3);
    EXPECT_EQ(binding.samplerIndex, 4);
    EXPECT_EQ(binding.texture, 31u);
    EXPECT_EQ(env.boundTextureID, 31u);
    EXPECT_EQ(env.textureDimension, kTexDim2D);
    // The table of defaults outlives this test, so the made-up ID mustn't stay in it.
    SetDefaultTextureIDForDimension(kTexDimCube, 0);
}

TEST(TextureDecodeValues, ByUsageAndColourSpace)
{
    struct Case
    {
        int format;
        bool linear;
        float x, y, z;
    };
    // The linear result 34.493244 for format 5 is 5 raised to 2.2, the exponent in the next lane.
    // Formats 0 and 9 share the plain result (1, 0.01, 0).
    const Case cases[] = {{1, false, 2, 0.01f, 0}, {7, true, 2, 0.01f, 0}, {2, false, 5, 1, 0}, {5, true, 34.493244f, 2.2f, 0},
                          {4, true, 2, 0.01f, -1}, {0, true, 1, 0.01f, 0}, {9, false, 1, 0.01f, 0}};
    for (const Case& c : cases)
        ExpectVector(GetTextureDecodeValues(c.format, c.linear), c.x, c.y, c.z, 0, "decode");
}

TEST(BuiltinShaderTime, TimeDeltaAndColourSpaceVectors)
{
    BuiltinParamBlock block;
    // At time 10, _Time holds t/20, t, 2t and 3t, and _SinTime holds the sines of t/8, t/4, t/2
    // and t.
    WriteGlobalShaderTime(block, 10.0f, 1.0f, 0.0f, kGammaColorSpace);
    ExpectVector(block.GetVector(70), 0.5f, 10, 20, 30, "_Time");
    EXPECT_NEAR(block.GetVector(73).x, 0.5752220f, 1e-5f);
    ExpectVector(block.GetVector(71), std::sin(10.0f / 8), std::sin(2.5f), std::sin(5.0f), std::sin(10.0f), "_SinTime");
    // The deltas are limited before their reciprocals are taken: 1.0 becomes 0.2 with reciprocal
    // 5, and 0.0 becomes 0.005 with reciprocal 200, so a zero delta never leads to a division by
    // zero.
    ExpectVector(block.GetVector(74), 0.2f, 5, 0.005f, 200, "orlen_DeltaTime");
    ExpectVector(block.GetVector(84), 0.5f, 0.5f, 0.5f, 0.5f, "grey gamma");
    ExpectVector(block.GetVector(87), 0.57937318f, 0.021774162f, 97.00587f, 0.6002479f, "gamma consts");
    WriteGlobalShaderTime(block, 10.0f, 0.1f, 0.1f, kLinearColorSpace);
    ExpectVector(block.GetVector(84), 0.21404114f, 0.21404114f, 0.21404114f, 0.5f, "grey linear");
    ExpectVector(block.GetVector(86), 0.039681915f, 0.45802179f, 0.0060965396f, 1, "luminance linear");
    ExpectVector(block.GetVector(98), 0.040002052f, 0.040002052f, 0.040002052f, 1 - 0.040002052f, "dielectric");
    // Without a colour space the grey matches gamma, but entry 87 differs from the gamma values
    // checked above, so this case can't simply be merged with gamma.
    WriteGlobalShaderTime(block, 10.0f, 0.1f, 0.1f, kUninitializedColorSpace);
    ExpectVector(block.GetVector(84), 0.5f, 0.5f, 0.5f, 0.5f, "grey without settings");
    ExpectVector(block.GetVector(87), 0.7853982f, 0.15915494f, 8, 0.7978845f, "consts without settings");
}

TEST(BuiltinShaderTime, WritesTheCurrentDevice)
{
    CurrentNullDevice current;
    SetGlobalShaderTime(10.0f);
    ExpectVector(current.device.GetBuiltinParamValues().GetVector(70), 0.5f, 10, 20, 30, "_Time");
}

// The order of search is given sheet, global sheet, built-in block. A name in both sheets
// therefore yields the given sheet's 1 and not the global 2. A missing name and the absent name -1
// both read as 0 but report different locations.
TEST(ShaderPropertyLookup, LocationsOfTheChain)
{
    CurrentNullDevice current;
    // _Time has the ID 0x40000046, and 0x46 is 70, the index written here. A float lookup of this
    // vector returns its first lane, 9.
    current.device.GetBuiltinParamValues().GetVector(70) = Vector4f(9, 8, 7, 6);
    Pipeform::GlobalShaderState global;
    PropertySheet globalSheet(kMemShader);
    global.properties = &globalSheet;
    PropertySheet given(kMemShader);
    const int32_t both = FastPropertyName::Init("_LookupBoth");
    const int32_t onlyGlobal = FastPropertyName::Init("_LookupGlobal");
    given.SetFloat(both, 1.0f);
    globalSheet.SetFloat(both, 2.0f);
    globalSheet.SetFloat(onlyGlobal, 3.0f);

    struct Case
    {
        int32_t name;
        float value;
        Pipeform::PropertyLocation where;
    };
    const Case cases[] = {{both, 1, Pipeform::kPropertyInGivenSheet}, {onlyGlobal, 3, Pipeform::kPropertyInGlobalSheet},
                          {FastPropertyName::Init("_Time"), 9, Pipeform::kPropertyBuiltin}, {-1, 0, Pipeform::kPropertyNoName},
                          {FastPropertyName::Init("_LookupNowhere"), 0, Pipeform::kPropertyNotFound}};
    for (const Case& c : cases)
    {
        // Starts with all bits set so that a lookup that failed to write its location would be
        // noticed.
        uint64_t location = ~0ull;
        EXPECT_FLOAT_EQ(Pipeform::GetFloatProperty(&given, global, c.name, &location), c.value) << c.name;
        EXPECT_EQ(Pipeform::GetPropertyLocationKind(location), c.where) << c.name;
    }
    uint64_t location = 0;
    EXPECT_EQ(Pipeform::GetFloatProperty(&given, global, both, &location), 1.0f);
    // The low 32 bits of a location hold the entry's index within the sheet.
    EXPECT_EQ(static_cast<uint32_t>(location), static_cast<uint32_t>(given.FindFloat(both)));
    EXPECT_EQ(Pipeform::GetMatrixProperty(&given, global, -1, &location)[0], 1.0f);
    // The name exists only as a float, and a buffer lookup doesn't accept another kind, so it
    // returns 0 and reports not found.
    EXPECT_EQ(Pipeform::GetBufferProperty(&given, global, both, &location), 0u);
    EXPECT_EQ(Pipeform::GetPropertyLocationKind(location), Pipeform::kPropertyNotFound);
}

TEST(ShaderPropertyLookup, TexturesOfTheWrongDimensionFallToTheDefaults)
{
    Pipeform::GlobalShaderState global;
    PropertySheet globalSheet(kMemShader);
    global.properties = &globalSheet;
    PropertySheet given(kMemShader);
    const int32_t name = FastPropertyName::Init("_LookupFlat");
    const TextureInfo flat = MakeTexture(12, kTexDim2D);
    given.SetTexture(name, &flat);
    uint64_t location = 0;
    // The 2D texture doesn't satisfy a cube request, so the lookup passes it over and returns the
    // shared default environment, which is why addresses are compared. The location still says not
    // found, even though the returned reference is usable. Asking for kTexDimAny accepts the same
    // entry.
    const TexEnv& cube = Pipeform::GetTextureProperty(&given, global, name, kTexDimCube, &location);
    EXPECT_EQ(&cube, &Pipeform::GetDefaultTexEnv(kTexDimCube));
    EXPECT_EQ(cube.textureDimension, kTexDimCube);
    EXPECT_EQ(Pipeform::GetPropertyLocationKind(location), Pipeform::kPropertyNotFound);
    EXPECT_EQ(Pipeform::GetTextureProperty(&given, global, name, kTexDimAny, &location).boundTextureID, 12u);
    EXPECT_EQ(Pipeform::GetPropertyLocationKind(location), Pipeform::kPropertyInGivenSheet);
}
