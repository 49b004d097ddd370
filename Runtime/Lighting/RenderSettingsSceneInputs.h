#pragma once

class ILightingSceneInputs;

// The scene's lighting inputs as the render settings (manager slot 22), the lightmap settings and
// the light probes hold them; the player's composition installs them. Without render settings
// each answer is the default one.
ILightingSceneInputs& GetRenderSettingsSceneInputs();
