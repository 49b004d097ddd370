/*
 * Exercises light culling against a fixed 60° camera view, from collecting active lights, through
 * the jobs that test them, to the ordered list of visible lights. The fixture creates lights with
 * MakeCulled and runs the whole path with Cull, which keeps the outcome in m_Results; some tests
 * call a single stage directly, such as CollectActiveLights or FindBrightestLight. Lights stand at
 * chosen distances from the frustum planes, so expected fades, bounds and rectangles can be worked
 * out by hand. The last test takes its cull data from a real Camera, which needs the camera
 * registry around it.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <vector>
#include "Platform/Shell/ProcessorCount.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/ShadowCasterCulling.h"
#include "Runtime/Lighting/Tests/LightCullingView.h"
#include "Runtime/Lighting/Tests/LightTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"

namespace
{
constexpr float kCullPi = 3.14159265f;

// Turns +z onto the wanted axis by a rotation about y. Just +x (90°) and −z (180°) are recognised;
// another direction, such as −x or +y, falls through to the identity and faces +z.
Quaternionf LookAlong(const Vector3f& axis)
{
    if (axis.x > 0.5f)
        return AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), kCullPi * 0.5f);
    if (axis.z < -0.5f)
        return AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), kCullPi);
    return Quaternionf::identity;
}

// x of a point at depth z that lies `outside` units beyond the right plane (30° half angle).
float BeyondRightPlane(float z, float outside)
{
    // Solves x · cos 30° − z · sin 30° = outside, the signed distance to the right plane, for x.
    // At z = 10 and 3 units outside, x = (5 + 3) / 0.866 ≈ 9.24.
    return (z * std::sin(kCullPi / 6.0f) + outside) / std::cos(kCullPi / 6.0f);
}
} // namespace

class LightCullingTest : public LightTest
{
protected:
    Light& MakeCulled(const char* name, int type, const Vector3f& position, float range, float intensity = 1.0f,
                      const Vector3f& forward = Vector3f(0.0f, 0.0f, 1.0f))
    {
        Light& light = MakeLight(name, type, position, LookAlong(forward));
        light.SetRange(range);
        light.SetIntensity(intensity);
        // Derived values are computed again here because the range and intensity were set after
        // MakeLight; a test that changes the light's shape later repeats this call.
        light.UpdateDerivedValues();
        return light;
    }
    CullResults& Cull()
    {
        // A new object for each run keeps the flags and counts of an earlier cull out of this one.
        // It also destroys the earlier results, so a reference returned by a previous call dangles
        // from here on.
        m_Results = std::make_unique<CullResults>();
        CullLights(m_View.parameters, m_View.cullData, *m_Results);
        return *m_Results;
    }

    // Held by pointer so that a test can end this one-worker pool before it opens pools of other
    // sizes.
    std::unique_ptr<WorkerPoolScope> m_Pool = std::make_unique<WorkerPoolScope>(1);
    LightCullingView m_View;
    std::unique_ptr<CullResults> m_Results;
};

TEST_F(LightCullingTest, VisibleLightsComeDirectionalFirstThenOnScreenThenFading)
{
    // The lights are created in mixed order, the dim sun before the bright one and points before
    // spots, so creation order alone can't produce the expected list.
    Light& pointOn = MakeCulled("PointOn", kLightPoint, Vector3f(0.0f, 0.0f, 10.0f), 2.0f);
    Light& dim = MakeCulled("Dim", kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f), 1.0f, 0.5f);
    Light& pointOff = MakeCulled("PointOff", kLightPoint, Vector3f(BeyondRightPlane(10.0f, 3.0f), 0.0f, 10.0f), 2.0f);
    Light& spotOn = MakeCulled("SpotOn", kLightSpot, Vector3f(0.0f, 0.0f, 20.0f), 4.0f);
    Light& bright = MakeCulled("Bright", kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f), 1.0f, 2.0f);
    Light& spotOff = MakeCulled("SpotOff", kLightSpot, Vector3f(BeyondRightPlane(20.0f, 5.0f), 0.0f, 20.0f), 3.0f);
    // By the fade formula at the end of this test, 9 units outside with range 2 gives 1 − (9 − 2)
    // / 2 = −2.5, so this light gets no record.
    MakeCulled("Gone", kLightPoint, Vector3f(BeyondRightPlane(10.0f, 9.0f), 0.0f, 10.0f), 2.0f);

    const CullResults& results = Cull();
    std::vector<Light*> order;
    for (const VisibleLight& visible : results.visibleLights)
        order.push_back(visible.light);
    EXPECT_EQ(order, (std::vector<Light*>{&bright, &dim, &spotOn, &pointOn, &spotOff, &pointOff}));
    EXPECT_EQ(results.hasMainDirectionalLight, 1);
    EXPECT_EQ(results.directionalLightsCastShadows, 0);
    // These counts add up to 2 + 1 + 1 + 1 + 1 = 6, the length of the list; Gone is counted
    // nowhere.
    EXPECT_EQ(results.lightGroupCounts[kVisibleLightGroupDirectional], 2);
    EXPECT_EQ(results.lightGroupCounts[kVisibleLightGroupOnscreenSpot], 1);
    EXPECT_EQ(results.lightGroupCounts[kVisibleLightGroupOnscreenPoint], 1);
    EXPECT_EQ(results.lightGroupCounts[kVisibleLightGroupOffscreenSpot], 1);
    EXPECT_EQ(results.lightGroupCounts[kVisibleLightGroupOffscreenPoint], 1);

    const VisibleLight& directional = results.visibleLights[0];
    EXPECT_EQ(directional.affectsView, 1);
    EXPECT_EQ(directional.shadowsVisible, 1);
    // A directional light reaches everywhere, so its extent is infinite and its rectangle spans
    // the full width of the view.
    EXPECT_TRUE(std::isinf(directional.bounds.GetExtent().x));
    EXPECT_FLOAT_EQ(directional.screenRect[2], 1.0f);
    EXPECT_FLOAT_EQ(directional.importanceBase, 2.0f);

    const VisibleLight& onScreen = results.visibleLights[3];
    EXPECT_EQ(onScreen.isOffscreen, 0);
    EXPECT_EQ(onScreen.affectsView, 1);
    EXPECT_FLOAT_EQ(onScreen.fade, 1.0f);
    EXPECT_EQ(onScreen.bounds.GetCenter(), Vector3f(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(onScreen.bounds.GetExtent(), Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(onScreen.shadowsVisible, 1);
    EXPECT_EQ(onScreen.lightType, kLightPoint);
    // The cube of half-size 2 at depth 10 is symmetric about the centre of the view.
    EXPECT_NEAR(onScreen.screenRect[0] + onScreen.screenRect[2] * 0.5f, 0.5f, 1e-5f);
    EXPECT_GT(onScreen.screenRect[2], 0.1f);

    // 1.5 radii outside the right plane: fade 1 − (3 − 2) / 2.
    const VisibleLight& fading = results.visibleLights[5];
    // A light outside the frustum keeps a record while it fades, but with a zero-width rectangle
    // and without affecting the view.
    EXPECT_EQ(fading.isOffscreen, 1);
    EXPECT_EQ(fading.affectsView, 0);
    EXPECT_NEAR(fading.fade, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(fading.screenRect[2], 0.0f);
}

TEST_F(LightCullingTest, TheCullingJobsGiveTheSameResultWithAnyNumberOfWorkersAndRanges)
{
    // Eight columns from x = −21 to 21 and six rows from z = −5 to 30, with ranges 1 to 5, spread
    // the lights behind the camera, inside the frustum and past its sides.
    for (int i = 0; i < 48; ++i)
    {
        const float x = static_cast<float>(i % 8) * 6.0f - 21.0f;
        const float z = static_cast<float>(i / 8) * 7.0f - 5.0f;
        MakeCulled("Grid", i % 3 == 0 ? kLightSpot : kLightPoint, Vector3f(x, 0.5f, z), 1.0f + static_cast<float>(i % 5),
                   1.0f, i % 2 == 0 ? Vector3f(0.0f, 0.0f, 1.0f) : Vector3f(1.0f, 0.0f, 0.0f));
    }
    // Copies the values out, so the reference survives the next Cull, which destroys the results
    // it came from. The tuples compare floats with ==, so even a last-bit difference in a fade or
    // rectangle fails.
    const auto signature = [](const CullResults& results) {
        std::vector<std::tuple<const Light*, float, float, float, int>> out;
        for (const VisibleLight& visible : results.visibleLights)
            out.emplace_back(visible.light, visible.fade, visible.screenRect[0], visible.screenRect[2], visible.lightIndex);
        return out;
    };
    const auto reference = signature(Cull());
    // Without enough listed lights, some of them fading off-screen points, the comparisons below
    // could pass while proving nothing.
    ASSERT_GT(reference.size(), 10u);
    ASSERT_GT(m_Results->lightGroupCounts[kVisibleLightGroupOffscreenPoint], 0);

    // The fixture's pool ends first, so that just one pool is alive in each pass of the loop.
    m_Pool.reset();
    for (int processors : {2, 5})
    {
        SCOPED_TRACE(processors);
        WorkerPoolScope pool(processors);
        EXPECT_EQ(signature(Cull()), reference);
        // Any split of the lights into ranges combines to the same lists.
        for (int ranges : {1, 3, 16})
        {
            CollectedLights lights;
            CollectActiveLights(lights, m_View.cullData);
            LightCullingOutput output;
            JobGroupHandle handle;
            ScheduleLightCullingJobsInRanges(handle, ranges, m_View.parameters, lights, m_View.cullData, output);
            // The jobs fill output, so the wait must come before BuildLocalVisibleLights reads it,
            // and lights and output must live until then. The grid has no directional lights, so
            // the local list alone has to equal the full result.
            WaitForJobGroup(handle);
            CullResults results;
            BuildLocalVisibleLights(m_View.cullData, lights, output, results);
            EXPECT_EQ(signature(results), reference) << ranges << " ranges";
        }
    }
}

TEST_F(LightCullingTest, TheBrightestDirectionalLightIsMainAndNeverOneThatIsNotImportant)
{
    Light& first = MakeCulled("First", kLightDirectional, Vector3f(), 1.0f);
    Light& second = MakeCulled("Second", kLightDirectional, Vector3f(), 1.0f);
    Light& third = MakeCulled("Third", kLightDirectional, Vector3f(), 1.0f);
    Light* lights[3] = {&first, &second, &third};
    // All three have intensity 1, and the first entry wins the tie.
    EXPECT_EQ(FindBrightestLight(lights, 3), 0);

    third.GetShadows().m_Type = kLightShadowsHard;  // shadows count sixteen-fold
    second.SetIntensity(8.0f);
    // The third light scores 1 × 16 = 16 against the second's 8. Once it is marked not important
    // it is passed over, and 8 beats the first light's 1.
    EXPECT_EQ(FindBrightestLight(lights, 3), 2);
    third.SetRenderMode(kLightRenderModeNotImportant);
    EXPECT_EQ(FindBrightestLight(lights, 3), 1);
    EXPECT_EQ(FindMainDirectionalLight(true), &second);

    const CullResults& results = Cull();
    // The third light's shadows set this flag although it is not the main light.
    EXPECT_EQ(results.directionalLightsCastShadows, 1);
    ASSERT_EQ(results.visibleLights.size(), 3u);
    EXPECT_EQ(results.visibleLights[0].light, &second);
    EXPECT_EQ(results.visibleLights[1].light, &first);
    EXPECT_EQ(results.visibleLights[2].light, &third);

    first.SetRenderMode(kLightRenderModeNotImportant);
    second.SetRenderMode(kLightRenderModeNotImportant);
    // With no eligible light left the index is −1 and there is no main light, yet the three lights
    // stay in the visible list.
    EXPECT_EQ(FindBrightestLight(lights, 3), -1);
    EXPECT_EQ(Cull().hasMainDirectionalLight, 0);
    // Read through m_Results, because the Cull just above destroyed the object that results refers
    // to.
    EXPECT_EQ(m_Results->visibleLights.size(), 3u);
}

TEST_F(LightCullingTest, OnlyLightsACameraCanSeeAreCollected)
{
    // Lightmapping 2 hides a light that is lightmapped, while 1 keeps it. Mask 0x2 shares no bit
    // with the camera mask 0x1 passed below, and an intensity of 0.0005 is too low where 0.001
    // still passes.
    const struct
    {
        const char* name;
        int type;
        bool lightmapped;
        int lightmapping;
        uint32_t mask;
        float intensity;
        bool visible;
    } cases[] = {
        {"Area", kLightArea, false, 4, ~0u, 1.0f, false},         {"BakedOnly", kLightPoint, true, 2, ~0u, 1.0f, false},
        {"BakedIndirect", kLightPoint, true, 1, ~0u, 1.0f, true}, {"OtherLayers", kLightPoint, false, 4, 0x2u, 1.0f, false},
        {"Dark", kLightPoint, false, 4, ~0u, 0.0005f, false},     {"Plain", kLightPoint, false, 4, ~0u, 0.001f, true},
    };
    for (const auto& c : cases)
    {
        Light& light = MakeCulled(c.name, c.type, Vector3f(0.0f, 0.0f, 5.0f), 2.0f, c.intensity);
        light.SetActuallyLightmapped(c.lightmapped);
        light.SetLightmapping(c.lightmapping);
        light.SetCullingMask(c.mask);
        EXPECT_EQ(IsLightVisibleToCamera(light, 0x1u), c.visible) << c.name;
    }
}

TEST_F(LightCullingTest, ALightOfAnUnknownTypeIsReportedAndLeftOut)
{
    Light& odd = MakeCulled("Odd", kLightPoint, Vector3f(0.0f, 0.0f, 5.0f), 2.0f);
    // Changed after MakeCulled, so the light is an ordinary point light except for its type.
    odd.SetType(9);
    LogCapture log;
    CollectedLights lights;
    CollectActiveLights(lights, m_View.cullData);
    EXPECT_TRUE(lights.local.empty());
    EXPECT_TRUE(lights.directional.empty());
    ASSERT_EQ(log.Count("Unsupported light type"), 1);
    EXPECT_EQ(log.Entries()[0].instanceID, odd.GetInstanceID());
}

TEST_F(LightCullingTest, SpheresSpotSecantsAndShadowFlagsAreCollected)
{
    Light& spot = MakeCulled("Spot", kLightSpot, Vector3f(1.0f, 2.0f, 3.0f), 4.0f);
    spot.GetShadows().m_Type = kLightShadowsSoft;
    MakeCulled("Point", kLightPoint, Vector3f(0.0f, 0.0f, 7.0f), 2.0f);
    CollectedLights lights;
    CollectActiveLights(lights, m_View.cullData);
    ASSERT_EQ(lights.local.size(), 2u);
    // The collected arrays run in parallel, so entry 0 describes the spot in each. 1.0352762 is
    // the secant of 15°, which makes the spot's sphere radius about 4.14, more than its range of
    // 4; a point light's radius is its range.
    EXPECT_EQ(lights.spheres[0], Vector4f(1.0f, 2.0f, 3.0f, 4.0f * 1.0352762f));
    EXPECT_EQ(lights.spheres[1], Vector4f(0.0f, 0.0f, 7.0f, 2.0f));
    EXPECT_EQ(lights.shadowFlags[0], 1);
    EXPECT_EQ(lights.shadowFlags[1], 0);
}

TEST_F(LightCullingTest, ASpotWhoseRectangleIsAThinLineIsDropped)
{
    // The light sits on the view axis before the far plane at 100, so the planes don't reject it.
    // At depth 99 the half view is about 57 units wide, and a reach of 0.001 covers almost none of
    // it.
    Light& thin = MakeCulled("Thin", kLightSpot, Vector3f(0.0f, 0.0f, 99.0f), 0.001f, 1.0f, Vector3f(1.0f, 0.0f, 0.0f));
    thin.SetSpotAngle(1.0f);
    // Needed again because the angle changed after MakeCulled computed the derived values.
    thin.UpdateDerivedValues();
    const CullResults& results = Cull();
    EXPECT_TRUE(results.visibleLights.empty());
}

TEST_F(LightCullingTest, ASpotBeyondTheFarPlaneKeepsItsRecordWithoutARectangle)
{
    // The spot's sphere, radius about 5.18 around z = 101, reaches back across the far plane at
    // 100, so the light counts as on-screen. Its actual volume runs from 101 to 106, wholly past
    // the plane, hence no rectangle and a bounds centre at 103.5.
    Light& far = MakeCulled("Far", kLightSpot, Vector3f(0.0f, 0.0f, 101.0f), 5.0f);
    const CullResults& results = Cull();
    ASSERT_EQ(results.visibleLights.size(), 1u);
    const VisibleLight& visible = results.visibleLights[0];
    EXPECT_EQ(visible.light, &far);
    EXPECT_EQ(visible.isOffscreen, 0);
    EXPECT_EQ(visible.affectsView, 0);
    EXPECT_FLOAT_EQ(visible.screenRect[2], 0.0f);
    EXPECT_EQ(visible.intersectsFar, 1);
    EXPECT_EQ(visible.shadowsVisible, 0);  // beyond the shadow distance too
    EXPECT_NEAR(visible.bounds.GetCenter().z, 103.5f, 1e-4f);
}

TEST_F(LightCullingTest, PointLightsFlagTheClipPlanesTheyCross)
{
    // This sphere spans z = −1 to 3 and crosses the near plane at 0.3; the middle one spans 28 to
    // 32 and touches neither plane.
    MakeCulled("Near", kLightPoint, Vector3f(0.0f, 0.0f, 1.0f), 2.0f);
    MakeCulled("Middle", kLightPoint, Vector3f(0.0f, 0.0f, 30.0f), 2.0f);
    const CullResults& results = Cull();
    ASSERT_EQ(results.visibleLights.size(), 2u);
    EXPECT_EQ(results.visibleLights[0].intersectsNear, 1);
    EXPECT_EQ(results.visibleLights[1].intersectsNear, 0);
    EXPECT_EQ(results.visibleLights[1].intersectsFar, 0);
}

TEST_F(LightCullingTest, ScreenRectanglesOfLightVolumes)
{
    Light& point = MakeCulled("Point", kLightPoint, Vector3f(0.0f, 0.0f, 10.0f), 1.0f);
    LightScreenRect rect;
    ASSERT_TRUE(ComputeLightScreenRect(m_View.cullData, point, Matrix4x4f().SetTranslate(Vector3f(0.0f, 0.0f, 10.0f)), rect));
    // The near face at depth 9 spans ±1 / (9 · tan 30°) of the half view.
    const float half = 1.0f / (9.0f * std::tan(kCullPi / 6.0f));
    // half is about 0.192. A span of ±0.192 of the half view is 0.192 of the full width, so the
    // centred rectangle starts at (1 − 0.192) / 2 ≈ 0.404.
    EXPECT_NEAR(rect.width, half, 1e-4f);
    EXPECT_NEAR(rect.x, (1.0f - half) * 0.5f, 1e-4f);

    Light& behind = MakeCulled("Behind", kLightPoint, Vector3f(0.0f, 0.0f, -10.0f), 1.0f);
    // A volume wholly behind the camera has no rectangle, and neither has a directional light, so
    // the return value must be checked before rect is used.
    EXPECT_FALSE(ComputeLightScreenRect(m_View.cullData, behind, Matrix4x4f().SetTranslate(Vector3f(0.0f, 0.0f, -10.0f)), rect));
    Light& sun = MakeCulled("Sun", kLightDirectional, Vector3f(), 1.0f);
    EXPECT_FALSE(ComputeLightScreenRect(m_View.cullData, sun, Matrix4x4f(), rect));
}

TEST_F(LightCullingTest, WithoutListedLightsOnlyTheFlagsAreCleared)
{
    CullResults results;
    results.hasMainDirectionalLight = 1;
    results.directionalLightsCastShadows = 1;
    // A stale count, put there to show that a cull without lights leaves the group counts as they
    // were; a reused CullResults keeps old numbers there.
    results.lightGroupCounts[2] = 5;
    CullLights(m_View.parameters, m_View.cullData, results);
    EXPECT_EQ(results.hasMainDirectionalLight, 0);
    EXPECT_EQ(results.directionalLightsCastShadows, 0);
    EXPECT_EQ(results.lightGroupCounts[2], 5);
    EXPECT_EQ(FindMainDirectionalLight(false), nullptr);
}

TEST(LightImportance, RenderModesOffsetTheImportance)
{
    EXPECT_EQ(GetRenderModeImportanceOffset(0), 0.0f);
    EXPECT_EQ(GetRenderModeImportanceOffset(1), 1000.0f);
    EXPECT_EQ(GetRenderModeImportanceOffset(2), -1000.0f);
    // Mode 3 gets no offset, just like mode 0.
    EXPECT_EQ(GetRenderModeImportanceOffset(3), 0.0f);
}

TEST_F(LightCullingTest, ACamerasViewCullsItsLights)
{
    // The registry must exist before the camera is created and outlive it; the inner block and the
    // scene reset at its end keep that order.
    CreateCameraRegistry();
    {
        GameObject& gameObject = m_Scene->Create("Camera");
        SceneBuilder::TransformOf(gameObject).SetPosition(Vector3f(0.0f, 0.0f, -5.0f));
        LabelledString error;
        Camera* camera = static_cast<Camera*>(AddComponentWithRequirements(gameObject, kClassCamera, nullptr, &error));
        ASSERT_NE(camera, nullptr);
        camera->SetNearClipPlane(0.5f);
        camera->SetFarClipPlane(60.0f);
        camera->SetCullingMask(0x7u);
        SceneBuilder::Activate(gameObject);

        ShadowCullData cullData;
        const CullingParameters cameraParameters{};
        SetupShadowCullData(*camera, camera->GetPosition(), nullptr, -1, cameraParameters, cullData);
        EXPECT_EQ(cullData.cameraPosition, Vector3f(0.0f, 0.0f, -5.0f));
        EXPECT_NEAR(cullData.cameraForward.z, 1.0f, 1e-6f);
        EXPECT_FLOAT_EQ(cullData.nearClip, 0.5f);
        EXPECT_FLOAT_EQ(cullData.farClip, 60.0f);
        EXPECT_EQ(cullData.cullingMask, 0x7u);
        EXPECT_FLOAT_EQ(cullData.viewport[2], 640.0f);
        EXPECT_LE(cullData.shadowDistance, 60.0f);

        // From the camera at z = −5 this light is at depth 10, between the clip planes at 0.5 and
        // 60, while the next one is 15 units behind the camera.
        Light& ahead = MakeCulled("Ahead", kLightPoint, Vector3f(0.0f, 0.0f, 5.0f), 1.0f);
        MakeCulled("Behind", kLightPoint, Vector3f(0.0f, 0.0f, -20.0f), 1.0f);
        Light& hidden = MakeCulled("OtherLayer", kLightPoint, Vector3f(0.0f, 0.0f, 5.0f), 1.0f);
        // 0x8 has no bit in common with the camera's 0x7, so this light is left out although it
        // stands in the same place as Ahead.
        hidden.SetCullingMask(0x8u);
        Plane planes[6];
        // The planes come from the same matrix that cullData carries, so the plane tests and the
        // screen rectangles describe one frustum.
        ExtractProjectionPlanes(cullData.worldToClip, planes);
        CullingParameters parameters;
        SetCullingPlanes(parameters, planes, 6);
        CullResults results;
        CullLights(parameters, cullData, results);
        ASSERT_EQ(results.visibleLights.size(), 1u);
        EXPECT_EQ(results.visibleLights[0].light, &ahead);
        EXPECT_EQ(results.visibleLights[0].isOffscreen, 0);
        // Destroys the camera while the registry still exists. The explicit reset matters, since
        // assigning alone would build the new scene before destroying the old one.
        m_Scene.reset();
        m_Scene = std::make_unique<SceneBuilder>();
    }
    DestroyCameraRegistry();
}
