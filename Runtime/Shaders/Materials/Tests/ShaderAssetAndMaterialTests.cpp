/*
 * Checks how a shader asset reacts to its text and how a material keeps its values, against a
 * device that counts its calls. A shader that cannot be used takes on the shared error shader's
 * parsed data but stays the same object. A material has two stores: the saved properties, from
 * which it is rebuilt, and the property sheet, which holds the values meant for the device. The
 * tests write through one store and read both to see what crosses over. A test that destroys an
 * object itself must also take it out of m_Objects.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Tests/MaterialsTestSupport.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
class ShaderAsset : public MaterialsTest
{
};
class MaterialBehaviour : public MaterialsTest
{
};

// Installs itself as the colour space provider for its own scope. The destructor puts back
// nullptr, not whatever was installed before, so two of these must not be nested.
struct LinearSpace : IEffectiveColorSpace
{
    LinearSpace() { SetIEffectiveColorSpace(this); }
    ~LinearSpace() override { SetIEffectiveColorSpace(nullptr); }
    int GetEffectiveColorSpace() override { return kLinearColorSpace; }
};

// Built during static initialisation, before any fixture exists. The tests below rely on the
// defaults: _Cut starts at 0.25 and _Color is declared.
const std::string kColorShader = "Shader \"Col\" { Properties { _Color (\"c\", Color) = (1, 0, 0, 1) _Cut (\"f\", Float) = 0.25 } SubShader { " +
                                 SimplePass() + " } }";
}

TEST_F(ShaderAsset, ATextWithoutSubShadersUsesTheErrorShader)
{
    // Must exist before MakeShader, because the message checked below is logged while the text is
    // parsed.
    LogCapture log;
    Shader* shader = MakeShader("Shader \"Empty\" { }");
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_STREQ(shader->GetName(), "Empty");
    // Pointer equality: the shader shares the error shader's parsed data instead of copying it,
    // yet keeps the name from its own text.
    EXPECT_EQ(shader->GetParsedShader(), Shader::GetSharedErrorParsedShader());
    EXPECT_NE(log.Console().find("Unsupported: 'Empty' - Setting to default shader.\n"), std::string::npos);
    // The fallback is not final: the same object parses new text and becomes supported again.
    EXPECT_TRUE(shader->SetTextAndParse("Shader \"Now\" { SubShader { " + SimplePass() + " } }"));
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_FALSE(m_ErrorShader->IsSupported());
}

TEST_F(ShaderAsset, QueuedTwiceForTheErrorShaderSwitchesOnce)
{
    Shader* shader = MakeShader("Shader \"Q\" { SubShader { " + SimplePass() + " } }");
    ASSERT_TRUE(shader->IsSupported());
    // A shader may be in the queue twice; one FinalizePendingShaders call has to cope with both
    // entries.
    Shader::QueueForErrorShader(shader);
    Shader::QueueForErrorShader(shader);
    Shader::FinalizePendingShaders();
    EXPECT_FALSE(shader->IsSupported());
}

TEST_F(ShaderAsset, LegacyNamesAndTheScriptMapper)
{
    EXPECT_EQ(GetLegacyShaderNameCount(), 78);
    // The leading space is part of the key. Nothing is trimmed, so "Glossy" without it finds no
    // entry.
    EXPECT_STREQ(FindLegacyShaderName(" Glossy"), "Legacy Shaders/Specular");
    EXPECT_STREQ(FindLegacyShaderName("Diffuse"), "Legacy Shaders/Diffuse");
    EXPECT_EQ(FindLegacyShaderName("Glossy"), nullptr);

    ScriptMapper* mapper = Keep(static_cast<ScriptMapper*>(CreateObjectOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    Shader* hidden = MakeShader("Shader \"S1\" { SubShader { " + SimplePass() + " } }");
    Shader* shown = MakeShader("Shader \"S2\" { SubShader { " + SimplePass() + " } }");
    hidden->SetHideFlags(61);
    // Two entries share one name, so the lookup has to choose between them. " Glossy" is first
    // turned into "Legacy Shaders/Specular", then the entry without hide flags wins although the
    // hidden shader was made first.
    mapper->GetShaders().Assign({{hidden->GetInstanceID(), "Legacy Shaders/Specular"}, {shown->GetInstanceID(), "Legacy Shaders/Specular"}});
    EXPECT_EQ(mapper->FindShader(" Glossy"), shown);
    EXPECT_EQ(mapper->FindShader("Glossy"), nullptr);
    // Both hidden: the first in instance-ID order.
    shown->SetHideFlags(61);
    // The expected shader is worked out from the IDs, so the test does not depend on the order in
    // which instance IDs are handed out.
    EXPECT_EQ(mapper->FindShader("Legacy Shaders/Specular"), hidden->GetInstanceID() < shown->GetInstanceID() ? hidden : shown);
}

TEST_F(MaterialBehaviour, TheSheetComesFromDefaultsAndSavedValues)
{
    Shader* shader = MakeShader(kColorShader);
    Orlen::Material* material = MakeMaterial(shader);
    const int32_t color = FastPropertyName::Init("_Color");
    const int32_t cut = FastPropertyName::Init("_Cut");
    EXPECT_FLOAT_EQ(material->GetFloat(cut), 0.25f);
    // Properties the shader declares get an entry in the saved properties without anyone setting
    // them.
    EXPECT_EQ(material->GetSavedProperties().m_Colors.count(color), 1u);
    // An undeclared name reaches the sheet but gets no saved entry. The value is therefore
    // readable now and gone once AwakeAfterLoad rebuilds the sheet from the saved properties.
    material->SetFloat(FastPropertyName::Init("_Undeclared"), 3.0f);
    EXPECT_TRUE(material->HasProperty(FastPropertyName::Init("_Undeclared")));
    EXPECT_EQ(material->GetSavedProperties().m_Floats.count(FastPropertyName::Init("_Undeclared")), 0u);
    material->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_FALSE(material->HasProperty(FastPropertyName::Init("_Undeclared")));
}

TEST_F(MaterialBehaviour, LinearSpaceConvertsTheSheetOnly)
{
    LinearSpace linear;
    Orlen::Material* material = MakeMaterial(MakeShader(kColorShader));
    const int32_t color = FastPropertyName::Init("_Color");
    material->SetColor(color, ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
    const Pipeform::PropertySheet& sheet = *material->GetPropertySheet();
    const Vector4f deviceValue = sheet.GetVectorAt(sheet.FindVector(color));
    // The sRGB curve gives ((0.5 + 0.055) / 1.055)^2.4, about 0.214. Alpha is not a colour channel
    // and stays at 0.5.
    EXPECT_NEAR(deviceValue.x, 0.214f, 0.001f);
    EXPECT_FLOAT_EQ(deviceValue.w, 0.5f);
    // The saved value and GetColor stay unconverted. If the converted value were saved, each
    // rebuild would darken the colour again.
    EXPECT_FLOAT_EQ(material->GetSavedProperties().m_Colors[color].r, 0.5f);
    EXPECT_FLOAT_EQ(material->GetColor(color).r, 0.5f);
}

TEST_F(MaterialBehaviour, OneInstanceCopyPerRenderer)
{
    Orlen::Material* material = MakeMaterial(MakeShader(kColorShader));
    material->SetName("Mat");
    Orlen::Material* first = Keep(Orlen::Material::GetInstanceForRenderer(material, 100));
    EXPECT_STREQ(first->GetName(), "Mat (Instance)");
    // Asking again for the same renderer ID returns the existing copy; a different ID, 200 below,
    // gets a copy of its own even when the source is already an instance.
    EXPECT_EQ(Orlen::Material::GetInstanceForRenderer(first, 100), first);
    Orlen::Material* second = Keep(Orlen::Material::GetInstanceForRenderer(first, 200));
    EXPECT_NE(second, first);
    // The names differ, "Mat" against "Mat (Instance)", so the CRC does not cover the name.
    // Changing _Cut from 0.25 to 0.75 does alter it.
    EXPECT_EQ(first->ComputeCRC(), material->ComputeCRC());
    first->SetFloat(FastPropertyName::Init("_Cut"), 0.75f);
    EXPECT_NE(first->ComputeCRC(), material->ComputeCRC());
}

TEST_F(MaterialBehaviour, SetPassChecksItsIndicesAndRestoresKeywords)
{
    Orlen::Material* material = MakeMaterial(MakeShader(kColorShader));
    material->SetShaderKeywords("MAT_KEYWORD");
    Pipeform::GlobalShaderState& global = Pipeform::GetGlobalShaderState();
    // A copy, not a reference; otherwise the last check would compare the global set with itself.
    const ShaderKeywordSet before = global.keywords;
    m_Device.ClearCalls();
    // Bad indices return null before the device is touched, which the stat count of 0 confirms.
    EXPECT_EQ(material->SetPass(5), nullptr);
    EXPECT_EQ(material->SetPass(-1), nullptr);
    EXPECT_EQ(material->SetPass(0, 3), nullptr);
    EXPECT_EQ(m_Device.Count("AddSetPassStat"), 0);
    material->SetPass(0);
    EXPECT_EQ(m_Device.Count("AddSetPassStat"), 1);
    EXPECT_EQ(m_Device.Count("SetBlendState"), 1);
    // The material's keywords must not stay in the global set, or they would influence the variant
    // choice of whatever is drawn next.
    EXPECT_TRUE(global.keywords == before);
}

TEST_F(MaterialBehaviour, TexturesBindThroughTheirOwnDescription)
{
    Shader* shader = MakeShader("Shader \"Tex\" { Properties { _MainTex (\"t\", 2D) = \"white\" {} } SubShader { " + SimplePass() + " } }");
    Orlen::Material* material = MakeMaterial(shader);
    SwatchTexture* texture = MakeTexture();
    // The ID must not be 0, since 0 is what the sheet holds when no texture is bound.
    ASSERT_NE(texture->GetTextureID(), 0u);
    const int32_t mainTex = FastPropertyName::Init("_MainTex");
    const int32_t texelSize = FastPropertyName::Init("_MainTex_TexelSize");
    // Looks up the sheet and its entry on each call, so no pointer is held across the rebuilds
    // below.
    auto boundID = [&]() { return material->GetPropertySheet()->FindTexEnv(mainTex)->textureID; };

    material->SetTexture(mainTex, texture);
    EXPECT_EQ(material->GetTexture(mainTex), texture);
    EXPECT_EQ(boundID(), texture->GetTextureID());
    const Pipeform::PropertySheet* sheet = material->GetPropertySheet();
    // The layout is 1/width, 1/height, width, height: an 8 by 4 texture gives 0.125, 0.25, 8, 4.
    EXPECT_EQ(sheet->GetVectorAt(sheet->FindVector(texelSize)), Vector4f(0.125f, 0.25f, 8.0f, 4.0f));

    // Rebuilt from the saved reference.
    material->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_EQ(boundID(), texture->GetTextureID());

    // A saved reference to an object that is no texture binds none.
    material->GetSavedProperties().m_TexEnvs[mainTex].m_Texture = PPtr<Texture>(material->GetInstanceID());
    // Editing the saved properties directly leaves the sheet as it was; this call carries the
    // change over. The material's own ID names a live object of the wrong type, so the type is
    // what gets rejected.
    material->BuildProperties();
    EXPECT_EQ(boundID(), 0u);
    EXPECT_EQ(material->GetTexture(mainTex), nullptr);

    // A name the saved properties lack binds in the sheet only.
    const int32_t other = FastPropertyName::Init("_OtherTex");
    material->SetTexture(other, texture);
    EXPECT_EQ(material->GetPropertySheet()->FindTexEnv(other)->textureID, texture->GetTextureID());
    // GetTexture answers from the saved reference, so it returns null here even though the sheet
    // has the texture's ID.
    EXPECT_EQ(material->GetTexture(other), nullptr);
}

TEST_F(MaterialBehaviour, ADestroyedShaderIsNotDrawnThroughTheMaterialAgain)
{
    Shader* shader = MakeShader(kColorShader);
    Orlen::Material* material = MakeMaterial(shader);
    EXPECT_EQ(material->GetShader(), shader);
    ASSERT_NE(material->SetPass(0), nullptr);
    // Another shader coming and going leaves the material's own in place.
    DestroyObject(MakeShader(kColorShader));
    // MakeShader put the destroyed shader at the end of the list; left there, it would be a
    // dangling pointer.
    m_Objects.pop_back();
    EXPECT_EQ(material->GetShader(), shader);
    DestroyObject(shader);
    // The material was added after this shader, so pop_back would remove the wrong object.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), shader));
    // The material falls back to the error shader instead of returning null or the dead pointer,
    // and the next SetPass still reaches the device.
    EXPECT_EQ(material->GetShader(), m_ErrorShader);
    m_Device.ClearCalls();
    material->SetPass(0);
    EXPECT_EQ(m_Device.Count("AddSetPassStat"), 1);
    // Pointing the material at a new shader is seen at once.
    Shader* replacement = MakeShader(kColorShader);
    material->SetShader(replacement);
    EXPECT_EQ(material->GetShader(), replacement);
}
