/*
 * Builds, publishes and looks up the field command lists of a script class. The first request for
 * a class builds the lists of all cached kinds together and installs them in the script cache with
 * one atomic exchange. Later requests load that pointer and search its slots. Nothing changes a
 * cache once it is published, which is what lets threads read it without a lock.
 */
#include "Runtime/Mono/Core/Serialization/ScriptCommandListCache.h"
#include <new>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldCommandBuilder.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldLinearRead.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldIdRemap.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldLinearWrite.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldMatchingRead.h"
#include "Runtime/Mono/Core/Serialization/ScriptFieldTreeBuild.h"

namespace
{
// The cached kinds in slot order; LinearReadSwapped lists are never cached.
const ScriptFieldKindTable* const* CachedKindTables(int& count)
{
    // The build loop fills slots without a bound test, so this table must not outgrow kSlotCount:
    // five kinds in seven slots.
    static const ScriptFieldKindTable* const kTables[] = {
        &GetScriptFieldKindTable<LinearRead>(),
        &GetScriptFieldKindTable<LinearWrite>(),
        &GetScriptFieldKindTable<TreeBuild>(),
        &GetScriptFieldKindTable<IdRemap>(),
        &GetScriptFieldKindTable<MatchingRead>(),
    };
    count = static_cast<int>(sizeof(kTables) / sizeof(kTables[0]));
    return kTables;
}
} // namespace

ScriptCommandListCache* BuildScriptCommandListCache(ScriptingClassPtr klass, const CommonScriptingClasses& classes, bool& depthFlag)
{
    // The struct is 16-byte aligned, hence the aligned allocation with placement new;
    // DestroyScriptCommandListCache has to mirror it with an explicit destructor call and a free
    // under the same label.
    void* memory = ORLEN_MALLOC_ALIGNED(kMemDynamicArray, sizeof(ScriptCommandListCache), 16);
    ScriptCommandListCache* cache = new (memory) ScriptCommandListCache();
    int tableCount = 0;
    const ScriptFieldKindTable* const* tables = CachedKindTables(tableCount);
    for (int i = 0; i < tableCount; ++i)
    {
        const ScriptFieldKindTable& table = *tables[i];
        ScriptFieldCommandList list;
        // Carries the report from one kind to the next: if the LinearRead list hit the depth
        // limit, the LinearWrite list starts with the flag set and stays silent.
        list.depthErrorReported = depthFlag;
        CommandListBuildState state;
        state.klass = klass;
        state.rootClass = klass;
        state.commonClasses = &classes;
        state.depth = 0;
        state.kindKey = table.key;
        state.table = &table;
        BuildScriptFieldCommands(state, list, false);

        ScriptCommandListSlot& slot = cache->slots[cache->count++];
        slot.kind = table.key.kind;
        slot.referencesOnly = table.key.referencesOnly;
        slot.commands = list.commands;
        depthFlag = depthFlag || list.depthErrorReported;
    }
    return cache;
}

void DestroyScriptCommandListCache(ScriptCommandListCache* cache)
{
    if (cache == nullptr)
        return;
    cache->~ScriptCommandListCache();
    ORLEN_FREE(kMemDynamicArray, cache);
}

const ScriptFieldCommandArray* GetCachedScriptFieldCommands(MonoScriptCache* scriptCache, ScriptTransferKindKey key, bool depthFlag)
{
    if (scriptCache == nullptr)
        return nullptr;
    ScriptCommandListCache* cache = scriptCache->commandListCache.load(std::memory_order_seq_cst);
    // Runs at most once: the exchange either installs `built` or leaves the winner's non-null
    // pointer in `expected`.
    while (cache == nullptr)
    {
        ScriptCommandListCache* built = BuildScriptCommandListCache(scriptCache->scriptClass, GetCommonScriptingClasses(), depthFlag);
        ScriptCommandListCache* expected = nullptr;
        if (scriptCache->commandListCache.compare_exchange_strong(expected, built, std::memory_order_seq_cst))
        {
            cache = built;
        }
        else
        {
            DestroyScriptCommandListCache(built);
            cache = expected;
        }
    }
    // Tested after the cache is in place, so a swapped request still builds and installs the lists
    // of the other kinds.
    if (key.kind == kScriptTransferLinearReadSwapped)
        return nullptr;
    for (int i = 0; i < cache->count; ++i)
    {
        const ScriptCommandListSlot& slot = cache->slots[i];
        // Both parts of the key must match; a known kind asked for with the other referencesOnly
        // value gets null.
        if (slot.kind == key.kind && slot.referencesOnly == key.referencesOnly)
            return &slot.commands;
    }
    return nullptr;
}
