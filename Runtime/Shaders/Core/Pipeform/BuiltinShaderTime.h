#pragma once

struct BuiltinParamBlock;

// Writes the time and colour-space built-in vectors into the current device's block. A negative
// time means the time manager's current time; its delta times are taken as well.
void SetGlobalShaderTime(float time);

// The same for explicit values (delta times are clamped to 0.005-0.2).
void WriteGlobalShaderTime(BuiltinParamBlock& block, float time, float deltaTime, float smoothDeltaTime, int colorSpace);
