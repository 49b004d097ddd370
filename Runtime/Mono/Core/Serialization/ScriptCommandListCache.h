#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Mono/Core/MonoScriptCache/MonoScriptCache.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommand.h"

struct CommonScriptingClasses;

struct ScriptCommandListSlot
{
    uint8_t kind = 0;
    uint8_t referencesOnly = 0;
    ScriptFieldCommandArray commands{kMemDynamicArray};
};

// The command lists of one script class, built all at once on first use and read-only afterwards,
// shared by every thread without locks.
struct alignas(16) ScriptCommandListCache
{
    static constexpr int kSlotCount = 7;
    int32_t count = 0;
    ScriptCommandListSlot slots[kSlotCount];
};

// Builds the cached lists of the class for every cached kind, in the order LinearRead,
// LinearWrite, TreeBuild, IdRemap (references only), MatchingRead, skipping kinds this build has no
// commands for. `depthFlag` starts each list's depth report and collects them, so one cache build
// reports the depth limit at most once.
ScriptCommandListCache* BuildScriptCommandListCache(ScriptingClassPtr klass, const CommonScriptingClasses& classes, bool& depthFlag);
void DestroyScriptCommandListCache(ScriptCommandListCache* cache);

// The cached commands of the key, building and installing the class's cache on first use (when two
// threads race, the loser destroys its own). Null without a script cache and for LinearReadSwapped,
// whose lists are never cached.
const ScriptFieldCommandArray* GetCachedScriptFieldCommands(MonoScriptCache* scriptCache, ScriptTransferKindKey key, bool depthFlag);
