/*
 * Finds and removes a renderer by instance ID across the per-level lists of a group, where one ID
 * may sit in several levels.
 */
#include "Runtime/Graphics/Renderers/LODGroupEntry.h"
#include <algorithm>

uint32_t LODGroupEntry::GetRendererLODMask(int32_t rendererInstanceID) const
{
    uint32_t mask = 0;
    for (int level = 0; level < std::min(levelCount, kMaximumLODLevels); ++level)
    {
        const dynamic_array<int32_t>& renderers = levelRenderers[level];
        // An ID listed in levels 0 and 2 yields 1 | 4 = 5.
        if (std::find(renderers.begin(), renderers.end(), rendererInstanceID) != renderers.end())
            mask |= 1u << level;
    }
    return mask;
}

void LODGroupEntry::RemoveRenderer(int32_t rendererInstanceID)
{
    // Visits all eight lists, whatever levelCount says.
    for (dynamic_array<int32_t>& renderers : levelRenderers)
    {
        for (size_t i = 0; i < renderers.size(); ++i)
        {
            if (renderers[i] != rendererInstanceID)
                continue;
            renderers[i] = renderers.back();
            renderers.pop_back();
            break;
        }
    }
}
