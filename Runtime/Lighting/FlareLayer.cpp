/*
 * Ties a flare layer's time in the managers' lists to its camera's entry in the flare manager:
 * entering adds the entry and leaving removes it. Without a camera on the same game object both do
 * nothing.
 */
#include "Runtime/Lighting/FlareLayer.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Lighting/FlareManager.h"

void FlareLayer::EnterManagerLists()
{
    if (const Camera* camera = static_cast<const Camera*>(GetGameObject().FindComponentDerivedFrom(Camera::kClassID)))
        GetFlareManager().AddCamera(camera);
}

void FlareLayer::LeaveManagerLists()
{
    if (const Camera* camera = static_cast<const Camera*>(GetGameObject().FindComponentDerivedFrom(Camera::kClassID)))
    {
        // Leaving asks for the existing manager only, so a layer that leaves after
        // DestroyFlareManager does not create a new one.
        if (FlareManager* flares = GetFlareManagerPointer())
            flares->RemoveCamera(camera);
    }
}

bool HasEnabledFlareLayer(const Camera& camera)
{
    const GameObject* gameObject = camera.GetGameObjectPtr();
    const FlareLayer* layer = gameObject != nullptr ? static_cast<const FlareLayer*>(gameObject->FindComponentDerivedFrom(FlareLayer::kClassID)) : nullptr;
    return layer != nullptr && layer->GetEnabled();
}

void RegisterClassCallbacks_FlareLayer()
{
    RegisterClassCallbacks(FlareLayer::kClassID, &RegisterObjectClass<FlareLayer>, nullptr, nullptr, nullptr);
}
