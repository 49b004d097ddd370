/*
 * Looks up a system's record in the current scene mapping, then its atlas, and hands back both
 * pointers or neither.
 */
#include "Runtime/GI/GISceneMapping.h"
#include "Runtime/Lighting/LightmapSettings.h"

GISystemPlacement FindSystemPlacement(const Hash128& inputSystemHash)
{
    GISystemPlacement placement;
    const EnlightenSceneMapping* mapping = GetCurrentSceneMapping();
    if (mapping == nullptr)
        return placement;
    placement.system = mapping->FindSystemRecord(inputSystemHash);
    placement.atlas = placement.system != nullptr ? mapping->GetSystemAtlas(placement.system) : nullptr;
    // Without an atlas the record is dropped too, so testing either pointer is enough.
    if (placement.atlas == nullptr)
        placement.system = nullptr;
    return placement;
}
