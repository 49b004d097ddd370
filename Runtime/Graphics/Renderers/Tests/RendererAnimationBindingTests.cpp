/*
 * Checks the two animation bindings that renderers register, one for material slots and one for
 * material properties. A path such as "material._Color.a" goes through GenerateBinding, which
 * gives a word holding the property's name hash, then through GetValueType, which gives the index
 * word that a BoundCurve carries to the get and set calls. Property writes land in the renderer's
 * own property block, and reads fall back to its materials. The fixture installs recording modules
 * for animation and realtime GI, so they must be in place before the bindings are registered.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Renderers/RendererAnimationBindings.h"
#include "Runtime/Graphics/Renderers/Tests/RendererTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/RecordingModules.h"

// A generic binding that carries only the binding word, as the animation system asks with it.
inline GenericBinding AttributeBinding(uint32_t word)
{
    GenericBinding binding;
    binding.attribute = word;
    return binding;
}

namespace
{
// The renderer bindings as the animation module receives them.
class RendererAnimationBindingTest : public RendererTest
{
protected:
    void SetUp() override
    {
        // The modules have to be installed before the registration call, because registering with
        // no animation module set adds nothing and both Find calls below would then have nothing
        // to return.
        RendererTest::SetUp();
        m_Animation.Install();
        m_Enlighten.Install();
        RegisterRendererAnimationBindings();
        m_Slots = m_Animation.Find(kClassRenderer, kRendererMaterialReferenceBindingType);
        m_Properties = m_Animation.Find(kClassRenderer, kRendererMaterialPropertyBindingType);
        ASSERT_NE(m_Slots, nullptr);
        ASSERT_NE(m_Properties, nullptr);
    }
    void TearDown() override
    {
        CleanupRendererAnimationBindings();
        RendererTest::TearDown();
    }
    // The index word the animation system would pass for the path; asserts it binds.
    uint32_t BindProperty(const char* path)
    {
        // Two steps: the path becomes a word built on the name hash, then GetValueType swaps the
        // hash for the property ID. The checks are EXPECT rather than ASSERT because a fatal
        // assertion can't be used in a function that returns a value.
        uint32_t word = 0;
        EXPECT_TRUE(m_Properties->GenerateBinding(path, false, word)) << path;
        uint64_t index = 0;
        EXPECT_EQ(m_Properties->GetValueType(nullptr, AttributeBinding(word), index), 100002) << path;
        return static_cast<uint32_t>(index);
    }

    RecordingAnimationModule m_Animation;
    RecordingEnlightenModule m_Enlighten;
    IAnimationBinding* m_Slots = nullptr;
    IAnimationBinding* m_Properties = nullptr;
};
} // namespace

TEST_F(RendererAnimationBindingTest, BindingsRegisterOnlyWithTheAnimationModule)
{
    // The 2 comes from SetUp. Registering again with no module set must leave it at 2; the module
    // from the fixture must not be reached through some remembered pointer.
    EXPECT_EQ(m_Animation.registrations.size(), 2u);
    RecordingAnimationModule absent;
    SetIAnimation(nullptr);
    RegisterRendererAnimationBindings();
    EXPECT_TRUE(absent.registrations.empty());
    EXPECT_EQ(m_Animation.registrations.size(), 2u);
    // Puts the module back before TearDown runs the bindings' cleanup.
    m_Animation.Install();
}

TEST_F(RendererAnimationBindingTest, MaterialSlotPathsBindTheirSlotNumber)
{
    // A slot path binds only as an object reference, so the first path fails when isPPtr is false.
    // The other refusals are a negative index, a missing closing bracket and a misspelt array
    // name. The slot column is read only for rows that bind.
    const struct
    {
        const char* path;
        bool isPPtr;
        bool binds;
        uint32_t slot;
    } rows[] = {
        {"m_Materials.Array.data[2]", true, true, 2},
        {"m_Materials.Array.data[0]", true, true, 0},
        {"m_Materials.Array.data[2]", false, false, 0},
        {"m_Materials.Array.data[-1]", true, false, 0},
        {"m_Materials.Array.data[3", true, false, 0},
        {"m_Material.Array.data[1]", true, false, 0},
    };
    for (const auto& row : rows)
    {
        // Starts at 99 so that the row for slot 0 passes only if the call really wrote 0.
        uint32_t word = 99;
        EXPECT_EQ(m_Slots->GenerateBinding(row.path, row.isPPtr, word), row.binds) << row.path;
        if (!row.binds)
            continue;
        EXPECT_EQ(word, row.slot) << row.path;
        uint64_t index = 0;
        // For slots the word already is the slot number, and GetValueType hands it on unchanged as
        // the index.
        EXPECT_EQ(m_Slots->GetValueType(nullptr, AttributeBinding(word), index), 21);
        EXPECT_EQ(index, row.slot);
    }
}

TEST_F(RendererAnimationBindingTest, WritingASlotPastTheMaterialsChangesNothing)
{
    Made made = Make("A");
    made.renderer->SetMaterialCount(2);
    // A bare instance ID is enough, since this test compares IDs and never resolves the material.
    made.renderer->SetMaterial(PPtr<Orlen::Material>(40), 1);
    // With two materials the valid slots are 0 and 1, so 2 is the first index past the end.
    // Writing there must neither grow the list nor fail, and reading there gives ID 0.
    const BoundCurve slot2 = BoundCurve::Custom(2, made.renderer);
    const BoundCurve slot1 = BoundCurve::Custom(1, made.renderer);
    m_Slots->SetPPtrValue(slot2, 77);
    EXPECT_EQ(made.renderer->GetMaterialCount(), 2);
    EXPECT_EQ(m_Slots->GetPPtrValue(slot2), 0);
    EXPECT_EQ(m_Slots->GetPPtrValue(slot1), 40);
    m_Slots->SetPPtrValue(slot1, 77);
    EXPECT_EQ(made.renderer->GetMaterial(1).GetInstanceID(), 77);
    // A slot has no float value: the read gives 0 although the slot now holds 77.
    EXPECT_EQ(m_Slots->GetFloatValue(slot1), 0.0f);
}

TEST_F(RendererAnimationBindingTest, PropertyPathsGiveTheComponentAndKindBits)
{
    // The expected words put flags above the hash. Bits 28 and 29 hold the component from 0 to 3,
    // bit 30 is set for the letters r, g, b, a and clear for x, y, z, w, and bit 31 marks a
    // property without a component. So ".a" adds 0x30000000 and 0x40000000, while ".z" adds just
    // 0x20000000.
    const uint32_t color = FastPropertyName::NameHash("_Color");
    const struct
    {
        const char* path;
        bool isPPtr;
        bool binds;
        uint32_t word;
    } rows[] = {
        {"material._Color.a", false, true, color | 3u << 28 | 0x40000000u},
        {"material._Color.r", false, true, color | 0x40000000u},
        {"material._Color.z", false, true, color | 2u << 28},
        {"material._Glossiness", false, true, FastPropertyName::NameHash("_Glossiness") | 0x80000000u},
        {"material._Color.q", false, false, 0},
        {"material._Color.rg", false, false, 0},
        {"material._Color.a", true, false, 0},
        {"_Color.a", false, false, 0},
    };
    for (const auto& row : rows)
    {
        uint32_t word = 0;
        EXPECT_EQ(m_Properties->GenerateBinding(row.path, row.isPPtr, word), row.binds) << row.path;
        if (row.binds)
        {
            EXPECT_EQ(word, row.word) << row.path;
        }
    }
    // The index word carries the property ID instead of the hash.
    const uint32_t index = BindProperty("material._Color.a");
    EXPECT_EQ(index & 0x0FFFFFFFu, static_cast<uint32_t>(FastPropertyName::Init("_Color")) & 0x0FFFFFFFu);
    // 7 is 4 for the colour letter plus 3 for the alpha component: the top four bits survive the
    // change from hash to ID.
    EXPECT_EQ(index >> 28, 0x7u);
}

TEST_F(RendererAnimationBindingTest, AnimatedPropertiesGoIntoTheRenderersOwnBlock)
{
    Made made = Make("A");
    const BoundCurve alpha = BoundCurve::Custom(BindProperty("material._Color.a"), made.renderer);
    const BoundCurve offsetZ = BoundCurve::Custom(BindProperty("material._Offset.z"), made.renderer);
    const BoundCurve gloss = BoundCurve::Custom(BindProperty("material._Glossiness"), made.renderer);
    // Binding a property creates no block; the first write does.
    EXPECT_EQ(made.renderer->GetCustomProperties(), nullptr);
    m_Properties->SetFloatValue(alpha, 0.5f);
    m_Properties->SetFloatValue(offsetZ, 3.0f);
    m_Properties->SetFloatValue(gloss, 0.25f);
    ShaderPropertyBlock* block = made.renderer->GetCustomProperties();
    ASSERT_NE(block, nullptr);
    const float* offset = block->GetVector(FastPropertyName::Init("_Offset"));
    ASSERT_NE(offset, nullptr);
    // Only z was written, so the other components of the new vector entry start at 0.
    EXPECT_EQ(std::vector<float>(offset, offset + 4), (std::vector<float>{0, 0, 3, 0}));
    EXPECT_EQ(m_Properties->GetFloatValue(alpha), 0.5f);
    EXPECT_EQ(m_Properties->GetFloatValue(offsetZ), 3.0f);
    EXPECT_EQ(m_Properties->GetFloatValue(gloss), 0.25f);
    const uint32_t hash = block->GetHash();
    m_Properties->SetFloatValue(gloss, 0.75f);
    EXPECT_NE(block->GetHash(), hash) << "the hash follows the values";

    // A component write onto a float entry is refused and logged.
    LogCapture log;
    // This binds without trouble because a path is not compared with what the block stores. The
    // mismatch shows up at the write, which leaves the float at 0.75.
    const BoundCurve glossX = BoundCurve::Custom(BindProperty("material._Glossiness.x"), made.renderer);
    m_Properties->SetFloatValue(glossX, 9.0f);
    EXPECT_EQ(log.Count("The material property is different from already stored property."), 1);
    EXPECT_EQ(m_Properties->GetFloatValue(gloss), 0.75f);
    // Nothing anywhere reads 0.
    EXPECT_EQ(m_Properties->GetFloatValue(BoundCurve::Custom(BindProperty("material._Missing.g"), made.renderer)), 0.0f);
}

TEST_F(RendererAnimationBindingTest, TheEmissionGoesToTheRealtimeGIAfterItsBlueComponent)
{
    Made made = Make("A");
    const char* paths[] = {"material._EmissionColor.r", "material._EmissionColor.g", "material._EmissionColor.b"};
    const float values[] = {0.25f, 0.5f, 1.0f};
    // The index has to be set before the writes, because a renderer without a realtime lightmap
    // sends no emission.
    made.renderer->SetLightmapIndexDynamic(3);
    for (int i = 0; i < 3; ++i)
    {
        // Blue comes last on purpose. Its write triggers the send, and red and green are by then
        // in the block, so the one recorded colour is complete.
        m_Properties->SetFloatValue(BoundCurve::Custom(BindProperty(paths[i]), made.renderer), values[i]);
        EXPECT_EQ(m_Enlighten.emissions.size(), i < 2 ? 0u : 1u) << paths[i];
    }
    ASSERT_EQ(m_Enlighten.emissions.size(), 1u);
    EXPECT_EQ(m_Enlighten.emissions[0].renderer, made.renderer);
    EXPECT_FLOAT_EQ(m_Enlighten.emissions[0].color.r, 0.25f);
    EXPECT_FLOAT_EQ(m_Enlighten.emissions[0].color.g, 0.5f);
    EXPECT_FLOAT_EQ(m_Enlighten.emissions[0].color.b, 1.0f);

    // Without a realtime lightmap, or another property's blue: never.
    m_Properties->SetFloatValue(BoundCurve::Custom(BindProperty("material._Color.b"), made.renderer), 1.0f);
    // The _Color.b write above ran while the index was still 3, so there it was the name that
    // prevented a send. The loop below keeps the emission name and takes away the lightmap
    // instead.
    made.renderer->SetLightmapIndexDynamic(0xFFFF);
    for (int i = 0; i < 3; ++i)
        m_Properties->SetFloatValue(BoundCurve::Custom(BindProperty(paths[i]), made.renderer), values[i]);
    EXPECT_EQ(m_Enlighten.emissions.size(), 1u);
}

TEST_F(RendererAnimationBindingTest, PropertiesNotAnimatedAreReadFromTheFirstMaterialThatHasThem)
{
    Made made = Make("A");
    // Both shaders share this pass, so they differ only in their name and properties.
    const std::string pass = "SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLESvp\" } } "
                             "Program \"fp\" { SubProgram { \"!!GLESfp\" } } } } }";
    Orlen::Material* plain =
        Orlen::Material::CreateMaterialWithShaderText("Shader \"Plain\" { Properties { _Other (\"o\", Float) = 1 } " + pass, 0);
    Orlen::Material* tinted = Orlen::Material::CreateMaterialWithShaderText(
        "Shader \"Tinted\" { Properties { _Color (\"c\", Color) = (0.25, 0.5, 0.75, 1) _Shine (\"s\", Float) = 0.5 } " + pass, 0);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(tinted, nullptr);
    // The material without _Color goes first, so the read has to pass over slot 0 to find the
    // value in slot 1. Nothing is written through the binding here, which leaves the materials as
    // the source.
    made.renderer->SetMaterialCount(2);
    made.renderer->SetMaterial(PPtr<Orlen::Material>(plain), 0);
    made.renderer->SetMaterial(PPtr<Orlen::Material>(tinted), 1);
    EXPECT_FLOAT_EQ(m_Properties->GetFloatValue(BoundCurve::Custom(BindProperty("material._Color.r"), made.renderer)), 0.25f);
    // y and g name the same second component, so this reads the 0.5 of the colour.
    EXPECT_FLOAT_EQ(m_Properties->GetFloatValue(BoundCurve::Custom(BindProperty("material._Color.y"), made.renderer)), 0.5f);
    EXPECT_FLOAT_EQ(m_Properties->GetFloatValue(BoundCurve::Custom(BindProperty("material._Shine"), made.renderer)), 0.5f);
    // The materials made from text own nothing: their shaders go separately.
    for (Orlen::Material* material : {plain, tinted})
    {
        // The shader is fetched first because it is reached through the material, which is
        // destroyed next.
        Shader* shader = material->GetShader();
        DestroyObject(material);
        DestroyObject(shader);
    }
}

