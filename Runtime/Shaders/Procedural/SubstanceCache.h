#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include "Runtime/Shaders/Procedural/ProceduralMaterialData.h"

// The output cache of loading behaviours 4 and 5: one download-cache entry per material, named by
// its hash (two hex digits a byte), holding one file per output, "%u.cache" by the output's package
// UID: a 12-byte header (UInt16 width, UInt16 height, the image's two spare bytes, UInt8 mip count,
// a zero byte, UInt32 byte size n) and the n bytes of the mip chain. A file is valid only at
// exactly n + 12 bytes with n the chain's size in the output's format.

std::string GetProceduralCacheEntryName(const Hash128& hash);
std::string GetProceduralCacheFileName(uint32_t packageUID);

// Generation thread. True only when every output with a texture came from the cache; the outputs
// read go to the service's current outputs and their package UIDs into loaded.
bool LoadOutputsFromCache(ProceduralMaterialData& data, std::set<uint32_t>& loaded);
void StoreOutputsToCache(ProceduralMaterialData& data, const std::map<int32_t, GeneratedImage>& outputs, const std::set<uint32_t>& loaded);

// One cache file: false (nothing allocated) unless it is whole and fits the output's format.
bool ReadCachedOutput(const std::string& path, const ProceduralOutputRecord& output, GeneratedImage& image);
bool ParseCachedOutput(const uint8_t* bytes, size_t size, int32_t storedFormat, GeneratedImage& image);
