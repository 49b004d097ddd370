/*
 * Gathers the LOD data of the live managers for one camera into the cull results, one slot per
 * manager, so that culling can read it through a plain pointer.
 */
#include "Runtime/Graphics/Renderers/CullResultsLOD.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Graphics/Renderers/LODGroupManager.h"

void ComputeCullResultsLODData(CullResults& results, const Camera* camera, float timeStep, double now)
{
    dynamic_array<LODGroupManager*> managers(kMemTempAlloc);
    CollectLODManagers(camera, managers, 0);
    results.lodData.resize_initialized(managers.size(), LODDataArray());
    for (size_t i = 0; i < managers.size(); ++i)
    {
        LODGroupManager* manager = managers[i];
        if (manager == nullptr)
        {
            results.lodData[i] = LODDataArray();
            continue;
        }
        results.lodData[i] = manager->GetCameraLODData(results.cullingParameters.lodParameters, camera, timeStep, now);
        manager->ExpireCameraLODData(now);
    }
    // Taken after the resize, which may move the storage; resizing lodData later would leave the
    // parameters with a dangling pointer.
    results.cullingParameters.lodData = results.lodData.data();
}
