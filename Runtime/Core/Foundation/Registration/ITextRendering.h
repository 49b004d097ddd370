#pragma once

// The text-rendering module as the player calls it (GetITextRendering, ModuleInterfaces.h). Null
// without the module; the calls are skipped then.
class ITextRendering
{
public:
    virtual ~ITextRendering() = default;
    // Every cached text generator, at shutdown before the objects go.
    virtual void ReleaseAllTextGenerators() = 0;
};
