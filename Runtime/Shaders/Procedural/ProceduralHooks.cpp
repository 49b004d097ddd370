#include "Runtime/Shaders/Procedural/ProceduralHooks.h"
#include "Runtime/Files/Loading/LoadingHooks.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"

namespace
{
class ProceduralMaterialLoading final : public IProceduralMaterialLoading
{
public:
    bool HasPendingWork() override
    {
        SubstanceSystem* system = GetSubstanceSystem();
        return system != nullptr && system->IsBusy();
    }
    void UpdateMainThread(bool stopping) override
    {
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->Update(stopping);
    }
    void CountLoad() override
    {
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->CountLoad();
    }
    void WaitForPendingWork() override
    {
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->WaitForPendingWork(nullptr);
    }
};
ProceduralMaterialLoading s_Loading;

Orlen::Material* CloneProceduralMaterial(const Orlen::Material& source)
{
    return static_cast<const ProceduralMaterial&>(source).Clone();
}
} // namespace

void InstallProceduralMaterialHooks()
{
    SetIProceduralMaterialLoading(&s_Loading);
    SetProceduralTextureRebuild(&ReloadProceduralMaterials);
    Orlen::SetProceduralMaterialCloner(&CloneProceduralMaterial);
}

void UninstallProceduralMaterialHooks()
{
    if (GetIProceduralMaterialLoading() == &s_Loading)
        SetIProceduralMaterialLoading(nullptr);
    if (GetProceduralTextureRebuild() == &ReloadProceduralMaterials)
        SetProceduralTextureRebuild(nullptr);
    if (Orlen::GetProceduralMaterialCloner() == &CloneProceduralMaterial)
        Orlen::SetProceduralMaterialCloner(nullptr);
}

bool AreProceduralMaterialHooksInstalled()
{
    return GetIProceduralMaterialLoading() == &s_Loading && GetProceduralTextureRebuild() == &ReloadProceduralMaterials &&
           Orlen::GetProceduralMaterialCloner() == &CloneProceduralMaterial;
}

void UpdateProceduralMaterials()
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->Update(false);
}
