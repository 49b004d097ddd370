/*
 * Keeps one map for the whole process behind static functions. Reads and writes go through GetMap,
 * which creates the map on first use, so callers need no explicit set-up.
 */
#include "Runtime/GfxDevice/Core/TextureIdMap.h"

namespace
{
TextureIdMap::Map* s_TextureIdMap = nullptr;
}

void TextureIdMap::Initialize()
{
    if (s_TextureIdMap != nullptr)
        return;
    s_TextureIdMap = new Map(); // sparsehash starts at 32 buckets
    // dense_hash_map needs its empty key before the first insert and its deleted key before the
    // first erase. Neither value can serve as a texture ID.
    s_TextureIdMap->set_empty_key(kEmptyKey);
    s_TextureIdMap->set_deleted_key(kDeletedKey);
}

bool TextureIdMap::IsInitialized() { return s_TextureIdMap != nullptr; }

TextureIdMap::Map& TextureIdMap::GetMap()
{
    Initialize();
    return *s_TextureIdMap;
}

void TextureIdMap::Clear()
{
    // A cleared dense_hash_map shrinks below its starting size: start over with a new one.
    delete s_TextureIdMap;
    s_TextureIdMap = nullptr;
    Initialize();
}
void TextureIdMap::Update(TextureID id, intptr_t value) { GetMap()[id] = value; }
void TextureIdMap::Remove(TextureID id) { GetMap().erase(id); }

intptr_t TextureIdMap::Query(TextureID id)
{
    const Map& map = GetMap();
    Map::const_iterator found = map.find(id);
    // A stored 0 looks the same as a missing ID.
    return found != map.end() ? found->second : 0;
}

size_t TextureIdMap::Size() { return GetMap().size(); }
size_t TextureIdMap::BucketCount() { return GetMap().bucket_count(); }
