#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Plane.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Graphics/Renderers/CullResults.h"

class Camera;
class Shader;
class Transform;

// Which scene nodes may cast a shadow into a camera's view, per shadowed light: the camera's
// ShadowCullData, a light's caster volume (the camera frustum extruded toward the light, at most
// ten planes) and the culling jobs that fill each light's ShadowCasterCullRecord on the workers.
// Set-up and scheduling on the main thread; a light's results are read after its fence.

// The camera's view for this cull: its matrices (the clip matrix rebuilt from the camera's own near
// and far planes when the frustum does not start at the camera), planes at the far clip and at the
// shadow distance, the stable-fit sphere, layer distances, the caster filters' region plane.
void SetupShadowCullData(const Camera& camera, const Vector3f& cameraPosition, Shader* replacementShader, int replacementTag,
                         const CullingParameters& cameraParameters, ShadowCullData& out);

// The caster volume of a light seen through a frustum (planes left, right, bottom, top, near, far):
// the frustum planes facing the light, the edge planes along the frustum's silhouette as the light
// sees it, at most kMaxCullingPlanes. lightVector is the direction a directional light shines
// (type 1), else the light's position; a set skip flag keeps that frustum plane out. The frustum's
// far end is pulled to farRatio of the way from the camera (perspective cameras). Returns the count.
int CalculateShadowCasterCullingPlanes(bool orthographic, const Plane frustum[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
                                       int lightType, const Vector3f& lightVector, Plane* out, const bool skip[6], float nearRatio,
                                       float farRatio);
// The same with the light vector from its Transform and no plane skipped.
int CalculateLightShadowCullingPlanes(bool orthographic, const Plane frustum[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
                                      int lightType, const Transform& lightTransform, Plane* out, float nearRatio, float farRatio);
// The plane through the edge where frustum planes i and j meet (k the plane across the edge's two
// ends) and the light; false when the light lies along the edge.
bool CalculateEdgeCullingPlane(bool orthographic, int i, int j, int k, const Plane frustum[6], const Matrix4x4f& clipToWorld,
                               const Vector3f& cameraPosition, int lightType, const Vector3f& lightVector, float nearRatio, float farRatio,
                               Plane& out);

// The light's part of its record: index lists at the node lists' capacities, its caster volume and
// the culling parameters over it.
void SetupLightShadowCullingParameters(const VisibleLight& light, const ShadowCullData& cullData, CullingParameters& out,
                                       ShadowCasterCullRecord& record);
// Schedules the caster culling of the first lightCount records (the directional lights) and returns
// at once; each record's fence completes when its lists are final.
void CullShadowCastersForLights(int lightCount, const CullingParameters& cameraParameters, CullResults& results);
// The same for records first … end - 1 (the local lights), spot lights also tested against their
// cone and point lights against their sphere, each list's jobs after the camera's scene culling.
void ScheduleShadowCasterCullingJobs(int first, int end, CullResults& results);
