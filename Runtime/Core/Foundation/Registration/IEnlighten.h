#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"

class Object;

// The realtime global-illumination module as the other subsystems reach it (GetIEnlighten,
// ModuleInterfaces.h). Null without the module; callers then skip their GI work. Main thread.
class IEnlighten
{
public:
    virtual ~IEnlighten() = default;
    // Finds the renderer's realtime-GI system through the scene's lightmap settings, sets its
    // emissive colour (gamma space) and queues the system's albedo for the kit; false when the
    // renderer has no system or the colour could not be written.
    virtual bool SetRendererEmission(Object& renderer, const ColorRGBAf& color) = 0;
    // Queues the renderer's system for a material refresh; false when the renderer is not mapped.
    virtual bool RefreshMappedSystem(int32_t rendererInstanceID) = 0;
    // A scene finished loading: its GI data folder is read and applied.
    virtual void LoadSceneData(int32_t sceneHandle) = 0;
    // Makes the kit hold what the current scene mapping lists, reading missing data from the
    // folder (empty after an unload: only removals).
    virtual void ApplySceneMapping(const std::string& folder) = 0;
    // Queues every system for a material refresh.
    virtual void UpdateAllSystems() = 0;
};
