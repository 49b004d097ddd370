/*
 * Stores a camera's own sky material as a persistent reference and finds it for a given camera.
 * The reference is resolved on each request, so no raw material pointer is kept here.
 */
#include "Runtime/Camera/Core/SkyboxComponent.h"
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Shaders/Materials/Material.h"

Orlen::Material* Skybox::GetMaterial() const { return m_CustomSkybox.Resolve(); }

void Skybox::SetMaterial(Orlen::Material* material) { m_CustomSkybox = PPtr<Orlen::Material>(material); }

template<class Kind>
void Skybox::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CustomSkybox, "m_CustomSkybox");
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Skybox)

Orlen::Material* GetCameraSkyboxComponentMaterial(const Camera& camera)
{
    const GameObject* gameObject = camera.GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    // The lookup matches the exact class, which is what makes the static_cast valid; a class
    // derived from Skybox would not be found. A disabled component counts as none.
    const auto* skybox = static_cast<const Skybox*>(gameObject->FindComponentByExactClass(Skybox::kClassID));
    return skybox != nullptr && skybox->GetEnabled() ? skybox->GetMaterial() : nullptr;
}

void RegisterClassCallbacks_Skybox()
{
    RegisterClassCallbacks(Skybox::kClassID, &RegisterObjectClass<Skybox>, nullptr, nullptr, nullptr);
}
