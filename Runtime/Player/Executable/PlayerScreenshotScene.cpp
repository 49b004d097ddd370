/*
 * Answers a screenshot's questions about cameras and textures by instance ID, and passes its
 * changes on to the live objects. The class holds no state of its own: a camera or texture pointer
 * is looked up in the instance ID map within the call that uses it and is not kept. An ID that no
 * longer resolves, or that names an object of another type, turns a setter into a no-op and gives
 * a getter a neutral value. Changes go straight into the live objects and stay there, so a caller
 * that wants them temporary must read the old values first and set them back.
 */
#include "Runtime/Player/Executable/PlayerScreenshotScene.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Graphics/Textures/GLTextureSettings.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Player/Loop/ScreenManager.h"

namespace
{
// The type check has to come before the static_cast: the map holds objects of many classes, so a
// texture's ID passed here gives null instead of a wrongly typed pointer.
Camera* FindScreenshotCamera(int instanceID)
{
    Object* object = FindInstanceIDInMap(instanceID);
    return object != nullptr && object->IsDerivedFrom(Camera::kClassID) ? static_cast<Camera*>(object) : nullptr;
}

Texture* FindScreenshotTexture(int instanceID)
{
    Object* object = FindInstanceIDInMap(instanceID);
    return object != nullptr && object->IsDerivedFrom(Texture::kClassID) ? static_cast<Texture*>(object) : nullptr;
}
} // namespace

int PlayerScreenshotScene::GetScreenWidth()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetWidth() : 0;
}

int PlayerScreenshotScene::GetScreenHeight()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetHeight() : 0;
}

void PlayerScreenshotScene::GetCameras(dynamic_array<int>& instanceIDs)
{
    // Cleared before the registry check, so a reused array ends up empty, not stale, when there is
    // no registry.
    instanceIDs.clear();
    if (const CameraRegistry* registry = GetCameraRegistryPtr())
        for (const PPtr<Camera>& camera : registry->GetOnscreenCameras())
            instanceIDs.push_back(camera.GetInstanceID());
}

bool PlayerScreenshotScene::CameraExists(int camera) { return FindScreenshotCamera(camera) != nullptr; }

Rectf PlayerScreenshotScene::GetNormalizedViewportRect(int camera)
{
    // A missing camera gives a default rectangle, which does not say that the lookup failed;
    // CameraExists does.
    const Camera* found = FindScreenshotCamera(camera);
    return found != nullptr ? found->GetNormalizedViewportRect() : Rectf();
}

void PlayerScreenshotScene::SetNormalizedViewportRect(int camera, const Rectf& rect)
{
    if (Camera* found = FindScreenshotCamera(camera))
        found->SetNormalizedViewportRect(rect);
}

void PlayerScreenshotScene::ResetMatrices(int camera)
{
    if (Camera* found = FindScreenshotCamera(camera))
    {
        // Drops the effect of an earlier SetProjectionMatrix as well.
        found->ResetProjectionMatrix();
        found->ResetWorldToCameraMatrix();
    }
}

Rectf PlayerScreenshotScene::GetPixelRect(int camera)
{
    const Camera* found = FindScreenshotCamera(camera);
    return found != nullptr ? found->GetPixelRect() : Rectf();
}

Matrix4x4f PlayerScreenshotScene::GetProjectionMatrix(int camera)
{
    const Camera* found = FindScreenshotCamera(camera);
    return found != nullptr ? found->GetProjectionMatrix() : Matrix4x4f::identity;
}

bool PlayerScreenshotScene::IsOrthographic(int camera)
{
    const Camera* found = FindScreenshotCamera(camera);
    return found != nullptr && found->GetOrthographic();
}

void PlayerScreenshotScene::SetProjectionMatrix(int camera, const Matrix4x4f& projection)
{
    if (Camera* found = FindScreenshotCamera(camera))
        found->SetProjectionMatrix(projection);
}

void PlayerScreenshotScene::RenderCameras()
{
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->RenderCameras();
}

float PlayerScreenshotScene::GetMipBias(int texture)
{
    const Texture* found = FindScreenshotTexture(texture);
    // Zero can also be a live texture's real bias, so it does not prove that the texture is gone.
    return found != nullptr ? found->GetMipMapBias() : 0.0f;
}

void PlayerScreenshotScene::SetMipBias(int texture, float bias)
{
    // Only the value: the capture applies the settings of every texture afterwards.
    if (Texture* found = FindScreenshotTexture(texture))
        found->GetSettings().m_MipBias = bias;
}

bool PlayerScreenshotScene::HasMipMap(int texture)
{
    const Texture* found = FindScreenshotTexture(texture);
    return found != nullptr && found->HasMipMap();
}

int PlayerScreenshotScene::GetDimension(int texture)
{
    const Texture* found = FindScreenshotTexture(texture);
    return found != nullptr ? found->GetDimension() : 0;
}

void PlayerScreenshotScene::ApplySettings(int texture)
{
    if (Texture* found = FindScreenshotTexture(texture))
        found->ApplySettings();
}

// The leading :: picks the global function; without it the name would find this member, which
// would call itself without end.
void PlayerScreenshotScene::GetGlobalAnisoLimits(int& minimum, int& maximum) { ::GetGlobalAnisoLimits(minimum, maximum); }

void PlayerScreenshotScene::SetGlobalAnisoLimits(int minimum, int maximum) { ::SetGlobalAnisoLimits(minimum, maximum); }
