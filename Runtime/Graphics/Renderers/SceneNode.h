#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/AABB.h"

class BaseRenderer;

using SceneHandle = int32_t;
inline constexpr SceneHandle kInvalidSceneHandle = -1;

// One renderer that takes part in culling, as the culling jobs read it without touching the renderer.
struct SceneNode
{
    BaseRenderer* renderer = nullptr;  // null for an empty slot
    uint32_t layer = 0;
    int32_t occlusionIndex = -1;
    uint16_t lodDataIndex = 0;
    uint16_t lodGroupIndex = 0;
    uint32_t lodMask = 0;              // 0: in no LOD group
    uint8_t needsWillRenderObject = 0;
    uint8_t boundsDirty = 0;           // queued in the registry's dirty list
    uint8_t pendingRemoval = 0;        // removal deferred while culling callbacks run
};

// Node indices of one cull; its storage is made once at full size before the jobs run.
struct IndexList
{
    int32_t* indices = nullptr;
    uint32_t size = 0;
    uint32_t capacity = 0;
};

void AllocateIndexList(IndexList& list, uint32_t capacity);
void FreeIndexList(IndexList& list);

// One of the five node arrays a cull walks: the registry's static and dynamic partitions, the
// global and the camera's intermediate renderers, and the terrain's (never filled here).
struct NodeList
{
    const AABB* bounds = nullptr;
    const SceneNode* nodes = nullptr;
    uint32_t count = 0;
};

inline constexpr int kNodeListCount = 5;
enum NodeListIndex
{
    kStaticNodeList = 0,
    kDynamicNodeList = 1,
    kGlobalIntermediateNodeList = 2,
    kCameraIntermediateNodeList = 3,
    kTerrainNodeList = 4,
};
