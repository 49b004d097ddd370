#pragma once
#include <cmath>
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Plane.h"
#include "Runtime/Core/Foundation/Math/Ray.h"
#include "Runtime/Core/Foundation/Math/RayIntersection.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Graphics/Renderers/SceneNode.h"

// IntersectAABBAABB and the one-distance IntersectRayAABB are the foundation's (AABB.h,
// RayIntersection.h). Geometric tests shared by every kind of culling. Planes keep their points x with n·x + d ≥ 0
// and are not normalised. All functions are pure and run on any thread.


bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int count);
bool IntersectAABBFrustum(const AABB& box, const Plane planes[6]);
bool IntersectAABBPlanesMasked(const AABB& box, const Plane* planes, uint32_t mask);
bool IntersectAABBAABBStrict(const AABB& a, const AABB& b);
bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b);
bool IntersectAABBAABBOut(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB& out);
bool IntersectSphereAABB(const AABB& box, const Vector3f& center, float radius);
bool IntersectSphereTransformedAABB(const AABB& localBox, const Matrix4x4f& world, int transformType,
                                    const Vector3f& center, float radius);
float PointOutsideDistance(const Vector3f& point, const Plane* planes, int count);
bool IntersectRayPlane(const Plane& plane, const Ray& ray, float& t);
bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f& point);
bool IntersectRayAABB(const Ray& ray, const AABB& box, float& tNear, float& tFar);
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& t);
float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);

// m · (p, 1) divided by its w; (0, 0, 0) when |w| ≤ 1e-7.
Vector3f ProjectPointDividingByW(const Matrix4x4f& m, const Vector3f& p);

// Frustum corners in clip-corner order: 0 (−1,−1,−1), 1 (1,−1,−1), 2 (1,1,−1), 3 (−1,1,−1), then
// the far ones 4–7 likewise.
void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f corners[8]);
void SliceFrustumCorners(const Vector3f corners[8], Vector3f out[8], float nearFraction, float farFraction);
void GetFrustumSliceBoundingSphere(const Vector3f corners[8], Vector3f& center, float& radius);
void GetSpotLightPyramid(const Matrix4x4f& lightToWorld, float range, float cotangentHalfAngle, Vector3f points[5]);
// One Sutherland–Hodgman step; cut points are appended to the cap (capCount is a byte).
bool ClipPolygonByPlane(int vertexCount, const Vector3f* vertices, const Plane& plane, Vector3f* out, int& outCount,
                        Vector3f* capPoints, uint8_t& capCount);
// Clips each polygon by the plane and grows bounds by the clip-space images of what remains; x
// and y are kept within [−1, 1].
void GetClippedPolygonsClipBounds(const Vector3f* const* polygons, const int* vertexCounts, int polygonCount,
                                  const Plane& plane, const Matrix4x4f& clip, MinMaxAABB& bounds);

// The part of the frustum (its eight corners) inside the box, and that part extended away from
// the light (direction r) to the box's far side: the points whose bounds hold every possible
// shadow caster. Empty when the frustum misses the box.
void GetShadowCasterVolumePoints(const Vector3f corners[8], const Vector3f& lightDirection, const MinMaxAABB& box,
                                 dynamic_array<Vector3f>& points);

// The four plane lanes of SIMD-style culling: planes 4k … 4k+3 as all a, all b, all c, all d.
struct PlaneGroup
{
    float a[4];
    float b[4];
    float c[4];
    float d[4];
};
// Packs the planes; a group that is not full repeats the last plane. Returns the group count.
int PackPlaneGroups(const Plane* planes, int count, PlaneGroup* groups);
bool IntersectAABBPlanesSIMD(const AABB& box, const PlaneGroup* groups, int planeCount);
bool IntersectSpherePlanesSIMD(const Vector4f& sphere, const PlaneGroup* groups, int planeCount);

// IntersectAABBPlanesSIMD for a loop over many boxes against the same planes: the groups and their
// normals' absolute values are copied once, so that a box's test reads nothing but the box. The
// results equal IntersectAABBPlanesSIMD's for kGroupCount * 4 planes (PackPlaneGroups pads the last
// group with repeats of its last plane).
template<int kGroupCount>
class AABBPlaneGroupTester
{
public:
    explicit AABBPlaneGroupTester(const PlaneGroup* groups)
    {
        for (int g = 0; g < kGroupCount; ++g)
            for (int lane = 0; lane < 4; ++lane)
            {
                m_A[g][lane] = groups[g].a[lane];
                m_B[g][lane] = groups[g].b[lane];
                m_C[g][lane] = groups[g].c[lane];
                m_D[g][lane] = groups[g].d[lane];
                m_AbsA[g][lane] = std::fabs(groups[g].a[lane]);
                m_AbsB[g][lane] = std::fabs(groups[g].b[lane]);
                m_AbsC[g][lane] = std::fabs(groups[g].c[lane]);
            }
    }

    bool Intersects(const AABB& box) const
    {
        const Vector3f& c = box.m_Center;
        const Vector3f& e = box.m_Extent;
        for (int g = 0; g < kGroupCount; ++g)
        {
            float distance[4];
            for (int lane = 0; lane < 4; ++lane)
                distance[lane] = m_A[g][lane] * c.x + m_B[g][lane] * c.y + m_C[g][lane] * c.z + m_D[g][lane] +
                                 m_AbsA[g][lane] * e.x + m_AbsB[g][lane] * e.y + m_AbsC[g][lane] * e.z;
            // As IntersectAABBPlanesSIMD: only a distance below zero culls (NaN stays inside).
            if (distance[0] < 0.0f || distance[1] < 0.0f || distance[2] < 0.0f || distance[3] < 0.0f)
                return false;
        }
        return true;
    }

private:
    float m_A[kGroupCount][4], m_B[kGroupCount][4], m_C[kGroupCount][4], m_D[kGroupCount][4];
    float m_AbsA[kGroupCount][4], m_AbsB[kGroupCount][4], m_AbsC[kGroupCount][4];
};

class Camera;
class Shader;
struct CullingParameters;

// One camera cull's view as the light and shadow-caster culling and the shadow-map jobs read it:
// built before the culling jobs, copied by value into every shadow-map job.
struct ShadowCullData
{
    const Camera* camera = nullptr;
    // The culling clip matrix (the camera's world-to-clip, or one rebuilt from its own near and far
    // planes when the frustum does not start at the camera) and its inverse.
    Matrix4x4f clipToWorld;
    Matrix4x4f cullingClip;
    Vector3f cameraPosition;
    float layerCullDistances[32] = {};
    uint8_t layerCullSpherical = 0;
    float distanceOffset = 0.0f;
    Plane shadowRegionPlane;
    Vector3f shadowRegionCenter;
    float shadowRegionRadius = 0.0f;
    float quickAcceptRadiusSq = 0.0f;
    uint8_t useSphere = 0;
    // The camera's view as light culling reads it.
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    uint32_t cullingMask = 0xFFFFFFFFu;
    Matrix4x4f worldToClip;  // the camera's own
    Vector3f cameraForward{0.0f, 0.0f, 1.0f};  // the view direction
    float shadowDistance = 0.0f;  // the smaller of the far clip and the quality level's distance
    float viewport[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // pixel x, y, width, height
    float cameraDepth = 0.0f;  // camera position · view direction
    // Left, right, bottom, top, near, far: the far plane at the far clip, and at the shadow distance.
    Plane cameraPlanes[6];
    Plane shadowPlanes[6];
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
    float shadowDistanceOverProjectionFar = 0.0f;
    const CullingParameters* cameraCullingParameters = nullptr;
    Shader* replacementShader = nullptr;
    int32_t replacementTag = -1;
};

struct ShadowCasterCullInput
{
    const ShadowCullData* cullData = nullptr;
    uint8_t excludeLightmapped = 0;
    uint32_t casterCullingMask = 0xFFFFFFFFu;
    Matrix4x4f lightView;        // volume filter
    Matrix4x4f lightProjection;  // volume filter
    Plane volumePlanes[6];       // volume filter
    Vector3f sphereCenter;       // sphere filter
    float sphereRadius = 0.0f;   // sphere filter
};

bool IsShadowCasterCandidate(const ShadowCasterCullInput& input, const SceneNode& node, const AABB& bounds);
// Each keeps the indices of the list that pass, in order.
void CullShadowCasters(const ShadowCasterCullInput& input, const SceneNode* nodes, const AABB* bounds, IndexList& list);
void CullShadowCastersInSphere(const ShadowCasterCullInput& input, const SceneNode* nodes, const AABB* bounds,
                               IndexList& list);
void CullShadowCastersInVolume(const ShadowCasterCullInput& input, const SceneNode* nodes, const AABB* bounds,
                               IndexList& list);
bool IntersectShadowRegion(const ShadowCullData& data, const AABB& box);
