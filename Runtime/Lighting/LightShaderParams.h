#pragma once

// Where the light set-up writes in the device's built-in parameter block.
enum LightBuiltinVector
{
    kShaderVecLightColorSlot0 = 0,      // "orlen_LightColor0" … 7
    kShaderVecLightPositionSlot0 = 8,   // "orlen_LightPosition0" … 7
    kShaderVecSpotDirectionSlot0 = 16,  // "orlen_SpotDirection0" … 7
    kShaderVecLightAttenSlot0 = 24,     // "orlen_LightAtten0" … 7
    kShaderVecVertexLightParams = 32,   // "orlen_VertexLightParams"
    kShaderVecWorldSpaceLightPos0 = 34, // "_WorldSpaceLightPos0"
    kShaderVecLightColor0 = 35,         // "_LightColor0"
    kShaderVec4LightPosX0 = 75,         // "orlen_4LightPosX0"
    kShaderVec4LightPosY0 = 76,
    kShaderVec4LightPosZ0 = 77,
    kShaderVec4LightAtten0 = 78,
};

enum LightBuiltinMatrix
{
    kShaderMatLightView = 0,  // "orlen_MatrixV", read
    kShaderMatLightMatrix0 = 14, // "_LightMatrix0"
};

inline constexpr int kMaxVertexLights = 8;
inline constexpr int kMaxForwardVertexLights = 4;
