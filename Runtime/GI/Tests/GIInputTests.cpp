/*
 * Checks how scene state becomes input for the realtime GI: lights turn into kit records, ambient
 * settings turn into six cube faces of linear colour, and lights, materials and the environment
 * are hashed so that changes can be noticed. Most tests change one setting at a time and compare
 * the result with a value worked out by hand or with an earlier hash. One test takes the
 * environment the whole way, from the render settings through the manager's frames to the worker
 * and the output atlas. The fixture starts with baked and realtime lightmaps both on, which the
 * tests of light selection and of the environment hash rely on.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Core/Foundation/Image/ImageReference.h"
#include "Runtime/GI/GIChangeDetection.h"
#include "Runtime/GI/GICommands.h"
#include "Runtime/GI/GIInputs.h"
#include "Runtime/GI/Tests/RealtimeGITestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Core/Pipeform/ColorSpaceConversion.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// A quarter turn about the x axis, in radians. It takes the forward axis +z to -y, so a light with
// this rotation shines straight down.
const Quaternionf kDown = AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.5707964f);
} // namespace

TEST_F(RealtimeGITest, LightsBecomeKitInputLights)
{
    Light& sun = MakeLight("Sun", kLightDirectional, Vector3f(3, 4, 5), kDown);
    // Halving the bounce scales the colour before it is made linear: 0.5 in gamma space becomes
    // 0.2140. Alpha is scaled too but stays at 0.5.
    sun.SetBounceIntensity(0.5f);
    Enlighten::InputLight record;
    ASSERT_TRUE(ConvertLightToInputLight(sun, record, Manager().GetLightFalloffTable()));
    EXPECT_EQ(record.type, Enlighten::kInputLightDirectional);
    EXPECT_NEAR(record.direction[1], -1.0f, 1e-5f);
    EXPECT_EQ(record.direction[3], 0.0f);
    EXPECT_EQ(record.position[0], 3.0f);
    EXPECT_EQ(record.position[3], 1.0f);
    EXPECT_NEAR(record.colour[0], 0.2140f, 1e-4f);
    EXPECT_NEAR(record.colour[2], 0.2140f, 1e-4f);
    EXPECT_FLOAT_EQ(record.colour[3], 0.5f) << "alpha is not made linear";
    EXPECT_EQ(record.spotAngle, 0.0f);
    EXPECT_EQ(record.spotFalloffAngle, 0.0f);
    EXPECT_EQ(record.falloffTable, Manager().GetLightFalloffTable());

    // The same record is used for each light in turn, so the later checks also show that old
    // values are overwritten.
    Light& spot = MakeLight("Spot", kLightSpot);
    spot.SetSpotAngle(60.0f);
    ASSERT_TRUE(ConvertLightToInputLight(spot, record, nullptr));
    EXPECT_EQ(record.type, Enlighten::kInputLightSpot);
    // The full cone of 60 degrees is 1.0472 radians. The falloff angle, 0.7867, is about 45
    // degrees and so lies inside the cone.
    EXPECT_NEAR(record.spotAngle, 1.0472f, 1e-4f);
    EXPECT_NEAR(record.spotFalloffAngle, 0.7867f, 1e-4f);

    Light& point = MakeLight("Point", kLightPoint);
    point.SetColor(ColorRGBAf(2.0f, 1.0f, 0.5f, 1.0f));
    ASSERT_TRUE(ConvertLightToInputLight(point, record, nullptr));
    EXPECT_EQ(record.type, Enlighten::kInputLightPoint);
    // The record last held a spot light, so these zeros must be written by the conversion itself.
    EXPECT_EQ(record.direction[0], 0.0f);
    EXPECT_EQ(record.direction[2], 0.0f);
    // A red of 2.0 is above the normal range and becomes about 4.59, so bright lights are not
    // clamped to 1.
    EXPECT_NEAR(record.colour[0], std::pow(2.0f, 2.2f), 1e-4f) << "HDR channels convert as x^2.2";

    // A type without a kit counterpart is refused, and the record is marked with -1.
    Light& area = MakeLight("Area", 3);
    EXPECT_FALSE(ConvertLightToInputLight(area, record, nullptr));
    EXPECT_EQ(record.type, -1);
    point.SetBounceIntensity(0.0f);
    // The values 99 and 123 are markers. With no bounce the light is refused, but its type
    // replaces 99, while the range of 123 shows that the conversion stopped there. A caller must
    // go by the return value, since the type alone looks valid.
    record.type = 99;
    record.range = 123.0f;
    EXPECT_FALSE(ConvertLightToInputLight(point, record, nullptr));
    EXPECT_EQ(record.type, Enlighten::kInputLightPoint) << "the type is written";
    EXPECT_EQ(record.range, 123.0f) << "nothing else is";
}

TEST_F(RealtimeGITest, FalloffTableIsTheWindowedInverseSquare)
{
    const float* table = Manager().GetLightFalloffTable();
    EXPECT_EQ(table, Manager().GetLightFalloffTable()) << "made once";
    // The first two entries are exactly zero, which cuts the light off at the far end where the
    // plain formula would still give a small value. This is why the loop below starts at 2.
    EXPECT_EQ(table[0], 0.0f);
    EXPECT_EQ(table[1], 0.0f);
    // Entry 8 stands for a distance of 0.25: 1 / (1 + 25 × 0.0625) = 1 / 2.5625 = 0.3902. Entries
    // grow with the index, from about 0.079 at 2 to 1 at 15, so a higher index means nearer to the
    // light.
    EXPECT_NEAR(table[8], 0.3902439f, 1e-6f);
    EXPECT_NEAR(table[2], 1.0f / (1.0f + 25.0f * 0.68138516f * 0.68138516f), 1e-6f);
    EXPECT_EQ(table[15], 1.0f);
    // Each entry lies at the kit's sample distance of its index.
    for (int i = 2; i <= 14; ++i)
    {
        const float d = Enlighten::LightFalloffSampleDistance(i);
        EXPECT_NEAR(table[i], 1.0f / (1.0f + 25.0f * d * d), 1e-5f) << i;
    }
}

TEST_F(RealtimeGITest, FlatAndTrilightEnvironmentsFillEveryFace)
{
    RenderSettings& settings = UseRenderSettings();
    constexpr int n = 8;
    // The buffer holds 6 faces of 8 × 8 texels with 4 floats each, 1536 in all. Filling it with -1
    // makes a texel that was never written fail the checks.
    std::vector<float> buffer(size_t(6) * n * n * 4, -1.0f);
    settings.m_AmbientMode = kAmbientModeTrilight;
    settings.m_AmbientIntensity = 1.0f;
    settings.m_AmbientSkyColor = ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f);
    settings.m_AmbientEquatorColor = ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f);
    settings.m_AmbientGroundColor = ColorRGBAf(0.0f, 0.0f, 0.5f, 1.0f);
    ASSERT_TRUE(CaptureEnvironment(n, buffer.data()));
    // Faces are stored one after another, so texel i of a face begins at float (face × 64 + i) ×
    // 4. The first and the last texel are checked to show that a face is filled to its end.
    auto texel = [&](int face, int i) { return &buffer[(size_t(face) * n * n + size_t(i)) * 4]; };
    // The trilight colours pass through bytes: 0.5 × 255 = 127.5 is stored as 128. The expected
    // value therefore starts from 128 / 255, and plain 0.5 would miss the tolerance.
    const float ground = GammaToLinearComponent(128.0f / 255.0f);
    for (int face = 0; face < 6; ++face)
        for (int i : {0, n * n - 1})
        {
            const float* t = texel(face, i);
            EXPECT_EQ(t[3], 1.0f);
            if (face == 2)
                EXPECT_EQ(t[0], 1.0f) << "the sky above";
            else if (face == 3)
                EXPECT_NEAR(t[2], ground, 1e-6f) << "the ground below";
            else
                EXPECT_EQ(t[1], 1.0f) << "the equator around, face " << face;
        }

    settings.m_AmbientMode = kAmbientModeFlat;
    settings.m_AmbientIntensity = 2.0f;
    settings.m_AmbientSkyColor = ColorRGBAf(0.25f, 0.5f, 0.0f, 0.5f);
    ASSERT_TRUE(CaptureEnvironment(n, buffer.data()));
    for (int face = 0; face < 6; ++face)
    {
        // The intensity is applied in gamma space, before the conversion: 0.25 × 2 = 0.5 and 0.5 ×
        // 2 = 1. Unlike trilight there is no rounding to bytes, so 0.5 is expected as it is.
        EXPECT_NEAR(texel(face, 5)[0], GammaToLinearComponent(0.5f), 1e-6f);
        EXPECT_NEAR(texel(face, 5)[1], GammaToLinearComponent(1.0f), 1e-6f);
        EXPECT_EQ(texel(face, 5)[3], 1.0f) << "alpha times intensity, not converted";
    }
    EXPECT_FALSE(CaptureEnvironment(n, nullptr));
}

TEST(GIEnvironmentFaces, FaceImagesOfBytesAndFloatsConvert)
{
    constexpr int n = 2;
    std::vector<float> buffer(size_t(6) * n * n * 4, 0.0f);
    // Alpha, red, green, blue bytes.
    std::vector<uint8_t> bytes = {255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 0, 128, 128, 128};
    ImageReference image(n, n, n * 4, kImageTextureARGB32, bytes.data());
    ConvertEnvironmentFace(buffer.data(), 0.5f, image, 1);
    // Intensity and texel are made linear separately and then multiplied, so full red at intensity
    // 0.5 gives just the converted intensity, and the grey gives that times its own linear value.
    const float k = GammaToLinearComponent(0.5f);
    // A face of 2 × 2 texels takes 16 floats, so face 1 starts at float 16. Its fourth texel
    // starts 12 floats later and has its alpha at 15.
    const float* face1 = &buffer[size_t(n) * n * 4];
    EXPECT_NEAR(face1[0], k, 1e-6f);
    EXPECT_EQ(face1[1], 0.0f);
    EXPECT_NEAR(face1[4 + 1], k, 1e-6f);
    EXPECT_NEAR(face1[12], k * GammaToLinearComponent(128.0f / 255.0f), 1e-6f);
    EXPECT_EQ(face1[15], 1.0f) << "alpha is always 1";
    EXPECT_EQ(buffer[0], 0.0f) << "other faces untouched";
    // Another format changes nothing.
    std::vector<uint8_t> rgb(size_t(n) * n * 3, 200);
    // Face 0 still holds its zeros, so a write from the 24-bit image would show at once.
    ImageReference other(n, n, n * 3, kImageTextureRGB24, rgb.data());
    ConvertEnvironmentFace(buffer.data(), 1.0f, other, 0);
    EXPECT_EQ(buffer[0], 0.0f);
}

TEST_F(RealtimeGITest, EnvironmentHashFollowsTheAmbientSettings)
{
    RenderSettings& settings = UseRenderSettings();
    settings.m_AmbientMode = kAmbientModeFlat;
    settings.m_AmbientSkyColor = ColorRGBAf(0.2f, 0.3f, 0.4f, 1.0f);
    settings.m_AmbientIntensity = 1.0f;
    const Hash128 flat = ComputeEnvironmentHash();
    EXPECT_TRUE(flat.IsValid());
    settings.m_AmbientIntensity = 0.0f;
    // An invalid hash stands for "no environment", so callers can tell it apart from a real set of
    // colours without looking at the settings.
    EXPECT_FALSE(ComputeEnvironmentHash().IsValid()) << "no ambient intensity: no environment";
    settings.m_AmbientIntensity = 1.0f;
    settings.m_AmbientSkyColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_FALSE(ComputeEnvironmentHash().IsValid()) << "a black flat sky: no environment";
    // The same black sky is no obstacle in trilight mode, where the equator and ground colours
    // count as well. Changing the ground alone must therefore give a new hash.
    settings.m_AmbientMode = kAmbientModeTrilight;
    const Hash128 trilight = ComputeEnvironmentHash();
    EXPECT_TRUE(trilight.IsValid());
    settings.m_AmbientGroundColor = ColorRGBAf(0.1f, 0.0f, 0.0f, 1.0f);
    EXPECT_NE(ComputeEnvironmentHash(), trilight);
    // Baked lightmaps on, realtime off: the environment does not light the realtime GI.
    m_Settings->m_GISettings.m_EnableRealtimeLightmaps = false;
    EXPECT_FALSE(ComputeEnvironmentHash().IsValid());
}

TEST_F(RealtimeGITest, UnchangedEnvironmentIsNotSentAgain)
{
    WriteRoomFiles();
    MapRoom();
    RenderSettings& settings = UseRenderSettings();
    settings.m_AmbientMode = kAmbientModeFlat;
    settings.m_AmbientSkyColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    settings.m_AmbientIntensity = 1.0f;
    // The ambient settings are in place before the mapping is applied and the first frame runs, so
    // that frame already picks up the grey sky.
    Manager().ApplySceneMapping(m_Folder);
    Frame();
    EXPECT_EQ(Manager().GetEnvironmentHash(), ComputeEnvironmentHash());
    ASSERT_NE(Manager().GetEnvironmentBuffer(), nullptr);
    // Reads the worker's own copy of the input, which proves that the texels went past the
    // manager's buffer.
    const Enlighten::EnvironmentInput sky = Manager().GetUpdateManager()->GetWorker().GetEnvironment(ToGeoGuid(EnlightenRuntimeManager::GetEnvironmentId()));
    ASSERT_EQ(sky.resolution, 8);
    EXPECT_NEAR(sky.texels[0], GammaToLinearComponent(0.5f), 1e-6f);
    // The room now sees the grey sky: the floor's output is lit without any light.
    Frame();
    const Texture2D* atlas = Manager().GetSystemTexture(kRoomHash, 0);
    ASSERT_NE(atlas, nullptr);
    // Looks at the fourth byte of the texel in row 3, column 2 of the atlas. No light was made in
    // this test, so a value above zero can come only from the sky.
    EXPECT_GT(atlas->GetTextureData()->GetData()[(size_t(3) * kAtlasSize + 2) * 4 + 3], 0);
}

TEST_F(RealtimeGITest, LightHashesIgnoreWhatTheKitDoesNotSee)
{
    Light& sun = MakeLight("Sun", kLightDirectional, Vector3f(0, 5, 0), kDown);
    const Hash128 first = ComputeLightHash(sun);
    // A directional light has no meaningful position, so moving it must not cause an update, while
    // turning it must.
    SceneBuilder::TransformOf(sun.GetGameObject()).SetPosition(Vector3f(10, 5, -3));
    EXPECT_EQ(ComputeLightHash(sun), first) << "a directional light moved without turning";
    SceneBuilder::TransformOf(sun.GetGameObject()).SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 1.2f));
    EXPECT_NE(ComputeLightHash(sun), first);
    Light& point = MakeLight("Point", kLightPoint, Vector3f(1, 1, 1));
    const Hash128 pointHash = ComputeLightHash(point);
    // The move is 0.0001, so 1.0001 rounds to 1.000 in thousandths and the hash stays the same.
    // This keeps tiny jitter from triggering new lighting work.
    SceneBuilder::TransformOf(point.GetGameObject()).SetPosition(Vector3f(1.0001f, 1, 1));
    EXPECT_EQ(ComputeLightHash(point), pointHash) << "moves below a thousandth are quantised away";
    point.SetIntensity(3.0f);
    EXPECT_NE(ComputeLightHash(point), pointHash);
}

TEST_F(RealtimeGITest, LightsAreChosenByTheirLightmappingAndTheLightmapModes)
{
    Light& realtime = MakeLight("Realtime", kLightPoint);
    // The lightmapping value is a bit that is tested against the mask: 4 passes a mask of 4, 2
    // does not, and 7 lets both through. The inactive light is left out even with 7, so the count
    // there is 2.
    realtime.SetLightmapping(4);
    Light& baked = MakeLight("Baked", kLightPoint);
    baked.SetLightmapping(2);
    MakeLight("Inactive", kLightPoint, Vector3f(), Quaternionf::identity, false);
    // Baked and realtime both on: only realtime lights.
    EXPECT_EQ(EnlightenRuntimeManager::GetLightMask(), 4);
    std::vector<Light*> lights = CollectRealtimeGILights(EnlightenRuntimeManager::GetLightMask());
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0], &realtime);
    // Baked lightmaps off: every light.
    m_Settings->m_GISettings.m_EnableBakedLightmaps = false;
    EXPECT_EQ(EnlightenRuntimeManager::GetLightMask(), 7);
    EXPECT_EQ(CollectRealtimeGILights(7).size(), 2u);
    m_Settings->m_GISettings.m_EnableBakedLightmaps = true;
    // With realtime lightmaps off the mask is 0, which matches no light at all.
    m_Settings->m_GISettings.m_EnableRealtimeLightmaps = false;
    EXPECT_EQ(EnlightenRuntimeManager::GetLightMask(), 0);
}

TEST_F(RealtimeGITest, MaterialHashesSeeValuesNotTheirOrder)
{
    auto* a = static_cast<Orlen::Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    auto* b = static_cast<Orlen::Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    const int32_t glossiness = FastPropertyName::Init("_Glossiness"), colour = FastPropertyName::Init("_Color");
    // The two materials get the same values in opposite order, so a hash that followed the order
    // of insertion would tell them apart.
    a->GetSavedProperties().m_Floats[glossiness] = 0.5f;
    a->GetSavedProperties().m_Colors[colour] = ColorRGBAf(1, 0, 0, 1);
    b->GetSavedProperties().m_Colors[colour] = ColorRGBAf(1, 0, 0, 1);
    b->GetSavedProperties().m_Floats[glossiness] = 0.5f;
    EXPECT_EQ(ComputeMaterialHash(a), ComputeMaterialHash(b));
    EXPECT_FALSE(ComputeMaterialHash(nullptr).IsValid());
    b->GetSavedProperties().m_Floats[glossiness] = 0.6f;
    EXPECT_NE(ComputeMaterialHash(a), ComputeMaterialHash(b));
    // Each difference is undone before the next is made, so that each comparison rests on one
    // change alone.
    b->GetSavedProperties().m_Floats[glossiness] = 0.5f;
    b->m_LightmapFlags = 1;
    EXPECT_NE(ComputeMaterialHash(a), ComputeMaterialHash(b));
    b->m_LightmapFlags = a->m_LightmapFlags;
    b->GetSavedProperties().m_TexEnvs[FastPropertyName::Init("_MainTex")].m_Offset.y = 0.5f;
    // Indexing the map creates a default entry. Without it the materials would differ by having
    // the texture at all, and the check would not prove that the offset is hashed.
    a->GetSavedProperties().m_TexEnvs[FastPropertyName::Init("_MainTex")];
    EXPECT_NE(ComputeMaterialHash(a), ComputeMaterialHash(b)) << "a texture's offset counts";
    DestroyObject(a);
    DestroyObject(b);
}
