#pragma once
#include "Runtime/Core/Foundation/Hashes/Hash128.h"
#include "Runtime/Graphics/Renderers/GI/EnlightenSceneMapping.h"
#include "Runtime/Lighting/LightmapSettings.h"

// Where the current lightmap settings' scene mapping places a system: its record and its atlas
// (both null when the system or its atlas is not mapped).
struct GISystemPlacement
{
    const EnlightenSystemInformation* system = nullptr;
    const EnlightenSystemAtlasInformation* atlas = nullptr;
};

GISystemPlacement FindSystemPlacement(const Hash128& inputSystemHash);
