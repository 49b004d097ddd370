/*
 * Checks which planes bound the region where casters can throw shadows into the view, and which
 * casters survive them. The first tests feed a hand-built frustum straight to the plane
 * calculation and probe the result with points. The later ones use the scene fixture: they fill
 * the shadow cull data from a camera, add a visible light with a matching cull record, start the
 * culling and wait for the record's job group before reading its index lists. The cull data has to
 * be set up before the culling starts, because the jobs work from it.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <random>
#include <vector>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Lighting/ShadowCasterCulling.h"
#include "Runtime/Lighting/Tests/ShadowTestSupport.h"
#include "Runtime/Testing/Foundation/MathTestHelpers.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"

namespace
{
constexpr float kPi = 3.14159265f;

// A camera at the origin looking along +z: a 60° square frustum from 0.3 to 100, shadows to 50.
struct CasterView
{
    Matrix4x4f worldToClip, clipToWorld;
    Plane planes[6];

    CasterView()
    {
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
        Matrix4x4f view;
        // The projection looks down -z, so the view negates z to make +z forward. A point at depth
        // 10 becomes z = -10 and gets w = 10; without the flip it would count as behind the
        // camera.
        view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        worldToClip = projection * view;
        InvertMatrix4x4Full(worldToClip, clipToWorld);
        // This has to come before the far plane is replaced, or extraction would put that plane
        // back at 100. Normals point into the frustum: the replacement gives 50 - z, which is
        // positive nearer than 50.
        ExtractProjectionPlanes(worldToClip, planes);
        // The far plane at the shadow distance, as the shadow planes have it.
        planes[5] = Plane(Vector3f(0.0f, 0.0f, -1.0f), 50.0f);
    }
    // The light vector is the direction the light travels for a directional light and a position
    // for a point light. The output needs room for kMaxCullingPlanes entries; the result is how
    // many were written.
    int Cull(int lightType, const Vector3f& lightVector, Plane* out) const
    {
        const bool none[6] = {false, false, false, false, false, false};
        return CalculateShadowCasterCullingPlanes(false, planes, clipToWorld, Vector3f(0.0f, 0.0f, 0.0f), lightType, lightVector, out, none, 1.0f, 0.5f);
    }
};

// A point is inside when no plane has it further than the tolerance on its negative side. With a
// count of 0 every point passes, so callers that expect a rejection need real planes.
bool InsideAll(const Plane* planes, int count, const Vector3f& point, float tolerance = 1e-3f)
{
    for (int i = 0; i < count; ++i)
        if (planes[i].GetDistanceToPoint(point) < -tolerance)
            return false;
    return true;
}

// A point of the view between depths 1 and 49, from three unit samples.
Vector3f PointInView(float a, float b, float c)
{
    const float depth = 1.0f + 48.0f * c;
    // Half the 60° angle is 30°, and the square aspect lets x and y share one extent. At depth 10
    // the frustum reaches 5.77 and this gives 5.66, so rounding cannot push a sample over a side
    // plane.
    const float half = depth * std::tan(kPi / 6.0f) * 0.98f;
    return Vector3f((a * 2.0f - 1.0f) * half, (b * 2.0f - 1.0f) * half, depth);
}

TEST(ShadowCasterPlanes, APointLightInsideKeepsTheSixPlanesAndOneOnAPlaneMakesNoEdge)
{
    const CasterView view;
    Plane planes[kMaxCullingPlanes];
    ASSERT_EQ(view.Cull(kLightPoint, Vector3f(0.0f, 0.0f, 10.0f), planes), 6) << "every plane has the light in front";
    for (int i = 0; i < 6; ++i)
    {
        // The comparison is exact because a kept plane has to be passed through unchanged, not
        // recomputed.
        EXPECT_EQ(planes[i].m_Normal, view.planes[i].m_Normal);
        EXPECT_EQ(planes[i].m_Distance, view.planes[i].m_Distance);
    }
    // On the right plane (within 0.01): it stays, marked invalid, so no edge plane uses it.
    const Vector3f onRight(10.0f * std::tan(kPi / 6.0f), 0.0f, 10.0f);
    // Guards the premise: at depth 10 the right plane lies at x = 10 · tan 30° = 5.77. If the
    // point missed the 0.01 band, the count below would test an ordinary light position instead.
    ASSERT_LT(std::fabs(view.planes[1].GetDistanceToPoint(onRight)), 0.01f);
    EXPECT_EQ(view.Cull(kLightPoint, onRight, planes), 6);
}

TEST(ShadowCasterPlanes, ADirectionalLightAlongASidePlaneCountsItAsFacingAway)
{
    const CasterView view;
    Plane planes[kMaxCullingPlanes];
    // Shining along +x: only the right plane faces the light (the bottom, top, near and far planes
    // have n · L = 0 and count as facing away); the silhouette adds the right plane's four edges.
    const int count = view.Cull(kLightDirectional, Vector3f(1.0f, 0.0f, 0.0f), planes);
    // The right plane's inward normal is about (-0.87, 0, 0.5), so n · L = -0.87 and it is kept;
    // the left plane gives +0.87 and is dropped. One kept plane plus its four edges makes five.
    ASSERT_EQ(count, 5);
    // Kept planes are written before edge planes, which is why the loop starts at 1.
    EXPECT_EQ(planes[0].m_Normal, view.planes[1].m_Normal);
    for (int i = 1; i < count; ++i)
        EXPECT_NEAR(Dot(planes[i].m_Normal, Vector3f(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f) << "edge planes contain the light's direction";
}

TEST(ShadowCasterPlanes, TheVolumeHoldsTheViewAndWhatLiesTowardTheLightWithinTenPlanes)
{
    const CasterView view;
    // The fixed seed repeats the same trials on each run of a build, so the trial number in a
    // failure is enough to find it again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Plane planes[kMaxCullingPlanes];
    for (int trial = 0; trial < 200; ++trial)
    {
        SCOPED_TRACE(trial);
        // Even trials use a direction, odd ones a position up to 100 from the origin on each axis,
        // inside or outside the frustum.
        const bool directional = trial % 2 == 0;
        Vector3f light;
        if (directional)
            light = Normalize(Vector3f(unit(random) * 2 - 1, unit(random) * 2 - 1, unit(random) * 2 - 1));
        else
            light = Vector3f(unit(random) * 200 - 100, unit(random) * 200 - 100, unit(random) * 200 - 100);
        const int count = view.Cull(directional ? kLightDirectional : kLightPoint, light, planes);
        // The array holds kMaxCullingPlanes entries, so the assertion ends the test before
        // InsideAll could read past them.
        ASSERT_LE(count, kMaxCullingPlanes);
        for (int s = 0; s < 20; ++s)
        {
            const Vector3f inside = PointInView(unit(random), unit(random), unit(random));
            EXPECT_TRUE(InsideAll(planes, count, inside)) << "a point of the view";
            // Between the point and the light: a caster there shadows the point.
            const Vector3f towardLight = directional ? inside - light * (unit(random) * 100.0f) : inside + (light - inside) * unit(random);
            // A directional light is approached by stepping against its direction, up to 100
            // units; a point light by going a fraction of the way to it. These points can lie far
            // out, where float rounding grows, hence the looser tolerance.
            EXPECT_TRUE(InsideAll(planes, count, towardLight, 1e-2f)) << "toward the light";
        }
    }
    // Away from the light beyond the view nothing can cast into it.
    const int count = view.Cull(kLightDirectional, Vector3f(0.0f, -1.0f, 0.0f), planes);
    // The bottom plane faces the light and stays, so it rejects this point: 0.87 · -200 + 0.5 · 10
    // is about -168. The top plane faces away and is dropped, which lets the point at +200
    // through.
    EXPECT_FALSE(InsideAll(planes, count, Vector3f(0.0f, -200.0f, 10.0f)));
    EXPECT_TRUE(InsideAll(planes, count, Vector3f(0.0f, 200.0f, 10.0f))) << "a caster above, the light shining down";
}

using ShadowCasterCullingTest = ShadowSceneTest;

TEST_F(ShadowCasterCullingTest, TheCullDataHasTheCamerasPlanesAndAFrustumOffTheCameraGetsItsOwnClipMatrix)
{
    Camera& camera = MakeCamera("Camera");
    // The cull data stores the address of these parameters, so they have to outlive it.
    const CullingParameters parameters{};
    ShadowCullData data;
    SetupShadowCullData(camera, camera.GetPosition(), nullptr, -1, parameters, data);
    EXPECT_EQ(data.camera, &camera);
    EXPECT_EQ(data.cameraCullingParameters, &parameters);
    EXPECT_TRUE(MatricesNear(data.cullingClip, camera.GetWorldToClipMatrix(), 1e-6f)) << "a centred frustum keeps the camera's matrix";
    EXPECT_NEAR(data.shadowPlanes[4].GetDistanceToPoint(camera.GetPosition() + data.cameraForward * 0.5f), 0.0f, 1e-4f) << "near at the near clip";
    // The two plane sets differ in their far plane: the shadow planes end at the shadow distance,
    // the camera planes at the far clip of 100.
    EXPECT_NEAR(data.shadowPlanes[5].GetDistanceToPoint(camera.GetPosition() + data.cameraForward * data.shadowDistance), 0.0f, 1e-3f);
    EXPECT_NEAR(data.cameraPlanes[5].GetDistanceToPoint(camera.GetPosition() + data.cameraForward * 100.0f), 0.0f, 1e-3f) << "far at the far clip";
    EXPECT_FLOAT_EQ(data.shadowDistanceOverProjectionFar, data.shadowDistance / data.projectionFar);
    EXPECT_EQ(data.useSphere, 0);
    EXPECT_EQ(data.shadowRegionRadius, 1e15f) << "close fit: no sphere";

    // An off-axis frustum still starts at the camera: its matrix stays.
    Matrix4x4f shifted;
    // The near value 0.5 matches the camera's near clip; only the sides are uneven.
    shifted.SetFrustum(-0.1f, 0.5f, -0.3f, 0.3f, 0.5f, 100.0f);
    camera.SetProjectionMatrix(shifted);
    SetupShadowCullData(camera, camera.GetPosition(), nullptr, -1, parameters, data);
    EXPECT_TRUE(MatricesNear(data.cullingClip, data.worldToClip, 1e-6f));
    // A projection whose near plane is not the camera's: its edges miss the camera, and culling
    // uses the camera's own projection for its near and far clip planes.
    Matrix4x4f detached;
    detached.SetPerspective(60.0f, 1.0f, 5.0f, 100.0f);
    camera.SetProjectionMatrix(detached);
    SetupShadowCullData(camera, camera.GetPosition(), nullptr, -1, parameters, data);
    Matrix4x4f own;
    camera.CalculateProjectionMatrix(own, 0.5f, 100.0f);
    EXPECT_TRUE(MatricesNear(data.cullingClip, own * camera.GetWorldToCameraMatrix(), 1e-5f));
    // Shows that the match above means something: had the two matrices been equal, keeping the
    // wrong one would pass as well.
    EXPECT_FALSE(MatricesNear(data.cullingClip, data.worldToClip, 1e-3f));
    Matrix4x4f identity;
    // The inverse has to belong to the replaced cullingClip and not to worldToClip, which differs
    // from it here. A default matrix is the identity.
    EXPECT_TRUE(MatricesNear(data.cullingClip * data.clipToWorld, identity, 1e-4f));
}

TEST_F(ShadowCasterCullingTest, CasterListsAreTheSameOnAnyNumberOfWorkersAndEmptyListsScheduleNothing)
{
    Camera& camera = MakeCamera("Camera");
    Light& sun = MakeLight("Sun", kLightDirectional, Vector3f(), AxisAngleToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), kPi * 0.5f));
    sun.GetShadows().m_Type = kLightShadowsHard;
    sun.UpdateDerivedValues();
    MakeCasters(10000);

    std::vector<std::vector<int32_t>> runs;
    // The run without workers comes first and is the reference for the other two.
    for (const int workers : {0, 1, 5})
    {
        SCOPED_TRACE(workers);
        // Declared before the results, so the pool is destroyed after them at the end of each
        // pass.
        WorkerPoolScope pool(workers);
        CullResults results;
        CullingParameters& parameters = results.cullingParameters;
        // The list only points into the fixture's vectors, so they must not be resized while the
        // jobs run.
        parameters.nodeLists[kDynamicNodeList] = NodeList{m_Bounds.data(), m_Nodes.data(), uint32_t(m_Nodes.size())};
        SetupShadowCullData(camera, camera.GetPosition(), nullptr, -1, parameters, results.shadowCullData);
        VisibleLight visible;
        visible.light = &sun;
        visible.lightType = kLightDirectional;
        results.visibleLights.push_back(visible);
        // The record is in place before culling starts, since the job group and the resulting
        // lists are kept in it.
        results.shadowCullRecords.push_back(ShadowCasterCullRecord());
        CullShadowCastersForLights(1, parameters, results);
        ShadowCasterCullRecord& record = results.shadowCullRecords[0];
        WaitForJobGroup(record.casterCullingJob);
        EXPECT_GT(record.shadowParameters.cullingPlaneCount, 0);
        EXPECT_LE(record.shadowParameters.cullingPlaneCount, kMaxCullingPlanes);
        const IndexList& list = record.casterIndices[kDynamicNodeList];
        // Copied out because the results end with this pass, while the runs are compared after the
        // loop.
        runs.emplace_back(list.indices, list.indices + list.size);
        EXPECT_EQ(record.casterIndices[kStaticNodeList].size, 0u);
    }
    // Three empty lists would also be equal, so the comparisons below need this first.
    ASSERT_FALSE(runs[0].empty());
    EXPECT_LT(runs[0].size(), m_Nodes.size()) << "casters behind the camera and beyond the shadow distance go";
    // Vector equality includes the order, so the jobs' partial results have to be joined the same
    // way however the work was spread.
    EXPECT_EQ(runs[1], runs[0]);
    EXPECT_EQ(runs[2], runs[0]);
    // The light shines down (+90° about x turns +z to -y): the row high above stays, where the
    // camera cannot see it.
    bool anyHigh = false;
    for (int32_t index : runs[0])
        anyHigh |= m_Bounds[size_t(index)].m_Center.y > 100.0f;
    EXPECT_TRUE(anyHigh);

    CullResults empty;
    SetupShadowCullData(camera, camera.GetPosition(), nullptr, -1, empty.cullingParameters, empty.shadowCullData);
    VisibleLight visible;
    visible.light = &sun;
    visible.lightType = kLightDirectional;
    empty.visibleLights.push_back(visible);
    empty.shadowCullRecords.push_back(ShadowCasterCullRecord());
    CullShadowCastersForLights(1, empty.cullingParameters, empty);
    // Asked without waiting first: the group must already count as finished when no list has
    // nodes.
    EXPECT_TRUE(IsJobGroupFinished(empty.shadowCullRecords[0].casterCullingJob));
    for (const IndexList& list : empty.shadowCullRecords[0].casterIndices)
        EXPECT_EQ(list.size, 0u);
}

TEST_F(ShadowCasterCullingTest, ASpotLightKeepsOnlyTheCastersInItsCone)
{
    Camera& camera = MakeCamera("Camera");
    // Above the row at z = 5, looking down.
    Light& spot = MakeLight("Spot", kLightSpot, Vector3f(0.0f, 10.0f, 5.0f), AxisAngleToQuaternion(Vector3f(1.0f, 0.0f, 0.0f), kPi * 0.5f));
    spot.SetRange(20.0f);
    spot.SetSpotAngle(30.0f);
    spot.GetShadows().m_Type = kLightShadowsHard;
    // Called after the range and angle are set, so that what it derives comes from these values.
    spot.UpdateDerivedValues();
    MakeCasters(100);
    CullResults results;
    results.cullingParameters.nodeLists[kDynamicNodeList] = NodeList{m_Bounds.data(), m_Nodes.data(), uint32_t(m_Nodes.size())};
    SetupShadowCullData(camera, camera.GetPosition(), nullptr, -1, results.cullingParameters, results.shadowCullData);
    VisibleLight visible;
    visible.light = &spot;
    visible.lightType = kLightSpot;
    // The visible light carries its own position and range, which have to repeat those of the
    // light itself.
    visible.position = Vector3f(0.0f, 10.0f, 5.0f);
    visible.range = 20.0f;
    results.visibleLights.push_back(visible);
    results.shadowCullRecords.push_back(ShadowCasterCullRecord());
    ScheduleShadowCasterCullingJobs(0, 1, results);
    ShadowCasterCullRecord& record = results.shadowCullRecords[0];
    WaitForJobGroup(record.casterCullingJob);
    const IndexList& list = record.casterIndices[kDynamicNodeList];
    // With an empty list the loop below would check nothing and pass.
    ASSERT_GT(list.size, 0u);
    // The cone's 15° half angle reaches about 2.7 to each side at the row, 10 below.
    for (uint32_t i = 0; i < list.size; ++i)
        EXPECT_LE(std::fabs(m_Bounds[size_t(list.indices[i])].m_Center.x), 3.5f);
    // The loop tests centres and allows 3.5 rather than 2.7, since a caster centred just outside
    // the cone can still reach into it. This limits the number as well, out of 100 casters.
    EXPECT_LT(list.size, 10u);
}
} // namespace
