#pragma once
#include <cstdint>

class Shader;

// The sub-shader a material is drawn with when its camera renders with a replacement shader
// (tagID the replacement tag, -1 none; materialTagValue the material's own value for the tag, -1
// none): without a replacement the shader's active one; with one, the replacement's sub-shader
// whose tag matches. -1: not drawn.
int FindReplacementSubShader(const Shader& shader, const Shader* replacement, int32_t tagID, int32_t materialTagValue);
