/*
 * Draws the registered screen-space elements for a camera and finds the element under a screen
 * point. Elements are held as instance IDs in one registry shared by all layers and are resolved
 * to objects at each use, so an ID that resolves to no element is skipped. Queued additions and
 * removals reach the set when a layer renders; a hit test reads the set as the last render left
 * it. Drawing goes from low to high depth and the hit test prefers the highest, so the two agree
 * on what lies on top.
 */
#include "Runtime/Camera/Core/GUILayer.h"
#include <algorithm>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"

namespace
{
GUILayerElementRegistry* s_Registry = nullptr;
// Layer 2 ("Ignore Raycast") is never hit.
constexpr uint32_t kIgnoreRaycastLayerMask = 1u << 2;

GUILayerElement* ResolveElement(int32_t instanceID) { return dynamic_cast<GUILayerElement*>(ResolveInstanceIDToObject(instanceID)); }

bool IsOnLayer(const GUILayerElement& element, uint32_t mask)
{
    // Layer 5, for example, is tested against mask bit 32. An element without a game object is on
    // no layer, so it is neither drawn nor hit.
    const GameObject* gameObject = element.GetGameObjectPtr();
    return gameObject != nullptr && (mask & (1u << gameObject->GetLayer())) != 0;
}

Camera* CameraOf(const GUILayer& layer)
{
    // The lookup is by exact class ID, which is what the static_cast relies on.
    GameObject* gameObject = layer.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->FindComponentByExactClass(Camera::kClassID)) : nullptr;
}
} // namespace

float GUILayerElement::GetDepth() const
{
    // The z is local, so moving a parent does not change the order. Without a game object or
    // transform the depth is 0.
    const GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransformComponent() : nullptr;
    return transform != nullptr ? transform->GetLocalPosition().z : 0.0f;
}

void GUILayerElementRegistry::ApplyPendingChanges()
{
    // Queue order decides the outcome: an add followed by a remove of the same ID leaves it out,
    // the reverse leaves it in. Repeated adds collapse in the set.
    for (const PendingChange& change : m_PendingChanges)
    {
        if (change.add)
            m_Elements.insert(change.instanceID);
        else
            m_Elements.erase(change.instanceID);
    }
    m_PendingChanges.clear();
}

GUILayerElementRegistry* GetGUILayerElementRegistry() { return s_Registry; }

void GUILayer::InitializeClass()
{
    if (s_Registry == nullptr)
        s_Registry = new GUILayerElementRegistry();
}

void GUILayer::CleanupClass()
{
    delete s_Registry;
    // Cleared so that rendering and hit tests after clean-up see no registry instead of a deleted
    // one.
    s_Registry = nullptr;
}

void GUILayer::RenderGUILayer()
{
    if (s_Registry == nullptr)
        return;
    // This has to precede the empty test: with an empty set the early return would otherwise keep
    // the first additions queued forever.
    s_Registry->ApplyPendingChanges();
    if (s_Registry->GetElements().empty())
        return;
    std::vector<GUILayerElement*> elements;
    for (int32_t instanceID : s_Registry->GetElements())
    {
        if (GUILayerElement* element = ResolveElement(instanceID))
            elements.push_back(element);
    }
    std::sort(elements.begin(), elements.end(), [](const GUILayerElement* a, const GUILayerElement* b) { return a->GetDepth() < b->GetDepth(); });
    Camera* camera = CameraOf(*this);
    if (camera == nullptr)
        return;
    const uint32_t cullingMask = camera->GetCullingMask();
    const Rectf rect = camera->GetPixelRect();
    GfxDevice& device = GetGfxDevice();
    const bool sRGBWrite = device.GetSRGBWrite();
    // The early returns all lie above this line, so once the state is changed the restore after
    // the loop is reached.
    device.SetSRGBWrite(false);
    for (GUILayerElement* element : elements)
    {
        if (IsOnLayer(*element, cullingMask))
            element->Draw(rect);
    }
    device.SetSRGBWrite(sRGBWrite);
}

GUILayerElement* GUILayer::HitTest(const Vector2f& screenPoint)
{
    Camera* camera = CameraOf(*this);
    if (camera == nullptr || s_Registry == nullptr)
        return nullptr;
    const Vector3f viewport = camera->ScreenToViewportPoint(Vector3f(screenPoint.x, screenPoint.y, camera->GetNearClipPlane()));
    // Written as a negated range test so that NaN coordinates are rejected too. The upper bounds
    // are exclusive: exactly 1.0 is outside.
    if (!(viewport.x >= 0.0f && viewport.x < 1.0f && viewport.y >= 0.0f && viewport.y < 1.0f))
        return nullptr;
    const Rectf rect = camera->GetPixelRect();
    const float px = static_cast<float>(GetCameraScreenWidth()) * viewport.x;
    const float py = static_cast<float>(GetCameraScreenHeight()) * viewport.y;
    const uint32_t mask = camera->GetCullingMask() & ~kIgnoreRaycastLayerMask;
    GUILayerElement* topmost = nullptr;
    float topmostDepth = 0.0f;
    for (int32_t instanceID : s_Registry->GetElements())
    {
        GUILayerElement* element = ResolveElement(instanceID);
        if (element == nullptr || !IsOnLayer(*element, mask) || !element->GetScreenRect(rect).Contains(px, py))
            continue;
        const float depth = element->GetDepth();
        // The null test lets a first element with negative depth win over the initial 0. The
        // comparison is strict, so among equal depths the first one met stays, which is the lowest
        // instance ID because the set iterates in ascending order.
        if (topmost == nullptr || depth > topmostDepth)
        {
            topmost = element;
            topmostDepth = depth;
        }
    }
    return topmost;
}

GUILayer* FindEnabledGUILayer(const Camera& camera)
{
    GameObject* gameObject = camera.GetGameObjectPtr();
    auto* layer = gameObject != nullptr ? static_cast<GUILayer*>(gameObject->FindComponentByExactClass(GUILayer::kClassID)) : nullptr;
    return layer != nullptr && layer->GetEnabled() ? layer : nullptr;
}

void RegisterClassCallbacks_GUILayer()
{
    RegisterClassCallbacks(
        GUILayer::kClassID, &RegisterObjectClass<GUILayer>, [] { GUILayer::InitializeClass(); }, nullptr, [] { GUILayer::CleanupClass(); });
}
