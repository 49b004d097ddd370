#pragma once
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"

class Object;

// The realtime global-illumination module as the renderers reach it (GetIEnlighten,
// ModuleInterfaces.h). Null without the module; emission changes are then not pushed.
class IEnlighten
{
public:
    virtual ~IEnlighten() = default;
    // Finds the renderer's realtime-GI system through the scene's lightmap settings and sets its
    // emissive colour (gamma space).
    virtual void SetRendererEmission(Object& renderer, const ColorRGBAf& color) = 0;
};
