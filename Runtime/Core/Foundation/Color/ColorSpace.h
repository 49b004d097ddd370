#pragma once

// The colour space that rendering and lighting work in.
enum ColorSpace
{
    kUninitializedColorSpace = -1, // no player settings exist yet
    kGammaColorSpace = 0,
    kLinearColorSpace = 1,
};

// The player settings own the configured colour space and know whether the graphics capabilities
// allow linear rendering; the core cannot see them, so the player sets this interface when its
// settings object exists and clears it (null) when the settings go away. Asked from render and
// loading threads too.
class IEffectiveColorSpace
{
public:
    virtual ~IEffectiveColorSpace() = default;
    // The configured colour space as the graphics capabilities allow it (0 gamma, 1 linear).
    virtual int GetEffectiveColorSpace() = 0;
};

IEffectiveColorSpace* GetIEffectiveColorSpace();
void SetIEffectiveColorSpace(IEffectiveColorSpace* settings);

// -1 while no player settings exist, otherwise their effective colour space (0 gamma, 1 linear).
int GetActiveColorSpace();
