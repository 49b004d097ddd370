/*
 * Gives the light culling tests one hand-built view, with the culling planes and the shadow cull
 * data derived from the same projection × view matrix so that they agree.
 */
#pragma once
#include "Runtime/Camera/Core/CameraUtility.h"
#include "Runtime/Graphics/Renderers/CullResults.h"

// A camera at the origin looking along +z with a 60° square frustum from 0.3 to 100.
struct LightCullingView
{
    CullingParameters parameters;
    ShadowCullData cullData;

    LightCullingView()
    {
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
        Matrix4x4f view;
        // Negates z, since the projection looks down −z: world z = 10 becomes view z = −10.
        view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        const Matrix4x4f worldToClip = projection * view;
        Plane planes[6];
        ExtractProjectionPlanes(worldToClip, planes);
        SetCullingPlanes(parameters, planes, 6);
        cullData.cameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
        cullData.cameraForward = Vector3f(0.0f, 0.0f, 1.0f);
        cullData.nearClip = 0.3f;
        cullData.farClip = 100.0f;
        cullData.worldToClip = worldToClip;
        cullData.shadowDistance = 50.0f;
    }
};
