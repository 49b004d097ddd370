/*
 * Pins down the byte layout of a stored material and how its reads treat unusual data. Streams are
 * either built by hand, field by field, or written from a material, then read linearly, with
 * swapped byte order, or by name through a type tree. The cases cover map order, round trips,
 * repeated names, absent fields and counts larger than the stream. Form structs stand in for a
 * material with fields left out, so the type strings and field names they give must match the real
 * ones.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Shaders/Materials/Tests/MaterialsTestSupport.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Testing/Transfer/ByteBuilder.h"
#include "Runtime/Testing/Transfer/CorruptedStreamMessage.h"

namespace
{
// A stored material without "stringTagMap" and without "m_Colors", as an older writer could leave it.
struct FormName
{
    // The name sits in a struct of its own, so the type tree gets a "FastPropertyName" node with a
    // "name" child, not a bare string.
    std::string name;
    static const char* GetTypeString() { return "FastPropertyName"; }
    template<class Kind>
    void Transfer(Kind& transfer) { transfer.Transfer(name, "name"); }
};
struct FormFloatPair
{
    FormName first;
    float second = 0.0f;
    static const char* GetTypeString() { return "pair"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};
struct FormSavedProperties
{
    // A vector, not a map, so that a test can store the same name twice.
    std::vector<FormFloatPair> floats;
    static const char* GetTypeString() { return "OrlenPropertySheet"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        transfer.SetVersion(2);
        // Labelled "map" in the type tree, although memory holds a list.
        TransferListField(transfer, floats, "m_Floats", 0, "map");
    }
};
struct MaterialFormWithoutTagsOrColors
{
    // These values differ from those of a bare material (flags 5, queue -1), so a field that was
    // not read would show.
    std::string name = "Old";
    PPtr<Shader> shader;
    std::string keywords = "OLD_KEY";
    uint32_t lightmapFlags = 3;
    int32_t queue = 2500;
    FormSavedProperties saved;
    static const char* GetTypeString() { return "Material"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        transfer.SetVersion(6);
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(shader, "m_Shader");
        transfer.Transfer(keywords, "m_ShaderKeywords");
        transfer.Transfer(lightmapFlags, "m_LightmapFlags");
        transfer.Transfer(queue, "m_CustomRenderQueue");
        transfer.Transfer(saved, "m_SavedProperties");
    }
};

// The stored head of a material named "M" without a shader, keywords or tags.
ByteBuilder& MaterialHead(ByteBuilder& bytes)
{
    // In order: name length and text, the shader reference as a 32-bit and a 64-bit zero, an empty
    // keyword string, lightmap flags 5 and queue -1. The stream stops just before the count of the
    // tag map, which the caller writes next.
    return bytes.I32(1).Text("M").Pad().I32(0).I64(0).I32(0).U32(5).I32(-1);
}
ByteBuilder& Name(ByteBuilder& bytes, const char* name)
{
    // The length leaves out the terminating zero. Returning the builder lets calls nest, and the
    // inner call writes first: Name(Name(bytes, "RenderType"), "Opaque") stores the key and then
    // its value.
    return bytes.I32(static_cast<int32_t>(std::strlen(name))).Text(name).Pad();
}

class MaterialStoredForm : public MaterialsTest
{
protected:
    // Done once for the suite, ahead of the tests that read by name.
    static void SetUpTestSuite() { RegisterMatchingReadTables(); }
    // A material without a shader: its saved maps hold only what a test puts there.
    Orlen::Material* Bare()
    {
        Orlen::Material* material = static_cast<Orlen::Material*>(CreateObjectOfClass(Orlen::Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(material);
        material->SetName("M");
        return material;
    }
};
}

TEST_F(MaterialStoredForm, WritesEveryMapInNameOrderWhateverTheIDs)
{
    // Registered in reverse alphabetical order, so their IDs ascend the other way.
    const int32_t late = FastPropertyName::Init("_ZzStoredOrder");
    const int32_t early = FastPropertyName::Init("_AaStoredOrder");
    // Guards the premise: if the IDs already ascended alphabetically, writing in ID order would
    // pass as well.
    ASSERT_LT(late, early);
    Orlen::Material* material = Bare();
    OrlenPropertySheet& saved = material->GetSavedProperties();
    for (const char* name : {"_MainTex", "_Color", "_BumpMap"})
        saved.m_TexEnvs[FastPropertyName::Init(name)] = OrlenTexEnv{};
    saved.m_Floats[late] = 2.0f;
    saved.m_Floats[early] = 1.0f;
    saved.m_Colors[FastPropertyName::Init("_Color")] = ColorRGBAf{0.5f, 0.25f, 0.125f, 1.0f};
    material->SetTag(ShaderTagToID("RenderType"), ShaderTagToID("Opaque"));

    for (bool swapped : {false, true})
    {
        ByteBuilder bytes(swapped);
        // The 1 is the tag count; one key and value pair follows.
        MaterialHead(bytes).I32(1);
        Name(Name(bytes, "RenderType"), "Opaque");
        bytes.I32(3);
        // Each entry is a default texture slot: a null reference, scale 1, 1 and offset 0, 0. The
        // names are alphabetical, unlike the order in which they were inserted above.
        for (const char* name : {"_BumpMap", "_Color", "_MainTex"})
            Name(bytes, name).I32(0).I64(0).F32(1.0f).F32(1.0f).F32(0.0f).F32(0.0f);
        // Read from the inside out: the count 2, then "_AaStoredOrder" with 1, then
        // "_ZzStoredOrder" with 2, although the second name has the lower ID.
        Name(Name(bytes.I32(2), "_AaStoredOrder").F32(1.0f), "_ZzStoredOrder").F32(2.0f);
        Name(bytes.I32(1), "_Color").F32(0.5f).F32(0.25f).F32(0.125f).F32(1.0f);
        if (!swapped)
        {
            EXPECT_EQ(WriteObjectStream(*material), bytes.Bytes());
            continue;
        }
        // The same material from the other byte order reads back the same.
        Orlen::Material* read = Bare();
        // The result is the number of bytes consumed, so equality shows that the read ended
        // exactly at the end of the stream.
        EXPECT_EQ(ReadObjectStream<LinearReadSwapped>(*read, bytes.Bytes()), bytes.Bytes().size());
        EXPECT_EQ(WriteObjectStream(*read), WriteObjectStream(*material));
        EXPECT_EQ(read->GetTag(ShaderTagToID("RenderType")), ShaderTagToID("Opaque"));
    }
}

TEST_F(MaterialStoredForm, RoundTripsThroughEveryReadKind)
{
    Orlen::Material* source = Bare();
    source->SetShaderKeywords("KEY_A KEY_B");
    source->SetCustomRenderQueue(3001);
    source->SetTag(ShaderTagToID("Queue"), ShaderTagToID("Transparent"));
    SwatchTexture* texture = MakeTexture();
    OrlenTexEnv env;
    env.m_Texture = PPtr<Texture>(texture);
    env.m_Scale = Vector2f(2.0f, 3.0f);
    env.m_Offset = Vector2f(0.5f, 0.25f);
    source->GetSavedProperties().m_TexEnvs[FastPropertyName::Init("_MainTex")] = env;
    source->GetSavedProperties().m_Floats[FastPropertyName::Init("_Cut")] = 0.75f;
    source->GetSavedProperties().m_Colors[FastPropertyName::Init("_Color")] = ColorRGBAf{1.0f, 0.5f, 0.0f, 1.0f};
    const std::vector<uint8_t> written = WriteObjectStream(*source);
    // The linear read takes the plain bytes; the matching read also needs the type tree kept here.
    const StoredObject stored = StoreObject(*source);

    for (const char* kind : {"linear", "matching"})
    {
        Orlen::Material* read = Bare();
        if (std::string(kind) == "linear")
            EXPECT_EQ(ReadObjectStream<LinearRead>(*read, written), written.size());
        else
            EXPECT_EQ(ReadStoredObject(*read, stored.tree, stored.bytes), stored.bytes.size());
        // Writing the copy again compares every stored field at once, including those not checked
        // by name below.
        EXPECT_EQ(WriteObjectStream(*read), written) << kind;
        // The keyword set follows the stored names once the material wakes.
        read->AwakeAfterLoad(kAwakeLoadedFromFile);
        EXPECT_EQ(read->ComputeCRC(), source->ComputeCRC()) << kind;
        EXPECT_EQ(read->GetSavedProperties().m_TexEnvs[FastPropertyName::Init("_MainTex")].m_Texture.Resolve(), texture) << kind;
        EXPECT_EQ(read->GetTag(ShaderTagToID("Queue")), ShaderTagToID("Transparent")) << kind;
    }

    // The remap pass visits the shader and then the textures.
    RecordingRemapFunctor remap;
    RemapObject(*source, remap, false);
    // The empty shader reference is visited too, with ID 0, so one texture makes two visits.
    ASSERT_EQ(remap.visits.size(), 2u);
    EXPECT_EQ(remap.visits[0].instanceID, 0);
    EXPECT_EQ(remap.visits[1].instanceID, texture->GetInstanceID());
}

TEST_F(MaterialStoredForm, ARepeatedStoredNameKeepsItsFirstValue)
{
    ByteBuilder bytes(false);
    MaterialHead(bytes).I32(0).I32(0);
    // Both entries are well formed and differ only in value, 1 and 9. The zeros before them are
    // the empty tag and texture maps, and the zero after them is the empty colour map.
    Name(Name(bytes.I32(2), "_Twice").F32(1.0f), "_Twice").F32(9.0f);
    bytes.I32(0);
    Orlen::Material* read = Bare();
    // The whole stream is consumed, so the second entry was read and then dropped, and the colour
    // count after it was still found.
    EXPECT_EQ(ReadObjectStream<LinearRead>(*read, bytes.Bytes()), bytes.Bytes().size());
    ASSERT_EQ(read->GetSavedProperties().m_Floats.size(), 1u);
    EXPECT_FLOAT_EQ(read->GetSavedProperties().m_Floats[FastPropertyName::Init("_Twice")], 1.0f);
}

TEST_F(MaterialStoredForm, ReadByNameATagMapIsAlwaysRebuiltAndAbsentMapsStay)
{
    Orlen::Material* read = Bare();
    // The tag, the colour and the "_Gone" float are set in memory first, so the checks can tell a
    // map that was cleared from one left alone.
    read->SetTag(ShaderTagToID("RenderType"), ShaderTagToID("Opaque"));
    const int32_t color = FastPropertyName::Init("_Color");
    read->GetSavedProperties().m_Colors[color] = ColorRGBAf{0.1f, 0.2f, 0.3f, 0.4f};
    read->GetSavedProperties().m_Floats[FastPropertyName::Init("_Gone")] = 5.0f;

    MaterialFormWithoutTagsOrColors form;
    form.saved.floats = {{{"_Kept"}, 1.5f}, {{"_Kept"}, 7.0f}};
    StoredObject stored;
    // Tree and bytes come from the same form, so the tree has no node for the tags or the colours.
    BuildTypeTreeOfValue(form, stored.tree, 0);
    dynamic_array<uint8_t> bytes(kMemDefault);
    SaveValueToBytes(form, bytes);
    stored.bytes.assign(bytes.begin(), bytes.end());
    ReadStoredObject(*read, stored.tree, stored.bytes);

    EXPECT_STREQ(read->GetName(), "Old");
    EXPECT_EQ(read->GetShaderKeywords(), LabelledString("OLD_KEY"));
    EXPECT_EQ(read->m_LightmapFlags, 3u);
    EXPECT_EQ(read->GetCustomRenderQueue(), 2500);
    // The form has no tag map, yet the tag set above is gone: the map is cleared whether or not it
    // was stored.
    EXPECT_TRUE(read->GetTags().empty());
    // m_Floats was stored: cleared and refilled, first value of a repeated name.
    ASSERT_EQ(read->GetSavedProperties().m_Floats.size(), 1u);
    EXPECT_FLOAT_EQ(read->GetSavedProperties().m_Floats[FastPropertyName::Init("_Kept")], 1.5f);
    // m_Colors was not: what memory held stays.
    ASSERT_EQ(read->GetSavedProperties().m_Colors.size(), 1u);
    EXPECT_FLOAT_EQ(read->GetSavedProperties().m_Colors[color].g, 0.2f);
}

TEST_F(MaterialStoredForm, AForgedCountIsRefusedBeforeAnyEntryIsRead)
{
    // Which map carries the forged count: the tags, then the three property maps.
    for (int forged = 0; forged < 4; ++forged)
    {
        for (bool swapped : {false, true})
        {
            ByteBuilder bytes(swapped);
            MaterialHead(bytes);
            // Each map ahead of the forged one is written as empty. With forged at 2, the tag and
            // texture maps get a zero count and the large count lands on the floats.
            for (int map = 0; map < forged; ++map)
                bytes.I32(0);
            // A count far beyond the bytes left, followed by one plausible entry.
            bytes.I32(0x10000000);
            // Eight floats are 32 bytes, more than the 28 that a texture entry needs after its
            // name, so the first entry would not run out of data if it were read.
            Name(bytes, "_Forged").F32(1.0f).F32(1.0f).F32(1.0f).F32(1.0f).F32(1.0f).F32(1.0f).F32(1.0f).F32(1.0f);
            Orlen::Material* read = Bare();
            LogCapture log;
            if (swapped)
                ReadObjectStream<LinearReadSwapped>(*read, bytes.Bytes());
            else
                ReadObjectStream<LinearRead>(*read, bytes.Bytes());
            // Exactly one message: the refusal is not repeated for the maps that follow.
            EXPECT_EQ(log.Count(kCorruptedMemoryStream), 1) << forged << " " << swapped;
            const OrlenPropertySheet& saved = read->GetSavedProperties();
            EXPECT_TRUE(read->GetTags().empty()) << forged;
            // The plausible entry must not have reached any map, whichever one carried the count.
            EXPECT_EQ(saved.m_TexEnvs.size() + saved.m_Floats.size() + saved.m_Colors.size(), 0u) << forged << " " << swapped;
        }
    }
}
