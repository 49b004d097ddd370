#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

inline constexpr int kMaximumLODLevels = 8;

// One level-of-detail group as the manager selects it; renderers of a group link to its entry.
struct LODGroupEntry
{
    Vector3f worldReferencePoint;
    float firstLevelBase = 0.0f;
    float cullDistanceSq = 0.0f;       // scaled squared distance beyond which the group is culled
    int32_t levelCount = 0;            // at most 8
    float levelThresholds[kMaximumLODLevels] = {};
    float levelFadeModes[kMaximumLODLevels] = {};  // read by bit pattern, see LODFadeModeOf
    uint32_t forcedMask = 0;           // 0: none
    int32_t groupIndex = 0;            // position in the manager's groups
    // Instance IDs of the renderers of each level.
    dynamic_array<int32_t> levelRenderers[kMaximumLODLevels];

    // Bit i set for every level whose renderer list holds the instance ID.
    uint32_t GetRendererLODMask(int32_t rendererInstanceID) const;
    // Takes the renderer out of every level (the last entry takes its place); nothing when absent.
    void RemoveRenderer(int32_t rendererInstanceID);
};
