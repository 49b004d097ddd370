/*
 * Checks what light setup hands to the shaders, by calling the setup functions with lights of
 * known values and reading back parameters, keywords and device calls. Vertex lights arrive as
 * records or as visible-light pointers and fill up to eight view-space slots; the forward passes
 * write world-space parameters and switch the global keywords. Several tests first put marker
 * values into a parameter, which tells a slot that was left alone from one that was cleared.
 * Parameters and global shader state are shared, so a test must set what it relies on before the
 * call.
 */
#include <cmath>
#include <gtest/gtest.h>
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Lighting/LightSetup.h"
#include "Runtime/Lighting/Tests/LightTestSupport.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"

namespace
{
// A forward-lights block with room for its light pointers, laid out as in the loop's buffer.
struct ForwardLightsBlockWithLights
{
    ForwardLightsBlock block;
    // Must stay directly behind the block: the setup function is handed just the block and finds
    // the pointers after it. Order matters too, with pixel lights first and vertex lights next,
    // and their counts together may not exceed eight.
    const VisibleLight* lights[8] = {};
};

// The range of 4 fixes two numbers the tests look for: 25 / 4² = 25/16 as the quadratic
// attenuation and 4² = 16 in the last attenuation component. Range and attenuation are set
// separately, so changing one means changing the other by hand. The default angle of -1 stands for
// a light without a cone.
VertexLightRecord MakeVertexRecord(int type, const Vector4f& position, float spotAngle = -1.0f)
{
    VertexLightRecord record;
    record.type = type;
    record.position = position;
    record.spotDirection = Vector4f(0.0f, 0.0f, 1.0f, 0.0f);
    record.color = ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f);
    record.range = 4.0f;
    record.quadraticAttenuation = 25.0f / 16.0f;
    record.spotAngle = spotAngle;
    return record;
}

// Appends one letter for the kind of message and one for the receiver, so a single string shows
// who was told what and in which order. The log is held by reference and must outlive the users.
class RecordingIntermediateUser : public MeshIntermediateUser
{
public:
    explicit RecordingIntermediateUser(std::string& log, char tag) : m_Log(log), m_Tag(tag) {}
    void ReleaseResources() override { m_Log += std::string("R") + m_Tag; }
    void MeshBoundsChanged() override { m_Log += std::string("B") + m_Tag; }

private:
    std::string& m_Log;
    char m_Tag;
};
} // namespace

TEST_F(LightTest, NoVertexLightsClearEverySlotAndTheLightKeywords)
{
    ShaderKeywordSet keywords;
    // Bits 0 to 4 belong to the light setup and must go off; bit 7 lies outside that group and has
    // to survive the call.
    for (int bit = 0; bit < 5; ++bit)
        keywords.Enable(bit);
    keywords.Enable(7);
    for (int i = 0; i < 8; ++i)
    {
        Params().GetVector(kShaderVecLightColorSlot0 + i) = Vector4f(9.0f, 9.0f, 9.0f, 9.0f);
        Params().GetVector(kShaderVecSpotDirectionSlot0 + i) = Vector4f(5.0f, 5.0f, 5.0f, 5.0f);
    }
    SetupVertexLights(0, nullptr, keywords);
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Params().GetVector(kShaderVecLightColorSlot0 + i), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        // An empty slot still holds a unit direction (w = 0) next to its black colour, not a zero
        // vector.
        EXPECT_EQ(Params().GetVector(kShaderVecLightPositionSlot0 + i), Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
        // Unused spot slots keep whatever they held.
        EXPECT_EQ(Params().GetVector(kShaderVecSpotDirectionSlot0 + i), Vector4f(5.0f, 5.0f, 5.0f, 5.0f));
    }
    EXPECT_EQ(Params().GetVector(kShaderVecVertexLightParams), Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
    for (int bit = 0; bit < 5; ++bit)
        EXPECT_FALSE(keywords.IsEnabled(bit)) << bit;
    EXPECT_TRUE(keywords.IsEnabled(7));
}

TEST_F(LightTest, VertexLightsGoIntoViewSpaceAndSetTheirKeyword)
{
    Matrix4x4f view;
    view.SetTranslate(Vector3f(0.0f, 0.0f, -10.0f));
    view.Get(0, 0) = -1.0f;  // a mirrored view shows that directions use the matrix too
    Params().GetMatrix(kShaderMatLightView) = view;
    const VertexLightRecord records[3] = {
        MakeVertexRecord(kLightDirectional, Vector4f(1.0f, 0.0f, 0.0f, 0.0f)),
        MakeVertexRecord(kLightPoint, Vector4f(1.0f, 2.0f, 3.0f, 1.0f)),
        MakeVertexRecord(kLightSpot, Vector4f(0.0f, 0.0f, 0.0f, 1.0f), 60.0f),
    };
    ShaderKeywordSet keywords;
    SetupVertexLights(3, records, keywords);
    EXPECT_EQ(Params().GetVector(kShaderVecLightColorSlot0 + 1), Vector4f(0.25f, 0.5f, 0.75f, 1.0f));
    // The matrix turns (1, 0, 0, 0) into (-1, 0, 0, 0) and the slot holds the negation, which
    // points towards the light. With w = 0 the translation has no effect.
    EXPECT_EQ(Params().GetVector(kShaderVecLightPositionSlot0 + 0), Vector4f(1.0f, 0.0f, 0.0f, 0.0f));
    // The mirrored x gives -1 and the translation gives 3 - 10 = -7. A position is not negated.
    EXPECT_EQ(Params().GetVector(kShaderVecLightPositionSlot0 + 1), Vector4f(-1.0f, 2.0f, -7.0f, 1.0f));
    // A point light has no axis, so its slot takes a fixed +z that is neither transformed nor
    // negated.
    EXPECT_EQ(Params().GetVector(kShaderVecSpotDirectionSlot0 + 1), Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
    // No cosine lies below -1, so x = -1 with a scale of 1 leaves a light without a cone
    // unrestricted. The other two are the quadratic attenuation and the squared range.
    EXPECT_EQ(Params().GetVector(kShaderVecLightAttenSlot0 + 1), Vector4f(-1.0f, 1.0f, 25.0f / 16.0f, 16.0f));
    EXPECT_EQ(Params().GetVector(kShaderVecSpotDirectionSlot0 + 2), Vector4f(0.0f, 0.0f, -1.0f, 0.0f));
    // 60 degrees is the full angle, so the cone ends 30 degrees off the axis and the falloff band
    // starts at 15. The scale is 1 / (0.9659 - 0.8660), about 10.01; dividing by so small a
    // difference magnifies rounding, hence the wider tolerance below.
    const float cosHalf = std::cos(30.0f * 3.14159265f / 180.0f);
    const float cosQuarter = std::cos(15.0f * 3.14159265f / 180.0f);
    const Vector4f spot = Params().GetVector(kShaderVecLightAttenSlot0 + 2);
    EXPECT_NEAR(spot.x, cosHalf, 1e-6f);
    EXPECT_NEAR(spot.y, 1.0f / (cosQuarter - cosHalf), 1e-3f);
    EXPECT_FLOAT_EQ(spot.w, 16.0f);
    EXPECT_EQ(Params().GetVector(kShaderVecLightPositionSlot0 + 3), Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_EQ(Params().GetVector(kShaderVecVertexLightParams), Vector4f(3.0f, 0.0f, 1.0f, 0.0f));
    // One spot among the records is enough to choose the spot keyword, even with a point light
    // present.
    EXPECT_TRUE(keywords.IsEnabled(ShaderKeyword::kSpot));
    EXPECT_FALSE(keywords.IsEnabled(ShaderKeyword::kPoint));

    // The same keyword set is passed again, so each call must also switch off what the one before
    // switched on. Without the spot the point light decides; a lone directional light sets none of
    // the five.
    SetupVertexLights(2, records, keywords);
    EXPECT_FALSE(keywords.IsEnabled(ShaderKeyword::kSpot));
    EXPECT_TRUE(keywords.IsEnabled(ShaderKeyword::kPoint));
    SetupVertexLights(1, records, keywords);
    for (int bit = 0; bit < 5; ++bit)
        EXPECT_FALSE(keywords.IsEnabled(bit)) << bit;
}

TEST_F(LightTest, ASpotTooNarrowForItsCosinesToDifferGetsNoFalloffBand)
{
    // The cosines of 0.00005 and 0.000025 degrees both round to 1 in a float. Their difference is
    // then 0 and its reciprocal infinite, so a scale of 1 has to take its place.
    const VertexLightRecord narrow = MakeVertexRecord(kLightSpot, Vector4f(0.0f, 0.0f, 0.0f, 1.0f), 1e-4f);
    ShaderKeywordSet keywords;
    SetupVertexLights(1, &narrow, keywords);
    const Vector4f attenuation = Params().GetVector(kShaderVecLightAttenSlot0);
    EXPECT_FLOAT_EQ(attenuation.y, 1.0f);
    EXPECT_TRUE(std::isfinite(attenuation.y));
}

TEST_F(LightTest, CollectingVertexLightsTakesTheFirstEightWithTheirFades)
{
    // Nine lights are one more than there are slots. The vector gets its full size up front
    // because the pointers taken below would dangle if it grew.
    std::vector<VisibleLight> visible(9);
    std::vector<const VisibleLight*> pointers;
    for (int i = 0; i < 9; ++i)
    {
        Light& light = MakeLight("Vertex", kLightPoint, Vector3f(static_cast<float>(i), 0.0f, 0.0f));
        light.SetColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 0.5f));
        light.UpdateDerivedValues();
        // Raised here so that a lowered flag afterwards can be put down to the collecting.
        light.SetVertexLightDirty(true);
        visible[i].light = &light;
        visible[i].fade = i == 2 ? 0.5f : 1.0f;
        pointers.push_back(&visible[i]);
    }
    Params().GetMatrix(kShaderMatLightView) = Matrix4x4f();
    ShaderKeywordSet keywords;
    CollectVertexLights(9, pointers.data(), keywords);
    EXPECT_EQ(Params().GetVector(kShaderVecVertexLightParams).x, 8.0f);
    // The fade of 0.5 halves red, green and blue, (1, 0.5, 0.25) to (0.5, 0.25, 0.125). The fourth
    // component is 1, whatever the light's alpha of 0.5 or the fade.
    EXPECT_EQ(Params().GetVector(kShaderVecLightColorSlot0 + 2), Vector4f(0.5f, 0.25f, 0.125f, 1.0f));
    EXPECT_EQ(Params().GetVector(kShaderVecLightColorSlot0 + 7), Vector4f(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(Params().GetVector(kShaderVecLightPositionSlot0 + 7), Vector4f(7.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(visible[0].light->IsVertexLightDirty());
    // The ninth light got no slot, so it stays marked for a later update.
    EXPECT_TRUE(visible[8].light->IsVertexLightDirty());
    EXPECT_TRUE(keywords.IsEnabled(ShaderKeyword::kPoint));
}

TEST(LightAttenuation, TheFalloffCurveAndTheQuadraticAttenuation)
{
    // Up to 0.64 the curve is 1 / (25x + 1): 0.32 gives 1/9 and 0.64 gives 1/17. From 1 on it is
    // 0, however large the argument.
    const struct
    {
        float x;
        float expected;
    } cases[] = {{0.0f, 1.0f}, {0.32f, 1.0f / 9.0f}, {0.64f, 1.0f / 17.0f}, {1.0f, 0.0f}, {1.5f, 0.0f}, {40.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(ComputeAttenuationFalloff(c.x), c.expected, 1e-6f) << c.x;
    // Compared without tolerance: the curve has to end at a true zero, not at the 1/26 the plain
    // formula would give.
    EXPECT_EQ(ComputeAttenuationFalloff(1.0f), 0.0f);
    // Between 0.64 and 1 the curve bends down to 0: at 0.82 it is half the plain curve.
    EXPECT_NEAR(ComputeAttenuationFalloff(0.82f), 0.5f / (25.0f * 0.82f + 1.0f), 1e-6f);
    // The result is 25 / range²: 25 / 25 = 1 here and 25 / 4 = 6.25 below.
    EXPECT_FLOAT_EQ(ComputeQuadraticAttenuation(5.0f), 1.0f);
    EXPECT_FLOAT_EQ(ComputeQuadraticAttenuation(2.0f), 6.25f);
}

TEST_F(LightTest, AForwardBasePassWeighsItsVertexLightsByTheFades)
{
    Light& first = MakeLight("First", kLightPoint, Vector3f(1.0f, 2.0f, 3.0f));
    first.SetRange(5.0f);
    first.SetColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    first.UpdateDerivedValues();
    Light& second = MakeLight("Second", kLightPoint, Vector3f(4.0f, 5.0f, 6.0f));
    second.SetRange(10.0f);
    second.UpdateDerivedValues();
    // Takes the first place in the array and is given no light. Vertex lights begin after the
    // pixel lights, so the setup has to step over this entry.
    VisibleLight pixel;
    VisibleLight a;
    a.light = &first;
    VisibleLight b;
    b.light = &second;
    ForwardLightsBlockWithLights storage;
    storage.block.pixelLightCount = 1;
    storage.block.vertexLightCount = 2;
    // The first vertex light takes up what the last pixel light has lost, 1 - 0.25 = 0.75 of its
    // colour. The last vertex light is scaled by its own fade of 0.5.
    storage.block.lastPixelLightFade = 0.25f;
    storage.block.lastVertexLightFade = 0.5f;
    storage.lights[0] = &pixel;
    storage.lights[1] = &a;
    storage.lights[2] = &b;
    for (int i = 0; i < 4; ++i)
        Params().GetVector(kShaderVecLightColorSlot0 + i) = Vector4f(7.0f, 7.0f, 7.0f, 7.0f);
    Params().GetVector(kShaderVecLightColor0) = Vector4f(3.0f, 3.0f, 3.0f, 3.0f);

    SetupForwardBaseLights(storage.block);
    EXPECT_EQ(Params().GetVector(kShaderVecLightColorSlot0 + 0), Vector4f(0.75f, 0.75f, 0.75f, 0.75f));
    EXPECT_EQ(Params().GetVector(kShaderVecLightColorSlot0 + 1), Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Params().GetVector(kShaderVecLightColorSlot0 + 2), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Params().GetVector(kShaderVecLightColorSlot0 + 3), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    // Positions are stored by axis: one vector holds the x of four lights, the next the y, and so
    // on. Places without a light are 0.
    EXPECT_EQ(Params().GetVector(kShaderVec4LightPosX0), Vector4f(1.0f, 4.0f, 0.0f, 0.0f));
    EXPECT_EQ(Params().GetVector(kShaderVec4LightPosY0), Vector4f(2.0f, 5.0f, 0.0f, 0.0f));
    EXPECT_EQ(Params().GetVector(kShaderVec4LightPosZ0), Vector4f(3.0f, 6.0f, 0.0f, 0.0f));
    // 25 / 5² = 1 and 25 / 10² = 0.25. Places without a light hold 1, not 0.
    EXPECT_EQ(Params().GetVector(kShaderVec4LightAtten0), Vector4f(1.0f, 0.25f, 1.0f, 1.0f));
    EXPECT_TRUE(Pipeform::GetGlobalShaderState().keywords.IsEnabled(ShaderKeyword::kVertexLightOn));
    // No main light: its colour is cleared.
    EXPECT_EQ(Params().GetVector(kShaderVecLightColor0), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));

    // Without vertex lights nothing is written and the keyword goes off.
    storage.block.vertexLightCount = 0;
    Params().GetVector(kShaderVec4LightPosX0) = Vector4f(8.0f, 8.0f, 8.0f, 8.0f);
    SetupForwardBaseLights(storage.block);
    EXPECT_EQ(Params().GetVector(kShaderVec4LightPosX0), Vector4f(8.0f, 8.0f, 8.0f, 8.0f));
    EXPECT_FALSE(Pipeform::GetGlobalShaderState().keywords.IsEnabled(ShaderKeyword::kVertexLightOn));
}

TEST_F(LightTest, TheMainLightOfABasePassSetsItsDirectionKeywordAndColour)
{
    // A quarter turn about x takes the forward axis (0, 0, 1) to (0, -1, 0).
    const Quaternionf down = AxisAngleToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), 3.14159265f * 0.5f);
    Light& sun = MakeLight("Sun", kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f), down);
    sun.SetColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    sun.SetIntensity(2.0f);
    sun.UpdateDerivedValues();
    VisibleLight main;
    main.light = &sun;
    ForwardLightsBlockWithLights storage;
    storage.block.mainLight = &main;
    // Stands for a keyword left on by an earlier pass; the setup must switch it off, or two light
    // types would be on at once.
    Pipeform::GetGlobalShaderState().keywords.Enable(ShaderKeyword::kPoint);
    Matrix4x4f marker;
    marker.Get(0, 1) = 42.0f;
    Params().GetMatrix(kShaderMatLightMatrix0) = marker;

    SetupForwardBaseLights(storage.block);
    const Vector4f towards = Params().GetVector(kShaderVecWorldSpaceLightPos0);
    EXPECT_NEAR(towards.y, 1.0f, 1e-6f);  // forward points down, so the light is above
    EXPECT_FLOAT_EQ(towards.w, 0.0f);
    // The intensity of 2 scales all four components, alpha included.
    EXPECT_EQ(Params().GetVector(kShaderVecLightColor0), Vector4f(2.0f, 1.0f, 0.5f, 2.0f));
    const ShaderKeywordSet& keywords = Pipeform::GetGlobalShaderState().keywords;
    EXPECT_TRUE(keywords.IsEnabled(ShaderKeyword::kDirectional));
    EXPECT_FALSE(keywords.IsEnabled(ShaderKeyword::kPoint));
    // A directional light without cookie writes no light matrix.
    EXPECT_FLOAT_EQ(Params().GetMatrix(kShaderMatLightMatrix0).Get(0, 1), 42.0f);
}

TEST_F(LightTest, AnAdditivePassGetsThePositionMatrixTextureAndScaledColour)
{
    Cubemap* cube = &MakeTexture<Cubemap>(kClassCubemap, 8, 8, 6);
    Light& point = MakeLight("Point", kLightPoint, Vector3f(2.0f, 0.0f, 0.0f));
    point.SetRange(4.0f);
    point.SetCookieInstanceID(cube->GetInstanceID());
    point.UpdateDerivedValues();
    SetupLightForPass(point, 0.5f);
    EXPECT_EQ(Params().GetVector(kShaderVecWorldSpaceLightPos0), Vector4f(2.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Params().GetVector(kShaderVecLightColor0), Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    // S(1/range) × world-to-light: the light's own position maps to the origin, one range away to 1.
    const Matrix4x4f& matrix = Params().GetMatrix(kShaderMatLightMatrix0);
    // (6 - 2) / 4 = 1, with the light at x = 2 and a range of 4.
    const Vector3f atRange = matrix.MultiplyPoint3(Vector3f(6.0f, 0.0f, 0.0f));
    EXPECT_NEAR(atRange.x, 1.0f, 1e-6f);
    EXPECT_NEAR(matrix.MultiplyPoint3(Vector3f(2.0f, 0.0f, 0.0f)).x, 0.0f, 1e-6f);
    EXPECT_TRUE(Pipeform::GetGlobalShaderState().keywords.IsEnabled(ShaderKeyword::kPointCookie));
    const Pipeform::PropertySheet& global = *Pipeform::GetGlobalShaderState().properties;
    // The cookie is looked up in the global property sheet, where it is stored under the light
    // texture's property name, not among the built-in parameters.
    const Pipeform::TexEnv* env = global.FindTexEnv(GetLightTextureProperty());
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->textureID, cube->GetTextureID());

    Light& sun = MakeLight("Sun", kLightDirectional);
    SetupLightForPass(sun, 1.0f);
    // An unrotated light shines along +z, so the direction towards it is -z. The w of 0 also
    // replaces the 1 left by the point light.
    EXPECT_EQ(Params().GetVector(kShaderVecWorldSpaceLightPos0), Vector4f(0.0f, 0.0f, -1.0f, 0.0f));
}

TEST_F(LightTest, TheSpotAndCookieLightMatricesProject)
{
    Light& spot = MakeLight("Spot", kLightSpot);
    spot.SetRange(10.0f);
    spot.SetSpotAngle(90.0f);
    spot.UpdateDerivedValues();
    Matrix4x4f out;
    spot.ComputeLightMatrix(Matrix4x4f(), out);
    // A point on the cone's edge at depth 5: x / w = 5/10 / (2 · 5/10 / 1) = 0.5.
    const Vector3f edge(5.0f, 0.0f, 5.0f);
    // The x and w rows are multiplied out by hand because the test needs w itself; y is 0 and
    // drops out. Here x = 5/10 = 0.5 and w = 2 · 5/10 = 1.
    const float x = out.Get(0, 0) * edge.x + out.Get(0, 2) * edge.z;
    const float w = out.Get(3, 0) * edge.x + out.Get(3, 2) * edge.z + out.Get(3, 3);
    EXPECT_NEAR(x / w, 0.5f, 1e-6f);
    // Without a constant term w grows in proportion to depth and is 0 at the light itself.
    EXPECT_FLOAT_EQ(out.Get(3, 3), 0.0f);

    Texture2D* cookie = &MakeTexture<Texture2D>(kClassTexture2D, 8, 8, 1);
    Light& sun = MakeLight("Sun", kLightDirectional);
    sun.SetCookieInstanceID(cookie->GetInstanceID());
    sun.SetCookieSize(4.0f);
    sun.UpdateDerivedValues();
    sun.ComputeLightMatrix(Matrix4x4f(), out);
    // One cookie tile of 4 units is centred on the light: 2/4 + 0.5 = 1 and -2/4 + 0.5 = 0. The
    // depth of 9 is flattened to 0.
    const Vector3f mapped = out.MultiplyPoint3(Vector3f(2.0f, -2.0f, 9.0f));
    EXPECT_NEAR(mapped.x, 1.0f, 1e-6f);
    EXPECT_NEAR(mapped.y, 0.0f, 1e-6f);
    EXPECT_NEAR(mapped.z, 0.0f, 1e-6f);
}

TEST_F(LightTest, ScissorsCoverTheLightRectangleInPixels)
{
    const float rect[4] = {0.25f, 0.5f, 0.5f, 0.25f};
    const float viewport[4] = {10.0f, 20.0f, 201.0f, 100.0f};
    // The checks below count calls from index 0, so calls recorded earlier have to go first.
    m_Device->ClearCalls();
    // Left is 10 + 0.25 · 201 = 60.25, cut to 60; the other edge is 20 + 0.5 · 100 = 70. The width
    // 0.5 · 201 = 100.5 comes out as 101, the height as 25.
    SetScissorToLightRect(rect, viewport, 0, *m_Device);
    // With 1 as the third argument the viewport's origin is left out: 50.25 becomes 50 and the
    // other edge is 50. The size stays the same.
    SetScissorToLightRect(rect, viewport, 1, *m_Device);
    RestoreScissor(true, RectInt{1, 2, 3, 4}, *m_Device);
    RestoreScissor(false, RectInt{1, 2, 3, 4}, *m_Device);
    ASSERT_EQ(m_Device->Calls().size(), 4u);
    EXPECT_EQ(m_Device->Calls()[0].name, "SetScissorRect");
    EXPECT_EQ(m_Device->Calls()[0].arguments, "(60, 70, 101, 25)");
    EXPECT_EQ(m_Device->Calls()[1].arguments, "(50, 50, 101, 25)");
    EXPECT_EQ(m_Device->Calls()[2].arguments, "(1, 2, 3, 4)");
    EXPECT_EQ(m_Device->Calls()[3].name, "DisableScissor");
}

TEST(LightIntermediateUsers, UsersAreToldInListOrderByKind)
{
    std::string log;
    RecordingIntermediateUser a(log, 'a');
    RecordingIntermediateUser b(log, 'b');
    MeshIntermediateNode head;
    head.MakeHead();
    MeshIntermediateNode nodeA(&a);
    MeshIntermediateNode nodeB(&b);
    // Inserting before the head appends at the end of the list, so a is told before b.
    nodeA.InsertBefore(head);
    nodeB.InsertBefore(head);
    NotifyIntermediateRendererUsers(head, kIntermediateRendererReleaseResources);
    NotifyIntermediateRendererUsers(head, kIntermediateRendererMeshChanged);
    // Kind 2 matches neither message, so it must add nothing to the log.
    NotifyIntermediateRendererUsers(head, 2);
    EXPECT_EQ(log, "RaRbBaBb");
    // Unlinked while the head and the users still exist, so no link to a local object is left
    // behind.
    nodeA.RemoveFromList();
    nodeB.RemoveFromList();
}

TEST_F(LightTest, ACookieLightWithoutGlobalPropertiesStillGetsItsColour)
{
    Cubemap* cube = &MakeTexture<Cubemap>(kClassCubemap, 8, 8, 6);
    Light& point = MakeLight("Point", kLightPoint, Vector3f(2.0f, 0.0f, 0.0f));
    point.SetCookieInstanceID(cube->GetInstanceID());
    point.UpdateDerivedValues();
    Pipeform::GlobalShaderState& global = Pipeform::GetGlobalShaderState();
    // This state outlives the test, so the pointer is put back right after the call and before the
    // check.
    Pipeform::PropertySheet* kept = global.properties;
    global.properties = nullptr;
    // The cookie would go into the sheet that is now null. That step has to be passed over without
    // losing the colour.
    SetupLightForPass(point, 0.5f);
    global.properties = kept;
    EXPECT_EQ(Params().GetVector(kShaderVecLightColor0), Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
}
