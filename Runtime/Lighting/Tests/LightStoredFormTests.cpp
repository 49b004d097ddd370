/*
 * Checks how lights and flares are stored: the order, types and flags of their fields, and whether
 * written bytes read back unchanged. The usual path is to fill an object, store it as a type tree
 * plus bytes, read it into a second object and compare the two. Reading goes three ways: straight,
 * with swapped byte order, and guided by the stored tree. Older data is imitated by changing the
 * version or a field name after storing, which is why those tests use the tree-guided read.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Lighting/Flare.h"
#include "Runtime/Lighting/Tests/LightTestSupport.h"
#include "Runtime/Lighting/Tests/StoredTreeTestSupport.h"
#include "Runtime/Serialization/Transfer/TreeBuild.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Testing/Transfer/StoredLayoutWalk.h"
#include "Runtime/Testing/Transfer/TypeTreeDescription.h"

namespace
{
// Lists the root's direct children as "name type", with " align" added where padding follows the
// field. Fields inside nested types do not appear, so those are checked through the full tree
// description.
std::vector<std::string> LightFieldsOf(const TypeTree& tree)
{
    std::vector<std::string> fields;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
    {
        const bool aligns = (field.GetNode()->metaFlags & kMetaAlignAfter) != 0;
        fields.push_back(std::string(field.Name()) + " " + field.Type() + (aligns ? " align" : ""));
    }
    return fields;
}

// Paired value by value with ExpectDistinctLight, so a change here needs the same change there.
// The cookie ID is a parameter because it comes from an object made at run time. The flare
// reference is neither set here nor checked there.
void MakeDistinctLight(Light& light, int cookieID)
{
    light.SetType(kLightSpot);
    light.SetColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    light.SetIntensity(1.75f);
    light.SetRange(12.5f);
    light.SetSpotAngle(42.0f);
    light.SetCookieSize(3.5f);
    light.GetShadows() = ShadowSettings{2, 3, 0.7f, 0.2f, 0.9f};
    light.SetCookieInstanceID(cookieID);
    light.SetDrawHalo(true);
    light.SetActuallyLightmapped(true);
    light.SetRenderMode(kLightRenderModeImportant);
    // Reads as 0x0FF0F000 when its bytes are reversed, so a missed byte swap shows up.
    light.SetCullingMask(0x00F0F00Fu);
    light.SetLightmapping(2);
    light.SetBounceIntensity(0.25f);
}

void ExpectDistinctLight(const Light& light, int cookieID)
{
    EXPECT_EQ(light.GetType(), kLightSpot);
    EXPECT_EQ(light.GetColor(), ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FLOAT_EQ(light.GetIntensity(), 1.75f);
    EXPECT_FLOAT_EQ(light.GetRange(), 12.5f);
    EXPECT_FLOAT_EQ(light.GetSpotAngle(), 42.0f);
    EXPECT_FLOAT_EQ(light.GetCookieSize(), 3.5f);
    EXPECT_EQ(light.GetShadows().m_Type, 2);
    EXPECT_EQ(light.GetShadows().m_Resolution, 3);
    EXPECT_FLOAT_EQ(light.GetShadows().m_Strength, 0.7f);
    EXPECT_FLOAT_EQ(light.GetShadows().m_Bias, 0.2f);
    EXPECT_FLOAT_EQ(light.GetShadows().m_NormalBias, 0.9f);
    EXPECT_EQ(light.GetCookieInstanceID(), cookieID);
    EXPECT_TRUE(light.GetDrawHalo());
    EXPECT_TRUE(light.GetActuallyLightmapped());
    EXPECT_EQ(light.GetRenderMode(), kLightRenderModeImportant);
    EXPECT_EQ(light.GetCullingMask(), 0x00F0F00Fu);
    EXPECT_EQ(light.GetLightmapping(), 2);
    EXPECT_FLOAT_EQ(light.GetBounceIntensity(), 0.25f);
}
} // namespace

TEST_F(LightTest, TheStoredFormIsVersionSixWithFifteenFieldsAfterTheBehaviours)
{
    Light& light = MakeLight("Stored");
    TypeTree tree;
    BuildTypeTreeOfObject(light, tree, 0);
    EXPECT_STREQ(tree.Root().Type(), "Light");
    EXPECT_EQ(tree.Root().GetNode()->version, 6);
    // The first two fields come from the behaviour, which leaves fifteen for the light. This order
    // is also the order of the bytes, and a straight read has no names to go by, so a moved field
    // would break it. The bools are one byte each, hence the padding after m_Enabled and after the
    // pair m_DrawHalo and m_ActuallyLightmapped.
    const std::vector<std::string> expected = {
        "m_GameObject PPtr<GameObject>", "m_Enabled UInt8 align", "m_Type int", "m_Color ColorRGBA", "m_Intensity float",
        "m_Range float", "m_SpotAngle float", "m_CookieSize float", "m_Shadows ShadowSettings", "m_Cookie PPtr<Texture>",
        "m_DrawHalo bool", "m_ActuallyLightmapped bool align", "m_Flare PPtr<Flare>", "m_RenderMode int",
        "m_CullingMask BitField", "m_Lightmapping int", "m_BounceIntensity float"};
    EXPECT_EQ(LightFieldsOf(tree), expected);

    const std::vector<std::string> lines = DescribeTypeTree(tree);
    const auto has = [&lines](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    // Each line gives depth, name, type, byte size, flags and version; m_Color, for instance,
    // takes 16 bytes for four floats. The search accepts a line anywhere in the tree, so m_FileID
    // and m_PathID do not tell which reference they were found in.
    for (const char* line : {"1 m_Type int 4 0x800 v1", "1 m_Color ColorRGBA 16 0x200800 v1", "1 m_Intensity float 4 0x0 v1",
                             "1 m_Range float 4 0x800 v1", "1 m_SpotAngle float 4 0x800 v1", "1 m_CookieSize float 4 0x0 v1",
                             "2 m_Type int 4 0x800 v1", "2 m_Resolution int 4 0x0 v1", "2 m_NormalBias float 4 0x0 v1",
                             "1 m_DrawHalo bool 1 0x800 v1", "1 m_ActuallyLightmapped bool 1 0x804001 v1",
                             "1 m_CullingMask BitField 4 0x0 v2", "2 m_Bits unsigned int 4 0x400001 v1",
                             "2 m_FileID int 4 0x1 v1", "2 m_PathID SInt64 8 0x1 v1"})
        EXPECT_TRUE(has(line)) << line << " missing from\n" << DescribeTypeTreeOutline(tree);

    MakeDistinctLight(light, 0);
    const std::vector<uint8_t> bytes = WriteObjectStream(light);
    StoredLayoutWalk walk{bytes.data(), bytes.size()};
    // The walk finds its way through the bytes by the tree alone. Ending exactly at the stream's
    // size shows that the tree accounts for each byte, padding included.
    EXPECT_EQ(walk.Walk(tree.Root(), 0), bytes.size());
    EXPECT_TRUE(walk.fixedSizesConsistent);
}

TEST_F(LightTest, EveryReadKindGivesBackTheStoredBytesExactly)
{
    Texture2D& cookie = MakeTexture<Texture2D>(kClassTexture2D, 8, 8, 1);
    Light& source = MakeLight("Source");
    MakeDistinctLight(source, cookie.GetInstanceID());
    const StoredObject stored = StoreObject(source);
    const std::vector<uint8_t> swapped = SwapStreamByteOrder(stored.tree, stored.bytes.data(), stored.bytes.size());
    // If swapping changed nothing, the swapped read below would pass without proving anything.
    ASSERT_NE(swapped, stored.bytes);

    // Kind 0 reads straight, kind 1 reads reversed byte order and kind 2 matches fields through
    // the stored tree. The first two return the number of bytes consumed, which must be the whole
    // stream.
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kind);
        Light& target = MakeLight("Target");
        if (kind == 0)
            EXPECT_EQ(ReadObjectStream<LinearRead>(target, stored.bytes), stored.bytes.size());
        else if (kind == 1)
            EXPECT_EQ(ReadObjectStream<LinearReadSwapped>(target, swapped, kTransferSwapByteOrder), swapped.size());
        else
            ReadStoredObject(target, stored.tree, stored.bytes);
        ExpectDistinctLight(target, cookie.GetInstanceID());
        // Writing the target again also covers what the field checks leave out, such as the flare
        // reference.
        EXPECT_EQ(WriteObjectStream(target), stored.bytes);
    }
}

TEST_F(LightTest, TheRemapPassVisitsTheCookieThenTheFlare)
{
    Light& light = MakeLight("Remapped");
    // Plain numbers are enough here, since the pass hands each ID to the functor and stores the ID
    // it gets back.
    light.SetCookieInstanceID(111);
    light.SetFlareInstanceID(222);
    RecordingRemapFunctor functor;
    functor.mapping = {{111, 333}, {222, 444}};
    RemapObject(light, functor, true);
    ASSERT_EQ(functor.visits.size(), 3u);  // the behaviour's game object first
    // The visits follow the stored order, in which m_Cookie comes before m_Flare.
    EXPECT_EQ(functor.visits[1].instanceID, 111);
    EXPECT_EQ(functor.visits[2].instanceID, 222);
    EXPECT_EQ(light.GetCookieInstanceID(), 333);
    EXPECT_EQ(light.GetFlareInstanceID(), 444);
}

TEST_F(LightTest, VersionFiveIntensitiesAreDoubledAndInLinearSpaceGammaEncoded)
{
    // Below version 6 the stored value is doubled, and in linear space the result is then gamma
    // encoded: 0.25 doubles to 0.5, and 1.055 · 0.5^(1/2.4) - 0.055 is about 0.735. A stored 0.5
    // doubles to 1, which the encoding leaves at 1. Version 6 values pass through unchanged.
    const struct
    {
        int16_t version;
        int colorSpace;
        float stored;
        float expected;
    } cases[] = {
        {5, kGammaColorSpace, 0.5f, 1.0f},
        {5, kLinearColorSpace, 0.5f, 1.0f},  // G(1) = 1
        {5, kLinearColorSpace, 0.25f, 1.055f * 0.7491535f - 0.055f},
        {5, kGammaColorSpace, 0.25f, 0.5f},
        {6, kGammaColorSpace, 0.5f, 0.5f},
        {6, kLinearColorSpace, 0.5f, 0.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "version " << c.version << " space " << c.colorSpace << " " << c.stored);
        // Has to stay alive until the read below is done, because the conversion depends on the
        // colour space at that moment.
        LightColorSpaceOverride space(c.colorSpace);
        Light& source = MakeLight("Old");
        source.SetIntensity(c.stored);
        StoredObject stored = StoreObject(source);
        // Node 0 is the root, whose version decides the conversions. The bytes keep the current
        // layout, so the test exercises the conversion alone and not a missing field.
        stored.tree.NodeAt(0).version = c.version;
        Light& target = MakeLight("New");
        ReadStoredObject(target, stored.tree, stored.bytes);
        EXPECT_NEAR(target.GetIntensity(), c.expected, 2e-4f);
    }
}

TEST_F(LightTest, VersionTwoDataTakesTheCookieSizeFromTheSpotAngle)
{
    Light& source = MakeLight("Old", kLightSpot);
    source.SetSpotAngle(40.0f);
    source.SetCookieSize(5.0f);
    StoredObject stored = StoreObject(source);
    stored.tree.NodeAt(0).version = 2;
    Light& target = MakeLight("New");
    ReadStoredObject(target, stored.tree, stored.bytes);
    EXPECT_FLOAT_EQ(target.GetSpotAngle(), 40.0f);
    // Twice the spot angle, 2 · 40 = 80, replaces the 5 that was stored.
    EXPECT_FLOAT_EQ(target.GetCookieSize(), 80.0f);
    EXPECT_FLOAT_EQ(target.GetIntensity(), 2.0f);  // and, below 6, the intensity doubles
}

TEST_F(LightTest, AFormerIndirectIntensityFieldReadsIntoTheBounceIntensity)
{
    Light& source = MakeLight("Old");
    source.SetBounceIntensity(3.0f);
    StoredObject stored = StoreObject(source);
    // The 3 is still in the stored data, now under the former name, so the read has to accept that
    // name for the current field.
    ASSERT_TRUE(RenameStoredField(stored, "m_BounceIntensity", "m_IndirectIntensity"));
    Light& target = MakeLight("New");
    // Checked before the read, so that the 3 found afterwards must come from the stored data and
    // not from a default.
    ASSERT_FLOAT_EQ(target.GetBounceIntensity(), 1.0f);
    ReadStoredObject(target, stored.tree, stored.bytes);
    EXPECT_FLOAT_EQ(target.GetBounceIntensity(), 3.0f);
}

TEST_F(LightTest, AFieldMissingFromTheStoredTreeKeepsItsValue)
{
    Light& source = MakeLight("Old");
    source.SetRange(4.0f);
    StoredObject stored = StoreObject(source);
    // The stored tree now offers a name the light does not know and lacks one it asks for. The
    // first must be skipped, and the second must leave the target's 1 alone.
    ASSERT_TRUE(RenameStoredField(stored, "m_Lightmapping", "m_Unknown"));
    Light& target = MakeLight("New");
    target.SetLightmapping(1);
    ReadStoredObject(target, stored.tree, stored.bytes);
    EXPECT_EQ(target.GetLightmapping(), 1);
    // Shows that the rest of the object was still read.
    EXPECT_FLOAT_EQ(target.GetRange(), 4.0f);
}

// A flare asset: its texture reference, its layout, its elements and the fog switch, through every
// read kind, and its texture reference through the remap pass.
TEST_F(LightTest, AFlareStoresItsTextureLayoutElementsAndFog)
{
    Texture2D& texture = MakeTexture<Texture2D>(kClassTexture2D, 8, 8, 1);
    // The fixture's list takes ownership, so the test must not destroy the flare. The reference
    // stays usable until the fixture cleans up.
    const auto makeFlare = [this]() -> Flare& {
        auto* flare = static_cast<Flare*>(CreateObjectOfClass(Flare::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Textures.push_back(flare); // destroyed with the fixture's objects
        return *flare;
    };
    Flare& source = makeFlare();
    source.SetName("Sun flare");
    source.textureID = texture.GetInstanceID();
    source.textureLayout = 3;
    source.useFog = true;
    source.elements.resize_initialized(2);
    // The single false flag among three true ones shows up flags read in the wrong order. Element
    // 0 keeps its initial values, so a mix-up of the two elements would show as well.
    source.elements[1] = Flare::Element{2, 0.75f, 12.5f, ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f), true, false, true, true};

    TypeTree tree;
    BuildTypeTreeOfObject(source, tree, 0);
    EXPECT_STREQ(tree.Root().Type(), "Flare");
    EXPECT_EQ(StoredChildrenOf(tree.Root()), (std::vector<std::string>{"m_Name string", "m_FlareTexture PPtr<Texture>", "m_TextureLayout int",
                                                                       "m_Elements vector", "m_UseFog bool"}));
    EXPECT_EQ(StoredChildrenOf(StoredElementOf(StoredChildNamed(tree.Root(), "m_Elements"))),
              (std::vector<std::string>{"m_ImageIndex int", "m_Position float", "m_Size float", "m_Color ColorRGBA", "m_UseLightColor bool",
                                        "m_Rotate bool", "m_Zoom bool", "m_Fade bool"}));

    const StoredObject stored = StoreObject(source);
    const std::vector<uint8_t> swapped = SwapStreamByteOrder(stored.tree, stored.bytes.data(), stored.bytes.size());
    for (int kind = 0; kind < 3; ++kind)
    {
        SCOPED_TRACE(kind);
        Flare& target = makeFlare();
        // Stands for a size measured from an earlier texture. It is not among the stored fields,
        // so the read itself has to reset it to -1; otherwise the flare would go on using the old
        // texture's measure.
        target.halfTexel = Vector2f(0.5f, 0.5f);
        if (kind == 0)
            EXPECT_EQ(ReadObjectStream<LinearRead>(target, stored.bytes), stored.bytes.size());
        else if (kind == 1)
            EXPECT_EQ(ReadObjectStream<LinearReadSwapped>(target, swapped, kTransferSwapByteOrder), swapped.size());
        else
            ReadStoredObject(target, stored.tree, stored.bytes);
        EXPECT_STREQ(target.GetName(), "Sun flare");
        EXPECT_EQ(target.textureID, texture.GetInstanceID());
        EXPECT_EQ(target.textureLayout, 3);
        EXPECT_TRUE(target.useFog);
        ASSERT_EQ(target.elements.size(), 2u);
        const Flare::Element& element = target.elements[1];
        EXPECT_EQ(element.imageIndex, 2);
        EXPECT_FLOAT_EQ(element.position, 0.75f);
        EXPECT_FLOAT_EQ(element.size, 12.5f);
        EXPECT_EQ(element.color, ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
        EXPECT_TRUE(element.useLightColor && !element.rotate && element.zoom && element.fade);
        EXPECT_EQ(target.halfTexel.x, -1.0f) << "measured again for the texture just read";
        // Also covers element 0, which the field checks above do not look at.
        EXPECT_EQ(WriteObjectStream(target), stored.bytes);
    }

    RecordingRemapFunctor functor;
    functor.mapping = {{texture.GetInstanceID(), 555}};
    // Changes the source itself, whose texture ID no longer matches the stored bytes afterwards.
    RemapObject(source, functor, true);
    EXPECT_EQ(source.textureID, 555);
}
