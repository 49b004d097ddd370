/*
 * Pins down how render settings are written to bytes and read back: the field list with types,
 * flags and offsets, three ways of reading, the remapping of references, and the changes made to
 * data stored under an older version. MakeDistinct fills an object, StoreObject captures its type
 * tree and bytes, a read fills a second object, and ExpectDistinct or a rewrite compares the two.
 * Old data is made from current data: field names or the root version in the tree are edited while
 * the bytes stay as written. The last test covers the harmonics type by itself.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/SphericalHarmonicsL2Transfer.h"
#include "Runtime/Lighting/Tests/RenderSettingsTestSupport.h"
#include "Runtime/Serialization/Transfer/TreeBuild.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Core/Pipeform/ColorSpaceConversion.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Testing/Transfer/StoredLayoutWalk.h"
#include "Runtime/Testing/Transfer/TypeTreeDescription.h"

namespace
{
// "name type metaFlags" of each field below the root, with " align" for the align flag.
std::vector<std::string> StoredFieldsOf(const TypeTree& tree)
{
    std::vector<std::string> fields;
    // The walk goes from sibling to sibling, so the members inside a compound field, such as the
    // channels of a colour, are not listed.
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
    {
        const uint32_t flags = field.GetNode()->metaFlags;
        const bool aligns = (flags & kMetaAlignAfter) != 0;
        // The align bit is masked out of the number and shown as a word instead, so an aligned
        // field with 2048 as its other flags reads "m_Fog bool 2048 align".
        fields.push_back(std::string(field.Name()) + " " + field.Type() + " " + std::to_string(flags & ~kMetaAlignAfter) +
                         (aligns ? " align" : ""));
    }
    return fields;
}

// Gives the coefficients a rising ramp, so a shifted or swapped one shows up: with base 1, sh[0]
// is 1.0 and sh[26] is 1.26. Different bases keep the two probes of one object apart.
void FillProbe(SphericalHarmonicsL2& probe, float base)
{
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        probe.sh[i] = base + 0.01f * static_cast<float>(i);
}

// Every field away from its default, the references to IDs that resolve to nothing.
void MakeDistinct(RenderSettings& settings)
{
    settings.m_Fog = true;
    // The four channels differ from one another, so a read that mixed them up would change the
    // rewritten bytes.
    settings.m_FogColor = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);
    settings.m_FogMode = kFogModeLinear;
    settings.m_FogDensity = 0.25f;
    settings.m_LinearFogStart = 3.0f;
    settings.m_LinearFogEnd = 33.0f;
    settings.m_AmbientSkyColor = ColorRGBAf(0.5f, 0.6f, 0.7f, 0.8f);
    settings.m_AmbientEquatorColor = ColorRGBAf(0.15f, 0.25f, 0.35f, 0.45f);
    settings.m_AmbientGroundColor = ColorRGBAf(0.05f, 0.06f, 0.07f, 0.08f);
    settings.m_AmbientIntensity = 1.5f;
    settings.m_AmbientMode = kAmbientModeTrilight;
    // The six references get IDs 9001 to 9006 in stream order, so two exchanged references cannot
    // pass unnoticed.
    settings.m_SkyboxMaterial = PPtr<Orlen::Material>(9001);
    settings.m_HaloStrength = 0.75f;
    settings.m_FlareStrength = 0.5f;
    settings.m_FlareFadeSpeed = 7.0f;
    settings.m_HaloTexture = PPtr<Texture2D>(9002);
    settings.m_SpotCookie = PPtr<Texture2D>(9003);
    settings.m_DefaultReflectionMode = 1;
    settings.m_DefaultReflectionResolution = 256;
    settings.m_ReflectionBounces = 3;
    settings.m_ReflectionIntensity = 0.6f;
    settings.m_CustomReflection = PPtr<Cubemap>(9004);
    FillProbe(settings.m_AmbientProbe, 1.0f);
    FillProbe(settings.m_AmbientProbeInGamma, 2.0f);
    settings.m_GeneratedSkyboxReflection = PPtr<Cubemap>(9005);
    settings.m_Sun = PPtr<Light>(9006);
}

// Must be kept in step with the values in MakeDistinct. It samples one channel per colour and one
// coefficient per probe; the remaining ones are covered where a test also compares the rewritten
// bytes.
void ExpectDistinct(const RenderSettings& settings)
{
    EXPECT_TRUE(settings.m_Fog);
    EXPECT_FLOAT_EQ(settings.m_FogColor.g, 0.2f);
    EXPECT_EQ(settings.m_FogMode, kFogModeLinear);
    EXPECT_FLOAT_EQ(settings.m_FogDensity, 0.25f);
    EXPECT_FLOAT_EQ(settings.m_LinearFogStart, 3.0f);
    EXPECT_FLOAT_EQ(settings.m_LinearFogEnd, 33.0f);
    EXPECT_FLOAT_EQ(settings.m_AmbientSkyColor.a, 0.8f);
    EXPECT_FLOAT_EQ(settings.m_AmbientEquatorColor.b, 0.35f);
    EXPECT_FLOAT_EQ(settings.m_AmbientGroundColor.r, 0.05f);
    EXPECT_FLOAT_EQ(settings.m_AmbientIntensity, 1.5f);
    EXPECT_EQ(settings.m_AmbientMode, kAmbientModeTrilight);
    EXPECT_EQ(settings.m_SkyboxMaterial.GetInstanceID(), 9001);
    EXPECT_FLOAT_EQ(settings.m_HaloStrength, 0.75f);
    EXPECT_FLOAT_EQ(settings.m_FlareStrength, 0.5f);
    EXPECT_FLOAT_EQ(settings.m_FlareFadeSpeed, 7.0f);
    EXPECT_EQ(settings.m_HaloTexture.GetInstanceID(), 9002);
    EXPECT_EQ(settings.m_SpotCookie.GetInstanceID(), 9003);
    EXPECT_EQ(settings.m_DefaultReflectionMode, 1);
    EXPECT_EQ(settings.m_DefaultReflectionResolution, 256);
    EXPECT_EQ(settings.m_ReflectionBounces, 3);
    EXPECT_FLOAT_EQ(settings.m_ReflectionIntensity, 0.6f);
    EXPECT_EQ(settings.m_CustomReflection.GetInstanceID(), 9004);
    EXPECT_FLOAT_EQ(settings.m_AmbientProbe.sh[26], 1.26f);
    EXPECT_FLOAT_EQ(settings.m_AmbientProbeInGamma.sh[0], 2.0f);
    EXPECT_EQ(settings.m_GeneratedSkyboxReflection.GetInstanceID(), 9005);
    EXPECT_EQ(settings.m_Sun.GetInstanceID(), 9006);
}

// The stored layout of one field, so that old versions can be made from the current one.
void RenameStoredField(TypeTree& tree, const char* from, const char* to)
{
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
    {
        if (std::string(field.Name()) == from)
        {
            // Just the description changes. The value stays at its place in the bytes, which is
            // what makes the result look like data written under the other name.
            tree.SetNameString(field, to);
            return;
        }
    }
    // Reached when no field matched. Without this failure a misspelt name would leave the tree
    // current, and the test would no longer exercise the old layout.
    ADD_FAILURE() << from << " is not stored";
}

// Copies the bytes instead of casting the pointer, so the offset needs no float alignment. There
// is no range check: offset + 4 must not exceed the size, which the caller asserts beforehand.
float ReadFloatAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    float value = 0.0f;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}
} // namespace

TEST_F(RenderSettingsTest, TheStoredFormIsVersionSixWithTwentySixFieldsInOrder)
{
    RenderSettings& settings = MakeSettings();
    TypeTree tree;
    BuildTypeTreeOfObject(settings, tree, 0);
    EXPECT_STREQ(tree.Root().Type(), "RenderSettings");
    EXPECT_STREQ(tree.Root().Name(), "Base");
    // The version sits on the root node; the upgrade tests below lower this same number to imitate
    // older data.
    EXPECT_EQ(tree.Root().GetNode()->version, 6);
    // Colours carry their type's compact-record flag (0x200000) beside the field's own.
    const std::vector<std::string> expected = {
        "m_Fog bool 2048 align", "m_FogColor ColorRGBA 2099200", "m_FogMode int 2048", "m_FogDensity float 2048",
        "m_LinearFogStart float 2048", "m_LinearFogEnd float 2048", "m_AmbientSkyColor ColorRGBA 2097152",
        "m_AmbientEquatorColor ColorRGBA 2097152", "m_AmbientGroundColor ColorRGBA 2097152", "m_AmbientIntensity float 0",
        "m_AmbientMode int 0 align", "m_SkyboxMaterial PPtr<Material> 2048", "m_HaloStrength float 0", "m_FlareStrength float 0",
        "m_FlareFadeSpeed float 0", "m_HaloTexture PPtr<Texture2D> 0", "m_SpotCookie PPtr<Texture2D> 0",
        "m_DefaultReflectionMode int 0", "m_DefaultReflectionResolution int 0", "m_ReflectionBounces int 0",
        "m_ReflectionIntensity float 0", "m_CustomReflection PPtr<Cubemap> 2048", "m_AmbientProbe SphericalHarmonicsL2 0",
        "m_AmbientProbeInGamma SphericalHarmonicsL2 0", "m_GeneratedSkyboxReflection PPtr<Cubemap> 2048", "m_Sun PPtr<Light> 0"};
    EXPECT_EQ(StoredFieldsOf(tree), expected);

    MakeDistinct(settings);
    const std::vector<uint8_t> bytes = WriteObjectStream(settings);
    // The total adds up as 92 bytes up to the skybox reference, 12 for that reference, 12 for
    // three floats, 24 for two textures, 16 for the reflection numbers and 12 for the custom
    // cubemap, giving 168. Two probes of 108 and two references of 12 make 408. It is an assertion
    // because the reads below use fixed offsets.
    ASSERT_EQ(bytes.size(), 408u);
    // The bool is padded to 4 with zeros; the fog mode follows the 16 colour bytes.
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
    // Offset 20 is the padded bool (4) plus the fog colour (16).
    int32_t fogMode = 0;
    std::memcpy(&fogMode, bytes.data() + 20, 4);
    EXPECT_EQ(fogMode, kFogModeLinear);
    // The probes sit at 168 and 276, 108 bytes each.
    EXPECT_FLOAT_EQ(ReadFloatAt(bytes, 168), 1.0f);
    EXPECT_FLOAT_EQ(ReadFloatAt(bytes, 276), 2.0f);
    // Ties the two halves together: following the tree from offset 0 has to end exactly at the
    // last byte, so the description and the written data agree on sizes and padding.
    StoredLayoutWalk walk{bytes.data(), bytes.size()};
    EXPECT_EQ(walk.Walk(tree.Root(), 0), bytes.size());
    EXPECT_TRUE(walk.fixedSizesConsistent);
}

// Reads one stored object by three routes into fresh settings, then checks the values and writes
// them out again.
TEST_F(RenderSettingsTest, EveryReadKindGivesBackTheSameBytes)
{
    RenderSettings& source = MakeSettings();
    MakeDistinct(source);
    const StoredObject stored = StoreObject(source);
    const std::vector<uint8_t> swapped = SwapStreamByteOrder(stored.tree, stored.bytes.data(), stored.bytes.size());
    // If swapping changed nothing, the swapped read below would prove no more than the plain one.
    ASSERT_NE(swapped, stored.bytes);

    // Kind 0 reads the bytes in order as written, kind 1 reads the swapped copy with the swap
    // flag, and kind 2 is guided by the stored tree. The first two also report how much they
    // consumed, which must be the whole stream.
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kind);
        RenderSettings& target = MakeSettings();
        if (kind == 0)
            EXPECT_EQ(ReadObjectStream<LinearRead>(target, stored.bytes), stored.bytes.size());
        else if (kind == 1)
            EXPECT_EQ(ReadObjectStream<LinearReadSwapped>(target, swapped, kTransferSwapByteOrder), swapped.size());
        else
            ReadStoredObject(target, stored.tree, stored.bytes);
        ExpectDistinct(target);
        // The rewrite catches what ExpectDistinct does not sample, such as the other channels of
        // the colours.
        EXPECT_EQ(WriteObjectStream(target), stored.bytes);
    }
}

// The number beside each visited ID is the reference's meta flags, the same 2048 or 0 that the
// stored field list shows for it.
TEST_F(RenderSettingsTest, TheRemapPassVisitsTheSixReferencesInStreamOrder)
{
    RenderSettings& settings = MakeSettings();
    MakeDistinct(settings);
    RecordingRemapFunctor functor;
    // One ID is mapped, so the pass is seen both to visit references without a mapping and to
    // store the replacement for 9005.
    functor.mapping.push_back({9005, 4242});
    RemapObject(settings, functor, true);
    const std::vector<RecordingRemapFunctor::Visit> expected = {{9001, 2048}, {9002, 0}, {9003, 0},
                                                                {9004, 2048}, {9005, 2048}, {9006, 0}};
    EXPECT_EQ(functor.visits, expected);
    EXPECT_EQ(settings.m_GeneratedSkyboxReflection.GetInstanceID(), 4242);

    // With the last argument false the pass may look but not write: 9001 has a mapping to 1 and
    // still keeps its value.
    RecordingRemapFunctor readOnly;
    readOnly.mapping.push_back({9001, 1});
    RemapObject(settings, readOnly, false);
    EXPECT_EQ(settings.m_SkyboxMaterial.GetInstanceID(), 9001);
}

TEST_F(RenderSettingsTest, VersionOneAmbientLightBecomesAllThreeColoursInFlatMode)
{
    RenderSettings& source = MakeSettings();
    source.m_AmbientSkyColor = ColorRGBAf(0.2f, 0.3f, 0.4f, 1.0f);
    // Trilight is stored on purpose, so finding the flat mode afterwards shows that the upgrade
    // set it. The equator and ground colours likewise keep their defaults in the source, so they
    // match the sky colour just when it was copied to them.
    source.m_AmbientMode = kAmbientModeTrilight;
    StoredObject stored = StoreObject(source);
    // Both the plain old name and the older "m_Ambient" (renamed on read) carry the colour.
    for (const char* oldName : {"m_AmbientLight", "m_Ambient"})
    {
        SCOPED_TRACE(oldName);
        // A fresh copy for each name, because the rename looks for "m_AmbientSkyColor", which is
        // gone from a tree already renamed.
        StoredObject old = stored;
        RenameStoredField(old.tree, "m_AmbientSkyColor", oldName);
        old.tree.NodeAt(0).version = 1;
        RenderSettings& target = MakeSettings();
        ReadStoredObject(target, old.tree, old.bytes);
        for (const ColorRGBAf* color : {&target.m_AmbientSkyColor, &target.m_AmbientEquatorColor, &target.m_AmbientGroundColor})
        {
            EXPECT_FLOAT_EQ(color->r, 0.2f);
            EXPECT_FLOAT_EQ(color->g, 0.3f);
            EXPECT_FLOAT_EQ(color->b, 0.4f);
            EXPECT_FLOAT_EQ(color->a, 1.0f);
        }
        EXPECT_EQ(target.m_AmbientMode, kAmbientModeFlat);
    }
}

// The version stays current here, so the old name is accepted by itself and does not depend on an
// upgrade step.
TEST_F(RenderSettingsTest, AFormerSkyboxAmountNameReadsAsTheIntensity)
{
    RenderSettings& source = MakeSettings();
    source.m_AmbientIntensity = 0.3f;
    StoredObject stored = StoreObject(source);
    RenameStoredField(stored.tree, "m_AmbientIntensity", "m_AmbientSkyboxAmount");
    RenderSettings& target = MakeSettings();
    ReadStoredObject(target, stored.tree, stored.bytes);
    EXPECT_FLOAT_EQ(target.m_AmbientIntensity, 0.3f);
}

// Stores the same values under different versions, colour spaces and ambient modes, and checks
// which of four changes the read applies.
TEST_F(RenderSettingsTest, UpgradeStepsRunByStoredVersion)
{
    struct Case
    {
        int16_t version;
        int colorSpace;
        int32_t mode;
        bool gammaProbeCopied;
        bool skyFromEquator;
        bool ambientIntensityConverted;
        bool reflectionIntensityConverted;
    };
    // Version 2 has its linear probe copied over the gamma one, version 3 no longer does. In the
    // flat mode both take the sky colour from the equator. The ambient intensity is converted for
    // version 4 with a linear skybox setup, but not for 5 with either trilight or gamma space. The
    // reflection intensity is converted in all rows below 6, and the version 6 row changes
    // nothing.
    const Case cases[] = {
        {2, kGammaColorSpace, kAmbientModeFlat, true, true, false, true},
        {3, kGammaColorSpace, kAmbientModeFlat, false, true, false, true},
        {4, kLinearColorSpace, kAmbientModeSkybox, false, false, true, true},
        {5, kLinearColorSpace, kAmbientModeTrilight, false, false, false, true},
        {5, kGammaColorSpace, kAmbientModeSkybox, false, false, false, true},
        {6, kLinearColorSpace, kAmbientModeFlat, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " space " << c.colorSpace << " mode " << c.mode);
        // Set before the read, since the upgrade result depends on the colour space in effect at
        // that time.
        m_ColorSpace.space = c.colorSpace;
        RenderSettings& source = MakeSettings();
        source.m_AmbientMode = c.mode;
        source.m_AmbientSkyColor = ColorRGBAf(0.9f, 0.9f, 0.9f, 1.0f);
        source.m_AmbientEquatorColor = ColorRGBAf(0.1f, 0.2f, 0.3f, 1.0f);
        source.m_AmbientIntensity = 0.5f;
        source.m_ReflectionIntensity = 0.25f;
        // The bases 1 and 5 tell the probes apart: after the read sh[0] of the gamma probe is 1 if
        // it was overwritten and 5 if it was kept.
        FillProbe(source.m_AmbientProbe, 1.0f);
        FillProbe(source.m_AmbientProbeInGamma, 5.0f);
        StoredObject stored = StoreObject(source);
        stored.tree.NodeAt(0).version = c.version;
        RenderSettings& target = MakeSettings();
        ReadStoredObject(target, stored.tree, stored.bytes);
        EXPECT_FLOAT_EQ(target.m_AmbientProbeInGamma.sh[0], c.gammaProbeCopied ? 1.0f : 5.0f);
        EXPECT_FLOAT_EQ(target.m_AmbientSkyColor.r, c.skyFromEquator ? 0.1f : 0.9f);
        EXPECT_FLOAT_EQ(target.m_AmbientIntensity, c.ambientIntensityConverted ? LinearToGammaComponent(0.5f) : 0.5f);
        EXPECT_FLOAT_EQ(target.m_ReflectionIntensity, c.reflectionIntensityConverted ? LinearToGammaComponent(0.25f) : 0.25f);
    }
}

// The coefficients are stored as 27 separately named floats, so with the root the description has
// 28 lines.
TEST(SphericalHarmonicsStoredForm, TwentySevenPaddedNamesOfFloats)
{
    SphericalHarmonicsL2 probe;
    TypeTree tree;
    BuildTypeTreeOfValue(probe, tree, 0);
    const std::vector<std::string> lines = DescribeTypeTree(tree);
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines[0].substr(0, 25), "0 Base SphericalHarmonics");
    // The index is padded to two characters, "sh[ 9]" but "sh[10]". Names are part of the stored
    // form, so dropping the space would change it.
    EXPECT_EQ(lines[1], "1 sh[ 0] float 4 0x0 v1");
    EXPECT_EQ(lines[10], "1 sh[ 9] float 4 0x0 v1");
    EXPECT_EQ(lines[11], "1 sh[10] float 4 0x0 v1");
    EXPECT_EQ(lines[27], "1 sh[26] float 4 0x0 v1");
}
