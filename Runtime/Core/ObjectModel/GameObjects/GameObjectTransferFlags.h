#pragma once
#include <cstdint>
#include "Runtime/Serialization/Transfer/TransferOptions.h"

// The meta flags of the links between a game object and its components (the component list and
// each component's "m_GameObject"): part of the list, followed when collecting dependencies,
// hidden. Remap functors read them to tell these links from other references.
inline constexpr uint32_t kGameObjectLinkMetaFlags = kMetaComponentList | kMetaFollowReference | kMetaHideInInspector;
static_assert(kGameObjectLinkMetaFlags == 0x10041u, "stored meta flags of the game-object links");

// The stored layout version of GameObject. Version 3 and older did not store persistent game
// objects as active.
inline constexpr int16_t kGameObjectStoredVersion = 4;
