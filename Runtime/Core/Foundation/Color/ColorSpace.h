#pragma once

// The colour space that rendering and lighting work in.
enum ColorSpace
{
    kUninitializedColorSpace = -1, // no player settings exist yet
    kGammaColorSpace = 0,
    kLinearColorSpace = 1,
};

// The player settings own the configured colour space and know whether the graphics capabilities
// allow linear rendering; the core cannot see them, so the player installs this query when its
// settings object exists and removes it (null) when the settings go away.
using EffectiveColorSpaceQuery = int (*)();
void SetEffectiveColorSpaceQuery(EffectiveColorSpaceQuery query);

// -1 while no player settings exist, otherwise their effective colour space (0 gamma, 1 linear).
int GetActiveColorSpace();
