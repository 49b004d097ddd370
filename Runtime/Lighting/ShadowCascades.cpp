/*
 * Fits one orthographic light camera to each slice of the shadowed view range and records which of
 * those cameras each caster may be drawn into. FitDirectionalShadowCascades lays out the tiles,
 * fits the slices, culls the casters, and last turns the cascade matrices into atlas matrices.
 * Culling reads the split depths, spheres and valid flags that fitting wrote, so this order is
 * fixed. The quality level's projection mode picks what a cascade encloses; with no quality level
 * it is close fit.
 */
#include "Runtime/Lighting/ShadowCascades.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Graphics/Renderers/CullingGeometry.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettingsShadowKeywords.h"
#include "Runtime/Lighting/ShadowCasterCulling.h"

namespace
{
constexpr float kUnbounded = std::numeric_limits<float>::infinity();
constexpr int kCloseFit = 0;
constexpr int kStableFit = 1;

Matrix4x4f Identity() { return Matrix4x4f(); }

// FitCascade returns right after this, so the view, texel size and clip planes are not written;
// test valid before reading them.
void MarkEmpty(ShadowCascade& cascade)
{
    cascade.lightToWorld = Identity();
    cascade.projection.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
    cascade.valid = 0;
}

Vector3f TransformPoint(const Matrix4x4f& m, const Vector3f& p) { return m.MultiplyPoint3(p); }

// The light's rotation applied to the unit axes. They are orthonormal, so a dot product with one
// gives a light-space coordinate directly.
struct LightAxes
{
    Vector3f right, up, forward;
};

// One cascade k of the grid (steps 1-13 of its fitting).
void FitCascade(ShadowMapJobHeader& job, int k, const LightAxes& axes, int mode)
{
    ShadowCascade& cascade = job.cascades[k];
    cascade.worldToShadow = Identity();
    cascade.sphereCenter = Vector3f(0.0f, 0.0f, 0.0f);
    // Outside stable fit this radius stays, and its square, 1e18, goes into splitSpheres: a sphere
    // about the origin that takes in any ordinary distance.
    cascade.sphereRadius = -1e9f;
    if (IsEmptyShadowBounds(job.visibleCasterBounds))
    {
        MarkEmpty(cascade);
        return;
    }
    const ShadowCullData& data = job.cullData;
    const Camera* camera = data.camera;
    const float nearPlane = data.projectionNear, farPlane = data.projectionFar, distance = data.shadowDistance;
    const bool stable = mode == kStableFit && camera != nullptr;

    // How far the split's sphere reaches along the view (stable fit), else 1.
    float rangeFactor = 1.0f;
    Matrix4x4f inverseProjection;
    // In units of the shadow distance, take a sphere centred at depth b with radius 1 - b, so that
    // it touches depth 1. A frustum edge point at depth r lies a × r from the camera and is on the
    // sphere when a²r² - 2br + b² = (1 - b)²; rangeFactor is the larger root. A 60 degree field of
    // view with a square picture has b = 0.4 × (1 - 60 / 180) = 0.267 and a² = 1.667, which gives
    // 0.713.
    if (stable)
    {
        Matrix4x4f projection;
        camera->CalculateProjectionMatrix(projection, nearPlane, farPlane);
        InvertMatrix4x4Full(projection, inverseProjection);
        const Vector3f p = ProjectPointDividingByW(inverseProjection, Vector3f(1.0f, 1.0f, 1.0f));
        const float a = Magnitude(p) / farPlane;
        const float b = GetShadowSphereOffsetFactor(*camera);
        if (a > 0.0f)
            rangeFactor = (b + std::sqrt(b * b + a * a * (1.0f - b) * (1.0f - b) - a * a * b * b)) / (a * a);
    }
    // Share of the near-to-far range that gets shadows: near 1, far 101, distance 51 and factor 1
    // give (51 - 1) / 100 = 0.5. A split fraction of 0.2 then lies at depth 1 + 100 × 0.5 × 0.2 =
    // 11. The negated test below also catches a NaN.
    const float t = (distance * rangeFactor - nearPlane) / (farPlane - nearPlane);
    if (!(t > 1e-5f))
    {
        MarkEmpty(cascade);
        return;
    }

    Vector3f corners[8], slice[8];
    // Stable fit works in view space, where the slice's sphere does not depend on where the camera
    // stands or looks; its centre goes to world space later. The other fits take world-space
    // corners, which the light axes can measure at once.
    GetFrustumCorners(stable ? inverseProjection : data.clipToWorld, corners);
    cascade.splitNear = nearPlane + (farPlane - nearPlane) * t * job.splitFractions[k];
    cascade.splitFar = nearPlane + (farPlane - nearPlane) * t * job.splitFractions[k + 1];
    SliceFrustumCorners(corners, slice, t * job.splitFractions[k], t * job.splitFractions[k + 1]);

    dynamic_array<Vector3f> hull(kMemTempAlloc);
    if (mode == kCloseFit)
    {
        GetShadowCasterVolumePoints(slice, axes.forward, job.casterBounds, hull);
        if (hull.empty())
        {
            MarkEmpty(cascade);
            return;
        }
    }

    const Vector3f centre = job.visibleCasterBounds.GetCenter();
    const float reach = Magnitude(job.visibleCasterBounds.GetMax() - job.visibleCasterBounds.GetMin()) * 0.5f;
    // A provisional origin for the measurements below. It cancels out in q, and the final eye
    // replaces it.
    Vector3f eye = centre - axes.forward * (reach * 1.2f);
    cascade.lightToWorld.SetBasis(axes.right, axes.up, axes.forward);
    cascade.lightToWorld.SetColumn(3, Vector4f(eye.x, eye.y, eye.z, 1.0f));

    // Depth along the light over every possible caster.
    MinMaxAABB all = job.visibleCasterBounds;
    all.Encapsulate(job.casterBounds);
    Vector3f boxCorners[8];
    all.GetCorners(boxCorners);
    float minDepth = kUnbounded, maxDepth = -kUnbounded;
    for (const Vector3f& corner : boxCorners)
    {
        const float depth = Dot(axes.forward, corner - eye);
        minDepth = std::min(minDepth, depth);
        maxDepth = std::max(maxDepth, depth);
    }
    const float depthCentre = (minDepth + maxDepth) * 0.5f, halfDepth = (maxDepth - minDepth) * 0.5f;

    float minX = kUnbounded, maxX = -kUnbounded, minY = kUnbounded, maxY = -kUnbounded;
    auto include = [&](const Vector3f& point) {
        const float x = Dot(axes.right, point - eye), y = Dot(axes.up, point - eye);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    if (mode == kCloseFit)
        for (const Vector3f& point : hull)
            include(point);
    else if (stable)
    {
        Vector3f sphere;
        float radius = 0.0f;
        GetFrustumSliceBoundingSphere(slice, sphere, radius);
        // The split reaches to the far side of the sphere, but at most to the shadow distance.
        // View space looks down -z, hence fabs: centre z = -20 and radius 15 give 35.
        cascade.splitFar = std::min(std::fabs(sphere.z) + radius, distance);
        const Vector3f world = TransformPoint(camera->GetCameraToWorldMatrix(), sphere);
        cascade.sphereCenter = world;
        cascade.sphereRadius = radius;
        const float x = Dot(axes.right, world - eye), y = Dot(axes.up, world - eye);
        // The extent is 2 × radius whichever way the camera turns, so the texel size does not
        // change with rotation.
        minX = x - radius;
        maxX = x + radius;
        minY = y - radius;
        maxY = y + radius;
    }
    else
        for (const Vector3f& point : slice)
            include(point);
    float width = maxX - minX, height = maxY - minY;
    // With width 102.4 and 1024 texels, a texel is 0.1, so the width grows by 1 to 103.4. A lone
    // map has no neighbouring tile and gets no margin.
    if (job.cascadeCount >= 2)
    {
        // Ten texels of margin around each tile.
        width += width / float(job.tileWidth) * 10.0f;
        height += height / float(job.tileHeight) * 10.0f;
    }
    cascade.texelSizeX = width / float(job.tileWidth);
    cascade.texelSizeY = height / float(job.tileHeight);

    // Snapped to the texel grid, so the shadow keeps still while the camera moves within a texel.
    const float centreX = (minX + maxX) * 0.5f, centreY = (minY + maxY) * 0.5f;
    const Vector3f q = eye + axes.right * centreX + axes.up * centreY + axes.forward * depthCentre;
    // The remainder is what sticks out past a texel line: 12.37 with texel 0.25 leaves 0.12, and
    // the centre moves back to 12.25. Negative values move toward zero, still onto a line.
    const double fx = std::fmod(double(Dot(q, axes.right)), double(cascade.texelSizeX));
    const double fy = std::fmod(double(Dot(q, axes.up)), double(cascade.texelSizeY));
    eye = q - axes.right * float(fx) - axes.up * float(fy) - axes.forward * (halfDepth * 1.1f);
    cascade.lightToWorld.SetColumn(3, Vector4f(eye.x, eye.y, eye.z, 1.0f));

    const QualitySettings* quality = GetQualitySettingsPointer();
    const float nearOffset = quality != nullptr && quality->GetLevelCount() > 0 ? quality->GetCurrent().shadowNearPlaneOffset : 0.0f;
    // The eye stands 1.1 × halfDepth before the depth centre, so the bounds span 0.1 to 2.1 ×
    // halfDepth. For halfDepth 50 that is 5 to 105, between planes at 5 and 110. A positive
    // quality offset pulls the near plane toward the light, even below 0, which an orthographic
    // projection allows.
    cascade.nearPlane = halfDepth * 0.1f - std::max(nearOffset, 0.0f);
    cascade.farPlane = halfDepth * 2.2f;
    cascade.projection.SetOrtho(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f, cascade.nearPlane, cascade.farPlane);
    // The basis has +z along the light; negating the third row of the inverse turns this to -z and
    // leaves lightToWorld as it is.
    InvertMatrix4x4Full(cascade.lightToWorld, cascade.view);
    // The light camera looks down its −z axis.
    for (int column = 0; column < 4; ++column)
        cascade.view.Get(2, column) = -cascade.view.Get(2, column);
    cascade.viewProjection = cascade.projection * cascade.view;
    cascade.worldToShadow = ShadowClipToTextureMatrix() * cascade.viewProjection;
    cascade.valid = 1;
}
} // namespace

void FitDirectionalShadowCascades(ShadowMapJobHeader& job)
{
    // Four cascades use 2 × 2 tiles and two use 2 × 1, so a 2048 × 2048 map gives tiles of 1024 ×
    // 1024 or 1024 × 2048.
    job.cascadeColumns = job.cascadeCount == 4 || job.cascadeCount == 2 ? 2 : 1;
    job.cascadeRows = job.cascadeCount == 4 ? 2 : 1;
    job.tileWidth = job.width / job.cascadeColumns;
    job.tileHeight = job.height / job.cascadeRows;
    job.cascadesFilled = 0;
    const QualitySettings* quality = GetQualitySettingsPointer();
    const int mode = quality != nullptr && quality->GetLevelCount() > 0 ? quality->GetCurrent().shadowProjection : kCloseFit;
    const LightAxes axes{RotateVectorByQuat(job.lightRotation, Vector3f(1.0f, 0.0f, 0.0f)), RotateVectorByQuat(job.lightRotation, Vector3f(0.0f, 1.0f, 0.0f)),
                         RotateVectorByQuat(job.lightRotation, Vector3f(0.0f, 0.0f, 1.0f))};
    for (int row = 0; row < job.cascadeRows; ++row)
        for (int column = 0; column < job.cascadeColumns; ++column)
        {
            const int k = job.cascadesFilled;
            if (k >= job.cascadeCount)
                break;
            FitCascade(job, k, axes, mode);
            const ShadowCascade& cascade = job.cascades[k];
            job.worldToShadow[k] = cascade.worldToShadow;
            job.splitSpheres[k] = Vector4f(cascade.sphereCenter.x, cascade.sphereCenter.y, cascade.sphereCenter.z, cascade.sphereRadius * cascade.sphereRadius);
            ++job.cascadesFilled;
        }

    CullShadowCastersPerCascade(job.casters, job.cascades, job.cascadeCount, job.lightRotation, job.lightDirection, job.cullData);

    // The tiles of the atlas; a cascade without a fit takes the lowest fitted one's matrix.
    int lowestValid = 3;
    for (int k = 0; k < job.cascadeCount; ++k)
    {
        if (!job.cascades[k].valid)
        {
            job.worldToShadow[k] = Identity();
            continue;
        }
        // Cascade 3 in a 2 × 2 grid has row 1 and column 1: its coordinates are halved and moved
        // by 0.5 on both axes.
        const int row = k / job.cascadeColumns, column = k % job.cascadeColumns;
        Matrix4x4f atlas;
        atlas.SetScale(Vector3f(1.0f / float(job.cascadeColumns), 1.0f / float(job.cascadeRows), 1.0f));
        atlas.Get(0, 3) = float(column) / float(job.cascadeColumns);
        atlas.Get(1, 3) = float(row) / float(job.cascadeRows);
        job.worldToShadow[k] = atlas * job.cascades[k].worldToShadow;
        lowestValid = std::min(lowestValid, k);
    }
    // All four slots get a matrix, even with fewer cascades. If none was fitted, the test fails
    // and they take the identity.
    const Matrix4x4f lowest = lowestValid < job.cascadeCount && job.cascades[lowestValid].valid ? job.worldToShadow[lowestValid] : Identity();
    for (int k = 0; k < 4; ++k)
        if (k >= job.cascadeCount || !job.cascades[k].valid)
            job.worldToShadow[k] = lowest;
}

void CullShadowCastersPerCascade(dynamic_array<ShadowCasterData>& casters, const ShadowCascade* cascades, int cascadeCount,
                                 const Quaternionf& lightRotation, const Vector3f& lightDirection, const ShadowCullData& cullData)
{
    const QualitySettings* quality = GetQualitySettingsPointer();
    const int mode = quality != nullptr && quality->GetLevelCount() > 0 ? quality->GetCurrent().shadowProjection : kCloseFit;
    // A lone close-fit cascade leaves nothing to tell apart, so the masks stay as the caller set
    // them.
    if (cascadeCount == 1 && mode == kCloseFit)
        return;
    const Vector3f right = RotateVectorByQuat(lightRotation, Vector3f(1.0f, 0.0f, 0.0f));
    const Vector3f up = RotateVectorByQuat(lightRotation, Vector3f(0.0f, 1.0f, 0.0f));
    const bool orthographic = cullData.camera != nullptr && cullData.camera->GetOrthographic();
    Plane planes[4][kMaxCullingPlanes];
    int planeCounts[4] = {};
    float sphereX[4] = {}, sphereY[4] = {};
    for (int k = 0; k < cascadeCount; ++k)
    {
        const ShadowCascade& cascade = cascades[k];
        if (!cascade.valid)
            continue;
        if (mode == kStableFit)
        {
            sphereX[k] = Dot(right, cascade.sphereCenter);
            sphereY[k] = Dot(up, cascade.sphereCenter);
        }
        if (cascadeCount > 1)
        {
            Plane frustum[6];
            std::copy_n(cullData.shadowPlanes, 6, frustum);
            frustum[4].m_Distance += cascade.splitNear - cullData.nearClip;
            frustum[5].m_Distance += cascade.splitFar - cullData.shadowDistance;
            // The side planes are the same for all cascades and cannot separate them, nor can the
            // first near end or the last far end. Of two cascades, the first is thus tested
            // against planes of its far end and the second against those of its near end.
            const bool skip[6] = {true, true, true, true, k == 0, k == cascadeCount - 1};
            planeCounts[k] = CalculateShadowCasterCullingPlanes(
                orthographic, frustum, cullData.clipToWorld, cullData.cameraPosition, kLightDirectional, lightDirection, planes[k], skip,
                cullData.projectionNear != 0.0f ? cascade.splitNear / cullData.projectionNear : 1.0f,
                cullData.projectionFar != 0.0f ? cascade.splitFar / cullData.projectionFar : 1.0f);
        }
    }
    for (ShadowCasterData& caster : casters)
    {
        // Starts with one bit per cascade, 0b1111 for four, and the tests below just clear bits.
        // Both pass over an unfitted cascade, which keeps its bit.
        caster.cascadeMask = (1u << cascadeCount) - 1u;
        const AABB& box = *caster.bounds;
        if (mode == kStableFit)
        {
            const float x = Dot(right, box.m_Center), y = Dot(up, box.m_Center);
            const float extent = Magnitude(box.m_Extent);
            for (int k = 0; k < cascadeCount; ++k)
            {
                if (!cascades[k].valid)
                    continue;
                // Box and slice count as circles seen along the light, since a caster at any depth
                // may shadow the slice. Half diagonal 2 and radius 10 give reach² = 144; offsets
                // of 9 and 9 give 162, so the bit is cleared.
                const float reach = extent + cascades[k].sphereRadius;
                if (reach * reach < (x - sphereX[k]) * (x - sphereX[k]) + (y - sphereY[k]) * (y - sphereY[k]))
                    caster.cascadeMask &= ~(1u << k);
            }
        }
        if (cascadeCount > 1)
            for (int k = 0; k < cascadeCount; ++k)
                if (cascades[k].valid && (caster.cascadeMask & (1u << k)) && !IntersectAABBPlanes(box, planes[k], planeCounts[k]))
                    caster.cascadeMask &= ~(1u << k);
    }
}
