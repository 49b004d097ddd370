#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"

namespace Orlen { class Material; }
class Camera;

// A camera's own sky: while enabled on the camera's game object, its material is drawn around that
// camera in place of the scene's skybox material.
class Skybox : public Behaviour
{
    ORLEN_DECLARE_OBJECT_CLASS(Skybox, Behaviour, false)
public:
    Skybox(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    Orlen::Material* GetMaterial() const;
    void SetMaterial(Orlen::Material* material);

    // Stored: the behaviour's fields, then "m_CustomSkybox" (PPtr<Material>).
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

private:
    PPtr<Orlen::Material> m_CustomSkybox;
};

// The material of an enabled skybox with a material on the camera's game object; null otherwise.
Orlen::Material* GetCameraSkyboxComponentMaterial(const Camera& camera);

void RegisterClassCallbacks_Skybox();
